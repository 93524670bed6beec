// The limits a text obeys on a printed page or in the print preview.
#pragma once

#include "draw/canvas/Canvas.h"

namespace krvvu {

// Adjusts the canvas font of a text about to be printed or previewed.
void ApplyPrintedTextRule(Canvas& c, const ElementRec& e);

}  // namespace krvvu
