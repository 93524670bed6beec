/*
 * Builds the dimension elements a reader adds to an open plan and runs the two-click tool that
 * places them. DimensionTool::ButtonDown records a start point on the first armed press. On the
 * second armed press it snaps the end with SnapDimensionEnd, builds the element with
 * ReaderDimension and appends it to the plan, then returns to idle. Between the two presses, Move
 * draws a not-xor rubber band, and bandShown_ and bandEnd_ record what is on screen so the next
 * move can erase it. The Remove and Has functions treat every element past plan.loadedCount as
 * reader-added.
 */
#include "session/ReaderDimensions.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "draw/geometry/Geometry.h"
#include "draw/view/ViewState.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

constexpr ColourRef kBandColour = 0x0000FF;  // red
// The end-mark style lives in the x of the seventeenth point.
constexpr int kEndStyleOffset = 186;

}  // namespace

PlanPoint SnapDimensionEnd(PlanPoint e, PlanPoint s, bool levelPlumb, bool shiftNow, bool noSnap) {
    // Snapping applies only when the two flags differ: the setting is on and Shift is up, or the
    // setting is off and Shift is down. noSnap overrides both and returns e unchanged.
    if (levelPlumb == shiftNow || noSnap) return e;
    // The spans are compared in 64 bits, so subtracting extreme 32-bit coordinates cannot
    // overflow. The longer span wins: from s=(0,0), e=(10,3) becomes (10,0). A tie goes level.
    if (std::llabs(int64_t(e.x) - s.x) >= std::llabs(int64_t(e.y) - s.y))
        e.y = s.y;
    else
        e.x = s.x;
    return e;
}

ElementRec ReaderDimension(const ViewState& v, PlanPoint start, PlanPoint end, const CanvasPen& pen,
                           ColourRef brushColour, std::string_view activeLayer, int32_t endStyle) {
    // Client points are shifted by the view origin into device pixels, and DeviceToPlan then
    // scales them at the current zoom. Wrap32 keeps each sum in 32 bits.
    auto toPlan = [&v](PlanPoint p) {
        return DeviceToPlan(v, {Wrap32(int64_t(p.x) + v.viewOrigin.x), Wrap32(int64_t(p.y) + v.viewOrigin.y)});
    };
    ElementRec r;
    r.SetTask(TaskDimension);
    r.SetKind(1);
    r.SetBegPt(toPlan(start));
    r.SetEndPt(toPlan(end));
    r.SetLnWidth(1);
    r.SetLnStyle(uint8_t(pen.style));
    r.SetLnColour(int32_t(pen.colour));
    r.SetLnMode(4);
    r.SetLnBkColour(0);
    r.SetLayerId(1);
    // An empty active layer name falls back to kBaseLayerName.
    r.SetLayerName(activeLayer.empty() ? kBaseLayerName : activeLayer);
    r.SetFillColour(int32_t(brushColour));
    r.SetFillIndex(-1);
    r.SetI32(kEndStyleOffset, endStyle);
    return r;
}

bool RemoveLastReaderDimension(Plan& plan) {
    // Elements up to loadedCount came with the plan, so only an element beyond them is a
    // candidate, and only when its task is a dimension.
    if (plan.Count() <= plan.loadedCount) return false;
    if (plan.At(plan.Count() - 1).Rec().Task() != TaskDimension) return false;
    plan.RemoveLast();
    return true;
}

int RemoveAllReaderDimensions(Plan& plan) {
    int removed = 0;
    // The std::max with 0 stops the loop at an empty plan even when loadedCount is negative. With
    // nothing added the loop never runs and 0 is returned.
    while (plan.Count() > std::max(plan.loadedCount, 0)) {
        plan.RemoveLast();
        ++removed;
    }
    return removed;
}

bool HasReaderDimensions(const Plan& plan) {
    return plan.Count() > plan.loadedCount;
}

bool DimensionTool::Disarm() {
    if (!armed_) return false;
    armed_ = false;
    firstPlaced_ = false;
    return true;
}

DimensionTool::Press DimensionTool::ButtonDown(const ViewState& view, PlanPoint p, Plan* plan, Canvas& canvas,
                                               bool levelPlumb, bool shiftNow, int32_t endStyle) {
    // The hidden-layer check needs a plan, so a null plan falls through to Ignored.
    if (plan && !plan->Layers().ActiveLayerVisible()) return Press::LayerHidden;
    if (!plan) return Press::Ignored;
    Press result = Press::Started;
    // When not armed, a press only records start_ and reports Started. When armed, the first press
    // marks the start, and the second appends the element and disarms.
    if (armed_) {
        if (firstPlaced_) {
            p = SnapDimensionEnd(p, start_, levelPlumb, shiftNow, noSnap_);
            bandEnd_ = p;
            plan->Add(ReaderDimension(view, start_, p, canvas.Pen(), canvas.Brush().colour,
                                      plan->Layers().ActiveLayerName(), endStyle));
            armed_ = false;
            firstPlaced_ = false;
            result = Press::Added;
        } else {
            firstPlaced_ = true;
            // No band is on screen yet, so the first Move draws without first erasing an old one.
            bandShown_ = false;
        }
    }
    // After Added, start_ holds the snapped end point, not the first click.
    start_ = p;
    return result;
}

void DimensionTool::Move(PlanPoint p, Canvas& canvas, bool levelPlumb, bool shiftNow) {
    if (armed_ && firstPlaced_) {
        // A not-xor pen is its own inverse, so drawing the previous band again in the same pen
        // removes it.
        canvas.SetRasterMode(RasterMode::NotXorPen);
        canvas.SetPenColour(kBandColour);
        canvas.SetPenStyle(PenStyle::Dash);
        p = SnapDimensionEnd(p, start_, levelPlumb, shiftNow, noSnap_);
        // The band is drawn at the mouse's own positions, whatever the
        // canvas origin is.
        const PlanPoint origin = canvas.WindowOrigin();
        canvas.SetWindowOrigin({0, 0});
        if (bandShown_) {
            canvas.MoveTo(start_);
            canvas.LineTo(bandEnd_);
        }
        canvas.MoveTo(start_);
        canvas.LineTo(p);
        canvas.SetWindowOrigin(origin);
        bandShown_ = true;
    }
    // bandEnd_ follows the mouse even while idle. During a band it is the snapped point, which the
    // next Move redraws to erase.
    bandEnd_ = p;
}

void DimensionTool::OriginMoved(PlanPoint from, PlanPoint to) {
    // start_ is in client pixels, so it moves opposite to the origin. With the origin moving from
    // (0,0) to (10,5), a start at (50,50) becomes (40,45).
    start_ = {Wrap32(int64_t(start_.x) - (int64_t(to.x) - from.x)),
              Wrap32(int64_t(start_.y) - (int64_t(to.y) - from.y))};
}

}  // namespace krvvu
