// Zoom steps, fitting, the scroll bars and the move-view panels, driven on
// a view without a window.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SessionTestSupport.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/view/ViewState.h"
#include "plan/PlanSet.h"
#include "plan/PlanWriter.h"
#include "session/DisplayCommands.h"
#include "session/ViewNavigator.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

// Each test gets a fresh plan set, a navigator and a host with a 700 x 400 client area. nav is
// declared last, so every member it takes by reference is built before it. The constructor body,
// which adds the startup plan and sets the units, runs only after all members exist.
class ZoomScrollTest : public ::testing::Test {
protected:
    ZoomScrollTest() {
        plans.CreateStartupPlan(state);
        // With false the tests get the step table they count on: step 3 is 8, step 5 is 32 and
        // step 12 is 2048.
        SetUpUnits(false, nav);
    }
    Plan& CurrentPlan() { return plans.At(0); }
    // Adds to whatever the plan already holds, so tests that reload call ClearElements first.
    void Load(const std::vector<ElementRec>& elements) {
        for (const ElementRec& e : elements) CurrentPlan().Add(e);
    }
    // The plan point at the centre of the view.
    PlanPoint Centre() const {
        // Takes the client centre in pixels, adds the view origin and multiplies by the zoom
        // divisor. In 700 x 400 with origin (1000, 800) at zoom 16 this gives (1350 * 16, 1000 *
        // 16) = (21600, 16000).
        const ViewState& v = nav.View();
        return {(host.ClientSize().width() / 2 + v.viewOrigin.x) * v.zoomDivisor,
                (host.ClientSize().height() / 2 + v.viewOrigin.y) * v.zoomDivisor};
    }

    PlanSet plans;
    ActivePlanState state;
    FixedViewHost host{QSize(700, 400)};
    Settings settings;
    DrawContext ctx;
    ViewNavigator nav{ctx, plans, state, host, settings};
};

TEST_F(ZoomScrollTest, FitTakesTheFirstStepThatHoldsThePlan) {
    struct Row {
        int32_t size;
        QSize view;
        int32_t zoom;
    };
    // 9600 at 32 units per pixel is 300 pixels; at 16 it is 600, too high for 400.
    const Row rows[] = {
        {9600, {700, 400}, 32},
        {9600, {700, 700}, 16},
        {9600, {150, 150}, 96},  // 100 pixels and the margin of 24
        {9600, {10000, 10000}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.view.width());
        // Fit moves the elements themselves, as the 24-pixel offset checked below shows, so each
        // row starts again from a fresh square at the origin.
        CurrentPlan().ClearElements();
        Load(test::SquarePlan(r.size));
        host.SetClientSize(r.view);
        nav.Fit();
        EXPECT_EQ(nav.ZoomStepValue(), r.zoom);
        EXPECT_EQ(nav.View().zoomDivisor, r.zoom);
        EXPECT_EQ(CurrentPlan().zoom, r.zoom);
        // The zoom buttons' down step is the table index of the zoom that fit chose.
        EXPECT_EQ(nav.ZoomButtons().downStep, nav.Table().StepOf(r.zoom));
        // Fitting ends with the plan at the upper left, 24 pixels in.
        const ExtentBox ext = MeasurePlanExtent(ctx, CurrentPlan());
        // This is 24 pixels at the fitted zoom, in plan units: at 32 the extent starts at 768.
        EXPECT_EQ(ext.minX, 24 * r.zoom);
        EXPECT_EQ(ext.minY, 24 * r.zoom);
        EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{0, 0}));
    }
}

TEST_F(ZoomScrollTest, FitGivesTheSameStepFromAnyStartingZoom) {
    // A plan of 9600 units square in a 400-pixel view fits at 32 (300
    // pixels and the margin); wherever an earlier move left it, one fit
    // gives 32 and a second fit changes nothing.
    Load(test::SquarePlan(9600));
    host.SetClientSize({400, 400});
    for (int start = 0; start < kZoomSteps; ++start) {
        SCOPED_TRACE(start);
        nav.SelectStep(start);
        nav.UpperLeft();
        nav.Fit();
        EXPECT_EQ(nav.ZoomStepValue(), 32);
        // A second fit starts from the fitted position and must not move to another step.
        nav.Fit();
        EXPECT_EQ(nav.ZoomStepValue(), 32);
    }
}

TEST_F(ZoomScrollTest, FitOfAnEmptyPlanKeepsTheZoomStep) {
    nav.SelectStep(3);
    nav.Fit();
    EXPECT_EQ(nav.ZoomStepValue(), 8);
    EXPECT_EQ(nav.View().zoomDivisor, 8);
}

