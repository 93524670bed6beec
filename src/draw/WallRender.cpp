#include "draw/WallRender.h"

namespace krvvu {

// Drawn by the wall renderer once it lands; until then walls draw nothing.
void DrawWall(Canvas&, const TElementRec&, const ElementCall&) {}

}  // namespace krvvu
