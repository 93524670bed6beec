// The stepping arithmetic of the scalable patterns. A pattern is drawn as
// families of parallel segments, each segment the previous one moved by a
// constant rounded step, for as long as a distance stays below a limit. These
// helpers count such loops without running them and find the members of a
// family that can reach the visible part of the canvas, so that a pattern over
// a huge area costs no more than the part of it that shows.
//
// Points are kept in 64 bits: a family stepping past the 32-bit range goes on
// in a straight line instead of wrapping to the far side of the plane.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "draw/canvas/CanvasGeometry.h"
#include "draw/render/ElementStrokes.h"
#include "draw/render/WorkBudget.h"

namespace krvvu {

// Which segments of a pattern are handed to the canvas.
enum class PatternCulling {
    VisibleOnly,  // only those that can reach the canvas's drawable area
    None,         // every one (for checks against the culled drawing)
};

namespace pattern {

struct Pt64 {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const Pt64&, const Pt64&) = default;
};
inline Pt64 operator+(Pt64 a, Pt64 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Pt64 operator-(Pt64 a, Pt64 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Pt64 operator*(int64_t k, Pt64 a) {
    return {k * a.x, k * a.y};
}
inline Pt64 ToPt64(PlanPoint p) {
    return {p.x, p.y};
}

// The offset PolarPoint adds: (round(cos(angle) d), round(-sin(angle) d)).
Pt64 PolarStep(double angle, double d);
double Dist(Pt64 a, Pt64 b);
// AngleTo for 64-bit points.
double AngleOf(Pt64 from, Pt64 to);

// The canvas's drawable area in logical coordinates, grown by the reach of
// the pen and by `slack` more.
struct VisibleBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};
VisibleBox VisibleAreaOf(const Canvas& c, double slack = 0);

struct StepRange {
    int64_t first = 0;
    int64_t last = -1;
    bool Empty() const { return first > last; }
};

// The steps t in first..last for which the convex hull of `shape` moved by
// t * step can meet the box (a few steps more at either end, never fewer).
StepRange StepsReaching(std::span<const PointD> shape, PointD step, const VisibleBox& box, int64_t first, int64_t last);

// How many times a loop runs whose i-th pass (i = 1, 2, ...) happens when
// passes(i) holds, given that passes holds for 1..n and for no i after the
// first that fails. At most 2^40.
int64_t CountPasses(const std::function<bool(int64_t)>& passes);

// A pattern drawn with a wide pen in a raster mode that gives the same
// result however often it meets a pixel (copy, merge, mask and the like) is
// finished once one of its strokes covers every pixel the canvas can still
// change: the strokes after it would change nothing, and strokes before it
// give the same picture in any order. The strokes of one pattern are counted
// in a PatternStrokes: a bounded one notes such a stroke and DrawSegment
// draws nothing after it, DrawFamily first tries the member nearest the
// middle of the drawable area, and Covered() tells the pattern's own loops
// to stop. The budget's limits (see ElementStrokes) also end the pattern, and
// any pattern ends after more strokes than a real one can hand a canvas of
// that size.
class PatternStrokes {
public:
    // Counts nothing and never ends the pattern: every stroke is drawn.
    PatternStrokes() = default;
    // Counts the strokes against the budget on that canvas.
    PatternStrokes(const WorkBudget& budget, const Canvas& c);

    bool Bounded() const { return strokes_.Bounded(); }
    // A stroke covered the canvas, or the pattern is out of strokes.
    bool Covered() const { return covered_ || strokes_.Spent(); }
    // Notes a stroke from p to q just drawn on the canvas.
    void Drawn(const Canvas& c, PointD p, PointD q);

private:
    ElementStrokes strokes_;
    bool covered_ = false;
};

// With bounded strokes and a pen that can cover the drawable area: the member
// of first..last whose segment lies nearest the middle of that area, drawn
// when its stroke covers the whole area (true). Otherwise nothing is drawn.
bool DrawCoveringMember(PatternStrokes& strokes, Canvas& c, int64_t first, int64_t last,
                        const std::function<std::pair<Pt64, Pt64>(int64_t)>& member);

// MoveTo(a), LineTo(b); a segment reaching past the 32-bit range is first cut
// to it. Nothing once the pattern is covered.
void DrawSegment(PatternStrokes& strokes, Canvas& c, Pt64 a, Pt64 b);

// The segments from a + i * step to b + i * step for i = first..last.
struct SegmentFamily {
    Pt64 a, b, step;
};
void DrawFamily(PatternStrokes& strokes, Canvas& c, const SegmentFamily& f, int64_t first, int64_t last,
                PatternCulling culling);

}  // namespace pattern
}  // namespace krvvu
