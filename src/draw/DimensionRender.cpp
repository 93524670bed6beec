#include "draw/DimensionRender.h"

namespace krvvu {

// Drawn by the dimension renderer once it lands; until then dimensions draw nothing.
void DrawDimensionElement(Canvas&, const TElementRec&, const ElementCall&) {}

}  // namespace krvvu
