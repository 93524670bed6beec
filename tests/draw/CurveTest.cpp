#include <gtest/gtest.h>

#include <QPainter>
#include <vector>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/ArcGeometry.h"
#include "draw/render/CurveOutline.h"
#include "draw/render/CurveRender.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/PlanWriter.h"

namespace krvvu {
namespace {

namespace w = writer;

class CurveTest : public ::testing::Test {
protected:
    DrawContext ctx;
    CurveTest() {}
};

using test::Pixel;

std::vector<CanvasRecord> Recorded(DrawContext& ctx, const ElementRec& e, CanvasSize size = {100, 100}) {
    RecordingCanvas c(size);
    DrawElement(ctx, e, c, false, 0, false);
    return c.List().Records();
}

// An ellipse record built without adding its radii to its centre, so that
// values near the ends of the 32-bit range stay well defined.
ElementRec FarEllipse(PlanPoint centre, int32_t rx, int32_t ry, int32_t degrees, int32_t fillIndex = -1,
                      int32_t fillColour = 0) {
    ElementRec e = w::Ellipse({0, 0}, rx, ry, degrees, fillIndex, fillColour);
    e.SetBegPt(centre);
    e.SetEndPt(centre);
    return e;
}

int Count(const std::vector<CanvasRecord>& records, CanvasOp op) {
    int n = 0;
    for (const CanvasRecord& r : records) n += r.op == op;
    return n;
}

// ---- Ellipses ----

TEST_F(CurveTest, CircleIsTheCanvasEllipseInItsBox) {
    const ElementRec e = w::Ellipse({640, 640}, 320, 320, 0, 2 + 12);  // filled aqua
    const auto records = Recorded(ctx, e);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].op, CanvasOp::Ellipse);
    EXPECT_EQ(records[0].rect, (CanvasRect{10, 10, 30, 30}));
    EXPECT_EQ(records[0].state.brush.style, BrushStyle::Solid);

    const QImage img = test::DrawBothWays(40, 40, [&](Canvas& c) { DrawElement(ctx, e, c, false, 0, false); });
    EXPECT_EQ(Pixel(img, 10, 20), 0u);         // outline on the box's left edge
    EXPECT_EQ(Pixel(img, 20, 20), 0xFFFF00u);  // aqua inside
    EXPECT_EQ(Pixel(img, 30, 20), 0xFFFFFFu);  // right edge is outside the box
    EXPECT_TRUE(test::MatchesGolden(img, "curves/circle.png"));
}

TEST_F(CurveTest, QuarterTurnsAreUprightWithRadiiExchangedAtNinetyAndTwoSeventy) {
    struct Case {
        int32_t degrees;
        CanvasRect box;
    };
    const std::vector<Case> cases = {
        {0, {10, 15, 30, 25}},   {90, {15, 10, 25, 30}},  {180, {10, 15, 30, 25}},
        {270, {15, 10, 25, 30}}, {360, {10, 15, 30, 25}},
    };
    for (const Case& c : cases) {
        const auto records = Recorded(ctx, w::Ellipse({640, 640}, 320, 160, c.degrees));
        ASSERT_EQ(records.size(), 1u) << c.degrees;
        EXPECT_EQ(records[0].op, CanvasOp::Ellipse) << c.degrees;
        EXPECT_EQ(records[0].rect, c.box) << c.degrees;
    }
}

