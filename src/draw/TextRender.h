// The font of a text element on the screen, in figures and on paper.
#pragma once

#include "draw/ElementCall.h"

namespace krvvu {

// Leaves the canvas font and text colour ready for the text element.
void SetUpTextFont(Canvas& c, const TElementRec& e, bool highlight);

}  // namespace krvvu
