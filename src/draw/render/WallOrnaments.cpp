#include "draw/render/WallOrnaments.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "draw/geometry/Geometry.h"
#include "draw/render/DrawContext.h"
#include "draw/render/ElementStrokes.h"
#include "draw/render/WallWalk.h"
#include "draw/view/ViewState.h"

namespace krvvu {

namespace {

constexpr double kPi = std::numbers::pi;
// Every canvas draws pens at most this wide.
constexpr int32_t kWidestPen = 1 << 16;

void Line(Canvas& c, DevicePoint from, DevicePoint to) {
    c.MoveTo(from);
    c.LineTo(to);
}

// How far from its centre line a stroke of the current pen can colour.
double PenReach(const Canvas& c) {
    return std::clamp(c.Pen().width, 1, kWidestPen) / 2.0 + 2;
}

// Half the width of a wide pen's stroke; 0 for a pen that paints one pixel
// wide or nothing.
double WidePenRadius(const Canvas& c) {
    const CanvasPen& pen = c.Pen();
    if (pen.width <= 1 || pen.style == PenStyle::Invisible) return 0;
    return std::min(pen.width, kWidestPen) / 2.0;
}

// Every ornament of a wall is drawn in one colour and the copy mode: once a
// wide stroke has painted the whole drawable box, nothing else the ornament
// draws can change a pixel. Tests whether every corner of the box lies
// within `inside` of the stroke's path.
template <class DistanceTo>
bool PaintsWholeCanvas(const Canvas& c, double inside, DistanceTo distance) {
    // A margin for the pixel rules at the stroke's edge.
    constexpr double kEdge = 3;
    if (inside < 2 * kEdge) return false;
    const CanvasRect box = c.ClipBox();
    for (int32_t x : {box.left, box.right})
        for (int32_t y : {box.top, box.bottom})
            if (!(distance(double(x), double(y)) + kEdge <= inside)) return false;
    return true;
}

double DistanceToSegment(double x, double y, DevicePoint a, DevicePoint b) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

bool LinePaintsWholeCanvas(const Canvas& c, DevicePoint a, DevicePoint b) {
    return PaintsWholeCanvas(c, WidePenRadius(c), [&](double x, double y) { return DistanceToSegment(x, y, a, b); });
}

// The distance along `angle` from `from` of the middle of the drawable box.
double AlongToCanvasMiddle(const Canvas& c, DevicePoint from, double angle) {
    const CanvasRect box = c.ClipBox();
    const double mx = (double(box.left) + box.right) / 2, my = (double(box.top) + box.bottom) / 2;
    return (mx - from.x) * std::cos(angle) - (my - from.y) * std::sin(angle);
}

// The step of a walk (x0 + j * stride) nearest to a distance, held to [0, steps).
int64_t NearestStep(double along, double x0, double stride, int64_t steps) {
    const double j = std::nearbyint((along - x0) / stride);
    if (!(j > 0)) return 0;
    return j >= double(steps - 1) ? steps - 1 : int64_t(j);
}

// ---- Three-point arcs ----

struct ArcCall {
    CanvasRect box;
    DevicePoint start, end;
    DevicePoint centre;
    int32_t radius = 0;
};

// The platform arc of the circle through start, middle and end that runs
// from start through middle to end; none when the points are collinear or
// the circle leaves the 32-bit range.
std::optional<ArcCall> ThreePointArc(DevicePoint s, DevicePoint e, DevicePoint mid) {
    using Real = long double;
    const Real x1 = s.x, y1 = s.y, x2 = e.x, y2 = e.y, x3 = mid.x, y3 = mid.y;
    const Real u = -2 * (x1 - x2), v = -2 * (y1 - y2), h = x1 * x1 + y1 * y1 - x2 * x2 - y2 * y2;
    const Real a = -2 * (x1 - x3), b = -2 * (y1 - y3), g = x1 * x1 + y1 * y1 - x3 * x3 - y3 * y3;
    const Real det = u * b - v * a;
    if (det == 0) return std::nullopt;
    const Real cx = (v * g - h * b) / det, cy = -(u * g - h * a) / det;
    const Real radius = std::hypot(cx - x1, cy - y1);
    constexpr Real kLimit = 2147483647.0L;
    if (!(std::abs(cx) <= kLimit && std::abs(cy) <= kLimit && radius <= kLimit)) return std::nullopt;
    const int32_t X = RoundInt(double(cx)), Y = RoundInt(double(cy)), R = RoundInt(double(radius));
    auto degrees = [&](DevicePoint p) { return RoundInt(RadToDeg360(ArcTan2Of(double(Y) - p.y, double(p.x) - X))); };
    const int32_t as = degrees(s), ae = degrees(e), am = degrees(mid);
    // The platform arc runs counter-clockwise: pick the ends so that its
    // sweep passes the middle point.
    int32_t start = as, end = ae;
    bool wrap = false;
    if (am >= as) {
        wrap = am > ae;
    } else if (am > ae) {
        std::swap(start, end);
    } else {
        wrap = true;
    }
    if (wrap) {
        if (start < end) std::swap(start, end);
        end += 360;
    }
    for (int32_t* angle : {&start, &end}) {
        if (*angle > 360) *angle -= 360;
        if (*angle < 0) *angle += 360;
    }
    constexpr double kArcPi = 3.1416;  // the ends are placed with this value of pi
    auto onCircle = [&](int32_t deg) {
        const double rad = deg * kArcPi / 180.0;
        return DevicePoint{Wrap32(int64_t(X) + RoundInt(R * std::cos(rad))),
                           Wrap32(int64_t(Y) - RoundInt(R * std::sin(rad)))};
    };
    ArcCall call;
    call.box = {Wrap32(int64_t(X) - R), Wrap32(int64_t(Y) - R), Wrap32(int64_t(X) + R), Wrap32(int64_t(Y) + R)};
    call.start = onCircle(start);
    call.end = onCircle(end);
    call.centre = {X, Y};
    call.radius = R;
    return call;
}

bool ArcPaintsWholeCanvas(const Canvas& c, const ArcCall& arc) {
    // Every point of the arc lies within the radius of the centre.
    return PaintsWholeCanvas(c, WidePenRadius(c) - arc.radius,
                             [&](double x, double y) { return std::hypot(x - arc.centre.x, y - arc.centre.y); });
}

DevicePoint StripCorner(DevicePoint p, DevicePoint along, DevicePoint across, int32_t j) {
    const DevicePoint moved = PolarPoint(p, AngleTo(p, along), j);
    return PolarPoint(moved, AngleTo(p, across), j);
}

}  // namespace

void DrawInsulation(const WorkBudget& budget, Canvas& c, WallShape w, ColourRef colour) {
    const int32_t across = RoundInt(Distance(w.a, w.a2));
    const int32_t k = across / 2;
    if (k <= 1) return;
    c.SetPenColour(colour);
    if (w.t == 0) {
        w.t = across;
        w.ca = PolarPoint(w.a, w.heading - kPi / 2, w.t / 2);
        w.cb = PolarPoint(w.b, w.heading - kPi / 2, w.t / 2);
    }
    const double length = Distance(w.cb, w.ca);
    const double d = AngleTo(w.cb, w.ca);
    const double towardOuter = AngleTo(w.a, w.a2), towardInner = AngleTo(w.a2, w.a);
    const int32_t bulge = across / 2;
    // One arc per stride of k along the centre line from the B end, while
    // the stride's end stays k short of the A end; bulging to alternate sides.
    const int64_t steps = WalkSteps(w.cb, d, 3, k, length - k);
    auto arcAt = [&](int64_t n) {
        const double o = 3 + double(n) * k;
        const DevicePoint p1 = PolarPoint(w.cb, d, o);
        const DevicePoint p2 = PolarPoint(w.cb, d, o + k);
        const DevicePoint q0 = PolarPoint(w.cb, d, o + k / 2 - 1);
        const DevicePoint q = PolarPoint(q0, n % 2 != 0 ? towardOuter : towardInner, bulge);
        return ThreePointArc(p1, p2, q);
    };
    if (steps > 0 && WidePenRadius(c) > 0) {
        const int64_t near = NearestStep(AlongToCanvasMiddle(c, w.cb, d), 3 + k / 2.0, k, steps);
        for (int64_t n = std::max<int64_t>(near - 1, 0); n <= std::min(near + 1, steps - 1); ++n) {
            const std::optional<ArcCall> arc = arcAt(n);
            if (arc && ArcPaintsWholeCanvas(c, *arc)) {
                c.Arc(arc->box, arc->start, arc->end);
                return;
            }
        }
    }
    // An arc stays well within 10k (and a little more for the smallest
    // arcs, whose rounded points may nearly line up) of its chord's middle.
    const double reach = 10.0 * k + 200 + PenReach(c);
    const StepRange shown = StepsWithin(ReachableStretch(c, w.cb, d, reach), 3 + k / 2.0, k, steps);
    ElementStrokes arcs(budget, c);
    for (int64_t n = shown.first; n < shown.last && !arcs.Spent(); ++n) {
        const std::optional<ArcCall> arc = arcAt(n);
        if (!arc) continue;
        c.Arc(arc->box, arc->start, arc->end);
        arcs.Drawn(c);
    }
}

void DrawCentreStrip(DrawContext& ctx, Canvas& c, const WallShape& w, ColourRef colour) {
    int32_t g = PrintX(ctx.view, ScaleByReference(ctx.view, 2));
    if (w.t == 0) g = 4;
    const int32_t j = Wrap32(int64_t(RoundInt(Distance(w.a, w.a2))) - g) / 2;
    c.SetPenColour(colour);
    // Set back j from each end and j in from each face.
    const DevicePoint nearA = StripCorner(w.a, w.b, w.a2, j);
    const DevicePoint strip[] = {nearA, StripCorner(w.b, w.a, w.b2, j), StripCorner(w.b2, w.a2, w.b, j),
                                 StripCorner(w.a2, w.b2, w.a, j), nearA};
    c.Polyline(strip);
}

void DrawFraming(const WorkBudget& budget, Canvas& c, const WallShape& w, ColourRef colour) {
    c.SetPenColour(colour);
    const double d = AngleTo(w.a, w.b);
    const double length = Distance(w.a, w.b);
    const int32_t s = w.spacing, m = w.member;
    struct Member {
        DevicePoint from, to;
    };
    // A line across the wall at distance o from the A end.
    auto across = [&](double o) { return Member{PolarPoint(w.a, d, o), PolarPoint(w.a2, d, o)}; };
    const Member first = across(m);  // the far edge of the first member
    // Step j draws the member edges at o = s (j + 1) and o + m; the walk runs
    // while the face point at m + j s is no farther than length - s.
    const int64_t steps = s > 0 ? WalkSteps(w.a, d, m, s, length - s) : 0;
    // The face point where the walk stopped decides whether the last member fits.
    const DevicePoint stop = PolarPoint(w.a, d, double(m) + double(steps) * s);
    const bool lastFits = Distance(w.b2, stop) > m;
    const Member last{PolarPoint(w.b, d - kPi, m), PolarPoint(w.b2, d - kPi, m)};

    if (WidePenRadius(c) > 0) {
        std::vector<Member> candidates = {first};
        if (lastFits) candidates.push_back(last);
        if (steps > 0) {
            const double middle = AlongToCanvasMiddle(c, w.a, d);
            for (double x0 : {double(s), double(s) + m}) {
                const int64_t near = NearestStep(middle, x0, s, steps);
                for (int64_t j = std::max<int64_t>(near - 1, 0); j <= std::min(near + 1, steps - 1); ++j)
                    candidates.push_back(across(x0 + double(j) * s));
            }
        }
        for (const Member& l : candidates)
            if (LinePaintsWholeCanvas(c, l.from, l.to)) {
                Line(c, l.from, l.to);
                return;
            }
    }

    Line(c, first.from, first.to);
    if (steps > 0) {
        // Only the steps whose lines can reach the canvas.
        const WalkRange seen = ReachableStretch(c, w.a, d, PenReach(c) + 2);
        StepRange near = StepsWithin(seen, s, s, steps);
        StepRange far = StepsWithin(seen, double(s) + m, s, steps);
        if (far.first < near.first) std::swap(near, far);
        if (far.first <= near.last) {
            near.last = std::max(near.last, far.last);
            far = {};
        }
        ElementStrokes edges(budget, c);
        for (const StepRange& r : {near, far})
            for (int64_t j = r.first; j < r.last && !edges.Spent(); ++j) {
                const double o = double(s) * double(j + 1);
                const Member a = across(o), b = across(o + m);
                Line(c, a.from, a.to);
                Line(c, b.from, b.to);
                edges.Drawn(c, 2);
            }
    }
    if (lastFits) Line(c, last.from, last.to);
}

}  // namespace krvvu
