/*
 * Pins down the plan geometry helpers with table-driven cases: rounding, wrapping point
 * arithmetic, distances, headings, polar points and rotation in screen coordinates where y grows
 * downward, degree conversions, minimum and maximum, and rectangle centres. Each loop streams the
 * row's input into the failure message, so a failing row names itself. Many rows sit at the ends
 * of the int32 range or use NaN and infinity, where the helpers must clamp or wrap without
 * overflowing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "draw/geometry/Geometry.h"

namespace krvvu {
namespace {

constexpr double pi = std::numbers::pi;

// RoundInt sends a tie to the even neighbour (2.5 to 2, 3.5 to 4). TruncInt drops the fraction
// toward zero. Both clamp outside int32, infinity included, and both give 0 for NaN.
TEST(Rounding, HalfToEvenAndClamped) {
    struct Case {
        double v;
        int32_t round;
        int32_t trunc;
    };
    // The largest double below 0.5 rules out computing the rounding as floor(v + 0.5), because
    // that sum rounds up to 1.0. 2147483647.6 rounds to one past INT32_MAX and must clamp.
    const Case cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 3},
        {-2.5, -2, -2},
        {-3.5, -4, -3},
        {0.49999999999999994, 0, 0},
        {-31.0 / 32.0, -1, 0},
        {1.9, 2, 1},
        {-1.9, -2, -1},
        {2147483647.4, INT32_MAX, INT32_MAX},
        {2147483647.6, INT32_MAX, INT32_MAX},
        {-2147483648.6, INT32_MIN, INT32_MIN},
        {1e300, INT32_MAX, INT32_MAX},
        {-1e300, INT32_MIN, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MAX, INT32_MAX},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundInt(c.v), c.round) << c.v;
        EXPECT_EQ(TruncInt(c.v), c.trunc) << c.v;
    }
}

// PointAdd and PointSub wrap on each axis instead of clamping, so INT32_MAX + 1 gives INT32_MIN.
TEST(PointArithmetic, WrapsAtTheInt32Range) {
    EXPECT_EQ(PointAdd({1, -2}, {10, 20}), (PlanPoint{11, 18}));
    EXPECT_EQ(PointSub({1, -2}, {10, 20}), (PlanPoint{-9, -22}));
    EXPECT_EQ(PointAdd({INT32_MAX, 0}, {1, 0}), (PlanPoint{INT32_MIN, 0}));
    EXPECT_EQ(PointSub({INT32_MIN, 0}, {1, 0}), (PlanPoint{INT32_MAX, 0}));
    EXPECT_TRUE(SamePoint({3, 4}, {3, 4}));
    EXPECT_FALSE(SamePoint({3, 4}, {4, 3}));
}

// The last case spans 4294967295 on each axis, so the differences must be taken in a type wider
// than int32 before squaring.
TEST(Lengths, DistanceAndRoundedHypot) {
    EXPECT_DOUBLE_EQ(Distance({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(Distance({-3, 10}, {0, 14}), 5.0);
    EXPECT_DOUBLE_EQ(Distance({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}), std::sqrt(2.0) * 4294967295.0);

    struct Case {
        int32_t a, b, expected;
    };
    // For 100000 on both axes the squares sum to 2e10, whose root of 141421.356 rounds to 141421.
    // INT32_MIN on both axes gives about 3.04e9, which clamps to INT32_MAX.
    const Case cases[] = {
        {3, 4, 5},
        {-3, 4, 5},
        {1, 1, 1},  // 1.414
        {0, 0, 0},
        // Squares far beyond 32 bits: a 130-foot wall must still measure right.
        {100000, 100000, 141421},
        {200000000, 0, 200000000},
        {INT32_MIN, INT32_MIN, INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundedHypot(c.a, c.b), c.expected) << c.a << "," << c.b;
}

// With y down, a negative dy gives a positive angle. The zero vector comes out as -pi/2, the same
// as straight down, and a leftward vector gives -pi.
TEST(Angles, HeadingEveryBranch) {
    struct Case {
        double dy, dx, expected;
    };
    const Case cases[] = {
        {-1, 1, pi / 4},       // up and right on the screen
        {-1, -1, 3 * pi / 4},  // up and left
        {-10, 0, pi / 2},      // straight up
        {1, 1, -pi / 4},       // down and right
        {0, 5, 0},             // right
        {1, -1, -3 * pi / 4},  // down and left
        {0, -5, -pi},          // left: -pi, not pi
        {0, 0, -pi / 2},       // zero vector
        {10, 0, -pi / 2},      // straight down
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Heading(c.dy, c.dx), c.expected) << c.dy << "," << c.dx;

    // In the last row an int32 x difference would wrap to -1 and point left; the expected 0 shows
    // the difference is taken wider.
    EXPECT_DOUBLE_EQ(AngleTo({5, 5}, {15, 5}), 0);
    EXPECT_DOUBLE_EQ(AngleTo({5, 5}, {5, -5}), pi / 2);
    EXPECT_DOUBLE_EQ(AngleTo({5, 5}, {0, 5}), -pi);
    EXPECT_DOUBLE_EQ(AngleTo({INT32_MIN, 0}, {INT32_MAX, 0}), 0);
}

// Coordinates round half to even: 10 at pi/4 is 7.07 each way, giving {7, -7}. The last row wraps
// in the same way as PointAdd.
TEST(Angles, PolarPoint) {
    struct Case {
        PlanPoint p;
        double angle, d;
        PlanPoint expected;
    };
    const Case cases[] = {
        {{0, 0}, pi / 2, 10, {0, -10}},  // counter-clockwise: up on the screen
        {{5, 5}, 0, 10, {15, 5}},       {{5, 5}, pi, 10, {-5, 5}},
        {{5, 5}, -pi / 2, 10, {5, 15}}, {{0, 0}, pi / 4, 10, {7, -7}},
        {{0, 0}, 0, 2.5, {2, 0}},  // tie to even
        {{0, 0}, 0, 3.5, {4, 0}},       {{INT32_MAX, 0}, 0, 1, {INT32_MIN, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PolarPoint(c.p, c.angle, c.d), c.expected) << c.angle << " " << c.d;
    }
    // Walking out along AngleTo reaches the target.
    EXPECT_EQ(PolarPoint({3, 4}, AngleTo({3, 4}, {33, -36}), 50), (PlanPoint{33, -36}));
}

// std::atan2 gives 0 for (0, 0) and -pi for (-0.0, -5); these rows expect pi/2 and pi there
// instead.
TEST(Angles, ArcTan2Of) {
    struct Case {
        double a, b, expected;
    };
    const Case cases[] = {
        {1, 1, pi / 4},   {1, -1, 3 * pi / 4}, {-1, -1, -3 * pi / 4}, {-1, 1, -pi / 4}, {5, 0, pi / 2}, {0, 0, pi / 2},
        {-5, 0, -pi / 2}, {0, 5, 0},           {0, -5, pi},           {-0.0, -5, pi},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ArcTan2Of(c.a, c.b), c.expected) << c.a << "," << c.b;
}

// A negative angle gets 360 added, so -pi/2 gives 270 and -pi gives 180, the same as pi.
TEST(Angles, DegreeConversions) {
    EXPECT_DOUBLE_EQ(RadToDeg360(pi), 180);
    EXPECT_DOUBLE_EQ(RadToDeg360(-pi / 2), 270);
    EXPECT_DOUBLE_EQ(RadToDeg360(0), 0);
    EXPECT_DOUBLE_EQ(RadToDeg360(-pi), 180);
    EXPECT_DOUBLE_EQ(DegToRad(180), pi);
    EXPECT_DOUBLE_EQ(DegToRad(-90), -pi / 2);
}

// Rotating {INT32_MAX, INT32_MAX} by 45 degrees gives x = 0 and y of about 3.04e9, which clamps to
// INT32_MAX rather than wrapping.
TEST(Angles, RotatePointTurnsClockwiseOnScreen) {
    struct Case {
        PlanPoint p;
        double degrees;
        PlanPoint expected;
    };
    const Case cases[] = {
        {{10, 0}, 90, {0, 10}},  // right turns to down
        {{0, 10}, 90, {-10, 0}},
        {{10, 0}, 180, {-10, 0}},
        {{10, 0}, -90, {0, -10}},
        {{10, 0}, 45, {7, 7}},
        {{3, 4}, 0, {3, 4}},
        {{3, 4}, 360, {3, 4}},
        {{INT32_MAX, INT32_MAX}, 45, {0, INT32_MAX}},
    };
    for (const Case& c : cases) EXPECT_EQ(RotatePoint(c.p, c.degrees), c.expected) << c.degrees;
}

// An empty span gives 0 from both MinOf and MaxOf. A one-element span gives that element even when
// it is INT32_MIN.
TEST(MinMax, PairsAndLists) {
    EXPECT_EQ(MinOf(3, -2), -2);
    EXPECT_EQ(MaxOf(3, -2), 3);
    EXPECT_EQ(MinOf(INT32_MIN, INT32_MAX), INT32_MIN);
    EXPECT_EQ(MaxOf(INT32_MIN, INT32_MAX), INT32_MAX);

    const std::vector<int32_t> values{4, -7, 12, 0, 12, -7};
    EXPECT_EQ(MinOf(values), -7);
    EXPECT_EQ(MaxOf(values), 12);
    // The last element counts too.
    const std::vector<int32_t> lastIsExtreme{1, 2, 3, -100};
    EXPECT_EQ(MinOf(lastIsExtreme), -100);
    const std::vector<int32_t> one{INT32_MIN};
    EXPECT_EQ(MaxOf(one), INT32_MIN);
    EXPECT_EQ(MinOf(std::span<const int32_t>()), 0);
    EXPECT_EQ(MaxOf(std::span<const int32_t>()), 0);
}

TEST(Rectangles, NormalizeAndCentre) {
    EXPECT_EQ(NormalizeRect({10, 20, 0, 5}), (IntRect{0, 5, 10, 20}));
    EXPECT_EQ(NormalizeRect({0, 5, 10, 20}), (IntRect{0, 5, 10, 20}));

    struct Case {
        IntRect r;
        PlanPoint centre;
    };
    // Each expected centre is the smaller edge plus half the span rounded down, worked wider than
    // int32: INT32_MIN + 2147483647 = -1, and -5 + 2 = -3.
    const Case cases[] = {
        {{0, 0, 5, 5}, {2, 2}},
        {{10, 10, 0, 0}, {5, 5}},
        {{-5, -5, 0, 0}, {-3, -3}},  // -5 + 5 div 2
        {{0, 0, -5, -5}, {-3, -3}},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {-1, -1}},
        {{INT32_MAX, 0, INT32_MIN, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectCentre(c.r), c.centre) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
    }
}

}  // namespace
}  // namespace krvvu