TEST_F(ZoomScrollTest, ZoomingInKeepsTheCentre) {
    Load(test::SquarePlan(100000));
    nav.SelectStep(5);
    // Positions are in pixels and set the view origin directly. 100000 units are 3125 pixels at
    // 32, so both positions lie inside the bars.
    nav.SetPosition(Axis::Horizontal, 1000);
    nav.SetPosition(Axis::Vertical, 800);
    ASSERT_EQ(nav.View().viewOrigin, (PlanPoint{1000, 800}));
    const PlanPoint before = Centre();
    nav.ZoomIn();
    EXPECT_EQ(nav.View().zoomDivisor, 16);
    const PlanPoint after = Centre();
    // Within one pixel of the new zoom.
    EXPECT_LE(std::abs(after.x - before.x), 16);
    EXPECT_LE(std::abs(after.y - before.y), 16);
    EXPECT_EQ(nav.Bar(Axis::Horizontal).position, nav.View().viewOrigin.x);
}

TEST_F(ZoomScrollTest, ZoomingAtTheOriginOrWithTheWholePlanShownMovesItToTheUpperLeft) {
    Load(test::SquarePlan(100000));
    nav.SelectStep(5);
    ASSERT_EQ(nav.View().viewOrigin, (PlanPoint{0, 0}));
    nav.ZoomIn();
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{0, 0}));
    // The plan was moved so that it starts 24 pixels in at the new zoom: 24 * 16 = 384 units.
    EXPECT_EQ(MeasurePlanExtent(ctx, CurrentPlan()).minX, 24 * 16);

    CurrentPlan().ClearElements();
    Load(test::SquarePlan(3200));  // 100 pixels at zoom 32: all of it shows
    nav.SelectStep(5);
    nav.SetPosition(Axis::Horizontal, 50);
    // Although the bar stood at 50, the whole plan shows, so the origin goes back to 0, 0.
    nav.ZoomOut();
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{0, 0}));
}

TEST_F(ZoomScrollTest, ZoomStopsAtTheEndsOfTheTable) {
    Load(test::SquarePlan(9600));
    nav.SelectStep(0);
    EXPECT_FALSE(nav.ZoomButtons().zoomInEnabled);
    nav.ZoomIn();
    EXPECT_EQ(nav.View().zoomDivisor, 1);

    nav.SelectStep(11);
    // From step 11 one zoom out reaches step 12, divisor 2048, the end of the table.
    nav.ZoomOut();
    EXPECT_EQ(nav.View().zoomDivisor, 2048);
    EXPECT_FALSE(nav.ZoomButtons().zoomOutEnabled);
    nav.ZoomOut();
    EXPECT_EQ(nav.View().zoomDivisor, 2048);
    EXPECT_EQ(nav.ZoomButtons().downStep, 12);

    // A zoom that is no step leaves zoom in and out without effect.
    nav.View().zoomSetting = 3;
    ApplyZoomSetting(nav.View());
    nav.ZoomIn();
    nav.ZoomOut();
    EXPECT_EQ(nav.View().zoomDivisor, 3);
}

TEST_F(ZoomScrollTest, ScrollRangesFollowThePlanExtent) {
    Load(test::SquarePlan(64000));
    nav.SelectStep(5);  // the plan moves to 768, 768 and reaches 64768
    nav.RecomputeScrollRanges();
    // (minX + maxX) / Z = (768 + 64768) / 32 = 2048 pixels.
    EXPECT_EQ(CurrentPlan().scrollExtents, (std::array<int32_t, 4>{0, 0, 2048, 2048}));
    // Each bar's maximum is the stored extent less the client size: 2048 - 700 = 1348 across and
    // 2048 - 400 = 1648 down.
    EXPECT_EQ(nav.Bar(Axis::Horizontal).max, 2048 - 700);
    EXPECT_EQ(nav.Bar(Axis::Vertical).max, 2048 - 400);

    CurrentPlan().ClearElements();
    nav.RecomputeScrollRanges();
    EXPECT_EQ(nav.Bar(Axis::Horizontal).max, 700);
    EXPECT_EQ(nav.Bar(Axis::Vertical).max, 400);
}

