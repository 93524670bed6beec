// Scalable patterns: bricks, boards, lines and grids laid over an area.
#pragma once

#include "draw/ElementCall.h"

namespace krvvu {

void DrawScaledPattern(Canvas& c, const TElementRec& e, const ElementCall& call);
void DrawScaledFilledPoly(Canvas& c, const TElementRec& e, const ElementCall& call);

}  // namespace krvvu
