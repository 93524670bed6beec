#include "draw/render/ArcGeometry.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "draw/geometry/Geometry.h"

namespace krvvu {

namespace {

using Real = long double;

constexpr Real kInt32Limit = 2147483647.0L;

// Round half to even in the extended type, so that a value just beside a
// half is not pulled onto it by a narrowing to double first.
int32_t RoundReal(Real v) {
    return RoundInt(double(std::nearbyint(v)));
}

// Direction of p seen from the centre, whole degrees 0..360.
int32_t AngleDegrees(PlanPoint p, Real cx, Real cy) {
    Real deg = std::atan2(cy - Real(p.y), Real(p.x) - cx) * 180.0L / std::numbers::pi_v<Real>;
    if (deg < 0) deg += 360.0L;
    return RoundReal(deg);
}

int32_t NormaliseOnce(int32_t a) {
    if (a > 360) a -= 360;
    if (a < 0) a += 360;
    return a;
}

}  // namespace

bool SolveThreePointArc(ArcCalculator& calc, PlanPoint start, PlanPoint end, PlanPoint middle) {
    // Everything up to the final division is exact in 128-bit integers: the
    // inputs are 32-bit, so the differences fit in 34 bits, the squares in
    // 64 and the numerators in 100. Collinearity is therefore decided exactly.
    using I = __int128;
    const I x1 = start.x, y1 = start.y, x2 = end.x, y2 = end.y, x3 = middle.x, y3 = middle.y;
    const I u = -2 * (x1 - x2), v = -2 * (y1 - y2);
    const I h = x1 * x1 + y1 * y1 - x2 * x2 - y2 * y2;
    const I a = -2 * (x1 - x3), b = -2 * (y1 - y3);
    const I g = x1 * x1 + y1 * y1 - x3 * x3 - y3 * y3;
    const I c = u * b - v * a;
    if (c == 0) return false;
    const Real cx = Real(v * g - h * b) / Real(c);
    const Real cy = -Real(u * g - h * a) / Real(c);
    const Real r = std::hypot(Real(start.x) - cx, Real(start.y) - cy);
    if (!(std::fabs(cx) <= kInt32Limit && std::fabs(cy) <= kInt32Limit && r <= kInt32Limit)) return false;

    const int32_t as = AngleDegrees(start, cx, cy), ae = AngleDegrees(end, cx, cy), am = AngleDegrees(middle, cx, cy);
    // Pick the counter-clockwise sweep from the start angle to the end angle
    // that passes the middle point; "wrap" sweeps across 0 degrees.
    int32_t s = as, e = ae;
    auto wrap = [&] {
        if (s < e) std::swap(s, e);
        e += 360;
    };
    if (am >= as) {
        if (am > ae) wrap();
    } else if (am > ae) {
        std::swap(s, e);
    } else {
        wrap();
    }
    calc.centreX = RoundReal(cx);
    calc.centreY = RoundReal(cy);
    calc.radius = RoundReal(r);
    calc.startAngle = NormaliseOnce(s);
    calc.endAngle = NormaliseOnce(e);
    return true;
}

void PlaceArcEnds(ArcCalculator& calc) {
    constexpr double kPi = 3.1416;
    const double r = calc.radius;
    auto place = [&](int32_t angle, int32_t& x, int32_t& y) {
        const double t = angle * kPi / 180;
        x = Wrap32(int64_t(calc.centreX) + RoundInt(r * std::cos(t)));
        y = Wrap32(int64_t(calc.centreY) - RoundInt(r * std::sin(t)));
    };
    place(calc.startAngle, calc.startX, calc.startY);
    place(calc.endAngle, calc.endX, calc.endY);
}

std::optional<CanvasRect> ArcCircleBox(const ArcCalculator& calc) {
    const int64_t x = calc.centreX, y = calc.centreY, r = calc.radius;
    const int64_t edges[] = {x - r, y - r, x + r, y + r};
    for (int64_t v : edges)
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return CanvasRect{int32_t(edges[0]), int32_t(edges[1]), int32_t(edges[2]), int32_t(edges[3])};
}

bool ThreePointArc(Canvas& c, DevicePoint start, DevicePoint end, DevicePoint middle, ArcCalculator& calc) {
    if (!SolveThreePointArc(calc, start, end, middle)) return false;
    PlaceArcEnds(calc);
    // A box past the 32-bit range cannot be handed to any canvas; such a
    // circle is far larger than anything a plan can show.
    const std::optional<CanvasRect> box = ArcCircleBox(calc);
    if (!box) return false;
    c.Arc(*box, {calc.startX, calc.startY}, {calc.endX, calc.endY});
    return true;
}

}  // namespace krvvu