// The navigator keeps its last measure of the plan between the steps of one
// change of view; whatever changes the extent in between must be seen.
TEST_F(ZoomScrollTest, ScrollRangesSeeEveryChangeSinceTheLastMeasure) {
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Each change touches a different input of the measure: the elements, one element's points, a
    // layer's visibility, the text size setting and the zoom.
    const Change changes[] = {
        {"an element added", [&] { CurrentPlan().Add(writer::Line({0, 0}, {90000, 70000})); }},
        {"an element moved in place",
         [&] { CurrentPlan().At(0).Rec().SetEndPt({120000, 20000}); }},
        {"a layer hidden",
         [&] {
             CurrentPlan().Layers().AddLayer("Far");
             CurrentPlan().Layers().SetLayerVisible("Far", false);
         }},
        {"the largest text size set", [&] { settings.maxPrintedTextSize = 6; }},
        {"the zoom changed", [&] { nav.SelectStep(3); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        CurrentPlan().ClearElements();
        CurrentPlan().Layers().ClearLayers();
        settings = Settings{};
        // The long size-72 text and the distant line on layer Far give the text size setting and
        // the layer's visibility something to change.
        Load({writer::Line({0, 0}, {64000, 64000}), writer::Text({1000, 1000}, std::string(200, 'W'), 72),
              writer::Line({0, 0}, {200000, 150000}, 0, 1, 0, "Far")});
        CurrentPlan().Layers().AddLayer("Far");
        nav.SelectStep(5);
        // This first measure is the one the navigator keeps; the second, after the change, must
        // not reuse it.
        nav.RecomputeScrollRanges();
        c.apply();
        nav.RecomputeScrollRanges();

        // What a fresh measure on a context of its own gives.
        DrawContext fresh;
        fresh.view = nav.View();
        fresh.settings = settings;
        const ExtentBox ext = MeasurePlanExtent(fresh, CurrentPlan());
        const int32_t z = nav.View().zoomDivisor;
        // The stored right and bottom are (min + max) / Z, with the sum taken in 64 bits.
        EXPECT_EQ(CurrentPlan().scrollExtents[2], int32_t((int64_t(ext.minX) + ext.maxX) / z));
        EXPECT_EQ(CurrentPlan().scrollExtents[3], int32_t((int64_t(ext.minY) + ext.maxY) / z));
    }
}

TEST_F(ZoomScrollTest, ScrollingOnAtTheEndGrowsTheRangeBy36) {
    Load(test::SquarePlan(64000));
    nav.SelectStep(5);
    const int max = nav.Bar(Axis::Horizontal).max;
    nav.SetPosition(Axis::Horizontal, max);
    // At the end of the range a line forward grows the range by 36 pixels. The returned position,
    // the bar maximum, the view origin and the stored extent all become max + 36.
    EXPECT_EQ(nav.ScrollActionTriggered(Axis::Horizontal, ScrollAction::LineForward, max, false), max + 36);
    EXPECT_EQ(nav.Bar(Axis::Horizontal).max, max + 36);
    EXPECT_EQ(nav.View().viewOrigin.x, max + 36);
    EXPECT_EQ(CurrentPlan().scrollExtents[2], max + 36);
    // A page forward at the new end also adds only 36, not a page.
    nav.ScrollActionTriggered(Axis::Horizontal, ScrollAction::PageForward, max + 36, false);
    EXPECT_EQ(nav.Bar(Axis::Horizontal).max, max + 72);

    // Short of the end the bar's own step is taken.
    const int verMax = nav.Bar(Axis::Vertical).max;
    nav.SetPosition(Axis::Vertical, 10);
    // 46 is the position the bar proposes. Away from the end it comes back unchanged, and
    // ScrollChanged then moves the view to it.
    EXPECT_EQ(nav.ScrollActionTriggered(Axis::Vertical, ScrollAction::LineForward, 46, false), 46);
    nav.ScrollChanged(Axis::Vertical, 46);
    EXPECT_EQ(nav.View().viewOrigin.y, 46);
    EXPECT_EQ(nav.Bar(Axis::Vertical).max, verMax);
}

TEST_F(ZoomScrollTest, ShiftWithTheBackArrowAtZeroMovesThePlan) {
    Load(test::SquarePlan(64000));
    nav.SelectStep(5);
    const PlanPoint beg = CurrentPlan().At(0).Rec().BegPt();
    const int max = nav.Bar(Axis::Horizontal).max;
    nav.ScrollActionTriggered(Axis::Horizontal, ScrollAction::LineBack, 0, false);
    EXPECT_EQ(CurrentPlan().At(0).Rec().BegPt(), beg);
    // With Shift the plan moves 36 pixels right, which is 36 * 32 = 1152 units at step 5. The
    // horizontal range grows by the same 36 pixels.
    nav.ScrollActionTriggered(Axis::Horizontal, ScrollAction::LineBack, 0, true);
    EXPECT_EQ(CurrentPlan().At(0).Rec().BegPt(), (PlanPoint{beg.x + 36 * 32, beg.y}));
    EXPECT_EQ(nav.Bar(Axis::Horizontal).max, max + 36);

    const int verMax = nav.Bar(Axis::Vertical).max;
    // The vertical shift button does the same downward, growing the vertical range and the stored
    // bottom.
    nav.ShiftButton(Axis::Vertical);
    EXPECT_EQ(CurrentPlan().At(0).Rec().BegPt(), (PlanPoint{beg.x + 36 * 32, beg.y + 36 * 32}));
    EXPECT_EQ(nav.Bar(Axis::Vertical).max, verMax + 36);
    EXPECT_EQ(CurrentPlan().scrollExtents[3], verMax + 36);
}

TEST_F(ZoomScrollTest, MoveViewKeepsTheOriginInsideTheBars) {
    Load(test::SquarePlan(64000));
    nav.SelectStep(5);
    nav.MoveView({100, 50}, false);
    // With true the move is added to the origin. y goes from 50 to 60, while x, which would become
    // -100, keeps 100 rather than going to 0.
    nav.MoveView({-200, 10}, true);  // x would go below 0: it stays
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{100, 60}));
    nav.MoveView({99999, 99999}, false);
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{nav.Bar(Axis::Horizontal).max, nav.Bar(Axis::Vertical).max}));
}

