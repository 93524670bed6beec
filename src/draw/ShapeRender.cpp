#include "draw/ShapeRender.h"

namespace krvvu {

// Drawn by the shape renderer once it lands; until then these kinds draw nothing.
void DrawRectangleElement(Canvas&, const TElementRec&, const ElementCall&) {}
void DrawPolygonElement(Canvas&, const TElementRec&, const ElementCall&) {}
void DrawFilledPolygon(Canvas&, const TElementRec&, const ElementCall&) {}
void DrawHide(Canvas&, const TElementRec&, const ElementCall&) {}

}  // namespace krvvu
