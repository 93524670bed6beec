// The extent of a plan: the smallest and largest plan coordinates its
// visible elements reach, as they are drawn (a text's measured box, an arc's
// swept circle, a wall's band). Fitting the view, the scroll ranges, moving a
// plan to a corner, printing and exporting all start from it.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "draw/canvas/Canvas.h"

namespace krvvu {

class LayerTable;
struct DrawContext;
class Plan;

// Plan units. A plan with no measurable element keeps the start values;
// the maxima never fall below 0.
struct ExtentBox {
    int32_t minX = std::numeric_limits<int32_t>::max();
    int32_t minY = std::numeric_limits<int32_t>::max();
    int32_t maxX = 0;
    int32_t maxY = 0;
    friend bool operator==(const ExtentBox&, const ExtentBox&) = default;
};

// The box one element covers, in plan units: two corners whose every
// coordinate counts. Coordinates past the 32-bit range are held at its ends.
struct ElementBox {
    PlanPoint lo;
    PlanPoint hi;
    friend bool operator==(const ElementBox&, const ElementBox&) = default;
};

// The element's box whatever its layer; nothing for kind 16 and for kinds
// that cover nothing measurable (a figure whose library is not loaded, a
// point list without points). Texts are measured on `measuring`,
// a scratch canvas: its font is left as the last text's measuring font.
std::optional<ElementBox> ElementBoxOf(DrawContext& ctx, const ElementRec& e, Canvas& measuring);
// The same for the kinds whose box does not depend on the view or the
// settings (all but texts, figures and pictures, which give nothing here):
// a function of the record alone, so any thread may call it.
std::optional<ElementBox> FixedElementBoxOf(const ElementRec& e);

// The boxes of the shapes that are measured by more than their stored
// points. The outline and the arc start from lo = (2147483647, 2147483647)
// and hi = (0, 0) (the arc's lo from its first sample), so their hi never
// lies left of or above 0 (the arc's never left of or above its BegPt).
// - Ellipse: the outline sampled as the drawing program samples it; an
//   ellipse too large to sample point by point is sampled only around the
//   four places where its extremes lie, which gives the same box.
// - Text: the stored text measured in its font at the current zoom, turned
//   by its angle, with the printed size limits applied.
// - Arc: the arc's circle sampled every 10 degrees over its sweep.
ElementBox EllipseOutlineBox(const ElementRec& e);
ElementBox TextBox(DrawContext& ctx, const ElementRec& e, Canvas& measuring);
ElementBox ArcBox(const ElementRec& e);

// Widens the extent by the element's box unless its layer is hidden in the
// table.
void ElementExtent(DrawContext& ctx, const ElementRec& e, const LayerTable& layers, Canvas& measuring,
                   ExtentBox& extent);

// The extent over the plan's elements in list order, measured at the
// context's view. An element that carries a maximum to the end of the 32-bit
// range is left out. The plan is not changed.
ExtentBox MeasurePlanExtent(DrawContext& ctx, const Plan& plan);

// The same extent; an element left out is also retired: its kind becomes 16,
// drawn and measured no more. What the view does when it fits or moves a plan.
ExtentBox ComputePlanExtent(DrawContext& ctx, Plan& plan);

// Moves every element of the plan, hidden ones too, so that the extent's
// minimum corner lands on (x, y); returns the old corner. A plan without a
// measurable element is left where it is. `measured`, when given, receives
// the extent before the move.
PlanPoint MovePlanTo(DrawContext& ctx, Plan& plan, int32_t x, int32_t y, ExtentBox* measured = nullptr);

// The same move for an extent just measured (as ComputePlanExtent gives it).
PlanPoint MoveMeasuredPlanTo(Plan& plan, const ExtentBox& extent, int32_t x, int32_t y);

// Measures one plan again and again as its view changes, as the navigator
// does on every zoom and move: the elements whose box does not depend on the
// view (all but texts, pictures and figures) are measured once, and their
// part of the extent is kept while the plan is not changed otherwise than by
// MoveTo, which moves it with the plan when every box moves exactly with it.
// Each Compute measures only the other elements. The results, and what
// happens to the plan, are those of ComputePlanExtent and MoveMeasuredPlanTo.
class PlanExtentKeeper {
public:
    PlanExtentKeeper();
    ~PlanExtentKeeper();
    PlanExtentKeeper(const PlanExtentKeeper&) = delete;
    PlanExtentKeeper& operator=(const PlanExtentKeeper&) = delete;

    ExtentBox Compute(DrawContext& ctx, Plan& plan);
    PlanPoint MoveTo(Plan& plan, const ExtentBox& extent, int32_t x, int32_t y);

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

// The measuring font of a text element: its face, the height it stores in
// its fill colour and its four styles.
void SetTextMeasuringFont(Canvas& c, const ElementRec& e);

}  // namespace krvvu
