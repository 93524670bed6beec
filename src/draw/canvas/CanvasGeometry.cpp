/*
 * Turns the platform's arc description (a box plus two radial points) into a centre, semi-axes and
 * angular sweep, and builds or clips device geometry against a rectangle. MakeArcGeometry fills an
 * ArcGeometry, whose InSweep, PointOnRay and ParameterDegrees answer questions about rays from its
 * centre. EllipseArcInRect cuts an ellipse where it crosses the rectangle's sides and samples only
 * the spans inside. FlattenBeziers turns cubic segments into integer polylines, and
 * ClipPolygonToRect and ClipSegmentToRect cut polygons and segments to a rectangle. No state is
 * kept between calls.
 */
#include "draw/canvas/CanvasGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace krvvu {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Reduces an angle to [0, 2 pi). fmod keeps the sign of its input, so negatives are shifted up.
// The final test catches a tiny negative that rounds to exactly 2 pi after the add, e.g. -1e-17 +
// 2 pi == 2 pi.
double Wrap(double angle) {
    double a = std::fmod(angle, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
}

// Saturates instead of converting an out-of-range double straight to int32_t, which would be
// undefined behaviour.
int32_t ClampToInt32(double v) {
    return int32_t(
        std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

bool ArcGeometry::InSweep(double x, double y) const {
    if (full) return true;
    // The y difference is flipped because device y grows downward while angles run
    // counter-clockwise with y up. The offset from start is wrapped and compared with sweep, so
    // the end ray itself lies outside unless the arc is full.
    return Wrap(std::atan2(cy - y, x - cx) - start) < sweep;
}

PointD ArcGeometry::PointOnRay(double direction) const {
    // Turns the ray direction into the ellipse parameter t: (a cos t, b sin t) lies on the ray
    // when tan(direction) = b sin t / (a cos t). E.g. a = 2, b = 1 and a 45 degree ray give t =
    // atan2(2, 1) and the point (0.894, 0.894) from the centre, on the diagonal.
    const double t = std::atan2(a * std::sin(direction), b * std::cos(direction));
    return {cx + a * std::cos(t), cy - b * std::sin(t)};
}

// The same parameter PointOnRay uses, in degrees; an ellipse with a = b = 0 gives atan2(0, 0) = 0.
double ArcGeometry::ParameterDegrees(double direction) const {
    return std::atan2(a * std::sin(direction), b * std::cos(direction)) * 180.0 / std::numbers::pi;
}

ArcGeometry MakeArcGeometry(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t startX, int64_t startY,
                            int64_t endX, int64_t endY) {
    ArcGeometry g;
    // The box holds left but not right, so its last pixel is right - 1 and the centre lies midway;
    // a box 0..10 has centre 4.5.
    g.cx = (double(left) + double(right) - 1) / 2;
    g.cy = (double(top) + double(bottom) - 1) / 2;
    // The same box gives a semi-axis of 4.5; empty or inverted boxes give zero rather than
    // negative semi-axes.
    g.a = std::max(0.0, (double(right) - double(left) - 1) / 2);
    g.b = std::max(0.0, (double(bottom) - double(top) - 1) / 2);
    // Doubled coordinates relative to the centre are whole numbers, so the
    // same-ray test is exact.
    const __int128 sx = __int128(2) * startX - (left + right - 1), sy = (top + bottom - 1) - __int128(2) * startY;
    // 128-bit arithmetic keeps the doubled offsets and their products from overflowing for any
    // int64_t input; y is negated so the vectors point with y up.
    const __int128 ex = __int128(2) * endX - (left + right - 1), ey = (top + bottom - 1) - __int128(2) * endY;
    g.start = Wrap(std::atan2(double(sy), double(sx)));
    // The rays coincide when the cross product is zero and the dot product is not negative;
    // opposite rays also have a zero cross product but a negative dot. A zero start or end vector
    // makes both products zero, so it also counts as full.
    g.full = sx * ey - sy * ex == 0 && sx * ex + sy * ey >= 0;
    if (g.full) {
        g.sweep = kTwoPi;
    } else {
        // Distinct but nearly equal rays can wrap to exactly zero after rounding; such a sweep
        // becomes a full turn.
        g.sweep = Wrap(std::atan2(double(ey), double(ex)) - g.start);
        if (g.sweep == 0) g.sweep = kTwoPi;
    }
    return g;
}

std::vector<std::vector<PointD>> EllipseArcInRect(PointD centre, double a, double b, double from, double sweep,
                                                  double left, double top, double right, double bottom) {
    std::vector<std::vector<PointD>> pieces;
    // Negative semi-axes, a non-positive sweep and NaN all fail this test and give no pieces.
    if (!(a >= 0 && b >= 0 && sweep > 0)) return pieces;
    sweep = std::min(sweep, kTwoPi);
    auto at = [&](double t) { return PointD{centre.x + a * std::cos(t), centre.y - b * std::sin(t)}; };
    auto inside = [&](const PointD& p) { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; };
    // Where the ellipse crosses a side of the rectangle, as offsets from
    // `from`; between two of them the arc is wholly inside or outside.
    std::vector<double> cuts{0.0, sweep};
    auto cut = [&](double t) {
        const double d = Wrap(t - from);
        if (d < sweep) cuts.push_back(d);
    };
    for (const double x : {left, right})
        if (a > 0 && std::abs(x - centre.x) <= a) {
            // acos gives the t in [0, pi] where centre.x + a cos t equals x; -t is the other
            // crossing of the same line. cut keeps only crossings within the arc.
            const double t = std::acos((x - centre.x) / a);
            cut(t), cut(-t);
        }
    for (const double y : {top, bottom})
        if (b > 0 && std::abs(centre.y - y) <= b) {
            // Since y = centre.y - b sin t, asin gives one crossing and pi - t the other.
            const double t = std::asin((centre.y - y) / b);
            cut(t), cut(std::numbers::pi - t);
        }
    std::sort(cuts.begin(), cuts.end());
    // A chord of parameter length dt strays at most max(a, b) dt^2 / 8.
    const double step = std::sqrt(0.8 / std::max({a, b, 1.0}));
    constexpr double kMaxPoints = 1 << 20;
    bool open = false;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double d0 = cuts[i], d1 = cuts[i + 1];
        // Repeated cuts, such as a tangent where acos gives 0 for both t and -t, make empty spans.
        if (d1 <= d0) continue;
        // No crossing lies between two cuts, so the midpoint decides the whole span; an outside
        // span closes the current piece.
        if (!inside(at(from + (d0 + d1) / 2))) {
            open = false;
            continue;
        }
        // Consecutive inside spans extend one polyline. A new piece starts at the span's first
        // point only at the beginning or after an outside span.
        if (!open) pieces.emplace_back(1, at(from + d0));
        open = true;
        // n is at least 1 because d1 > d0. The last sample lands on the span's end, which is also
        // where the next span starts.
        const int n = int(std::min(std::ceil((d1 - d0) / step), kMaxPoints));
        for (int k = 1; k <= n; ++k) pieces.back().push_back(at(from + d0 + (d1 - d0) * k / n));
    }
    return pieces;
}

void FlattenBeziers(std::span<const DevicePoint> points, std::vector<DevicePoint>& out) {
    // Segments are points s..s+3 and share their endpoints, so fewer than three points left after
    // the last full segment are ignored.
    for (size_t s = 0; s + 3 < points.size(); s += 3) {
        const PointD p0{double(points[s].x), double(points[s].y)}, p1{double(points[s + 1].x), double(points[s + 1].y)};
        const PointD p2{double(points[s + 2].x), double(points[s + 2].y)};
        const PointD p3{double(points[s + 3].x), double(points[s + 3].y)};
        // The second differences bound how far the chords stray from the curve.
        const double d = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                  std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
        // n = sqrt(3 d) samples keep the chords within the quarter pixel, clamped to 1..1024;
        // second differences of 12 pixels give n = 6.
        const int n = int(std::clamp(std::ceil(std::sqrt(3.0 * d)), 1.0, 1024.0));
        DevicePoint last = points[s];
        for (int i = 1; i <= n; ++i) {
            // The last sample takes the segment's endpoint exactly, so rounding cannot shift the
            // joins between segments.
            DevicePoint q = points[s + 3];
            if (i < n) {
                const double t = double(i) / n, u = 1 - t;
                const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
                q = {ClampToInt32(std::nearbyint(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x)),
                     ClampToInt32(std::nearbyint(b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y))};
            }
            // Rounding can put neighbouring samples on the same pixel. Repeats are dropped,
            // including a first sample equal to the segment's start.
            if (q == last) continue;
            out.push_back(q);
            last = q;
        }
    }
}

std::vector<PointD> ClipPolygonToRect(std::span<const PointD> polygon, double left, double top, double right,
                                      double bottom) {
    std::vector<PointD> current(polygon.begin(), polygon.end()), next;
    // One pass per border: keep what is inside, cut the edges that cross it.
    auto pass = [&](auto inside, auto cut) {
        next.clear();
        for (size_t i = 0; i < current.size(); ++i) {
            const PointD& p = current[i];
            const PointD& q = current[(i + 1) % current.size()];
            const bool pin = inside(p), qin = inside(q);
            if (pin) next.push_back(p);
            if (pin != qin) next.push_back(cut(p, q));
        }
        current.swap(next);
    };
    auto atX = [](double x) {
        // Only called when exactly one endpoint is inside, so q.x differs from p.x and the
        // division is defined.
        return [x](const PointD& p, const PointD& q) { return PointD{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
    };
    auto atY = [](double y) {
        return [y](const PointD& p, const PointD& q) { return PointD{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
    };
    // The borders are applied one after another, each pass working on the output of the one
    // before.
    pass([&](const PointD& p) { return p.x >= left; }, atX(left));
    pass([&](const PointD& p) { return p.x <= right; }, atX(right));
    pass([&](const PointD& p) { return p.y >= top; }, atY(top));
    pass([&](const PointD& p) { return p.y <= bottom; }, atY(bottom));
    return current;
}

bool ClipSegmentToRect(PointD& a, PointD& b, double left, double top, double right, double bottom) {
    // Liang-Barsky.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // A point at parameter t is inside border i when p[i] t <= q[i]. A zero p means the segment
    // runs parallel to that border, and it is rejected only if it lies outside.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the segment enters here, which raises t0; a positive p means it
        // leaves, which lowers t1. Nothing remains once t0 would pass t1.
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    // Both ends are computed from the saved start, because a is overwritten first.
    const PointD start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

}  // namespace krvvu