TEST_F(CurveTest, TurnedEllipseOfTenSegmentsIsNotFilledOnScreen) {
    // Device radii 2 and 1: too few segments by the formula, so ten, and too
    // small to be flood filled.
    const ElementRec e = w::Ellipse({5 * 32, 5 * 32}, 64, 32, 45, 2 + 8);
    const EllipseShape s = EllipseShapeOf(ctx, e);
    EXPECT_FALSE(s.upright);
    EXPECT_EQ(TurnedEllipseSegments(s.outline), 10);
    // Positive angles turn clockwise on the screen: the long axis runs from
    // the top left to the bottom right.
    EXPECT_EQ(TurnedEllipsePoint(ctx.view, s.outline, 10, 0), (DevicePoint{6, 6}));
    EXPECT_EQ(TurnedEllipsePoint(ctx.view, s.outline, 10, 5), (DevicePoint{4, 4}));
    EXPECT_EQ(TurnedEllipsePoint(ctx.view, s.outline, 10, 10), TurnedEllipsePoint(ctx.view, s.outline, 10, 0));

    const auto records = Recorded(ctx, e);
    EXPECT_EQ(Count(records, CanvasOp::FloodFill), 0);
    ASSERT_GT(Count(records, CanvasOp::Line), 0);
    // The recorded lines are the chain of the ten points, leaving out the
    // steps that do not move.
    std::vector<DevicePoint> chain;
    for (int i = 0; i <= 10; ++i) {
        const DevicePoint p = TurnedEllipsePoint(ctx.view, s.outline, 10, i);
        if (chain.empty() || !(chain.back() == p)) chain.push_back(p);
    }
    ASSERT_EQ(records.size(), chain.size() - 1);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].p1, chain[i]);
        EXPECT_EQ(records[i].p2, chain[i + 1]);
    }

    const QImage img = test::DrawBothWays(10, 10, [&](Canvas& c) { DrawElement(ctx, e, c, false, 0, false); });
    EXPECT_EQ(Pixel(img, 5, 5), 0xFFFFFFu);  // the red fill is not drawn
    EXPECT_TRUE(test::MatchesGolden(img, "curves/turned-ellipse-10.png"));
}

TEST_F(CurveTest, TurnedEllipseFloodFillRules) {
    struct Case {
        int32_t rx, ry;
        bool printing;
    };
    const std::vector<Case> cases = {
        {96, 64, false},   // device radii 3 and 2: too small on screen
        {128, 96, false},  // 4 and 3: filled
        {96, 64, true},    // always while printing
        {64, 32, true},
    };
    for (const Case& c : cases) {
        ctx.view.printing = c.printing;
        ctx.view.printScaleX = ctx.view.printScaleY = 2.0f;
        const ElementRec e = w::Ellipse({20 * 32, 20 * 32}, c.rx, c.ry, 30, 2 + 8);
        const auto records = Recorded(ctx, e);
        const bool small = c.rx / 32 <= 2 || c.ry / 32 <= 2;
        const int want = c.printing || !small ? 1 : 0;
        ASSERT_EQ(Count(records, CanvasOp::FloodFill), want) << c.rx << " " << c.printing;
        if (want) {
            const CanvasRecord& f = records.back();
            EXPECT_EQ(f.op, CanvasOp::FloodFill);
            // From the centre, print-scaled while printing, bounded by the pen colour.
            EXPECT_EQ(f.p1, c.printing ? (DevicePoint{40, 40}) : (DevicePoint{20, 20}));
            EXPECT_EQ(f.border, 0u);
            EXPECT_EQ(f.state.brush.colour, 0x0000FFu);
        }
    }
}

TEST_F(CurveTest, FilledTurnedEllipse) {
    ElementRec e = w::Ellipse({20 * 32, 12 * 32}, 16 * 32, 8 * 32, 30, 28 + 4);  // navy back-diagonal hatch
    e.SetLnColour(9);                                                            // red outline
    const QImage img = test::DrawBothWays(40, 24, [&](Canvas& c) { DrawElement(ctx, e, c, false, 0, false); });
    EXPECT_TRUE(test::MatchesGolden(img, "curves/turned-ellipse-filled.png"));
    int red = 0, navy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            red += Pixel(img, x, y) == 0x0000FFu, navy += Pixel(img, x, y) == 0x800000u;
    EXPECT_GT(red, 40);
    EXPECT_GT(navy, 10);
    EXPECT_EQ(Pixel(img, 0, 0), 0xFFFFFFu);  // the fill stays inside the outline
}

// ---- Drawing only what can show ----

