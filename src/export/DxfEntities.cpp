#include "export/DxfEntities.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>

#include "draw/canvas/CanvasGeometry.h"

namespace krvvu {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr ColourRef kWhite = 0xFFFFFF;
// Line segments per full turn when a curved fill becomes a hatch boundary.
constexpr int kSegmentsPerTurn = 72;
// The cell's ascent as a share of the em height (Arial, Liberation Sans).
constexpr double kAscentPerEm = 0.905;

// An axis-aligned box; empty until a point is added.
struct Box {
    DxfPoint lo, hi;
    bool empty = true;
    void Add(DxfPoint p) {
        if (empty) {
            lo = hi = p, empty = false;
            return;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    void AddBox(const Box& b) {
        if (!b.empty) Add(b.lo), Add(b.hi);
    }
};

// The box around what an entity covers (a text: its point).
Box BoxOf(const DxfEntity& e) {
    Box b;
    double r = 0;
    if (e.kind == DxfKind::Circle || e.kind == DxfKind::Arc) r = e.radius;
    if (e.kind == DxfKind::Ellipse) r = std::hypot(e.majorAxis.x, e.majorAxis.y);
    if (r > 0) {
        b.Add({e.centre.x - r, e.centre.y - r});
        b.Add({e.centre.x + r, e.centre.y + r});
    }
    for (DxfPoint p : e.points) b.Add(p);
    for (const auto& loop : e.loops)
        for (DxfPoint p : loop) b.Add(p);
    return b;
}

// The colour a pen draws in, by its raster mode.
ColourRef PenDrawColour(const CanvasPen& pen) {
    switch (pen.mode) {
    case RasterMode::Black:
        return 0;
    case RasterMode::White:
        return kWhite;
    case RasterMode::NotCopyPen:
        return ~pen.colour & kWhite;
    default:
        return pen.colour & kWhite;
    }
}

bool PenVisible(const CanvasPen& pen) {
    return pen.style != PenStyle::Invisible;
}

DxfLineType LineTypeOf(PenStyle s) {
    switch (s) {
    case PenStyle::Dash:
        return DxfLineType::Dash;
    case PenStyle::Dot:
        return DxfLineType::Dot;
    case PenStyle::DashDot:
        return DxfLineType::DashDot;
    case PenStyle::DashDotDot:
        return DxfLineType::DashDotDot;
    default:
        return DxfLineType::Continuous;
    }
}

// How a brush fills: pattern, angle and line spacing of the hatch; nothing
// for a hollow brush. The hatch brushes are lines 8 pixels apart.
struct HatchOf {
    bool fills = false;
    DxfHatchPattern pattern = DxfHatchPattern::Solid;
    double angle = 0;
    double spacing = 0;
};

HatchOf HatchFor(BrushStyle s) {
    // ANSI31 runs at 45 degrees; NET is a grid of 0 and 90 degrees.
    struct Row {
        BrushStyle style;
        DxfHatchPattern pattern;
        double angle;
    };
    static constexpr Row kRows[] = {
        {BrushStyle::Solid, DxfHatchPattern::Solid, 0},
        {BrushStyle::BackwardDiagonal, DxfHatchPattern::Ansi31, 0},  // bottom-left to top-right: 45
        {BrushStyle::ForwardDiagonal, DxfHatchPattern::Ansi31, 90},  // top-left to bottom-right: 135
        {BrushStyle::Horizontal, DxfHatchPattern::Ansi31, 315},
        {BrushStyle::Vertical, DxfHatchPattern::Ansi31, 45},
        {BrushStyle::Cross, DxfHatchPattern::Net, 0},
        {BrushStyle::DiagonalCross, DxfHatchPattern::Net, 45},
        {BrushStyle::Pattern, DxfHatchPattern::Net, 0},
    };
    for (const Row& r : kRows) {
        if (r.style == s) return {true, r.pattern, r.angle, r.pattern == DxfHatchPattern::Solid ? 0.0 : 8.0};
    }
    return {};
}

double Cross(DxfPoint o, DxfPoint a, DxfPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The part of the segment a->b inside the convex polygon (counter-clockwise)
// as parameters; false when none of it is.
bool InsideInterval(const std::vector<DxfPoint>& quad, DxfPoint a, DxfPoint b, double& tIn, double& tOut) {
    tIn = 0, tOut = 1;
    const size_t n = quad.size();
    for (size_t i = 0; i < n; ++i) {
        const DxfPoint p = quad[i], q = quad[(i + 1) % n];
        // Inside is left of p->q: f(t) = fa + t (fb - fa) >= 0.
        const double fa = Cross(p, q, a), fb = Cross(p, q, b);
        if (fa < 0 && fb < 0) return false;
        if (fa >= 0 && fb >= 0) continue;
        const double t = fa / (fa - fb);
        if (fa < 0)
            tIn = std::max(tIn, t);
        else
            tOut = std::min(tOut, t);
        if (tIn > tOut) return false;
    }
    return true;
}

bool PointInside(const std::vector<DxfPoint>& quad, DxfPoint p) {
    for (size_t i = 0; i < quad.size(); ++i)
        if (Cross(quad[i], quad[(i + 1) % quad.size()], p) < -1e-9) return false;
    return true;
}

DxfPoint Lerp(DxfPoint a, DxfPoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The points that decide whether an entity lies wholly inside.
std::vector<DxfPoint> HullPoints(const DxfEntity& e) {
    switch (e.kind) {
    case DxfKind::Circle:
    case DxfKind::Arc:
        return {{e.centre.x - e.radius, e.centre.y - e.radius},
                {e.centre.x + e.radius, e.centre.y - e.radius},
                {e.centre.x + e.radius, e.centre.y + e.radius},
                {e.centre.x - e.radius, e.centre.y + e.radius}};
    case DxfKind::Ellipse: {
        const double r = std::hypot(e.majorAxis.x, e.majorAxis.y);
        return {{e.centre.x - r, e.centre.y - r},
                {e.centre.x + r, e.centre.y - r},
                {e.centre.x + r, e.centre.y + r},
                {e.centre.x - r, e.centre.y + r}};
    }
    case DxfKind::Hatch: {
        std::vector<DxfPoint> all;
        for (const auto& loop : e.loops) all.insert(all.end(), loop.begin(), loop.end());
        return all;
    }
    default:
        return e.points;
    }
}

// A convex polygon that cuts, counter-clockwise, with its box.
struct CutArea {
    std::vector<DxfPoint> poly;
    Box box;
};

// Nothing for fewer than three corners, no area or a polygon that is not convex.
std::optional<CutArea> MakeCutArea(const std::vector<DxfPoint>& corners) {
    if (corners.size() < 3) return std::nullopt;
    CutArea a{corners, {}};
    std::vector<DxfPoint>& q = a.poly;
    double area = 0;
    for (size_t i = 0; i < q.size(); ++i) area += Cross({0, 0}, q[i], q[(i + 1) % q.size()]);
    if (area == 0) return std::nullopt;
    if (area < 0) std::reverse(q.begin(), q.end());
    for (size_t i = 0; i < q.size(); ++i)
        if (Cross(q[i], q[(i + 1) % q.size()], q[(i + 2) % q.size()]) < 0) return std::nullopt;
    for (DxfPoint p : q) a.box.Add(p);
    return a;
}

bool Overlaps(const Box& b, const CutArea& a) {
    return !b.empty && b.lo.x <= a.box.hi.x && b.hi.x >= a.box.lo.x && b.lo.y <= a.box.hi.y && b.hi.y >= a.box.lo.y;
}

// Appends what the area leaves of the entity to `out`: lines and polylines
// lose the parts inside it, anything else goes when it lies wholly inside.
void CutEntity(DxfEntity&& e, const CutArea& area, std::vector<DxfEntity>& out) {
    const std::vector<DxfPoint>& quad = area.poly;
    if (e.kind != DxfKind::Line && e.kind != DxfKind::LwPolyline) {
        const std::vector<DxfPoint> hull = HullPoints(e);
        const bool inside =
            !hull.empty() && std::all_of(hull.begin(), hull.end(), [&](DxfPoint p) { return PointInside(quad, p); });
        if (!inside) out.push_back(std::move(e));
        return;
    }
    std::vector<DxfPoint> path = e.points;
    if (e.kind == DxfKind::LwPolyline && e.closed) path.push_back(path.front());
    std::vector<std::vector<DxfPoint>> pieces(1);
    bool cut = false;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const DxfPoint a = path[i], b = path[i + 1];
        if (pieces.back().empty()) pieces.back().push_back(a);
        double tIn = 0, tOut = 0;
        if (!InsideInterval(quad, a, b, tIn, tOut) || tOut - tIn <= 1e-12) {
            pieces.back().push_back(b);
            continue;
        }
        cut = true;
        if (tIn > 1e-12) pieces.back().push_back(Lerp(a, b, tIn));
        pieces.emplace_back();
        if (tOut < 1 - 1e-12) pieces.back() = {Lerp(a, b, tOut), b};
    }
    if (!cut) {
        out.push_back(std::move(e));
        return;
    }
    for (auto& piece : pieces) {
        if (piece.size() < 2) continue;
        DxfEntity& part = out.emplace_back(e);
        part.closed = false;
        part.points = std::move(piece);
        if (e.kind == DxfKind::Line && part.points.size() > 2) part.points.resize(2);
    }
}

class Mapper {
public:
    Mapper(const DisplayList& list, int layer, double yOrigin, bool cutAway)
        : list_(list), layer_(layer), yOrigin_(yOrigin), cutAway_(cutAway) {}

    void Run(std::vector<DxfEntity>& out) {
        for (const CanvasRecord& r : list_.Records()) Map(r);
        for (Slot& slot : slots_)
            for (DxfEntity& e : slot.pieces) out.push_back(std::move(e));
    }

private:
    DxfPoint At(const CanvasRecordState& s, DevicePoint p) const {
        const DevicePoint d = s.ToDevice(p);
        return {double(d.x), yOrigin_ - double(d.y)};
    }
    DxfPoint AtDevice(double x, double y) const { return {x, yOrigin_ - y}; }

    DxfEntity& Add(DxfKind kind, const CanvasRecordState& s, ColourRef colour) {
        DxfEntity& e = slots_.emplace_back().pieces.emplace_back();
        e.kind = kind;
        e.layer = layer_;
        e.colour = colour;
        e.lineType = LineTypeOf(s.pen.style);
        return e;
    }
    DxfEntity& AddStroke(DxfKind kind, const CanvasRecordState& s) { return Add(kind, s, PenDrawColour(s.pen)); }

    void AddPolyline(const CanvasRecordState& s, std::vector<DxfPoint> pts, bool closed) {
        if (!PenVisible(s.pen) || pts.empty()) return;
        // A polyline that stays on one pixel draws that pixel.
        if (std::all_of(pts.begin(), pts.end(), [&](DxfPoint p) { return p == pts.front(); })) {
            pts.resize(1);
            AddStroke(DxfKind::Point, s).points = std::move(pts);
            return;
        }
        DxfEntity& e = AddStroke(DxfKind::LwPolyline, s);
        e.points = std::move(pts);
        e.closed = closed;
    }

    // A fill of the brush inside the loop. A solid fill in white, the
    // background's colour, is an eraser, which DXF does not have: with
    // cut-away on, a convex one cuts away what lies under it (`area`, when
    // given, is the exact pixel area of a rectangle) and no white fill is
    // kept. Returns true for such an eraser.
    bool AddFill(const CanvasRecordState& s, std::vector<DxfPoint> loop, const std::vector<DxfPoint>* area) {
        const HatchOf h = HatchFor(s.brush.style);
        if (!h.fills || loop.size() < 3) return false;
        const ColourRef colour = (s.brush.style == BrushStyle::Pattern ? s.textColour : s.brush.colour) & kWhite;
        if (cutAway_ && h.pattern == DxfHatchPattern::Solid && colour == kWhite) {
            Cut(area ? *area : loop);
            return true;
        }
        DxfEntity& e = Add(DxfKind::Hatch, s, colour);
        e.lineType = DxfLineType::Continuous;
        e.loops.push_back(std::move(loop));
        e.pattern = h.pattern;
        e.patternAngle = h.angle;
        e.patternSpacing = h.spacing;
        return false;
    }

    // The outline of an eraser in white is part of it.
    static bool Erases(bool eraser, const CanvasRecordState& s) { return eraser && PenDrawColour(s.pen) == kWhite; }

    std::vector<DxfPoint> Corners(const CanvasRecordState& s, const CanvasRect& r, double grow) const {
        const DevicePoint a = s.ToDevice({r.left, r.top}), b = s.ToDevice({r.right, r.bottom});
        const double l = a.x - grow, t = a.y - grow, rr = b.x - 1 + grow, bb = b.y - 1 + grow;
        return {AtDevice(l, t), AtDevice(rr, t), AtDevice(rr, bb), AtDevice(l, bb)};
    }

    ArcGeometry Geometry(const CanvasRecord& r) const {
        const CanvasRecordState& s = r.state;
        const DevicePoint a = s.ToDevice({r.rect.left, r.rect.top}), b = s.ToDevice({r.rect.right, r.rect.bottom});
        const DevicePoint p = s.ToDevice(r.p1), q = s.ToDevice(r.p2);
        return MakeArcGeometry(a.x, a.y, b.x, b.y, p.x, p.y, q.x, q.y);
    }

    // Points along the ellipse from direction `from` over `sweep` radians.
    std::vector<DxfPoint> Flatten(const ArcGeometry& g, double from, double sweep) const {
        const double t0 = g.ParameterDegrees(from) * kPi / 180;
        double t1 = g.ParameterDegrees(from + sweep) * kPi / 180;
        while (t1 <= t0) t1 += 2 * kPi;
        if (sweep >= 2 * kPi) t1 = t0 + 2 * kPi;
        const int n = std::max(4, int(std::ceil((t1 - t0) / (2 * kPi) * kSegmentsPerTurn)));
        std::vector<DxfPoint> pts;
        for (int i = 0; i <= n; ++i) {
            const double t = t0 + (t1 - t0) * i / n;
            pts.push_back(AtDevice(g.cx + g.a * std::cos(t), g.cy - g.b * std::sin(t)));
        }
        return pts;
    }

    // The outline of a (part of an) ellipse: circle, arc or ellipse.
    void AddCurve(const CanvasRecordState& s, const ArcGeometry& g) {
        if (!PenVisible(s.pen)) return;
        const DxfPoint c = AtDevice(g.cx, g.cy);
        if (g.a <= 0 || g.b <= 0) {
            AddPolyline(s, {AtDevice(g.cx - g.a, g.cy - g.b), AtDevice(g.cx + g.a, g.cy + g.b)}, false);
            return;
        }
        const double startDeg = g.start * 180 / kPi, endDeg = (g.start + g.sweep) * 180 / kPi;
        if (g.a == g.b) {
            DxfEntity& e = AddStroke(g.full ? DxfKind::Circle : DxfKind::Arc, s);
            e.centre = c;
            e.radius = g.a;
            e.start = startDeg;
            e.end = std::fmod(endDeg, 360.0);
            return;
        }
        DxfEntity& e = AddStroke(DxfKind::Ellipse, s);
        e.centre = c;
        const bool wide = g.a >= g.b;
        e.majorAxis = wide ? DxfPoint{g.a, 0} : DxfPoint{0, g.b};
        e.ratio = wide ? g.b / g.a : g.a / g.b;
        if (g.full) {
            e.start = 0, e.end = 2 * kPi;
            return;
        }
        // Parameters are measured from the major axis.
        const double shift = wide ? 0 : kPi / 2;
        double t0 = g.ParameterDegrees(g.start) * kPi / 180 - shift;
        double t1 = g.ParameterDegrees(g.start + g.sweep) * kPi / 180 - shift;
        while (t0 < 0) t0 += 2 * kPi;
        while (t1 <= t0) t1 += 2 * kPi;
        e.start = t0, e.end = t1;
    }

    void MapText(const CanvasRecord& r) {
        const CanvasRecordState& s = r.state;
        const CanvasFont& f = list_.Font(r);
        const double em = FontEmHeight(f);
        const double angle = f.escapement / 10.0;
        const double rad = angle * kPi / 180;
        // The canvas puts the cell's top-left at the point; DXF the top of
        // the capitals, lower by the part of the ascent above them.
        const double down = (kAscentPerEm - kCapHeightPerEm) * em;
        DxfPoint p = At(s, r.p1);
        p.x += down * std::sin(rad);
        p.y -= down * std::cos(rad);
        DxfEntity& e = Add(DxfKind::MText, s, s.textColour & kWhite);
        e.lineType = DxfLineType::Continuous;
        e.points = {p};
        e.text = list_.Text(r);
        e.font = f.face;
        e.bold = f.bold, e.italic = f.italic, e.underline = f.underline, e.strikeOut = f.strikeOut;
        e.height = em * kCapHeightPerEm;
        e.angle = angle;
    }

    // A flood fill fills the last closed outline around its point, if there is one.
    void MapFloodFill(const CanvasRecord& r) {
        const DxfPoint seed = At(r.state, r.p1);
        for (size_t i = slots_.size(); i > 0; --i) {
            for (size_t k = slots_[i - 1].pieces.size(); k > 0; --k) {
                const DxfEntity& e = slots_[i - 1].pieces[k - 1];
                if (e.kind != DxfKind::LwPolyline || e.points.size() < 3) continue;
                if (!e.closed && !(e.points.front() == e.points.back())) continue;
                bool inside = false;
                const auto& v = e.points;
                for (size_t a = 0, b = v.size() - 1; a < v.size(); b = a++) {
                    if ((v[a].y > seed.y) != (v[b].y > seed.y) &&
                        seed.x < (v[b].x - v[a].x) * (seed.y - v[a].y) / (v[b].y - v[a].y) + v[a].x)
                        inside = !inside;
                }
                if (inside) {
                    const std::vector<DxfPoint> loop = v;  // AddFill may move the slots
                    AddFill(r.state, loop, nullptr);
                    return;
                }
            }
        }
    }

    void Map(const CanvasRecord& r) {
        const CanvasRecordState& s = r.state;
        switch (r.op) {
        case CanvasOp::Line:
            if (PenVisible(s.pen)) AddStroke(DxfKind::Line, s).points = {At(s, r.p1), At(s, r.p2)};
            break;
        case CanvasOp::Polyline: {
            std::vector<DxfPoint> pts;
            for (DevicePoint p : list_.Points(r)) pts.push_back(At(s, p));
            AddPolyline(s, std::move(pts), false);
            break;
        }
        case CanvasOp::Polygon: {
            std::vector<DxfPoint> pts;
            for (DevicePoint p : list_.Points(r)) pts.push_back(At(s, p));
            if (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
            const bool eraser = AddFill(s, pts, nullptr);
            if (!Erases(eraser, s)) AddPolyline(s, std::move(pts), true);
            break;
        }
        case CanvasOp::Rectangle: {
            const std::vector<DxfPoint> area = Corners(s, r.rect, 0.5);
            const bool eraser = AddFill(s, Corners(s, r.rect, 0), &area);
            if (!Erases(eraser, s)) AddPolyline(s, Corners(s, r.rect, 0), true);
            break;
        }
        case CanvasOp::FillRect: {
            if (r.rect.right - r.rect.left == 1 && r.rect.bottom - r.rect.top == 1) {
                // A single pixel.
                if (HatchFor(s.brush.style).fills) {
                    DxfEntity& e = Add(DxfKind::Point, s, s.brush.colour & kWhite);
                    e.lineType = DxfLineType::Continuous;
                    e.points = {At(s, {r.rect.left, r.rect.top})};
                }
                break;
            }
            const std::vector<DxfPoint> area = Corners(s, r.rect, 0.5);
            AddFill(s, Corners(s, r.rect, 0), &area);
            break;
        }
        case CanvasOp::Ellipse: {
            CanvasRecord whole = r;
            whole.p1 = whole.p2 = {r.rect.right, (r.rect.top + r.rect.bottom) / 2};
            const ArcGeometry g = Geometry(whole);
            const bool eraser = g.a > 0 && g.b > 0 && AddFill(s, Flatten(g, 0, 2 * kPi), nullptr);
            if (!Erases(eraser, s)) AddCurve(s, g);
            break;
        }
        case CanvasOp::Arc:
            AddCurve(s, Geometry(r));
            break;
        case CanvasOp::Pie: {
            const ArcGeometry g = Geometry(r);
            const DxfPoint c = AtDevice(g.cx, g.cy);
            bool eraser = false;
            if (g.a > 0 && g.b > 0) {
                std::vector<DxfPoint> loop = Flatten(g, g.start, g.sweep);
                if (!g.full) loop.push_back(c);
                eraser = AddFill(s, std::move(loop), nullptr);
            }
            if (Erases(eraser, s)) break;
            AddCurve(s, g);
            if (!g.full && PenVisible(s.pen)) {
                const PointD a = g.PointOnRay(g.start), b = g.PointOnRay(g.start + g.sweep);
                AddStroke(DxfKind::Line, s).points = {c, AtDevice(a.x, a.y)};
                AddStroke(DxfKind::Line, s).points = {c, AtDevice(b.x, b.y)};
            }
            break;
        }
        case CanvasOp::PolyBezier: {
            if (!PenVisible(s.pen)) break;
            const auto pts = list_.Points(r);
            if (pts.size() < 4) break;
            DxfEntity& e = AddStroke(DxfKind::Spline, s);
            for (size_t i = 0; i < pts.size() - (pts.size() - 1) % 3; ++i) e.points.push_back(At(s, pts[i]));
            break;
        }
        case CanvasOp::FloodFill:
            MapFloodFill(r);
            break;
        case CanvasOp::Text:
            MapText(r);
            break;
        case CanvasOp::StretchDraw:
        case CanvasOp::StretchDrawTransparent:
            break;  // pictures have no entity in the mapping
        }
    }

    // Cuts the area out of what this recording has drawn so far; each
    // entity keeps its place in the drawing order, its pieces in its slot.
    void Cut(const std::vector<DxfPoint>& corners) {
        const std::optional<CutArea> area = MakeCutArea(corners);
        if (!area) return;
        for (Slot& slot : slots_) {
            if (!slot.boxKnown) {
                slot.box = Box();
                for (const DxfEntity& e : slot.pieces) slot.box.AddBox(BoxOf(e));
                slot.boxKnown = true;
            }
            if (!Overlaps(slot.box, *area)) continue;
            std::vector<DxfEntity> rest;
            for (DxfEntity& e : slot.pieces) CutEntity(std::move(e), *area, rest);
            slot.pieces = std::move(rest);
            slot.boxKnown = false;
        }
    }

    // The entities one call made, or what cut-aways left of them.
    struct Slot {
        std::vector<DxfEntity> pieces;
        Box box;
        bool boxKnown = false;
    };

    const DisplayList& list_;
    int layer_;
    double yOrigin_;
    bool cutAway_;
    std::vector<Slot> slots_;
};

}  // namespace

double FontEmHeight(const CanvasFont& f, int fontDpi) {
    if (f.height < 0) return -double(f.height);
    // A cell height holds ascent and descent: 1.117 em in Arial.
    if (f.height > 0) return f.height / 1.117;
    return f.pointSize * double(fontDpi) / 72.0;
}

void AppendDxfEntities(const DisplayList& list, int layer, double yOrigin, bool cutAway, std::vector<DxfEntity>& out) {
    Mapper(list, layer, yOrigin, cutAway).Run(out);
}

bool CutAway(std::vector<DxfEntity>& entities, size_t from, const std::vector<DxfPoint>& quad) {
    const std::optional<CutArea> area = MakeCutArea(quad);
    if (!area) return false;
    std::vector<DxfEntity> kept;
    kept.reserve(entities.size());
    std::move(entities.begin(), entities.begin() + std::ptrdiff_t(from), std::back_inserter(kept));
    for (size_t k = from; k < entities.size(); ++k) {
        if (Overlaps(BoxOf(entities[k]), *area))
            CutEntity(std::move(entities[k]), *area, kept);
        else
            kept.push_back(std::move(entities[k]));
    }
    entities = std::move(kept);
    return true;
}

}  // namespace krvvu
