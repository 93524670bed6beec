/*
 * Draws and erases the mouse-following ruler hairs and cross-hair by drawing them twice in the
 * not-xor hair pen. Each public drawing call saves the canvas pen, applies hairPen, draws, then
 * puts the pen back. Track first draws the marks at the last positions again to erase them, then
 * draws them at the new ones. The *Absent flags mark a position as already wiped by a repaint, so
 * the caller must call PlanCleared or the ruler *Cleared methods after each repaint; otherwise the
 * next Track would draw a stale mark instead of erasing one.
 */
#include "session/HairLines.h"

#include "draw/view/ViewState.h"

namespace krvvu {

namespace {

// Puts the canvas origin back (it follows the view) however the drawing ends.
class OriginAtZero {
public:
    // A scope guard: the origin is zeroed for the drawing and the previous origin comes back in
    // the destructor, even on early exit.
    explicit OriginAtZero(Canvas& c) : c_(c), before_(c.WindowOrigin()) { c_.SetWindowOrigin({0, 0}); }
    ~OriginAtZero() { c_.SetWindowOrigin(before_); }
    OriginAtZero(const OriginAtZero&) = delete;
    OriginAtZero& operator=(const OriginAtZero&) = delete;

private:
    Canvas& c_;
    DevicePoint before_;
};

}  // namespace

void HairLines::ResetPen() {
    hairPen = {kDefaultColour, 1, PenStyle::Solid, RasterMode::NotXorPen};
}

void HairLines::SavePen(const Canvas& c) {
    savedPen = c.Pen();
}

void HairLines::RestorePen(Canvas& c) const {
    c.SetPen(savedPen);
}

void HairLines::ApplyPen(Canvas& c) const {
    c.SetPen(hairPen);
}

void HairLines::Line(Canvas& c, PlanPoint from, PlanPoint to) const {
    c.MoveTo(from);
    c.LineTo(to);
}

void HairLines::DrawTopRulerHair(int32_t x) {
    Canvas* c = rulers_.top;
    if (!c) return;
    const CanvasPen before = c->Pen();
    ApplyPen(*c);
    // The top ruler's x is offset by the left ruler's width, so x 100 with leftWidth 15 and
    // shift.x 0 draws at 115.
    const int32_t at = rulers_.leftWidth + x + rulers_.shift.x;
    Line(*c, {at, 1}, {at, rulers_.topHeight - 1});
    c->SetPen(before);
}

void HairLines::DrawLeftRulerHair(int32_t y) {
    Canvas* c = rulers_.left;
    // The left hair is also skipped while the top ruler is absent.
    if (!c || !rulers_.top) return;
    const CanvasPen before = c->Pen();
    ApplyPen(*c);
    const int32_t at = y + rulers_.shift.y;
    Line(*c, {1, at}, {rulers_.leftWidth, at});
    c->SetPen(before);
}

void HairLines::DrawCrossHair(int32_t x, int32_t y, Canvas& c) const {
    OriginAtZero origin(c);
    // Each arm starts gap pixels from the cursor and runs to the client edge: with x 200 and gap
    // 20, the left arm runs from 180 to 0.
    Line(c, {x - gap, y}, {0, y});
    Line(c, {x + gap, y}, {client_.width(), y});
    Line(c, {x, y - gap}, {x, 0});
    Line(c, {x, y + gap}, {x, client_.height()});
}

void HairLines::ShowCrossHair(int32_t x, int32_t y, Canvas& c) {
    if (!crossHairsOn) return;
    SavePen(c);
    ApplyPen(c);
    DrawCrossHair(x, y, c);
    lastCross = {x, y};
    RestorePen(c);
}

void HairLines::Track(int32_t x, int32_t y, Canvas& c) {
    if (rulerHairsOn) {
        // Erases the old marks first, but only if no ruler redraw has already removed them.
        if (!topAbsent) DrawTopRulerHair(lastRuler.x);
        if (!leftAbsent) DrawLeftRulerHair(lastRuler.y);
        DrawTopRulerHair(x);
        DrawLeftRulerHair(y);
        topAbsent = leftAbsent = false;
        lastRuler = {x, y};
    }
    if (crossHairsOn) {
        SavePen(c);
        ApplyPen(c);
        if (!crossAbsent) DrawCrossHair(lastCross.x, lastCross.y, c);
        crossAbsent = false;
        DrawCrossHair(x, y, c);
        RestorePen(c);
    }
    // The position is stored even while cross-hairs are off.
    lastCross = {x, y};
}

void HairLines::Leave(Canvas& c) {
    if (crossHairsOn && !crossAbsent) {
        SavePen(c);
        ApplyPen(c);
        DrawCrossHair(lastCross.x, lastCross.y, c);
        RestorePen(c);
        crossAbsent = true;
    }
    // The window origin is left at zero, whatever it was before.
    c.SetWindowOrigin({0, 0});
}

}  // namespace krvvu
