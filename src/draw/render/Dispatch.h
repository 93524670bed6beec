// The one way an element reaches a canvas, and the repaint of the main view.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "draw/canvas/Canvas.h"

namespace krvvu {

class Plan;
struct DrawContext;

// Draws one element: layer and hide checks, pen and brush bracket, device
// points, then the renderer of its kind. An error of the renderer leaves the
// pen and brush restored and propagates (picture errors are swallowed here).
void DrawElement(DrawContext& ctx, const ElementRec& e, Canvas& c, bool highlight, int32_t index, bool rubberBand);

// Clears the view and draws every element of the plan in list order; one
// failing element never stops it. A null plan shows an empty view. With a
// repaint index in the context, the elements that cannot reach the drawable
// area (the canvas's clip box) are left out; the pixels are the same.
void RepaintView(DrawContext& ctx, const Plan* plan, Canvas& c);

// A text whose printed point size passes "Max Printed Text Size".
struct LimitedText {
    std::string line;  // point size, " pt  ", the raw text
    int32_t index = -1;
};
// The text-only twin of DrawElement run before a page is printed: draws
// nothing, reports a text that the size limit cuts down.
std::optional<LimitedText> SurveyPrintedText(DrawContext& ctx, const ElementRec& e, Canvas& c, int32_t index,
                                             int32_t maxPrintedSize);

}  // namespace krvvu
