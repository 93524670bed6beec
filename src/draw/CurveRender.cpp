#include "draw/CurveRender.h"

namespace krvvu {

// Drawn by the curve renderer once it lands; until then these kinds draw nothing.
void DrawEllipseElement(Canvas&, const TElementRec&, const ElementCall&) {}
void DrawArcElement(Canvas&, const TElementRec&, const ElementCall&) {}
void DrawBezierElement(Canvas&, const TElementRec&, const ElementCall&) {}

}  // namespace krvvu
