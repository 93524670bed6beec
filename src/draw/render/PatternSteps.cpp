#include "draw/render/PatternSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/geometry/Geometry.h"

namespace krvvu::pattern {

namespace {

// Widest pen the canvases draw; wider ones are drawn at this width.
constexpr int32_t kWidestPen = 1 << 16;
// Every dash pattern of a one-pixel pen repeats within 24 pixels.
constexpr int64_t kDashPeriod = 24;
constexpr int64_t kMostPasses = int64_t(1) << 40;

bool Fits32(Pt64 p) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi;
}

// The strokes one pattern may hand a canvas of that size (see WorkBudget).
int64_t MostStrokes(const WorkBudget& budget, const Canvas& c) {
    const CanvasSize s = c.DeviceSize();
    return std::max<int64_t>(budget.leastPatternStrokes, 2 * int64_t(std::max(s.cx, 0)) * int64_t(std::max(s.cy, 0)));
}

bool SameWhenRepeated(RasterMode mode) {
    switch (mode) {
    case RasterMode::InvertDest:
    case RasterMode::MergePenNot:
    case RasterMode::MaskPenNot:
    case RasterMode::NotMergePen:
    case RasterMode::NotMaskPen:
    case RasterMode::XorPen:
    case RasterMode::NotXorPen:
        return false;
    default:  // the rest, and the unnamed values that draw as copy
        return true;
    }
}

// The radius within which every pixel centre is surely inside a stroke of the
// canvas's pen, or a negative value when covering cannot be relied on.
double SureRadius(const Canvas& c) {
    const CanvasPen& pen = c.Pen();
    if (pen.width <= 2 || !SameWhenRepeated(pen.mode)) return -1;
    return std::min(pen.width, kWidestPen) / 2.0 - 2;
}

double DistToSegment(PointD p, PointD a, PointD b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether the stroke from a to b covers the drawable area with a margin of a
// pixel: the stroke is convex, so covering the area's corners covers it.
bool StrokeCovers(const Canvas& c, PointD a, PointD b) {
    const double r = SureRadius(c);
    if (r <= 0) return false;
    const CanvasRect box = c.ClipBox();
    const double l = double(box.left) - 1, t = double(box.top) - 1, rt = double(box.right) + 1,
                 bt = double(box.bottom) + 1;
    for (const PointD corner : {PointD{l, t}, PointD{rt, t}, PointD{rt, bt}, PointD{l, bt}})
        if (!(DistToSegment(corner, a, b) <= r)) return false;
    return true;
}

PointD ToD(Pt64 p) {
    return {double(p.x), double(p.y)};
}

// A real step number held to a range that converts to int64 safely.
int64_t StepAt(double t, int64_t below, int64_t above) {
    if (std::isnan(t)) return below;
    return int64_t(std::clamp(t, double(below), double(above)));
}

}  // namespace

Pt64 PolarStep(double angle, double d) {
    return {RoundInt(std::cos(angle) * d), RoundInt(-std::sin(angle) * d)};
}

double Dist(Pt64 a, Pt64 b) {
    const double dx = double(a.x) - double(b.x);
    const double dy = double(a.y) - double(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

double AngleOf(Pt64 from, Pt64 to) {
    return Heading(double(to.y) - double(from.y), double(to.x) - double(from.x));
}

VisibleBox VisibleAreaOf(const Canvas& c, double slack) {
    const CanvasRect r = c.ClipBox();
    // A stroke reaches half the pen's width from its line.
    const double m = double(std::min(std::max(c.Pen().width, 1), kWidestPen)) / 2 + 2 + slack;
    return {double(r.left) - m, double(r.top) - m, double(r.right) + m, double(r.bottom) + m};
}

StepRange StepsReaching(std::span<const PointD> shape, PointD step, const VisibleBox& box, int64_t first,
                        int64_t last) {
    if (first > last || shape.empty()) return {};
    // Separating axes of a box and a convex polygon: the box's two axes and
    // the normals of the polygon's edges, which are among the normals of all
    // pairs of its points. Measured from the box's centre to keep the
    // products small.
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double hw = (box.right - box.left) / 2, hh = (box.bottom - box.top) / 2;
    double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
    bool apart = false;
    auto axis = [&](double ax, double ay) {
        double pmin = std::numeric_limits<double>::infinity(), pmax = -pmin;
        for (const PointD& p : shape) {
            const double v = (p.x - cx) * ax + (p.y - cy) * ay;
            pmin = std::min(pmin, v), pmax = std::max(pmax, v);
        }
        const double reach = hw * std::abs(ax) + hh * std::abs(ay);
        const double s = step.x * ax + step.y * ay;
        if (s == 0) {
            apart = apart || pmin > reach || pmax < -reach;
            return;
        }
        // pmin + t s <= reach and pmax + t s >= -reach.
        const double a = (-reach - pmax) / s, b = (reach - pmin) / s;
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
    };
    axis(1, 0);
    axis(0, 1);
    for (size_t i = 0; i < shape.size(); ++i)
        for (size_t j = i + 1; j < shape.size(); ++j) {
            const double ex = shape[j].x - shape[i].x, ey = shape[j].y - shape[i].y;
            if (ex != 0 || ey != 0) axis(-ey, ex);
        }
    if (apart || !(lo <= hi)) return {};
    // One step more on either side covers the rounding of the bounds.
    const int64_t a = StepAt(std::floor(lo) - 1, first, last + 1);
    const int64_t b = StepAt(std::ceil(hi) + 1, first - 1, last);
    return {std::max(a, first), std::min(b, last)};
}

int64_t CountPasses(const std::function<bool(int64_t)>& passes) {
    if (!passes(1)) return 0;
    int64_t good = 1, bad = 0;
    for (int64_t probe = 2;; probe *= 2) {
        if (probe > kMostPasses) {
            bad = kMostPasses + 1;
            break;
        }
        if (!passes(probe)) {
            bad = probe;
            break;
        }
        good = probe;
    }
    while (bad - good > 1) {
        const int64_t mid = good + (bad - good) / 2;
        (passes(mid) ? good : bad) = mid;
    }
    return good;
}

PatternStrokes::PatternStrokes(const WorkBudget& budget, const Canvas& c)
    : strokes_(budget, c, MostStrokes(budget, c)) {}

void PatternStrokes::Drawn(const Canvas& c, PointD p, PointD q) {
    if (!strokes_.Bounded()) return;
    strokes_.Drawn(c);
    if (!strokes_.Spent() && StrokeCovers(c, p, q)) covered_ = true;
}

void DrawSegment(PatternStrokes& strokes, Canvas& c, Pt64 a, Pt64 b) {
    if (strokes.Covered()) return;
    PointD p = ToD(a), q = ToD(b);
    if (!Fits32(a) || !Fits32(b)) {
        constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        if (!ClipSegmentToRect(p, q, lo, lo, hi, hi)) return;
        p = {double(RoundInt(p.x)), double(RoundInt(p.y))};
        q = {double(RoundInt(q.x)), double(RoundInt(q.y))};
    }
    c.MoveTo(int32_t(p.x), int32_t(p.y));
    c.LineTo(int32_t(q.x), int32_t(q.y));
    strokes.Drawn(c, p, q);
}

bool DrawCoveringMember(PatternStrokes& strokes, Canvas& c, int64_t first, int64_t last,
                        const std::function<std::pair<Pt64, Pt64>(int64_t)>& member) {
    if (!strokes.Bounded() || first > last || SureRadius(c) <= 0) return false;
    const CanvasRect box = c.ClipBox();
    const PointD mid{(double(box.left) + double(box.right)) / 2, (double(box.top) + double(box.bottom)) / 2};
    auto distance = [&](int64_t i) {
        const auto [a, b] = member(i);
        return DistToSegment(mid, ToD(a), ToD(b));
    };
    // The distance from a point to a segment moved step by step is convex in
    // the step number (up to rounding), so a ternary search finds its
    // smallest value; a member that is not quite the nearest still serves
    // when it covers, and when none is found everything is drawn as usual.
    int64_t lo = first, hi = last;
    while (hi - lo > 2) {
        const int64_t m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (distance(m1) <= distance(m2))
            hi = m2;
        else
            lo = m1;
    }
    for (int64_t i = lo; i <= hi; ++i) {
        const auto [a, b] = member(i);
        if (!Fits32(a) || !Fits32(b)) continue;
        if (!StrokeCovers(c, ToD(a), ToD(b))) continue;
        DrawSegment(strokes, c, a, b);
        return true;
    }
    return false;
}

void DrawFamily(PatternStrokes& strokes, Canvas& c, const SegmentFamily& f, int64_t first, int64_t last,
                PatternCulling culling) {
    if (first > last || strokes.Covered()) return;
    if (culling == PatternCulling::VisibleOnly) {
        auto member = [&f](int64_t i) { return std::pair{f.a + i * f.step, f.b + i * f.step}; };
        if (DrawCoveringMember(strokes, c, first, last, member)) return;
        const PointD shape[2] = {{double(f.a.x), double(f.a.y)}, {double(f.b.x), double(f.b.y)}};
        const StepRange r = StepsReaching(shape, {double(f.step.x), double(f.step.y)}, VisibleAreaOf(c), first, last);
        if (r.Empty()) return;
        int64_t from = r.first;
        // Segments laid end to end carry a one-pixel pen's dash pattern from
        // one to the next. They all have the same length, so leaving out a
        // multiple of the dash period keeps the pattern where it was.
        if (f.step == f.b - f.a) from = first + (from - first) / kDashPeriod * kDashPeriod;
        first = from;
        last = r.last;
    }
    for (int64_t i = first; i <= last && !strokes.Covered(); ++i)
        DrawSegment(strokes, c, f.a + i * f.step, f.b + i * f.step);
}

}  // namespace krvvu::pattern
