// Dimension lines: the measured line, its label and its end marks.
#pragma once

#include "draw/ElementCall.h"

namespace krvvu {

void DrawDimensionElement(Canvas& c, const TElementRec& e, const ElementCall& call);

}  // namespace krvvu
