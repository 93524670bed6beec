// Ellipses, arcs and Bezier curves.
#pragma once

#include "draw/ElementCall.h"

namespace krvvu {

void DrawEllipseElement(Canvas& c, const TElementRec& e, const ElementCall& call);
void DrawArcElement(Canvas& c, const TElementRec& e, const ElementCall& call);
void DrawBezierElement(Canvas& c, const TElementRec& e, const ElementCall& call);

}  // namespace krvvu