// Draws the turned ellipse both ways on the same canvas set-up; returns both
// pictures and the number of lines the bounded drawing recorded.
struct BothReaches {
    QImage visible, whole;
    size_t visibleLines = 0;
};
BothReaches StrokeBoth(const TurnedEllipse& e, const CanvasPen& pen, DevicePoint origin, bool clip) {
    auto draw = [&](Canvas& c, OutlineReach reach) {
        c.SetPen(pen);
        c.SetWindowOrigin(origin);
        if (clip) {
            const DevicePoint tri[] = {{0, 0}, {120, 10}, {30, 90}};
            c.SetClipPolygon(tri);
        }
        StrokeTurnedEllipse(ViewState{}, c, e, reach);
    };
    BothReaches out;
    RasterCanvas a(160, 120), b(160, 120);
    draw(a, OutlineReach::Visible);
    draw(b, OutlineReach::Whole);
    out.visible = a.Image();
    out.whole = b.Image();
    RecordingCanvas rec({160, 120});
    draw(rec, OutlineReach::Visible);
    out.visibleLines = rec.List().Records().size();
    return out;
}

// A pen wider than the budget's widePen stops the outline after
// mostWideStrokes segments, as patterns and wall ornaments stop; a thin pen,
// or no budget, draws every segment.
TEST_F(CurveTest, WideOutlinePensStopAtTheBudgetsStrokeCount) {
    TurnedEllipse e;
    e.centre = {80, 60};
    e.rx = 3000, e.ry = 1000, e.degrees = 30;
    const int64_t segments = TurnedEllipseSegments(e);
    WorkBudget budget;
    budget.mostWideStrokes = 100;
    struct Case {
        int32_t penWidth;
        bool withBudget;
        // Lines recorded: a segment whose ends round to one point may leave
        // no record, so the counts are bounds.
        int64_t most, least;
    };
    const Case cases[] = {
        {300, true, 100, 50},
        {300, false, segments, segments * 9 / 10},
        {2, true, segments, segments * 9 / 10},
    };
    for (const Case& k : cases) {
        RecordingCanvas rec({160, 120});
        CanvasPen pen;
        pen.width = k.penWidth;
        rec.SetPen(pen);
        StrokeTurnedEllipse(ViewState{}, rec, e, OutlineReach::Whole, k.withBudget ? &budget : nullptr);
        const int64_t lines = int64_t(rec.List().Records().size());
        EXPECT_GE(lines, k.least) << k.penWidth << " " << k.withBudget;
        EXPECT_LE(lines, k.most) << k.penWidth << " " << k.withBudget;
    }
}

TEST_F(CurveTest, BoundedOutlineHasTheSamePixelsAsTheWholeChain) {
    struct Case {
        const char* name;
        TurnedEllipse e;
        CanvasPen pen;
        DevicePoint origin;
        bool clip;
        float printScale = 0;  // 0: on the screen
    };
    const CanvasPen thin{0x0000FF, 1, PenStyle::Solid, RasterMode::CopyPen};
    const CanvasPen wide{0x008000, 25, PenStyle::Solid, RasterMode::CopyPen};
    const CanvasPen xorPen{0xFF00FF, 1, PenStyle::Solid, RasterMode::NotXorPen};
    const CanvasPen dashed{0x000000, 1, PenStyle::DashDot, RasterMode::CopyPen};
    const CanvasPen wideDashed{0x000000, 3, PenStyle::Dash, RasterMode::CopyPen};
    // Big enough that most of the chain lies off the 160 x 120 canvas.
    const TurnedEllipse big{{80, 3050}, 4000, 2960, 17};
    const TurnedEllipse flat{{1677, 1264}, 4000, 3, 37};
    const std::vector<Case> cases = {
        {"thin", big, thin, {0, 0}, false},
        {"wide", big, wide, {0, 0}, false},
        {"not-xor", big, xorPen, {0, 0}, false},
        {"dashed", big, dashed, {0, 0}, false},
        {"wide dashed", big, wideDashed, {0, 0}, false},
        {"moved origin", big, thin, {-40, -20}, false},
        {"clipped", big, wide, {0, 0}, true},
        {"flat and long", flat, wide, {0, 0}, false},
        {"centre on the canvas", {{80, 60}, 3000, 50, -100}, thin, {0, 0}, false},
        // The chain runs about 90 pixels above the canvas; only the pen reaches it.
        {"very wide pen off the canvas", {{80, 2920}, 4000, 2960, 17}, {0x008000, 200}, {0, 0}, false},
        {"printed", {{27, 1017}, 1333, 987, 17}, thin, {0, 0}, false, 3.0f},
    };
    for (const Case& c : cases) {
        ctx.view.printing = c.printScale != 0;
        ctx.view.printScaleX = ctx.view.printScaleY = c.printScale;
        const BothReaches r = StrokeBoth(c.e, c.pen, c.origin, c.clip);
        EXPECT_EQ(test::CountDifferentPixels(r.visible, r.whole), 0) << c.name;
        QImage blank(r.whole.size(), r.whole.format());
        blank.fill(Qt::white);
        EXPECT_GT(test::CountDifferentPixels(r.whole, blank), 20) << c.name << ": the outline misses the canvas";
        // The thin styled pen keeps its dashes running, so it draws every segment.
        const int64_t n = TurnedEllipseSegments(c.e);
        if (c.pen.width <= 1 && c.pen.style != PenStyle::Solid) {
            EXPECT_GT(int64_t(r.visibleLines), n / 2) << c.name;
        } else {
            EXPECT_LT(int64_t(r.visibleLines), n / 10) << c.name;
        }
    }
}

