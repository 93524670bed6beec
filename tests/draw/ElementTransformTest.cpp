/*
 * Tests how plan elements are scaled by a resize job and rotated about a point, with one table of
 * cases per operation checking the points, task and stored angles each kind ends up with. Scaling
 * goes through ScaleElement with a fresh default view in the fixture's DrawContext; rotation goes
 * through RotateElement, which takes no context. RotatedBoxSize, FitTextToWidth and
 * SetMeasuringFont are checked on their own. The last test feeds extreme factors, angles and
 * coordinates to check that values clamp or wrap rather than fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "draw/render/DrawContext.h"
#include "draw/render/ElementTransform.h"
#include "draw/view/ViewState.h"
#include "plan/PlanWriter.h"

namespace krvvu {
namespace {

namespace w = writer;

class ElementTransformTest : public ::testing::Test {
protected:
    DrawContext ctx;
    // Each test starts from a default view, so zoom-dependent steps such as text fitting see the
    // same reference zoom unless a test sets one.
    ElementTransformTest() { ctx.view = ViewState{}; }
};

// Builds a resize job from the x and y factors, the reference point scaled about, and the target
// point the reference lands on; both points default to the origin.
ResizeRect Job(float sx, float sy, PlanPoint ref = {}, PlanPoint target = {}) {
    return {sx, sy, ref, target};
}

// Collects the first n stored points, which for most kinds are offsets from BegPt rather than
// absolute positions.
std::vector<PlanPoint> Points(const ElementRec& e, int n) {
    std::vector<PlanPoint> p;
    for (int i = 0; i < n; ++i) p.push_back(e.Pt(i));
    return p;
}

TEST_F(ElementTransformTest, ScaleElementByKind) {
    struct Case {
        std::string what;
        ElementRec element;
        ResizeRect job;
        std::function<void(const ElementRec&)> check;
    };
    ElementRec turnedRect = w::Rectangle({0, 0}, {100, 50});
    // Corners of a rectangle turned by 30 degrees (offsets), EndPt the opposite corner.
    turnedRect.SetPt(1, {87, 50});
    turnedRect.SetPt(2, {62, 93});
    turnedRect.SetPt(3, {-25, 43});
    turnedRect.SetEndPt({62, 93});
    ElementRec figure90 = w::Figure({0, 0}, 1, 2, 100, 50, 90);
    ElementRec figure0 = w::Figure({0, 0}, 1, 2, 100, 50, 0);
    ElementRec wall = w::Wall({0, 0}, {100, 0}, 4, 1);
    wall.SetLnBkColour(10);
    ElementRec image = w::Image({0, 0}, {100, 50}, "x.bmp");
    image.SetPt(1, {100, 80});
    // Each case pairs an element, a job and a check; the expected numbers come from scaling by
    // hand and rounding to the nearest integer.
    const std::vector<Case> cases = {
        {"line", w::Line({0, 0}, {100, 50}), Job(2, 0.5f),
         [](const ElementRec& e) {
             EXPECT_EQ(e.BegPt(), (PlanPoint{0, 0}));
             EXPECT_EQ(e.EndPt(), (PlanPoint{200, 25}));
         }},
        {"dimension about a point onto another", w::Dimension({110, 20}, {130, 40}), Job(2, 3, {100, 10}, {0, 0}),
         [](const ElementRec& e) {
             // (110, 20) is (10, 10) from the reference; times (2, 3) that is (20, 30), placed at
             // the target (0, 0). (130, 40) gives (30, 30) times (2, 3), which is (60, 90).
             EXPECT_EQ(e.BegPt(), (PlanPoint{20, 30}));
             EXPECT_EQ(e.EndPt(), (PlanPoint{60, 90}));
         }},
        {"halves round to even", w::Line({5, 7}, {-5, -7}), Job(0.5f, 0.5f),
         [](const ElementRec& e) {
             // 2.5 rounds to 2 and 3.5 to 4, so halves go to the even neighbour rather than away
             // from zero.
             EXPECT_EQ(e.BegPt(), (PlanPoint{2, 4}));
             EXPECT_EQ(e.EndPt(), (PlanPoint{-2, -4}));
         }},
        {"ellipse radii follow the axes whatever its rotation", w::Ellipse({10, 10}, 100, 50, 30), Job(1.5f, 2),
         [](const ElementRec& e) {
             // (10, 10) times (1.5, 2) is (15, 20), radii 100 and 50 become 150 and 100, and the
             // 30-degree rotation is kept.
             EXPECT_EQ(e.BegPt(), (PlanPoint{15, 20}));
             EXPECT_EQ(e.Pt(0), (PlanPoint{150, 100}));
             EXPECT_EQ(e.Pt(1).x, 30);
         }},
        {"a turned rectangle comes back upright", turnedRect, Job(1.5f, 1),
         [](const ElementRec& e) {
             EXPECT_EQ(e.Task(), TaskRectangle);
             // The stored opposite corner (62, 93) times (1.5, 1) is (93, 93); the four corners
             // are rebuilt axis-aligned from it, so the turn is lost.
             EXPECT_EQ(e.EndPt(), (PlanPoint{93, 93}));
             EXPECT_EQ(Points(e, 4), (std::vector<PlanPoint>{{0, 0}, {93, 0}, {93, 93}, {0, 93}}));
         }},
        {"pattern area rebuilt upright", w::ScalablePattern({10, 10}, {30, 20}, 3), Job(2, 2),
         [](const ElementRec& e) {
             EXPECT_EQ(e.BegPt(), (PlanPoint{20, 20}));
             EXPECT_EQ(Points(e, 4), (std::vector<PlanPoint>{{0, 0}, {40, 0}, {40, 20}, {0, 20}}));
         }},
        {"polygon points move as absolute points, BegPt stays", w::Polygon({{1000, 1000}, {1100, 1000}, {1100, 1200}}),
         Job(2, 0.5f, {1000, 1000}, {500, 500}),
         [](const ElementRec& e) {
             // The absolute first point (1000, 1000) is the reference, so it lands on (500, 500),
             // which is stored as the offset (-500, -500).
             EXPECT_EQ(e.BegPt(), (PlanPoint{1000, 1000}));
             // Absolute (1100, 1200) -> (500 + 200, 500 + 100) = (700, 600), stored as an offset.
             EXPECT_EQ(Points(e, 3), (std::vector<PlanPoint>{{-500, -500}, {-300, -500}, {-300, -400}}));
         }},
        {"figure turned a quarter swaps its scales", figure90, Job(2, 3),
         [](const ElementRec& e) {
             // Turned 90 degrees, the x factor goes with the second value and the y factor with
             // the first: 100 times 3 is 300, 50 times 2 is 100.
             EXPECT_EQ(e.Pt(1), (PlanPoint{300, 100}));
         }},
        {"figure upright", figure0, Job(2, 3),
         [](const ElementRec& e) {
             // Upright, each factor goes with its own axis: 100 times 2 and 50 times 3.
             EXPECT_EQ(e.Pt(1), (PlanPoint{200, 150}));
         }},
        {"image scales its own scales", image, Job(0.5f, 2),
         [](const ElementRec& e) {
             EXPECT_EQ(e.EndPt(), (PlanPoint{50, 100}));
             // The second point (100, 80) is scaled like the end, giving (50, 160).
             EXPECT_EQ(e.Pt(1), (PlanPoint{50, 160}));
         }},
        {"wall band rebuilt with ln.bkcolor as thickness", wall, Job(2, 1),
         [](const ElementRec& e) {
             // The line colour set to 10 above serves as the band thickness, so the band spans y 0
             // to 10 along the doubled length.
             EXPECT_EQ(e.EndPt(), (PlanPoint{200, 0}));
             // Heading 0: the band lies a quarter turn clockwise, below on the screen.
             EXPECT_EQ(Points(e, 4), (std::vector<PlanPoint>{{0, 10}, {200, 10}, {200, 0}, {0, 0}}));
         }},
    };
    // Each case scales a copy, so the shared case elements are never changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ElementRec e = c.element;
        ScaleElement(ctx, e, c.job);
        c.check(e);
    }
}

TEST_F(ElementTransformTest, KindsWithoutScalingAreLeftAlone) {
    // Elements with these task codes are expected to pass through both scaling and a zero rotation
    // unchanged.
    for (uint8_t task : {uint8_t(11), uint8_t(16), uint8_t(24), uint8_t(37), uint8_t(200)}) {
        ElementRec e = w::Polygon({{10, 10}, {20, 30}, {40, 10}});
        e.SetTask(task);
        const ElementRec before = e;
        ScaleElement(ctx, e, Job(3, 3, {1, 1}, {5, 5}));
        RotateElement(e, 0, {0, 0});
        EXPECT_EQ(e, before) << int(task);
    }
}

TEST_F(ElementTransformTest, RotateElementByKind) {
    struct Case {
        std::string what;
        ElementRec element;
        int32_t degrees;
        std::function<void(const ElementRec&)> check;
    };
    ElementRec image = w::Image({0, 0}, {100, 50}, "x.bmp");
    image.SetI32(314, 100);
    image.SetI32(318, 50);
    ElementRec text = w::Text({0, 0}, "abc");
    text.SetFillIndex(kTextHeightMarker);
    ElementRec text900 = text;
    text900.SetFontDeg(900);
    // Rotations are about (100, 100); positive degrees turn clockwise on the screen, where y grows
    // downward.
    const std::vector<Case> cases = {
        {"line about a point: clockwise on the screen", w::Line({110, 100}, {100, 100}), 90,
         [](const ElementRec& e) {
             // (110, 100) is (10, 0) from the centre; a quarter turn clockwise puts it at (0, 10),
             // so it becomes (100, 110).
             EXPECT_EQ(e.BegPt(), (PlanPoint{100, 110}));
             EXPECT_EQ(e.EndPt(), (PlanPoint{100, 100}));
         }},
        {"rectangle turned 90 becomes a polygon", w::Rectangle({0, 0}, {100, 50}), 90,
         [](const ElementRec& e) {
             EXPECT_EQ(e.Task(), TaskPolygon);
             // The corner (100, 0) goes to (0, 100) and (100, 50) to (-50, 100), no longer
             // axis-aligned, so the task changes to polygon.
             EXPECT_EQ(Points(e, 4), (std::vector<PlanPoint>{{0, 0}, {0, 100}, {-50, 100}, {-50, 0}}));
         }},
        {"pattern area turned 90 stays a pattern area", w::ScalablePattern({0, 0}, {100, 50}, 14, 16, 2), 90,
         [](const ElementRec& e) { EXPECT_EQ(e.Task(), TaskScalablePatterns); }},
        {"pattern area turned 45 becomes a filled poly with its sizes",
         w::ScalablePattern({0, 0}, {100, 50}, 14, 16, 2), 45,
         [](const ElementRec& e) {
             EXPECT_EQ(e.Task(), TaskScalableFilledPoly);
             EXPECT_EQ(e.I32(318), 16);
             EXPECT_EQ(e.I32(314), 2);
             // (100, 0) turned 45 degrees is about (70.7, 70.7), rounded to (71, 71); the last two
             // pattern arguments are kept at offsets 318 and 314.
             EXPECT_EQ(e.Pt(1), (PlanPoint{71, 71}));
         }},
        {"ellipse 350 turned 20 is 10", w::Ellipse({0, 0}, 10, 5, 350), 20,
         [](const ElementRec& e) { EXPECT_EQ(e.Pt(1).x, 10); }},
        {"ellipse 350 turned 10 stays 360", w::Ellipse({0, 0}, 10, 5, 350), 10,
         [](const ElementRec& e) { EXPECT_EQ(e.Pt(1).x, 360); }},
        {"figure 10 turned -30 is 340", w::Figure({0, 0}, 1, 1, 100, 100, 10), -30,
         [](const ElementRec& e) { EXPECT_EQ(e.Pt(2).x, 340); }},
        {"text 0 turned 90 is 2700", text, 90,
         [](const ElementRec& e) {
             // Font angles are in tenths of a degree and run opposite to the rotation: 0 minus 900
             // wraps to 2700.
             EXPECT_EQ(e.FontDeg(), 2700);
             EXPECT_EQ(e.FillIndex(), -1);
         }},
        {"text 900 turned -90 is 1800", text900, -90, [](const ElementRec& e) { EXPECT_EQ(e.FontDeg(), 1800); }},
        {"image turned 90: its box turns about the old centre", image, 90,
         [](const ElementRec& e) {
             // The angle is stored, and the 100 by 50 box becomes 50 by 100.
             EXPECT_EQ(e.I32(rec::ImageRotation), 90);
             EXPECT_EQ(e.EndPt().x - e.BegPt().x, 50);
             EXPECT_EQ(e.EndPt().y - e.BegPt().y, 100);
         }},
        {"image turned 45", image, 45,
         [](const ElementRec& e) {
             // 100 cos 45 plus 50 sin 45 is about 106.07, which rounds to 106 on both sides.
             EXPECT_EQ(e.EndPt().x - e.BegPt().x, 106);
             EXPECT_EQ(e.EndPt().y - e.BegPt().y, 106);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ElementRec e = c.element;
        RotateElement(e, c.degrees, {100, 100});
        c.check(e);
    }
}

TEST_F(ElementTransformTest, ImageBoxStaysCentredWhereItWas) {
    ElementRec e = w::Image({0, 0}, {100, 50}, "x.bmp");
    e.SetI32(314, 100);
    e.SetI32(318, 50);
    RotateElement(e, 90, {50, 25});
    // Rotating about the box centre (50, 25) keeps that centre: half of 50 is 25 and half of 100
    // is 50, so the corners are (25, -25) and (75, 75).
    EXPECT_EQ(e.BegPt(), (PlanPoint{25, -25}));
    EXPECT_EQ(e.EndPt(), (PlanPoint{75, 75}));
}

TEST_F(ElementTransformTest, RotatedBoxSizes) {
    struct Case {
        int32_t w, h, angle;
        BoxSize want;
    };
    const std::vector<Case> cases = {
        {100, 50, 0, {100, 50}},   {100, 50, 90, {50, 100}},  {100, 50, 180, {100, 50}},
        {100, 50, 45, {106, 106}}, {100, 50, 270, {50, 100}}, {100, 0, 30, {87, 50}},
    };
    for (const auto& c : cases) EXPECT_EQ(RotatedBoxSize(c.w, c.h, c.angle), c.want) << c.angle;
}

TEST_F(ElementTransformTest, FitTextToWidthFollowsTheNewWidth) {
    ctx.view.referenceZoom = 32;
    ElementRec e = w::MeasuredText({0, 0}, "Kitchen", 10, 20);
    const int32_t width = SetMeasuringFont(ctx.Measuring(), e).TextExtent("Kitchen").cx;
    ASSERT_GT(width, 0);
    // Twice the measured width, in plan units at the reference zoom.
    e.SetEndPt({2 * width * 32, 0});
    FitTextToWidth(ctx, e);
    EXPECT_EQ(e.FillColour(), -40);
    EXPECT_EQ(e.FontSize(), 20);

    // No width left: height and size go to 0.
    ElementRec flat = w::MeasuredText({5, 0}, "Kitchen", 10, 20);
    // BegPt and EndPt share x, so there is no horizontal width and both values drop to 0.
    flat.SetEndPt({5, 100});
    FitTextToWidth(ctx, flat);
    EXPECT_EQ(flat.FillColour(), 0);
    EXPECT_EQ(flat.FontSize(), 0);

    // An empty text measures as 1 pixel wide.
    ElementRec empty = w::MeasuredText({0, 0}, "", 10, 20);
    // Three pixels over the one pixel an empty text measures gives three times 20, stored as -60.
    empty.SetEndPt({3 * 32, 0});
    FitTextToWidth(ctx, empty);
    EXPECT_EQ(empty.FillColour(), -60);
}

TEST_F(ElementTransformTest, MeasuringFontTakesTheTextsFace) {
    ElementRec e = w::MeasuredText({0, 0}, "x", 10, 17);
    e.SetFontName("Courier New");
    e.SetFontStyle(true, false, true, false);
    const CanvasFont& f = SetMeasuringFont(ctx.Measuring(), e).Font();
    EXPECT_EQ(f.face, "Courier New");
    // The size 17 is set as a negative height, and the returned reference is the measuring canvas
    // itself.
    EXPECT_EQ(f.height, -17);
    EXPECT_TRUE(f.bold);
    EXPECT_FALSE(f.italic);
    EXPECT_TRUE(f.underline);
    EXPECT_FALSE(f.strikeOut);
    EXPECT_EQ(&SetMeasuringFont(ctx.Measuring(), e), &ctx.Measuring());
}

TEST_F(ElementTransformTest, HugeFactorsClampAndAnglesWrap) {
    ElementRec line = w::Line({10, -10}, {-10, 10});
    // Factors of 1e30 push each coordinate past the 32-bit range, so it clamps to the largest or
    // smallest int32 value by its sign.
    ScaleElement(ctx, line, Job(1e30f, 1e30f));
    EXPECT_EQ(line.BegPt(), (PlanPoint{2147483647, -2147483647 - 1}));
    EXPECT_EQ(line.EndPt(), (PlanPoint{-2147483647 - 1, 2147483647}));

    // Sums wrap as 32-bit sums do: -2147483647 twice is 2.
    ElementRec el = w::Ellipse({0, 0}, 1, 1, -2147483647);
    RotateElement(el, -2147483647, {0, 0});
    EXPECT_EQ(el.Pt(1).x, 2);

    ElementRec poly = w::Polygon({{2147483000, -2147483000}});
    poly.SetPt(1, {-2147483647, 2147483647});
    // A declared count of 255 points, far more than were set, must survive both scaling and
    // rotation with the task and count unchanged.
    poly.SetNumPts(255);
    ScaleElement(ctx, poly, Job(1e30f, -1e30f, {-2147483647, 2147483647}, {2147483647, -2147483647}));
    RotateElement(poly, 2147483647, {-2147483647, 2147483647});
    EXPECT_EQ(poly.Task(), TaskPolygon);
    EXPECT_EQ(poly.NumPts(), 255);
}

}  // namespace
}  // namespace krvvu
