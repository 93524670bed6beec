#include "draw/PatternRender.h"

namespace krvvu {

// Drawn by the pattern renderer once it lands; until then these kinds draw nothing.
void DrawScaledPattern(Canvas&, const TElementRec&, const ElementCall&) {}
void DrawScaledFilledPoly(Canvas&, const TElementRec&, const ElementCall&) {}

}  // namespace krvvu
