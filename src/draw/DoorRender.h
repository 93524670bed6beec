// Doors with their swing and width text, and windows.
#pragma once

#include "draw/ElementCall.h"

namespace krvvu {

void DrawDoor(Canvas& c, const TElementRec& e, const ElementCall& call);
void DrawWindow(Canvas& c, const TElementRec& e, const ElementCall& call);

}  // namespace krvvu