TEST_F(CurveTest, HostileRadiiDrawOnlyWhatShows) {
    // Radii of 10^8 plan units at Z = 1: the chain would have about 3 * 10^8 segments.
    ctx.view.zoomDivisor = 1;
    struct Case {
        const char* name;
        PlanPoint centre;
        int32_t rx, ry, degrees;
        uint8_t style;
        size_t atMost;
    };
    const std::vector<Case> cases = {
        {"crossing the view", {50, 100000000 + 50}, 100000000, 99999000, 10, 0, 4000},
        {"around the view", {50, 50}, 100000000, 100000000 - 7, 1, 0, 10},
        {"dashed", {50, 100000000 + 50}, 100000000, 99999000, 10, 1, 4000},
        {"largest values", {INT32_MAX, INT32_MIN}, INT32_MAX, INT32_MAX - 1, 45, 0, 4000},
        {"negative radii", {50, 50}, -100000000, -50000000, 45, 0, 4000},
    };
    for (const Case& c : cases) {
        ElementRec e = FarEllipse(c.centre, c.rx, c.ry, c.degrees, 2);
        e.SetLnStyle(c.style);
        RecordingCanvas rec({100, 100});
        DrawElement(ctx, e, rec, false, 0, false);
        EXPECT_LE(rec.List().Records().size(), c.atMost) << c.name;
        const QImage img =
            test::DrawBothWays(100, 100, [&](Canvas& canvas) { DrawElement(ctx, e, canvas, false, 0, false); });
        EXPECT_EQ(img.width(), 100) << c.name;
    }
}

TEST_F(CurveTest, HostileUprightEllipsesAndBoxesPastThirtyTwoBits) {
    ctx.view.zoomDivisor = 1;
    // A circle whose box does not fit in 32 bits is not handed to the canvas.
    EXPECT_TRUE(Recorded(ctx, FarEllipse({2000000000, 0}, 200000000, 200000000, 0)).empty());
    // One that fits is, however large.
    const auto records = Recorded(ctx, w::Ellipse({50, 100000050}, 100000000, 100000000, 0, 0, 11));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rect, (CanvasRect{-99999950, 50, 100000050, 200000050}));
    const QImage img = test::DrawBothWays(100, 100, [&](Canvas& c) {
        DrawElement(ctx, w::Ellipse({50, 100000050}, 100000000, 100000000, 0, 0, 11), c, false, 0, false);
    });
    EXPECT_EQ(Pixel(img, 50, 49), 0xFFFFFFu);
    EXPECT_EQ(Pixel(img, 50, 80), 0xFF0000u);  // blue inside
}

TEST_F(CurveTest, PrintedEllipsesScaleEachTerm) {
    ctx.view.printing = true;
    ctx.view.printScaleX = 2.0f;
    ctx.view.printScaleY = 3.0f;
    const auto upright = Recorded(ctx, w::Ellipse({640, 640}, 320, 160), {200, 200});
    ASSERT_EQ(upright.size(), 1u);
    EXPECT_EQ(upright[0].rect, (CanvasRect{20, 45, 60, 75}));

    const ElementRec e = w::Ellipse({640, 640}, 320, 160, 30);
    const EllipseShape s = EllipseShapeOf(ctx, e);
    const auto turned = Recorded(ctx, e, {200, 200});
    ASSERT_FALSE(turned.empty());
    ctx.view.printing = false;
    const DevicePoint screenStart = TurnedEllipsePoint(ctx.view, s.outline, TurnedEllipseSegments(s.outline), 0);
    EXPECT_EQ(turned[0].p1, (DevicePoint{screenStart.x * 2, screenStart.y * 3}));
}

