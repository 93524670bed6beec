// The font of a text element on the screen, in figures and on paper.
//
// On the screen a text follows the zoom by the "Text Scaling" mode (see
// ScaleTextHeight); inside a figure it keeps a fixed size; on paper it is
// sized from its point size or from the plan scale, whichever the mode asks.
#pragma once

#include <cstdint>

#include "draw/render/ElementCall.h"

namespace krvvu {

struct DrawContext;

// Leaves the canvas font and text colour ready for the text element: face
// and style from the record, the height for the current view, figure or
// printer page, the colour (magenta when highlighted, black in black and
// white). Runs inside the caller's font bracket; the escapement is left to
// the writing of the text.
void SetUpTextFont(DrawContext& ctx, Canvas& c, const ElementRec& e, bool highlight);

}  // namespace krvvu
