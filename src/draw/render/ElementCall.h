// What the dispatcher hands every renderer besides the canvas and the element.
#pragma once

#include "draw/canvas/Canvas.h"

namespace krvvu {

struct DrawContext;

struct ElementCall {
    bool highlight = false;   // draw in the highlight colour
    bool rubberBand = false;  // a moving outline in the not-xor pen
    int32_t index = -1;       // position in the plan, -1 for figure members
    DevicePoint b;            // BegPt and EndPt in device units
    DevicePoint e;
};

}  // namespace krvvu
