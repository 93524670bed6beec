// Rectangles, polygons, filled polygons and masks.
#pragma once

#include "draw/ElementCall.h"

namespace krvvu {

void DrawRectangleElement(Canvas& c, const TElementRec& e, const ElementCall& call);
void DrawPolygonElement(Canvas& c, const TElementRec& e, const ElementCall& call);
void DrawFilledPolygon(Canvas& c, const TElementRec& e, const ElementCall& call);
void DrawHide(Canvas& c, const TElementRec& e, const ElementCall& call);

}  // namespace krvvu
