#include "draw/canvas/CanvasGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace krvvu {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double Wrap(double angle) {
    double a = std::fmod(angle, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
}

int32_t ClampToInt32(double v) {
    return int32_t(
        std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

bool ArcGeometry::InSweep(double x, double y) const {
    if (full) return true;
    return Wrap(std::atan2(cy - y, x - cx) - start) < sweep;
}

PointD ArcGeometry::PointOnRay(double direction) const {
    const double t = std::atan2(a * std::sin(direction), b * std::cos(direction));
    return {cx + a * std::cos(t), cy - b * std::sin(t)};
}

double ArcGeometry::ParameterDegrees(double direction) const {
    return std::atan2(a * std::sin(direction), b * std::cos(direction)) * 180.0 / std::numbers::pi;
}

ArcGeometry MakeArcGeometry(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t startX, int64_t startY,
                            int64_t endX, int64_t endY) {
    ArcGeometry g;
    g.cx = (double(left) + double(right) - 1) / 2;
    g.cy = (double(top) + double(bottom) - 1) / 2;
    g.a = std::max(0.0, (double(right) - double(left) - 1) / 2);
    g.b = std::max(0.0, (double(bottom) - double(top) - 1) / 2);
    // Doubled coordinates relative to the centre are whole numbers, so the
    // same-ray test is exact.
    const __int128 sx = __int128(2) * startX - (left + right - 1), sy = (top + bottom - 1) - __int128(2) * startY;
    const __int128 ex = __int128(2) * endX - (left + right - 1), ey = (top + bottom - 1) - __int128(2) * endY;
    g.start = Wrap(std::atan2(double(sy), double(sx)));
    g.full = sx * ey - sy * ex == 0 && sx * ex + sy * ey >= 0;
    if (g.full) {
        g.sweep = kTwoPi;
    } else {
        g.sweep = Wrap(std::atan2(double(ey), double(ex)) - g.start);
        if (g.sweep == 0) g.sweep = kTwoPi;
    }
    return g;
}

void FlattenBeziers(std::span<const DevicePoint> points, std::vector<DevicePoint>& out) {
    for (size_t s = 0; s + 3 < points.size(); s += 3) {
        const PointD p0{double(points[s].x), double(points[s].y)}, p1{double(points[s + 1].x), double(points[s + 1].y)};
        const PointD p2{double(points[s + 2].x), double(points[s + 2].y)};
        const PointD p3{double(points[s + 3].x), double(points[s + 3].y)};
        // The second differences bound how far the chords stray from the curve.
        const double d = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                  std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
        const int n = int(std::clamp(std::ceil(std::sqrt(3.0 * d)), 1.0, 1024.0));
        DevicePoint last = points[s];
        for (int i = 1; i <= n; ++i) {
            DevicePoint q = points[s + 3];
            if (i < n) {
                const double t = double(i) / n, u = 1 - t;
                const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
                q = {ClampToInt32(std::nearbyint(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x)),
                     ClampToInt32(std::nearbyint(b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y))};
            }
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
        return [x](const PointD& p, const PointD& q) { return PointD{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
    };
    auto atY = [](double y) {
        return [y](const PointD& p, const PointD& q) { return PointD{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
    };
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
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    const PointD start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

}  // namespace krvvu
