// Figures: members of a library figure drawn scaled and turned.
#pragma once

#include "draw/ElementCall.h"

namespace krvvu {

void DrawFigureElement(Canvas& c, const TElementRec& e, const ElementCall& call);

}  // namespace krvvu
