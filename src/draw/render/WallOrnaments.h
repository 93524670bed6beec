// What some wall styles draw over the band: framing members, a centred strip,
// an insulation symbol. Used by the wall renderer only.
#pragma once

#include <cstdint>

#include "draw/canvas/Canvas.h"
#include "draw/render/WorkBudget.h"

namespace krvvu {

struct DrawContext;

// A wall as drawn: its two faces, its centre line and its framing sizes, in
// device units (printer units while printing).
struct WallShape {
    DevicePoint a, b;    // the stored face
    DevicePoint a2, b2;  // the face built at draw time
    DevicePoint ca, cb;  // the centre line
    double heading = 0;  // from a toward b
    int32_t t = 0;       // thickness
    int32_t spacing = 0;
    int32_t member = 0;
};

// Each draws in the given colour with the canvas pen otherwise as it is.
void DrawFraming(const WorkBudget& budget, Canvas& c, const WallShape& w, ColourRef colour);
void DrawCentreStrip(DrawContext& ctx, Canvas& c, const WallShape& w, ColourRef colour);
void DrawInsulation(const WorkBudget& budget, Canvas& c, WallShape w, ColourRef colour);

}  // namespace krvvu
