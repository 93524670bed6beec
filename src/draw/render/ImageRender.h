// Picture elements: the picture stretched into its box, turned by its
// rotation, and the highlight outline around it.
#pragma once

#include <array>

#include "draw/render/ElementCall.h"
#include "draw/view/ViewState.h"

namespace krvvu {

struct DrawContext;

// Draws the element's picture from the cache (or from its file when
// pictures are not kept in memory: one decoded copy of each file for the
// drawing). A picture that is missing or does not load draws nothing, not
// even its highlight; so does one past what the drawing's pictures may use
// (WorkBudget), and the person is told once a drawing.
void DrawImageElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);

// The four corners of the picture as drawn, in device units without print
// scaling: top-left, top-right, bottom-right, bottom-left of the picture's
// scaled size around the box's centre, turned by its rotation. All (0, 0)
// for an element that is not a picture.
std::array<DevicePoint, 4> PictureCorners(ViewState& view, const ElementRec& e);

}  // namespace krvvu