TEST_F(ZoomScrollTest, MoveViewPanels) {
    // A plan of 750 pixels square at step 5 shows only in part in a 700 x 400
    // view although each bar's Max equals the client size: the panels apply
    // and move the view.
    Load(test::SquarePlan(24000));
    nav.SelectStep(5);
    ASSERT_EQ(nav.Bar(Axis::Horizontal).max, 700);
    ASSERT_EQ(nav.Bar(Axis::Vertical).max, 400);
    nav.UpdateHighlight();
    EXPECT_EQ(nav.HighlightedPanel(), 1);
    // The panels form four rows of four, numbered from 1 across. Panel n sits at column (n - 1) %
    // 4, row (n - 1) / 4, and moves the origin to that column and row times a third of each bar's
    // maximum. Panel 16 therefore gives 3 * (700 / 3) = 699 and 3 * (400 / 3) = 399.
    nav.ClickPanel(16);
    EXPECT_EQ(nav.HighlightedPanel(), 16);
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{3 * (700 / 3), 3 * (400 / 3)}));

    CurrentPlan().ClearElements();
    Load(test::SquarePlan(64000));
    nav.SelectStep(5);
    const int h = nav.Bar(Axis::Horizontal).max / 3, v = nav.Bar(Axis::Vertical).max / 3;
    nav.ClickPanel(16);
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{3 * h, 3 * v}));
    EXPECT_EQ(nav.HighlightedPanel(), 16);
    nav.ClickPanel(7);  // column 2, row 1
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{2 * h, v}));
    nav.UpdateHighlight();
    EXPECT_EQ(nav.HighlightedPanel(), 7);

    // With no plan open, a click moves nothing.
    nav.SetPlanOpen(false);
    nav.ClickPanel(1);
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{2 * h, v}));
}

TEST_F(ZoomScrollTest, EdgeScrollingWithCtrlWhenTheSettingIsOff) {
    Load(test::SquarePlan(64000));
    nav.SelectStep(5);
    host.SetMouse(QPoint(695, 200));
    // The flags are Ctrl and the edge-scroll setting. With both off, the cursor 5 pixels from the
    // right edge scrolls nothing.
    nav.EdgeScroll({695, 200}, false, false);
    EXPECT_EQ(nav.Bar(Axis::Horizontal).position, 0);
    nav.EdgeScroll({695, 200}, true, false);
    EXPECT_EQ(nav.Bar(Axis::Horizontal).position, 36);
    EXPECT_EQ(nav.View().viewOrigin.x, 36);
    EXPECT_EQ(host.MousePos(), QPoint(695 - 36, 200));  // the cursor stays on the plan point

    // Less than a step left before the end.
    const int max = nav.Bar(Axis::Horizontal).max;
    // Only 10 pixels remain, so the step stops at the maximum, and at the maximum EdgeStep reports
    // that it could not move.
    nav.SetPosition(Axis::Horizontal, max - 10);
    host.SetMouse(QPoint(695, 200));
    EXPECT_TRUE(nav.EdgeStep(Edge::Right));
    EXPECT_EQ(nav.Bar(Axis::Horizontal).position, max);
    EXPECT_FALSE(nav.EdgeStep(Edge::Right));

    // With the setting on, Ctrl turns it off.
    host.SetMouse(QPoint(3, 200));
    nav.EdgeScroll({3, 200}, true, true);
    EXPECT_EQ(nav.Bar(Axis::Horizontal).position, max);
    nav.EdgeScroll({3, 200}, false, true);
    EXPECT_EQ(nav.Bar(Axis::Horizontal).position, max - 36);
}

