// Walls: a face line and a thickness drawn as a band in one of eight styles.
// The second face is built at draw time, to the right of the stored face as
// seen walking from its first end to its second on the screen.
#pragma once

#include "draw/render/ElementCall.h"

namespace krvvu {

struct DrawContext;

// Wall styles (the wall's fill index); any other value draws as kWallSolid.
enum WallStyle : int32_t {
    kWallSolid = 1,
    kWallForwardHatch = 2,
    kWallBackwardHatch = 3,
    kWallFramed = 4,
    kWallCrossHatch = 5,
    kWallCentreStrip = 6,
    kWallInsulated = 7,
    kWallDimensioned = 8,
};

void DrawWall(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);

}  // namespace krvvu
