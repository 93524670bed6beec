#include "draw/geometry/Geometry.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace krvvu {

namespace {

constexpr double kInt32Min = double(std::numeric_limits<int32_t>::min());
constexpr double kInt32Max = double(std::numeric_limits<int32_t>::max());

int32_t ClampToInt32(double integral) {
    if (std::isnan(integral)) return 0;
    if (integral <= kInt32Min) return std::numeric_limits<int32_t>::min();
    if (integral >= kInt32Max) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(integral);
}

}  // namespace

int32_t RoundInt(double v) {
    // rint follows the current rounding mode, which is never changed from
    // round-to-nearest-even in this program. It gives what nearbyint gives
    // but may raise the inexact flag, which nothing reads, and so spares the
    // saving and restoring of the floating-point state on every call.
    return ClampToInt32(std::rint(v));
}

int32_t TruncInt(double v) {
    return ClampToInt32(std::trunc(v));
}

double Distance(PlanPoint a, PlanPoint b) {
    const double dx = double(a.x) - double(b.x);
    const double dy = double(a.y) - double(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

int32_t RoundedHypot(int32_t a, int32_t b) {
    const double da = a;
    const double db = b;
    return RoundInt(std::sqrt(da * da + db * db));
}

double Heading(double dy, double dx) {
    constexpr double pi = std::numbers::pi;
    dy = -dy;
    if (dy > 0) {
        if (dx > 0) return std::atan(dy / dx);
        if (dx < 0) return std::atan(dy / dx) + pi;
        return pi / 2;
    }
    if (dx > 0) return std::atan(dy / dx);
    if (dx < 0) return std::atan(dy / dx) - pi;
    return -pi / 2;
}

double AngleTo(PlanPoint p, PlanPoint q) {
    return Heading(double(q.y) - double(p.y), double(q.x) - double(p.x));
}

PlanPoint PolarPoint(PlanPoint p, double angle, double d) {
    return {Wrap32(int64_t(p.x) + RoundInt(std::cos(angle) * d)),
            Wrap32(int64_t(p.y) + RoundInt(-std::sin(angle) * d))};
}

double ArcTan2Of(double a, double b) {
    constexpr double pi = std::numbers::pi;
    if (b == 0) return a >= 0 ? pi / 2 : -pi / 2;
    // Explicit so that a negative zero does not give -pi.
    if (a == 0) return b > 0 ? 0.0 : pi;
    return std::atan2(a, b);
}

double RadToDeg360(double r) {
    const double d = r * 57.295779513082320877;
    return r < 0 ? d + 360 : d;
}

double DegToRad(double d) {
    return d * 0.017453292519943295769;
}

PlanPoint RotatePoint(PlanPoint p, double degrees) {
    const double a = DegToRad(degrees);
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double x = p.x;
    const double y = p.y;
    return {RoundInt(x * c - y * s), RoundInt(x * s + y * c)};
}

int32_t MinOf(std::span<const int32_t> values) {
    if (values.empty()) return 0;
    int32_t m = values[0];
    for (int32_t v : values) m = MinOf(m, v);
    return m;
}

int32_t MaxOf(std::span<const int32_t> values) {
    if (values.empty()) return 0;
    int32_t m = values[0];
    for (int32_t v : values) m = MaxOf(m, v);
    return m;
}

IntRect NormalizeRect(IntRect r) {
    return {MinOf(r.left, r.right), MinOf(r.top, r.bottom), MaxOf(r.left, r.right), MaxOf(r.top, r.bottom)};
}

PlanPoint RectCentre(IntRect r) {
    const IntRect n = NormalizeRect(r);
    // The half-span lies between the two edges, so the result always fits.
    const int64_t cx = int64_t(n.left) + (int64_t(n.right) - n.left) / 2;
    const int64_t cy = int64_t(n.top) + (int64_t(n.bottom) - n.top) / 2;
    return {int32_t(cx), int32_t(cy)};
}

}  // namespace krvvu
