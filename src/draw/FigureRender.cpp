#include "draw/FigureRender.h"

namespace krvvu {

// Drawn by the figure renderer once the figure libraries land; until then figures draw nothing.
void DrawFigureElement(Canvas&, const TElementRec&, const ElementCall&) {}

}  // namespace krvvu
