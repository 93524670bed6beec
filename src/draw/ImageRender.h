// Picture elements.
#pragma once

#include "draw/ElementCall.h"

namespace krvvu {

void DrawImageElement(Canvas& c, const TElementRec& e, const ElementCall& call);

}  // namespace krvvu
