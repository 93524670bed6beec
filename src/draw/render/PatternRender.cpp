#include "draw/render/PatternRender.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "draw/geometry/Geometry.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"

namespace krvvu {

using pattern::AngleOf;
using pattern::CountPasses;
using pattern::Dist;
using pattern::DrawCoveringMember;
using pattern::DrawFamily;
using pattern::DrawSegment;
using pattern::PatternStrokes;
using pattern::PolarStep;
using pattern::Pt64;
using pattern::StepRange;
using pattern::StepsReaching;
using pattern::ToPt64;
using pattern::VisibleAreaOf;

namespace {

// Where the two size fields of each kind live (reference units, inches in USA mode).
constexpr int kPatternFirstSize = 94;
constexpr int kPatternSecondSize = 90;
constexpr int kPolyFirstSize = 318;
constexpr int kPolySecondSize = 314;

enum class Family { Bricks, Lines, Grid, Boards };

// One pattern number: its family and its two sizes (bricks: course and
// brick; lines: spacing; grid: the two spacings; boards: member and
// spacing). `direction` is the lines' direction.
struct PatternSpec {
    Family family;
    int32_t first;
    int32_t second;
    int direction;
};

PatternSpec SpecFor(int32_t index, int32_t first, int32_t second, int32_t bkColour) {
    switch (index) {
    case 1:
        return {Family::Bricks, 8, 16, 0};
    case 2:
        return {Family::Lines, 6, 0, 1};
    case 3:
        return {Family::Lines, 8, 0, 1};
    case 4:
        return {Family::Lines, 6, 0, 0};
    case 5:
        return {Family::Lines, 8, 0, 0};
    case 6:
        return {Family::Grid, 6, 6, 0};
    case 7:
        return {Family::Grid, 8, 8, 0};
    case 8:
        return {Family::Grid, 12, 12, 0};
    case 9:
        return {Family::Bricks, 6, 12, 0};
    case 10:
        return {Family::Lines, 5, 0, 1};
    case 11:
        return {Family::Lines, 5, 0, 0};
    case 12:
        return {Family::Bricks, 3, 8, 0};
    case 13:
    case 14:
    case 17:
        return {Family::Bricks, first, second, 0};
    case 15:
        return {Family::Lines, second, 0, bkColour == 1 ? 1 : 0};
    case 16:
        return {Family::Grid, first, second, 0};
    default:
        return {Family::Boards, first, second, 0};
    }
}

// Pattern lines in the highlight colour, black in black and white, else the
// line colour; the area white when highlighted or in black and white.
void SetPatternColours(DrawContext& ctx, Canvas& c, const ElementRec& r, bool highlight) {
    const bool bw = ctx.blackAndWhite;
    c.SetPenColour(highlight ? kHighlightColour : bw ? 0 : MapLineColour(r.LnColour()));
    CanvasBrush brush = c.Brush();
    brush.colour = highlight || bw ? kBackgroundColour : MapLineColour(r.FillColour());
    brush.style = BrushStyle::Solid;
    c.SetBrush(brush);
}

// A spacing of 0 pixels would never move on.
int64_t LineStep(int32_t pixels) {
    return pixels == 0 ? 2 : pixels;
}

// ---------------------------------------------------------------------------
// Scalable Patterns: the area's corners c0..c3 in order around it.

struct Quad {
    Pt64 c0, c1, c2, c3;
};

// Lines parallel to c0-partner, every k from c0 toward `far`, while the line
// start stays short of the far corner by k.
void StepLines(PatternStrokes& strokes, Canvas& c, Pt64 c0, Pt64 partner, Pt64 far, int64_t k, PatternCulling culling) {
    const Pt64 d = PolarStep(AngleOf(c0, far), double(k));
    const double limit = Dist(c0, far) - double(k);
    const int64_t n = CountPasses([&](int64_t i) { return Dist(c0, c0 + (i - 1) * d) < limit; });
    DrawFamily(strokes, c, {c0, partner, d}, 1, n, culling);
}

// The joints of every course: where the first one lies (by the course
// number's parity) and how many follow it. A course keeps its length and
// its joints their places along it, whichever course it is.
struct JointRow {
    bool none = true;
    Pt64 step;           // one brick along the course
    Pt64 firstAt[2];     // from the course start: [0] even course numbers, [1] odd
    int64_t after[2]{};  // joints after the first
};

JointRow MakeJointRow(double along, int64_t brick, double courseLength) {
    JointRow row;
    row.none = brick <= 0 || double(brick) >= courseLength;
    if (row.none) return row;
    row.step = PolarStep(along, double(brick));
    row.firstAt[0] = PolarStep(along, double(brick));
    row.firstAt[1] = PolarStep(along, double(brick / 2));
    const double limit = courseLength - double(brick);
    for (int p = 0; p < 2; ++p)
        row.after[p] = CountPasses([&](int64_t j) { return Dist({}, row.firstAt[p] + (j - 1) * row.step) < limit; });
    return row;
}

void DrawJoints(PatternStrokes& strokes, Canvas& c, const JointRow& row, Pt64 start, int64_t h, int64_t number,
                double across, PatternCulling culling) {
    if (row.none || h <= 0) return;
    const int p = number % 2 != 0 ? 1 : 0;
    const Pt64 j0 = start + row.firstAt[p];
    DrawFamily(strokes, c, {j0, j0 + PolarStep(across, double(h)), row.step}, 0, row.after[p], culling);
}

// Courses first..last of a run of courses of height h, course i from
// start + i * step to end + i * step with its joints below it.
struct CourseRun {
    Pt64 start, end, step;
    int64_t h = 0;
    int64_t number = 0;  // the course number of course 0
};

void DrawCourses(PatternStrokes& strokes, Canvas& c, const JointRow& row, const CourseRun& run, int64_t first,
                 int64_t last, double across, PatternCulling culling) {
    if (first > last) return;
    if (row.none || run.h <= 0) {
        DrawFamily(strokes, c, {run.start, run.end, run.step}, first, last, culling);
        return;
    }
    StepRange range{first, last};
    if (culling == PatternCulling::VisibleOnly) {
        // A course reaches from its line down to the far ends of its first and
        // last joints, for either parity.
        const Pt64 down = PolarStep(across, double(run.h));
        std::vector<PointD> shape;
        auto add = [&](Pt64 p) { shape.push_back({double(p.x), double(p.y)}); };
        add(run.start);
        add(run.end);
        for (int p = 0; p < 2; ++p) {
            const Pt64 a = run.start + row.firstAt[p], b = a + row.after[p] * row.step;
            add(a), add(b), add(a + down), add(b + down);
        }
        range = StepsReaching(shape, {double(run.step.x), double(run.step.y)}, VisibleAreaOf(c), first, last);
    }
    if (culling == PatternCulling::VisibleOnly) {
        auto course = [&run](int64_t i) { return std::pair{run.start + i * run.step, run.end + i * run.step}; };
        if (DrawCoveringMember(strokes, c, range.first, range.last, course)) return;
    }
    for (int64_t i = range.first; i <= range.last && !strokes.Covered(); ++i) {
        const Pt64 s = run.start + i * run.step;
        DrawSegment(strokes, c, s, run.end + i * run.step);
        DrawJoints(strokes, c, row, s, run.h, run.number + i, across, culling);
    }
}

void DrawBricks(PatternStrokes& strokes, DrawContext& ctx, Canvas& c, const Quad& q, int32_t course, int32_t brick,
                bool highlight, PatternCulling culling) {
    int64_t ch = PrintY(ctx.view, ScaleByReference(ctx.view, course));
    const int64_t bl = PrintX(ctx.view, ScaleByReference(ctx.view, brick));
    const double along = AngleOf(q.c0, q.c1), across = AngleOf(q.c0, q.c3);
    const double height = Dist(q.c0, q.c3);
    if (TruncInt(height) < ch) ch = TruncInt(height);
    if (highlight) return;
    const JointRow row = MakeJointRow(along, bl, Dist(q.c0, q.c1));
    DrawJoints(strokes, c, row, q.c0, ch, 2, across, culling);
    // The courses come in runs of one height: a course can only lower the
    // height when it is the last one the current height allows.
    CourseRun run{q.c0, q.c1, {}, ch, 2};
    while (ch > 0 && Dist(q.c0, run.start) < height - double(ch)) {
        run.step = PolarStep(across, double(ch));
        run.h = ch;
        const double limit = height - double(ch);
        const int64_t m = CountPasses([&](int64_t i) { return Dist(q.c0, run.start + (i - 1) * run.step) < limit; });
        DrawCourses(strokes, c, row, run, 1, m - 1, across, culling);
        const Pt64 s = run.start + m * run.step, e = run.end + m * run.step;
        DrawSegment(strokes, c, s, e);
        run.number += m;
        const int64_t next = std::min<int64_t>(ch, TruncInt(Dist(s, q.c3)));
        DrawJoints(strokes, c, row, s, next, run.number, across, culling);
        run.start = s, run.end = e;
        if (next == ch) break;  // the next course would not fit
        ch = next;
    }
}

void DrawBoards(PatternStrokes& strokes, DrawContext& ctx, Canvas& c, const Quad& q, int32_t member, int32_t spacing,
                int32_t bkColour, PatternCulling culling) {
    // Toward c3: boards parallel to c0-c1; toward c1: parallel to c0-c3.
    const bool towardC3 = bkColour == 1 || (bkColour != 2 && Dist(q.c1, q.c2) >= Dist(q.c0, q.c1));
    int64_t m = ScaleByReference(ctx.view, member), s = ScaleByReference(ctx.view, spacing);
    m = towardC3 ? PrintY(ctx.view, int32_t(m)) : PrintX(ctx.view, int32_t(m));
    s = towardC3 ? PrintY(ctx.view, int32_t(s)) : PrintX(ctx.view, int32_t(s));
    const Pt64 c0 = q.c0, partner = towardC3 ? q.c1 : q.c3, far = towardC3 ? q.c3 : q.c1;
    const double dir = AngleOf(c0, far), length = Dist(c0, far);
    // Board edges are measured from the starting side each time, not stepped.
    auto at = [&](int64_t x) { return PolarStep(dir, double(x)); };
    auto edge = [&](int64_t x) { DrawSegment(strokes, c, c0 + at(x), partner + at(x)); };
    edge(m);
    int64_t lastAt = m;
    if (s > 0) {
        const double limit = length - double(s);
        // The distance of an edge from the starting side, in reals: the
        // probes of CountPasses can reach step numbers whose products with a
        // large spacing leave the 64-bit range, and points past the 32-bit
        // range would be held at its end and never fail the test.
        auto reach = [&](int64_t j) {
            const double x = double(j - 1) * double(s) + double(m);
            return std::abs(x) < 2e9 ? Dist(c0, c0 + PolarStep(dir, x)) : std::abs(x);
        };
        const int64_t n = CountPasses([&](int64_t j) { return reach(j) < limit; });
        // The two edges of a board are two families of lines, j * s and
        // j * s + m from the starting side. Each is culled on its own: a
        // member size far larger than the view (or far below zero) puts the
        // two edges of one board far apart, and a range covering both would
        // walk every board between them. All edges share one pen and raster
        // mode, so drawing one family before the other gives the same pixels
        // as drawing them board by board.
        StepRange first{1, n}, second{1, n};
        if (culling == PatternCulling::VisibleOnly) {
            // Edge points lie within a pixel of the exact line of steps.
            const double ux = std::cos(dir), uy = -std::sin(dir), dm = double(m);
            const PointD step{ux * double(s), uy * double(s)};
            const PointD nearSide[2] = {{double(c0.x), double(c0.y)}, {double(partner.x), double(partner.y)}};
            const PointD farSide[2] = {{double(c0.x) + ux * dm, double(c0.y) + uy * dm},
                                       {double(partner.x) + ux * dm, double(partner.y) + uy * dm}};
            first = StepsReaching(nearSide, step, VisibleAreaOf(c, 1), 1, n);
            second = StepsReaching(farSide, step, VisibleAreaOf(c, 1), 1, n);
        }
        if (culling == PatternCulling::VisibleOnly) {
            auto nearEdge = [&](int64_t j) { return std::pair{c0 + at(j * s), partner + at(j * s)}; };
            auto farEdge = [&](int64_t j) { return std::pair{c0 + at(j * s + m), partner + at(j * s + m)}; };
            if (DrawCoveringMember(strokes, c, first.first, first.last, nearEdge) ||
                DrawCoveringMember(strokes, c, second.first, second.last, farEdge))
                return;
        }
        for (int64_t j = first.first; j <= first.last && !strokes.Covered(); ++j) edge(j * s);
        for (int64_t j = second.first; j <= second.last && !strokes.Covered(); ++j) edge(j * s + m);
        if (n > 0) lastAt = n * s + m;
    }
    // The closing edge, m inside the far side.
    const Pt64 endRef = towardC3 ? c0 : q.c2;
    if (double(m) >= Dist(endRef, c0 + at(lastAt))) return;
    const Pt64 back = PolarStep(dir + std::numbers::pi, double(m));
    const Pt64 farA = towardC3 ? q.c3 : q.c1;
    DrawSegment(strokes, c, farA + back, q.c2 + back);
}

// ---------------------------------------------------------------------------
// Scalable Filled Poly: the pattern fills the polygon's bounding box along
// the screen axes and the clip region keeps it inside the polygon.

struct Box {
    int64_t left, top, right, bottom;
};

// Lines across the box every k from its top (or left) edge while short of
// the bottom (or right) edge.
void AxisLines(PatternStrokes& strokes, Canvas& c, const Box& b, int64_t k, bool horizontal, PatternCulling culling) {
    const int64_t start = horizontal ? b.top : b.left, end = horizontal ? b.bottom : b.right;
    if (start >= end) return;
    // A negative step never reaches the far edge: every line after the first
    // lies beyond the near edge, outside the polygon, and is clipped away.
    const int64_t count = k > 0 ? (end - start + k - 1) / k : 1;
    const Pt64 a = horizontal ? Pt64{b.left, start} : Pt64{start, b.top};
    const Pt64 z = horizontal ? Pt64{b.right, start} : Pt64{start, b.bottom};
    DrawFamily(strokes, c, {a, z, horizontal ? Pt64{0, k} : Pt64{k, 0}}, 0, count - 1, culling);
}

void PolyBricks(PatternStrokes& strokes, DrawContext& ctx, Canvas& c, const Box& b, int32_t course, int32_t brick,
                PatternCulling culling) {
    const int64_t ch = PrintY(ctx.view, ScaleByReference(ctx.view, course));
    const int64_t bl = PrintX(ctx.view, ScaleByReference(ctx.view, brick));
    if (ch <= 0 || bl <= 0 || b.top >= b.bottom) return;
    const int64_t courses = (b.bottom - b.top + ch - 1) / ch;
    StepRange range{0, courses - 1};
    if (culling == PatternCulling::VisibleOnly) {
        const double l = double(b.left), r = double(b.right), t = double(b.top);
        const PointD shape[4] = {{l, t}, {r, t}, {l, t + double(ch)}, {r, t + double(ch)}};
        range = StepsReaching(shape, {0, double(ch)}, VisibleAreaOf(c), 0, courses - 1);
    }
    if (culling == PatternCulling::VisibleOnly) {
        auto course = [&b, ch](int64_t i) {
            return std::pair{Pt64{b.left, b.top + i * ch}, Pt64{b.right, b.top + i * ch}};
        };
        if (DrawCoveringMember(strokes, c, range.first, range.last, course)) return;
    }
    for (int64_t i = range.first; i <= range.last && !strokes.Covered(); ++i) {
        const int64_t y = b.top + i * ch;
        DrawSegment(strokes, c, {b.left, y}, {b.right, y});
        // Only the last course can be cut short by the bottom edge.
        const int64_t h = std::min(ch, b.bottom - y);
        const int64_t number = 2 + i;
        const int64_t x0 = b.left + (number % 2 == 0 ? bl / 2 : bl);
        if (x0 >= b.right) continue;
        DrawFamily(strokes, c, {{x0, y}, {x0, y + h}, {bl, 0}}, 0, (b.right - x0 + bl - 1) / bl - 1, culling);
    }
}

// Boards as pairs of lines m apart, a gap g between the pairs, and a last
// line m inside the far edge when the next pair would not fit.
void PolyBoards(PatternStrokes& strokes, DrawContext& ctx, Canvas& c, const Box& b, int32_t member, int32_t spacing,
                int32_t bkColour, PatternCulling culling) {
    const int32_t m0 = ScaleByReference(ctx.view, member), s0 = ScaleByReference(ctx.view, spacing);
    if (s0 <= 0) return;
    // Other direction values: boards along the box's shorter side, as an
    // area of the other kind chooses them.
    const bool horizontal = bkColour == 1 || (bkColour != 2 && b.bottom - b.top >= b.right - b.left);
    const int64_t m = horizontal ? PrintX(ctx.view, m0) : PrintY(ctx.view, m0);
    const int64_t g = (horizontal ? PrintX(ctx.view, s0) : PrintY(ctx.view, s0)) - m;
    if (g <= 0) return;
    const int64_t pitch = m + g;
    int64_t rounds = 0;
    if (horizontal) {
        if (b.top >= b.bottom) return;
        // A pitch of 0 or less would repeat the first pair forever, or climb
        // away from the box where the clip region hides it.
        rounds = pitch > 0 ? (b.bottom - b.top + pitch - 1) / pitch : 1;
    } else {
        if (m <= 0) return;
        // Pairs follow until one ends within g of the right edge.
        const int64_t room = b.right - pitch - b.left;
        rounds = room < 0 ? 1 : room / pitch + 2;
    }
    const int64_t start = horizontal ? b.top : b.left, far = horizontal ? b.bottom : b.right;
    auto line = [&](int64_t v) {
        if (horizontal)
            DrawSegment(strokes, c, {b.left, v}, {b.right, v});
        else
            DrawSegment(strokes, c, {v, b.top}, {v, b.bottom});
    };
    StepRange range{0, rounds - 1};
    if (culling == PatternCulling::VisibleOnly) {
        const double l = double(b.left), r = double(b.right), t = double(b.top), bt = double(b.bottom);
        const double dm = double(m);
        std::vector<PointD> shape;
        if (horizontal)
            shape = {{l, t}, {r, t}, {l, t + dm}, {r, t + dm}};
        else
            shape = {{l, t}, {l, bt}, {l + dm, t}, {l + dm, bt}};
        const PointD step = horizontal ? PointD{0, double(pitch)} : PointD{double(pitch), 0};
        range = StepsReaching(shape, step, VisibleAreaOf(c), 0, rounds - 1);
    }
    if (culling == PatternCulling::VisibleOnly) {
        auto pair = [&](int64_t r) {
            const int64_t v = start + r * pitch;
            return horizontal ? std::pair{Pt64{b.left, v}, Pt64{b.right, v}}
                              : std::pair{Pt64{v, b.top}, Pt64{v, b.bottom}};
        };
        if (DrawCoveringMember(strokes, c, range.first, range.last, pair)) return;
    }
    for (int64_t r = range.first; r <= range.last && !strokes.Covered(); ++r) {
        const int64_t v = start + r * pitch;
        line(v);
        line(v + m);
    }
    const int64_t last = start + (rounds - 1) * pitch;
    if (far - (last + m) < g) line(horizontal ? far - (m + 1) : far - m);
}

// Puts back the clip region the canvas had, also when drawing fails.
class ClipBack {
public:
    explicit ClipBack(Canvas& c) : c_(c), had_(c.HasClip()), saved_(c.ClipPolygon().begin(), c.ClipPolygon().end()) {}
    ~ClipBack() { Restore(); }
    ClipBack(const ClipBack&) = delete;
    ClipBack& operator=(const ClipBack&) = delete;
    void Restore() {
        if (had_)
            c_.SetClipPolygon(saved_);
        else
            c_.ClearClip();
    }

private:
    Canvas& c_;
    bool had_;
    std::vector<DevicePoint> saved_;
};

}  // namespace

void DrawScaledPattern(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call) {
    DrawScaledPattern(ctx, c, e, call, PatternCulling::VisibleOnly);
}

void DrawScaledFilledPoly(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call) {
    DrawScaledFilledPoly(ctx, c, e, call, PatternCulling::VisibleOnly);
}

void DrawScaledPattern(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call,
                       PatternCulling culling) {
    PatternStrokes strokes = culling == PatternCulling::VisibleOnly ? PatternStrokes(ctx.budget, c) : PatternStrokes();
    ElementRec r = e;
    PrintScaleElement(ctx.view, r);
    SetPatternColours(ctx, c, r, call.highlight);
    DevicePoint corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = PlanToDevice(ctx.view, PointAdd(r.BegPt(), r.Pt(i)));
    c.Polygon(corners);
    const Quad q{ToPt64(corners[0]), ToPt64(corners[1]), ToPt64(corners[2]), ToPt64(corners[3])};
    const PatternSpec pat = SpecFor(r.FillIndex(), r.I32(kPatternFirstSize), r.I32(kPatternSecondSize), r.LnBkColour());
    switch (pat.family) {
    case Family::Lines:
        if (call.highlight) break;
        if (pat.direction == 1)
            StepLines(strokes, c, q.c0, q.c1, q.c3, LineStep(PrintY(ctx.view, ScaleByReference(ctx.view, pat.first))),
                      culling);
        else
            StepLines(strokes, c, q.c0, q.c3, q.c1, LineStep(PrintY(ctx.view, ScaleByReference(ctx.view, pat.first))),
                      culling);
        break;
    case Family::Grid:
        if (call.highlight) break;
        StepLines(strokes, c, q.c0, q.c1, q.c3, LineStep(PrintY(ctx.view, ScaleByReference(ctx.view, pat.first))),
                  culling);
        StepLines(strokes, c, q.c0, q.c3, q.c1, LineStep(PrintY(ctx.view, ScaleByReference(ctx.view, pat.second))),
                  culling);
        break;
    case Family::Bricks:
        DrawBricks(strokes, ctx, c, q, pat.first, pat.second, call.highlight, culling);
        break;
    case Family::Boards:
        DrawBoards(strokes, ctx, c, q, pat.first, pat.second, r.LnBkColour(), culling);
        break;
    }
}

void DrawScaledFilledPoly(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call,
                          PatternCulling culling) {
    PatternStrokes strokes = culling == PatternCulling::VisibleOnly ? PatternStrokes(ctx.budget, c) : PatternStrokes();
    ElementRec r = e;
    PrintScaleElement(ctx.view, r);
    SetPatternColours(ctx, c, r, call.highlight);
    const int n = r.UsedPointCount();
    const PlanPoint at = PlanToDevice(ctx.view, r.BegPt());
    std::vector<DevicePoint> v(static_cast<size_t>(n)), clip(static_cast<size_t>(n));
    int32_t left = std::numeric_limits<int32_t>::max(), top = left, right = 0, bottom = 0;
    // The clip region is in device pixels: put it where the canvas puts the polygon.
    const DevicePoint shift = PointSub(c.ViewportOrigin(), c.WindowOrigin());
    for (int i = 0; i < n; ++i) {
        v[size_t(i)] = PointAdd(PlanToDevice(ctx.view, r.Pt(i)), at);
        clip[size_t(i)] = PointAdd(v[size_t(i)], shift);
        left = std::min(left, v[size_t(i)].x), right = std::max(right, v[size_t(i)].x);
        top = std::min(top, v[size_t(i)].y), bottom = std::max(bottom, v[size_t(i)].y);
    }
    {
        ClipBack back(c);
        c.SetClipPolygon(clip);
        c.Polygon(v);
        const Box box{left, top, right, bottom};
        const PatternSpec pat = SpecFor(r.FillIndex(), r.I32(kPolyFirstSize), r.I32(kPolySecondSize), r.LnBkColour());
        switch (pat.family) {
        case Family::Lines:
            AxisLines(strokes, c, box, LineStep(PrintY(ctx.view, ScaleByReference(ctx.view, pat.first))),
                      pat.direction == 1, culling);
            break;
        case Family::Grid:
            AxisLines(strokes, c, box, LineStep(PrintY(ctx.view, ScaleByReference(ctx.view, pat.first))), true,
                      culling);
            AxisLines(strokes, c, box, LineStep(PrintY(ctx.view, ScaleByReference(ctx.view, pat.second))), false,
                      culling);
            break;
        case Family::Bricks:
            PolyBricks(strokes, ctx, c, box, pat.first, pat.second, culling);
            break;
        case Family::Boards:
            PolyBoards(strokes, ctx, c, box, pat.first, pat.second, r.LnBkColour(), culling);
            break;
        }
    }
    // The outline again, over the pattern.
    c.SetBrushStyle(BrushStyle::Hollow);
    c.Polygon(v);
}

}  // namespace krvvu
