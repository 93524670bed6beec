// Dimensions the reader draws on the plan with two clicks. They are ordinary
// dimension elements appended after the plan's loaded elements, so they are
// drawn, printed and exported with it; they are never written to a file.
// No widget code: the window feeds clicks and moves in and shows the result.
#pragma once

#include <cstdint>
#include <string_view>

#include "draw/canvas/Canvas.h"
#include "plan/ElementRec.h"

namespace krvvu {

class Plan;
struct ViewState;

// The end point e of a dimension from s, made level or plumb when snapping
// applies: the "Draw Level Plumb Lines" setting differs from the Shift key
// held now, and no key has asked for a free end.
PlanPoint SnapDimensionEnd(PlanPoint e, PlanPoint s, bool levelPlumb, bool shiftNow, bool noSnap);

// The element for a dimension between two client points of the plan image,
// at the current zoom and view origin. The pen style and colour and the brush
// colour are the plan canvas's at the moment of the second click.
ElementRec ReaderDimension(const ViewState& view, PlanPoint start, PlanPoint end, const CanvasPen& pen,
                           ColourRef brushColour, std::string_view activeLayer, int32_t endStyle);

// Removes the last element when it is a reader-drawn dimension; true when removed.
bool RemoveLastReaderDimension(Plan& plan);
// Removes every element after the loaded ones; the number removed.
int RemoveAllReaderDimensions(Plan& plan);
// Whether the plan holds elements added after reading.
bool HasReaderDimensions(const Plan& plan);

// The two-click tool: idle, armed, first point placed.
class DimensionTool {
public:
    enum class Press {
        Ignored,      // no plan
        LayerHidden,  // the active layer is hidden: nothing but a flash
        Started,      // the start point is placed (or re-placed)
        Added,        // the element was appended
    };

    bool Armed() const { return armed_; }
    bool FirstPlaced() const { return firstPlaced_; }
    PlanPoint Start() const { return start_; }
    bool NoSnap() const { return noSnap_; }
    void SetNoSnap() { noSnap_ = true; }
    // A click on the plan image ended.
    void Clicked() { noSnap_ = false; }

    void Arm() { armed_ = true; }
    // Back to idle; false when it was not armed.
    bool Disarm();

    // A button press on the plan image at client point p. plan is null when
    // no plan is open.
    Press ButtonDown(const ViewState& view, PlanPoint p, Plan* plan, Canvas& canvas, bool levelPlumb, bool shiftNow,
                     int32_t endStyle);
    // A mouse move: draws the rubber band from the start to p (snapped) in a
    // not-xor pen, taking the previous one away first.
    void Move(PlanPoint p, Canvas& canvas, bool levelPlumb, bool shiftNow);
    // The plan was repainted: no rubber band is on it any more.
    void PlanCleared() { bandShown_ = false; }
    // The view origin moved: the start stays on the same plan point.
    void OriginMoved(PlanPoint from, PlanPoint to);

private:
    bool armed_ = false;
    bool firstPlaced_ = false;
    bool noSnap_ = false;
    bool bandShown_ = false;
    PlanPoint start_;
    PlanPoint bandEnd_;
};

}  // namespace krvvu