TEST_F(ZoomScrollTest, WheelScrollsTenPixelsPerLine) {
    Load(test::SquarePlan(64000));
    nav.SelectStep(5);
    nav.SetPosition(Axis::Vertical, 300);
    // Each wheel line is 10 pixels and positive counts scroll up: 300 - 3 * 10 = 270, then 270 + 6
    // * 10 = 330.
    nav.Wheel(3, false);  // turned away from the person: up
    EXPECT_EQ(nav.Bar(Axis::Vertical).position, 270);
    nav.Wheel(-6, false);
    EXPECT_EQ(nav.Bar(Axis::Vertical).position, 330);
    // With the second argument true the wheel scrolls across instead: -1 moves the horizontal bar
    // from 0 to 10.
    nav.Wheel(-1, true);
    EXPECT_EQ(nav.Bar(Axis::Horizontal).position, 10);
    EXPECT_FALSE(settings.useRulerHairs);
}

TEST_F(ZoomScrollTest, PagingKeysUseAQuarterOfTheStoredExtent) {
    Load(test::SquarePlan(64000));
    nav.SelectStep(5);  // the extent is stored before the move: 0, 0, 2000, 2000
    ASSERT_EQ(CurrentPlan().scrollExtents, (std::array<int32_t, 4>{0, 0, 2000, 2000}));
    nav.PageVertical(true);
    // A page is a quarter of the stored 2000, which is 500 pixels.
    EXPECT_EQ(nav.Bar(Axis::Vertical).position, 500);
    nav.PageHorizontal(true);
    nav.PageHorizontal(false);
    EXPECT_EQ(nav.Bar(Axis::Horizontal).position, 0);
    nav.End();
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{nav.Bar(Axis::Horizontal).max, nav.Bar(Axis::Vertical).max}));
    nav.Home();
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{0, 0}));
}

TEST(ZoomTable, PerPixelTextAndHints) {
    struct Row {
        int32_t zoom;
        bool metric;
        int32_t r;
        const char* text;
    };
    const Row rows[] = {
        {1, false, 32, "  1/32\" per pixel"}, {96, false, 32, " 3 \" per pixel"}, {32, false, 32, " 1 \" per pixel"},
        {16, false, 32, "  1/2\" per pixel"}, {25, true, 25, "25 mm per pixel"},
    };
    // The texts are compared exactly, padding included. 1 gives a fraction of 1/32, 16 gives 1/2,
    // and 32 and 96 give whole inches.
    for (const Row& r : rows) EXPECT_EQ(PerPixelText(r.zoom, r.metric, r.r), QString::fromLatin1(r.text)) << r.zoom;

    // The hints keep a fixed width, so a three-digit number meets the colon with no space.
    EXPECT_EQ(ZoomStepHint(0, false), QStringLiteral("Min cursor moves: 1/32\""));
    EXPECT_EQ(ZoomStepHint(12, false), QStringLiteral("Min cursor moves: 64\""));
    EXPECT_EQ(ZoomStepHint(0, true), QStringLiteral("Min cursor moves: 1 mm"));
    EXPECT_EQ(ZoomStepHint(10, true), QStringLiteral("Min cursor moves:250 mm"));

    ZoomTable t;
    // In the metric table step 3 is 25 and 225 is step 9. 32 is not a metric step, so StepOf gives
    // -1.
    t.Fill(true);
    EXPECT_EQ(t.Zoom(3), 25);
    EXPECT_EQ(t.StepOf(225), 9);
    EXPECT_EQ(t.StepOf(32), -1);
    t.Fill(false);
    EXPECT_EQ(t.Zoom(12), 2048);
    // Outside tests the table's range, not its steps: 0 and 4096 lie beyond 1 and 2048, while 3
    // lies within the range though it is not a step.
    EXPECT_TRUE(t.Outside(0));
    EXPECT_TRUE(t.Outside(4096));
    EXPECT_FALSE(t.Outside(3));
}

}  // namespace
}  // namespace krvvu
