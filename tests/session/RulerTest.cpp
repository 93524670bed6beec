// The rulers' ticks and labels, and the hairs that follow the mouse.
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/render/DrawContext.h"
#include "session/HairLines.h"
#include "session/RulerDrawing.h"

namespace krvvu {
namespace {

// The labels of a top ruler drawn with the inputs, positions counted from
// the ruler zero.
struct Drawn {
    std::vector<RulerMark> labels;  // pos relative to the zero tick
    std::vector<int32_t> ticks;     // relative to the zero tick
    QImage bitmap;
};

Drawn Top(const RulerInputs& in, int32_t width = 400) {
    RasterCanvas c(width, kTopRulerHeight);
    const RulerDrawing d = DrawTopRuler(c, in);
    Drawn out;
    const int32_t zero = in.leftWidth + in.rulerZero.x;
    for (const RulerMark& m : d.labels) out.labels.push_back({m.pos - zero, m.text});
    for (int32_t t : d.ticks) out.ticks.push_back(t - zero);
    out.bitmap = c.Image();
    return out;
}

RulerInputs Inputs(bool metric, int32_t zoom, int32_t offset) {
    RulerInputs in;
    in.metric = metric;
    in.zoom = zoom;
    in.referenceZoom = metric ? 25 : 32;
    in.rulerZero = {offset, offset};
    in.areaWidth = 385;
    in.areaHeight = 300;
    return in;
}

TEST(RulerSpacing, StepAndMajorByModeAndZoom) {
    struct Row {
        bool metric;
        int32_t zoom;
        RulerSpacing expected;
    };
    const Row rows[] = {
        {true, 1, {10, 10}}, {true, 2000, {10, 10}}, {false, 1, {16, 2}},    {false, 3, {16, 2}},
        {false, 4, {8, 2}},  {false, 15, {8, 2}},    {false, 16, {12, 2}},   {false, 1000, {12, 2}},
        {false, 0, {12, 4}}, {false, -5, {12, 4}},   {false, 1001, {12, 4}},
    };
    for (const Row& r : rows) EXPECT_EQ(RulerSpacingFor(r.metric, r.zoom), r.expected) << r.metric << " " << r.zoom;
}

TEST(RulerLabels, TheWorkedExamplesOfTheTopRuler) {
    struct Row {
        const char* name;
        bool metric;
        int32_t zoom;
        int32_t offset;
        int32_t step;
        std::vector<RulerMark> firstLabels;
    };
    const Row rows[] = {
        {"usa 32 offset", false, 32, 24, 12, {{0, "0'"}, {24, "2'"}, {48, "4'"}, {72, "6'"}}},
        {"usa 8",
         false,
         8,
         0,
         8,
         {{0, "0'"}, {16, "4\""}, {32, "8\""}, {48, "1'"}, {64, "4\""}, {80, "8\""}, {96, "2'"}}},
        {"metric 25", true, 25, 10, 10, {{0, "0.0"}, {100, "2.5"}, {200, "5.0"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Drawn d = Top(Inputs(r.metric, r.zoom, r.offset));
        ASSERT_GE(d.labels.size(), r.firstLabels.size());
        for (size_t i = 0; i < r.firstLabels.size(); ++i) EXPECT_EQ(d.labels[i], r.firstLabels[i]) << i;
        // Ticks every step from the zero on, and a black tick mark on the bitmap.
        ASSERT_GE(d.ticks.size(), 4u);
        for (size_t i = 1; i < 4; ++i) EXPECT_EQ(d.ticks[i], int32_t(i - 1) * r.step) << i;
        const int32_t zeroX = kLeftRulerWidth + r.offset;
        for (int k = 0; k < 4; ++k) {
            const int x = zeroX + k * r.step;
            EXPECT_EQ(d.bitmap.pixel(x, kTopRulerHeight - 3) & 0xFFFFFF, 0u) << "tick at " << x;
            // Between ticks the tick row stays white.
            EXPECT_EQ(d.bitmap.pixel(x + r.step / 2, kTopRulerHeight - 3) & 0xFFFFFF, 0xFFFFFFu);
        }
    }
}

TEST(RulerLabels, ScrollingShiftsTheNumbering) {
    RulerInputs in = Inputs(false, 32, 0);
    in.viewOrigin = {30, 0};
    const Drawn d = Top(in);
    // The view starts 30 pixels (30 inches) into the plan: 2' lies just left
    // of the image, 4' at 18 pixels; ticks stay on multiples of 12 inches.
    ASSERT_GE(d.labels.size(), 2u);
    EXPECT_EQ(d.labels[0], (RulerMark{-6, "2'"}));
    EXPECT_EQ(d.labels[1], (RulerMark{18, "4'"}));
    for (size_t i = 1; i < d.ticks.size(); ++i) EXPECT_EQ((d.ticks[i] + 30) % 12, 0) << d.ticks[i];
}

TEST(RulerLabels, LongFeetNumbersAreThinnedAndInchesOnlyAtSmallZoom) {
    RulerLabeller usa(false, 32, 32);
    // 1000 feet and more: the first keeps its number, every second one loses it.
    EXPECT_EQ(usa.Label(12000)->text, "1000'");
    EXPECT_EQ(usa.Label(12024)->text, "'");
    EXPECT_EQ(usa.Label(12048)->text, "1004'");
    EXPECT_EQ(usa.Label(24)->text, "2'");  // short numbers never count
    EXPECT_EQ(usa.Label(12072)->text, "'");
    // At Z = 16 an inch position writes nothing; at Z = 8 it does, in gray.
    RulerLabeller fine(false, 16, 32);
    EXPECT_FALSE(fine.Label(12).has_value());
    RulerLabeller small(false, 8, 32);
    const auto inch = small.Label(20);  // 5 inches
    ASSERT_TRUE(inch.has_value());
    EXPECT_EQ(inch->text, "5\"");
    EXPECT_EQ(inch->pointSize, 7);
    EXPECT_EQ(inch->colour, 0x808080u);
    // 2.5 inches rounds to even: 2.
    EXPECT_EQ(small.Label(10)->text, "2\"");
}

TEST(RulerLabels, TheLeftRulerCountsDownFromItsZero) {
    RulerInputs in = Inputs(false, 32, 24);
    RasterCanvas c(kLeftRulerWidth, in.areaHeight);
    const RulerDrawing d = DrawLeftRuler(c, in);
    ASSERT_GE(d.labels.size(), 3u);
    EXPECT_EQ(d.labels[0], (RulerMark{24, "0'"}));
    EXPECT_EQ(d.labels[1], (RulerMark{48, "2'"}));
    EXPECT_EQ(d.labels[2], (RulerMark{72, "4'"}));
    EXPECT_EQ(c.Image().pixel(kLeftRulerWidth - 3, 36) & 0xFFFFFF, 0u);
    EXPECT_EQ(c.Image().pixel(kLeftRulerWidth - 3, 42) & 0xFFFFFF, 0xFFFFFFu);
}

// ---- Hairs ----

constexpr QRgb kWhite = 0xFFFFFFFF;

// Pixels that differ from white.
int Marked(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != kWhite;
    return n;
}

TEST(Hairs, ACrossHairTrackedTwiceAtOnePointLeavesOne) {
    RasterCanvas plan(200, 150);
    HairLines hairs;
    hairs.rulerHairsOn = false;
    hairs.SetClientSize({200, 150});
    hairs.Track(100, 60, plan);
    const QImage once = plan.Image();
    hairs.Track(100, 60, plan);
    EXPECT_EQ(plan.Image(), once);
    // The arms: the row through the cursor apart from the gap, and the column likewise.
    EXPECT_EQ(once.pixel(10, 60) & 0xFFFFFF, 0xC800C8u);
    EXPECT_EQ(once.pixel(100, 60), kWhite);  // the gap around the cursor
    EXPECT_EQ(once.pixel(100, 140) & 0xFFFFFF, 0xC800C8u);
    EXPECT_EQ(once.pixel(50, 50), kWhite);
    // Moving on takes the old one away.
    hairs.Track(40, 30, plan);
    EXPECT_EQ(plan.Image().pixel(10, 60), kWhite);
    EXPECT_EQ(plan.Image().pixel(10, 30) & 0xFFFFFF, 0xC800C8u);
    // Leaving the image erases the last one.
    hairs.Leave(plan);
    EXPECT_EQ(Marked(plan.Image()), 0);
}

TEST(Hairs, AfterARepaintTheNextTrackOnlyDraws) {
    RasterCanvas plan(120, 100);
    HairLines hairs;
    hairs.rulerHairsOn = false;
    hairs.SetClientSize({120, 100});
    hairs.Track(50, 50, plan);
    ClearCanvas(plan);
    hairs.PlanCleared();
    hairs.Track(60, 40, plan);
    // Only the new cross-hair: nothing drawn where the old one was.
    EXPECT_EQ(plan.Image().pixel(5, 50), kWhite);
    EXPECT_EQ(plan.Image().pixel(5, 40) & 0xFFFFFF, 0xC800C8u);
}

TEST(Hairs, RulerHairsFollowTheMouseOnBothRulers) {
    RasterCanvas plan(100, 100), top(200, kTopRulerHeight), left(kLeftRulerWidth, 100);
    HairLines hairs;
    hairs.crossHairsOn = false;
    hairs.SetRulers({&top, &left, kLeftRulerWidth, kTopRulerHeight, {}});
    hairs.Track(30, 40, plan);
    EXPECT_NE(top.Image().pixel(kLeftRulerWidth + 30, 5), kWhite);
    EXPECT_NE(left.Image().pixel(5, 40), kWhite);
    hairs.Track(31, 41, plan);
    EXPECT_EQ(top.Image().pixel(kLeftRulerWidth + 30, 5), kWhite);
    EXPECT_EQ(left.Image().pixel(5, 40), kWhite);
    EXPECT_NE(top.Image().pixel(kLeftRulerWidth + 31, 5), kWhite);
    EXPECT_EQ(Marked(plan.Image()), 0);
}

}  // namespace
}  // namespace krvvu
