#include "draw/render/ArcGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "plan/PlanWriter.h"

namespace krvvu {
namespace {

// The point of the circle of radius 100 about (0, 0) at a whole angle,
// counter-clockwise with y up (screen y down).
PlanPoint OnCircle(int degrees) {
    const double t = degrees * std::numbers::pi / 180;
    return {int32_t(std::lround(100 * std::cos(t))), int32_t(std::lround(-100 * std::sin(t)))};
}

using test::Pixel;

TEST(ArcGeometryTest, SweepRunsCounterClockwiseThroughTheMiddlePoint) {
    struct Case {
        int start, middle, end;      // angles of the three points
        int32_t wantStart, wantEnd;  // the sweep chosen
    };
    const std::vector<Case> cases = {
        {0, 53, 90, 0, 90},     // already counter-clockwise
        {90, 180, 0, 90, 360},  // counter-clockwise across 0: the end goes up by a turn
        {180, 90, 0, 0, 180},   // clockwise: start and end exchanged
        {270, 0, 90, 270, 90},  // across 0 the other way: brought back into range
        {90, 0, 270, 270, 90},  // clockwise across 0
        {0, 270, 180, 180, 360},
    };
    for (const Case& c : cases) {
        ArcCalculator calc;
        ASSERT_TRUE(SolveThreePointArc(calc, OnCircle(c.start), OnCircle(c.end), OnCircle(c.middle)))
            << c.start << " " << c.middle << " " << c.end;
        EXPECT_EQ(calc.centreX, 0);
        EXPECT_EQ(calc.centreY, 0);
        EXPECT_EQ(calc.radius, 100);
        EXPECT_EQ(calc.startAngle, c.wantStart) << c.start << " " << c.middle << " " << c.end;
        EXPECT_EQ(calc.endAngle, c.wantEnd) << c.start << " " << c.middle << " " << c.end;
    }
}

TEST(ArcGeometryTest, CircleThroughThreePointsOffTheOrigin) {
    ArcCalculator calc;
    // Right angle at (40, 10): the centre is the middle of the hypotenuse.
    ASSERT_TRUE(SolveThreePointArc(calc, {40, 10}, {10, 50}, {40, 50}));
    EXPECT_EQ(calc.centreX, 25);  // (40 + 10) / 2
    EXPECT_EQ(calc.centreY, 30);
    EXPECT_EQ(calc.radius, 25);
}

TEST(ArcGeometryTest, NoCircleLeavesTheCalculatorAlone) {
    struct Case {
        PlanPoint s, e, m;
        const char* why;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {10, 10}, {5, 5}, "collinear"},
        {{-5, 3}, {15, 3}, {100, 3}, "collinear, middle outside"},
        {{7, 7}, {7, 7}, {0, 9}, "start and end coincide"},
        {{7, 7}, {0, 9}, {7, 7}, "start and middle coincide"},
        // Exactly collinear at the far ends of the range, where rounding would
        // make the determinant look nonzero.
        {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {1, 1}, "collinear, huge"},
        {{INT32_MIN, INT32_MIN + 1}, {INT32_MAX, INT32_MAX - 2}, {-1, 0}, "collinear, huge, sloped"},
        // Nearly collinear: the circle is far larger than 32 bits.
        {{-2000000000, 0}, {2000000000, 0}, {0, 1}, "radius past 32 bits"},
    };
    for (const Case& c : cases) {
        ArcCalculator calc{1, 2, 3, 4, 5, 6, 7, 8, 9};
        const ArcCalculator before = calc;
        EXPECT_FALSE(SolveThreePointArc(calc, c.s, c.e, c.m)) << c.why;
        EXPECT_EQ(calc, before) << c.why;

        RecordingCanvas canvas({100, 100});
        EXPECT_FALSE(ThreePointArc(canvas, c.s, c.e, c.m, calc)) << c.why;
        EXPECT_TRUE(canvas.List().Records().empty()) << c.why;
    }
}

TEST(ArcGeometryTest, EndPointsUseTheRoundedCircle) {
    ArcCalculator calc;
    calc.centreX = 10, calc.centreY = 20, calc.radius = 100, calc.startAngle = 180, calc.endAngle = 360;
    PlaceArcEnds(calc);
    EXPECT_EQ(calc.startX, -90);
    EXPECT_EQ(calc.startY, 20);  // sin of 3.1416 rounds away
    EXPECT_EQ(calc.endX, 110);
    EXPECT_EQ(calc.endY, 20);
    calc.startAngle = 90, calc.endAngle = 270;
    PlaceArcEnds(calc);
    EXPECT_EQ(calc.startX, 10);
    EXPECT_EQ(calc.startY, -80);
    EXPECT_EQ(calc.endY, 120);
}

TEST(ArcGeometryTest, CircleBoxMustFitIn32Bits) {
    ArcCalculator calc;
    calc.centreX = 5, calc.centreY = -7, calc.radius = 3;
    EXPECT_EQ(ArcCircleBox(calc), (CanvasRect{2, -10, 8, -4}));
    calc.centreX = 2147483000, calc.radius = 1000;
    EXPECT_FALSE(ArcCircleBox(calc).has_value());
    calc.centreX = 0, calc.centreY = -2147483000;
    EXPECT_FALSE(ArcCircleBox(calc).has_value());
}

// Half circles of radius 100 about (0, 0) drawn with (0, 0) at the middle of
// a 220 x 220 picture.
QImage HalfArc(PlanPoint middle, ArcCalculator& calc) {
    return test::DrawBothWays(220, 220, [&](Canvas& c) {
        c.SetWindowOrigin({-110, -110});
        EXPECT_TRUE(ThreePointArc(c, {100, 0}, {-100, 0}, middle, calc));
    });
}

TEST(ArcGeometryTest, HalfCirclesGoTheWayOfTheMiddlePoint) {
    ArcCalculator calc;
    const QImage lower = HalfArc({0, 100}, calc);
    EXPECT_EQ(calc.startAngle, 180);
    EXPECT_EQ(calc.endAngle, 360);
    EXPECT_EQ(calc.startX, -100);
    EXPECT_EQ(calc.endX, 100);
    EXPECT_EQ(Pixel(lower, 110, 209), 0u);        // the bottom row of the box (its bottom edge is outside)
    EXPECT_EQ(Pixel(lower, 110, 10), 0xFFFFFFu);  // not its top
    EXPECT_TRUE(test::MatchesGolden(lower, "curves/arc-lower-half.png"));

    const QImage upper = HalfArc({0, -100}, calc);
    EXPECT_EQ(calc.startAngle, 0);
    EXPECT_EQ(calc.endAngle, 180);
    EXPECT_EQ(Pixel(upper, 110, 10), 0u);
    EXPECT_EQ(Pixel(upper, 110, 209), 0xFFFFFFu);
    EXPECT_TRUE(test::MatchesGolden(upper, "curves/arc-upper-half.png"));
}

TEST(ArcGeometryTest, TheDrawingsCalculatorKeepsTheLastArc) {
    // Each drawing works its arcs out in its own calculator: an arc element
    // leaves its circle there, and another drawing's calculator is untouched.
    DrawContext ctx, other;
    ctx.view.zoomDivisor = 1;
    RecordingCanvas canvas({10, 10});
    DrawElement(ctx, writer::Arc({100, 0}, {0, 100}, {-100, 0}), canvas, false, 0, false);
    EXPECT_EQ(ctx.arc.radius, 100);
    EXPECT_EQ(ctx.arc.centreX, 0);
    EXPECT_EQ(other.arc, ArcCalculator{});
    ASSERT_EQ(canvas.List().Records().size(), 1u);
    const CanvasRecord& r = canvas.List().Records()[0];
    EXPECT_EQ(r.op, CanvasOp::Arc);
    EXPECT_EQ(r.rect, (CanvasRect{-100, -100, 100, 100}));
    EXPECT_EQ(r.p1, (DevicePoint{-100, 0}));
    EXPECT_EQ(r.p2, (DevicePoint{100, 0}));
}

}  // namespace
}  // namespace krvvu
