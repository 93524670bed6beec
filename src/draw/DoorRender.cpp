#include "draw/DoorRender.h"

namespace krvvu {

// Drawn by the door and window renderer once it lands; until then they draw nothing.
void DrawDoor(Canvas&, const TElementRec&, const ElementCall&) {}
void DrawWindow(Canvas&, const TElementRec&, const ElementCall&) {}

}  // namespace krvvu