// ---- Arcs ----

TEST_F(CurveTest, ArcElements) {
    ctx.view.zoomDivisor = 1;
    // The lower half circle of radius 100 about (0, 0), stored as offsets from BegPt.
    const ElementRec lower = w::Arc({100, 0}, {0, 100}, {-100, 0});
    const auto records = Recorded(ctx, lower);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].op, CanvasOp::Arc);
    EXPECT_EQ(records[0].rect, (CanvasRect{-100, -100, 100, 100}));
    EXPECT_EQ(records[0].p1, (DevicePoint{-100, 0}));
    EXPECT_EQ(records[0].p2, (DevicePoint{100, 0}));

    EXPECT_TRUE(Recorded(ctx, w::Arc({0, 0}, {50, 50}, {100, 100})).empty()) << "collinear";
    // A third point of (0, 0) is never drawn, even on a good circle.
    ElementRec zero = w::Arc({100, 0}, {0, 100}, {-100, 0});
    zero.SetBegPt({0, 100});
    zero.SetPt(0, {100, -100});
    zero.SetPt(1, {-100, -100});
    zero.SetPt(2, {0, 0});
    EXPECT_TRUE(Recorded(ctx, zero).empty());
    zero.SetPt(2, {0, 1});
    EXPECT_EQ(Recorded(ctx, zero).size(), 1u);
}

TEST_F(CurveTest, PrintedArcsScaleTheirPoints) {
    ctx.view.zoomDivisor = 1;
    ctx.view.printing = true;
    ctx.view.printScaleX = ctx.view.printScaleY = 2.0f;
    const auto records = Recorded(ctx, w::Arc({100, 0}, {0, 100}, {-100, 0}), {400, 400});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rect, (CanvasRect{-200, -200, 200, 200}));
}

// ---- Bezier curves ----

TEST_F(CurveTest, BezierTakesItsPointsInCurveOrderAndCopyMode) {
    ElementRec e = w::Bezier({32, 320}, {320, 32}, {640, 320}, {960, 64});
    e.SetLnMode(14);  // xor is not used for curves
    e.SetLnColour(12);
    const auto records = Recorded(ctx, e);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].op, CanvasOp::PolyBezier);
    EXPECT_EQ(records[0].state.pen.mode, RasterMode::CopyPen);
    RecordingCanvas c({100, 100});
    DrawElement(ctx, e, c, false, 0, false);
    const auto pts = c.List().Points(c.List().Records()[0]);
    const std::vector<DevicePoint> want = {{1, 10}, {10, 1}, {20, 10}, {30, 2}};
    EXPECT_EQ(std::vector<DevicePoint>(pts.begin(), pts.end()), want);

    const QImage img =
        test::DrawBothWays(32, 12, [&](Canvas& canvas) { DrawElement(ctx, e, canvas, false, 0, false); });
    EXPECT_EQ(Pixel(img, 1, 10), 0xFF0000u);
    EXPECT_TRUE(test::MatchesGolden(img, "curves/bezier.png"));
}

TEST_F(CurveTest, PrintedBezierIsScaled) {
    ctx.view.printing = true;
    ctx.view.zoomDivisor = 1;
    ctx.view.printScaleX = ctx.view.printScaleY = 3.0f;
    const ElementRec e = w::Bezier({1, 2}, {3, 4}, {5, 6}, {7, 8});
    RecordingCanvas c({100, 100});
    DrawElement(ctx, e, c, false, 0, false);
    ASSERT_EQ(c.List().Records().size(), 1u);
    const auto pts = c.List().Points(c.List().Records()[0]);
    const std::vector<DevicePoint> want = {{3, 6}, {9, 12}, {15, 18}, {21, 24}};
    EXPECT_EQ(std::vector<DevicePoint>(pts.begin(), pts.end()), want);
}

}  // namespace
}  // namespace krvvu
