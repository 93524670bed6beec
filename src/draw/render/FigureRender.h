// Figures: the members of a library figure drawn where a Figure element
// puts them, scaled, turned and in its colour.
#pragma once

#include "draw/render/ElementCall.h"

namespace krvvu {

struct DrawContext;

// What the figure renderer hands DrawFigure.
struct FigureCall {
    int32_t library = 0;
    int32_t figure = 0;
    float sx = 1.0f;
    float sy = 1.0f;
    int32_t angle = 0;   // degrees
    int32_t colour = 0;  // stored pen colour given to the members
    bool selected = false;
    DevicePoint insertion;  // BegPt in device units
    PlanPoint begPt;        // the Figure element's BegPt, the centre of turning
};

// Draws one figure member by member through the dispatcher. Draws nothing
// for a figure number outside 0..23 or a library that is not loaded.
void DrawFigure(DrawContext& ctx, Canvas& c, const FigureCall& f);

// The renderer of Figure elements: loads the libraries when they are not
// loaded yet, then draws the figure.
void DrawFigureElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);

}  // namespace krvvu
