// Dimensions the reader draws with two clicks: snapping, the element they
// become and removing them again.
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/view/LengthFormat.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"
#include "session/ReaderDimensions.h"

namespace krvvu {
namespace {

// The end snaps level or plumb when levelPlumb differs from shift, unless noSnap is set. It snaps
// to the axis it is nearer: (180, 130) from (100, 100) has dx 80 and dy 30, so it keeps y = 100. A
// tie (40, 40) goes horizontal.
TEST(SnapDimensionEnd, LevelOrPlumbOnlyWhenTheSettingDiffersFromShift) {
    const PlanPoint s{100, 100};
    struct Row {
        PlanPoint e;
        bool levelPlumb, shift, noSnap;
        PlanPoint expected;
    };
    const Row rows[] = {
        {{180, 130}, true, false, false, {180, 100}},  // horizontal
        {{130, 180}, true, false, false, {100, 180}},  // vertical
        {{140, 140}, true, false, false, {140, 100}},  // a tie goes horizontal
        {{180, 130}, true, true, false, {180, 130}},   // Shift frees it
        {{180, 130}, false, true, false, {180, 100}},  // Shift snaps without the setting
        {{180, 130}, false, false, false, {180, 130}},
        {{180, 130}, true, false, true, {180, 130}},  // a key asked for a free end
        {{-50, 90}, true, false, false, {-50, 100}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SnapDimensionEnd(r.e, s, r.levelPlumb, r.shift, r.noSnap), r.expected)
            << r.e.x << "," << r.e.y << " " << r.levelPlumb << r.shift << r.noSnap;
}

TEST(ReaderDimension, TheElementAtZoom32) {
    ViewState view;
    view.zoomDivisor = 32;
    const CanvasPen pen{0x0000FF, 3, PenStyle::Dash, RasterMode::NotXorPen};
    // At zoom 32, the screen points (24, 24) and (120, 24) become plan points (768, 768) and
    // (3840, 768).
    const ElementRec r = ReaderDimension(view, {24, 24}, {120, 24}, pen, 0xFFFFFF, "walls", 2);
    EXPECT_EQ(r.Task(), TaskDimension);
    EXPECT_EQ(r.U8(rec::Kind), 1);
    EXPECT_EQ(r.BegPt(), (PlanPoint{768, 768}));
    EXPECT_EQ(r.EndPt(), (PlanPoint{3840, 768}));
    // The 3072 units between the ends, split with 32, give 8 feet and 0 inches: 96 inches.
    const InchSplit length = SplitInches(int64_t(r.EndPt().x) - r.BegPt().x, 32);
    EXPECT_EQ(length.feet, 8);
    EXPECT_EQ(length.inchRemainder, 0);
    // The pen's width of 3 is stored as 1, and the NotXorPen mode is stored as 4.
    EXPECT_EQ(r.LnWidth(), 1);
    EXPECT_EQ(r.U8(rec::LnStyle), uint8_t(PenStyle::Dash));
    EXPECT_EQ(r.LnColour(), 0x0000FF);
    EXPECT_EQ(r.U8(rec::LnMode), 4);
    EXPECT_EQ(r.LnBkColour(), 0);
    EXPECT_EQ(r.LayerId(), 1);
    EXPECT_EQ(r.LayerName(), "walls");
    EXPECT_EQ(r.FillColour(), 0xFFFFFF);
    EXPECT_EQ(r.FillIndex(), -1);
    EXPECT_EQ(r.I32(186), 2);
    EXPECT_EQ(r.U8(58), 0);  // no label of its own: the length shows
    // Every other byte is zero.
    ElementRec expected = r;
    for (int off : {rec::Task, rec::BegPt, rec::EndPt, rec::LnWidth, rec::LnColour, rec::LayerId, rec::FillColour,
                    rec::FillIndex, 186}) {
        const int n = off == rec::Task ? 1 : (off == rec::BegPt || off == rec::EndPt ? 8 : 4);
        for (int i = 0; i < n; ++i) expected.bytes[size_t(off + i)] = 0;
    }
    for (int off : {rec::LnStyle, rec::LnMode, rec::Kind}) expected.bytes[size_t(off)] = 0;
    for (int i = 0; i <= rec::LayerNameCap; ++i) expected.bytes[size_t(rec::LayerName + i)] = 0;
    EXPECT_EQ(expected.bytes, ElementRec{}.bytes);
    // Without an active layer it goes on the base layer; scrolled views add the origin.
    view.viewOrigin = {10, 5};
    // An empty layer name gives "Base Layer". With the origin at (10, 5), the screen point (0, 0)
    // becomes (320, 160) at zoom 32.
    const ElementRec base = ReaderDimension(view, {0, 0}, {1, 1}, pen, 0, "", 0);
    EXPECT_EQ(base.LayerName(), "Base Layer");
    EXPECT_EQ(base.BegPt(), (PlanPoint{320, 160}));
}

// The plan holds one line, counted in loadedCount, on an active Base Layer. Dimensions the tool
// adds follow it at index 1 onward.
class DimensionToolTest : public ::testing::Test {
protected:
    DimensionToolTest() {
        view.zoomDivisor = 32;
        plan.Add(writer::Line({0, 0}, {3200, 3200}));
        plan.loadedCount = 1;
        plan.Layers().AddLayer("Base Layer");
        plan.Layers().MakeFirstActive();
    }
    // One full click: the press, then the Clicked that ends it. The press result is returned.
    DimensionTool::Press Click(PlanPoint p, bool shift = false) {
        const DimensionTool::Press r = tool.ButtonDown(view, p, &plan, canvas, true, shift, 0);
        tool.Clicked();
        return r;
    }
    ViewState view;
    Plan plan;
    RasterCanvas canvas{300, 200};
    DimensionTool tool;
};

TEST_F(DimensionToolTest, TwoClicksAddOneSnappedDimension) {
    EXPECT_EQ(Click({5, 5}), DimensionTool::Press::Started);  // not armed: nothing
    EXPECT_EQ(plan.Count(), 1);
    tool.Arm();
    EXPECT_EQ(Click({100, 100}), DimensionTool::Press::Started);
    EXPECT_TRUE(tool.FirstPlaced());
    // The begin point is (100, 100) times 32, which is (3200, 3200). The end (180, 130) snaps
    // horizontal to (5760, 3200), and the tool disarms after adding.
    EXPECT_EQ(Click({180, 130}), DimensionTool::Press::Added);
    ASSERT_EQ(plan.Count(), 2);
    EXPECT_EQ(plan.At(1).Rec().BegPt(), (PlanPoint{3200, 3200}));
    EXPECT_EQ(plan.At(1).Rec().EndPt(), (PlanPoint{180 * 32, 3200}));
    EXPECT_FALSE(tool.Armed());
    EXPECT_FALSE(tool.FirstPlaced());
}

TEST_F(DimensionToolTest, AShiftKeyBeforeTheSecondClickLeavesItOblique) {
    tool.Arm();
    Click({100, 100});
    tool.SetNoSnap();  // the Shift key went down
    tool.ButtonDown(view, {180, 130}, &plan, canvas, true, true, 0);
    ASSERT_EQ(plan.Count(), 2);
    EXPECT_EQ(plan.At(1).Rec().EndPt(), (PlanPoint{180 * 32, 130 * 32}));
}

TEST_F(DimensionToolTest, EscapeForgetsTheFirstPoint) {
    tool.Arm();
    Click({10, 10});
    // Disarm returns true only when there was an armed state to forget, so a second call returns
    // false.
    EXPECT_TRUE(tool.Disarm());
    EXPECT_FALSE(tool.Disarm());
    tool.Arm();
    Click({50, 60});
    Click({90, 60});
    ASSERT_EQ(plan.Count(), 2);
    // The begin point is the second arming's first click, (50, 60), not the forgotten (10, 10).
    EXPECT_EQ(plan.At(1).Rec().BegPt(), (PlanPoint{50 * 32, 60 * 32}));
}

TEST_F(DimensionToolTest, TheRubberBandNeverLeavesATrail) {
    const QImage clean = canvas.Image();
    tool.Arm();
    Click({20, 20});
    tool.Move({120, 20}, canvas, true, false);
    EXPECT_NE(canvas.Image(), clean);
    // On the white canvas, the band shows as the pixel colour 0xFF0000. The record at 735 stores
    // the same red as 0x0000FF, in the byte order ColourOfCode uses.
    EXPECT_EQ(canvas.Image().pixel(30, 20) & 0xFFFFFF, 0xFF0000u);  // red on white
    tool.Move({20, 150}, canvas, true, false);
    // The old band is gone, the new one is vertical.
    EXPECT_EQ(canvas.Image().pixel(60, 20), clean.pixel(60, 20));
    EXPECT_NE(canvas.Image().pixel(20, 100), clean.pixel(20, 100));
    // The second click uses the pen the band left: red and dashed.
    Click({20, 150});
    ASSERT_EQ(plan.Count(), 2);
    EXPECT_EQ(plan.At(1).Rec().LnColour(), 0x0000FF);
    EXPECT_EQ(plan.At(1).Rec().U8(rec::LnStyle), uint8_t(PenStyle::Dash));
}

TEST_F(DimensionToolTest, AHiddenActiveLayerOrNoPlanIgnoresTheClick) {
    tool.Arm();
    plan.Layers().SetLayerVisible("Base Layer", false);
    // A hidden active layer refuses the click and leaves no first point placed. Without a plan,
    // the press is ignored.
    EXPECT_EQ(Click({10, 10}), DimensionTool::Press::LayerHidden);
    EXPECT_FALSE(tool.FirstPlaced());
    EXPECT_EQ(tool.ButtonDown(view, {10, 10}, nullptr, canvas, true, false, 0), DimensionTool::Press::Ignored);
    EXPECT_FALSE(tool.FirstPlaced());
}

TEST_F(DimensionToolTest, RemovingTakesOnlyTheReaderDrawnOnes) {
    // A plan with no dimensions gives false and 0.
    EXPECT_FALSE(RemoveLastReaderDimension(plan));
    EXPECT_EQ(RemoveAllReaderDimensions(plan), 0);
    for (int i = 0; i < 2; ++i) {
        tool.Arm();
        Click({10, 10 + i});
        Click({100, 10 + i});
    }
    ASSERT_EQ(plan.Count(), 3);
    EXPECT_TRUE(RemoveLastReaderDimension(plan));
    EXPECT_TRUE(RemoveLastReaderDimension(plan));
    EXPECT_FALSE(RemoveLastReaderDimension(plan));
    EXPECT_EQ(plan.Count(), 1);
    for (int i = 0; i < 3; ++i) plan.Add(writer::Dimension({0, 0}, {32, 0}));
    // All three dimensions added after the line are removed, and the line itself stays.
    EXPECT_EQ(RemoveAllReaderDimensions(plan), 3);
    EXPECT_EQ(plan.Count(), 1);
    EXPECT_EQ(plan.At(0).Rec().Task(), TaskLine);
}

}  // namespace
}  // namespace krvvu
