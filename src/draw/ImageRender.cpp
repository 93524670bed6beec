#include "draw/ImageRender.h"

namespace krvvu {

// Drawn by the picture renderer once it lands; until then pictures draw nothing.
void DrawImageElement(Canvas&, const TElementRec&, const ElementCall&) {}

}  // namespace krvvu
