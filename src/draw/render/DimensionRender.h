// Dimension lines: the measured line, its label and its end marks. The label
// font, text placement and end-mark look come from the dimension settings
// (ctx.settings.dim); the wall renderer borrows the same drawing for the
// length label of a dimensioned wall.
#pragma once

#include <cstdint>
#include <string_view>

#include "draw/render/ElementCall.h"

namespace krvvu {

struct DrawContext;

// The dimension switches that no setting stores. They start on; the wall
// renderer turns them (with the settings record) around its length label.

// End-mark styles a dimension stores; any other value draws arrowheads.
inline constexpr int32_t kDimEndSlashes = 1;
inline constexpr int32_t kDimEndNone = 3;
// The "Which Dimension Ends" value that also shortens the end marks.
inline constexpr int32_t kDimEndShortMarks = 2;
// A label longer than this is cut.
inline constexpr size_t kDimLabelMax = 20;

// Draws a dimension from p1 to p2, device points (already in printer units
// while printing), in the pen colour the caller has set. begPlan and endPlan
// are the measured points in plan units; a non-empty label replaces the
// measured length. width and style are the element's pen; the canvas pen
// width and style are put back afterwards.
void DrawDimension(DrawContext& ctx, Canvas& c, DevicePoint p1, DevicePoint p2, PlanPoint begPlan, PlanPoint endPlan,
                   int32_t endStyle, std::string_view label, int32_t width, PenStyle style);

// Half the height of "H" in the label font: the size of end marks and bars
// before the short-mark rule.
int32_t DimensionMarkSize(DrawContext& ctx, Canvas& c);

// The dispatcher's entry for dimension elements.
void DrawDimensionElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);

}  // namespace krvvu
