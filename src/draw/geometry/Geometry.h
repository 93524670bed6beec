// Integer rounding rules and the small geometry functions every renderer
// shares. Points are plan or device points (int32 pairs); angles are radians
// unless a name says degrees.
//
// Screen y grows downward. Every function that builds or measures an angle
// negates the y component, so positive angles turn counter-clockwise on the
// screen; RotatePoint is the one exception (it turns clockwise on the screen).
//
// Overflow policy, so that no int32 input is undefined behaviour:
// - integer sums, differences and products are done in 64 bits and wrapped to
//   32 bits, which is what a 32-bit machine without overflow checks gives;
// - a real turned into an integer is rounded and then clamped (saturated) to
//   the int32 range, and NaN gives 0: a far-away point stays far away on the
//   same side instead of jumping to the other end of the range.
#pragma once

#include <cstdint>
#include <span>

#include "plan/ElementRec.h"

namespace krvvu {

struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

// Round to nearest, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), clamped.
int32_t RoundInt(double v);
// Cut toward zero, clamped.
int32_t TruncInt(double v);
// Wraps a 64-bit intermediate to 32 bits as 32-bit arithmetic would.
inline int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

inline PlanPoint PointAdd(PlanPoint a, PlanPoint b) {
    return {Wrap32(int64_t(a.x) + b.x), Wrap32(int64_t(a.y) + b.y)};
}
inline PlanPoint PointSub(PlanPoint a, PlanPoint b) {
    return {Wrap32(int64_t(a.x) - b.x), Wrap32(int64_t(a.y) - b.y)};
}
inline bool SamePoint(PlanPoint a, PlanPoint b) {
    return a == b;
}

// Euclidean distance as a real.
double Distance(PlanPoint a, PlanPoint b);
// round(sqrt(a*a + b*b)); the squares are taken in floating point so long
// deltas do not overflow.
int32_t RoundedHypot(int32_t a, int32_t b);

// Direction of the screen vector (dx, dy) with y flipped to point up. The zero
// vector gives -pi/2 and a vector pointing left gives -pi.
double Heading(double dy, double dx);
// Heading from p toward q.
double AngleTo(PlanPoint p, PlanPoint q);
// The point at distance d from p in the direction angle (counter-clockwise on
// the screen): (p.x + round(cos(angle) d), p.y + round(-sin(angle) d)).
PlanPoint PolarPoint(PlanPoint p, double angle, double d);
// atan2(a, b) in (-pi, pi]. b = 0 gives +pi/2 for a >= 0 (the zero vector too)
// and -pi/2 for a < 0; a = 0 gives 0 for b > 0 and pi for b < 0.
double ArcTan2Of(double a, double b);
// Radians to degrees, negative angles brought up by one turn.
double RadToDeg360(double r);
double DegToRad(double d);
// Turns p about (0, 0) by the given degrees without flipping y, so a positive
// angle turns clockwise on the screen.
PlanPoint RotatePoint(PlanPoint p, double degrees);

inline int32_t MinOf(int32_t a, int32_t b) {
    return a < b ? a : b;
}
inline int32_t MaxOf(int32_t a, int32_t b) {
    return a > b ? a : b;
}
// Smallest and largest value of a list; an empty list gives 0.
int32_t MinOf(std::span<const int32_t> values);
int32_t MaxOf(std::span<const int32_t> values);

// left <= right and top <= bottom.
IntRect NormalizeRect(IntRect r);
// Centre of the normalised rectangle, halves cut toward zero.
PlanPoint RectCentre(IntRect r);

}  // namespace krvvu
