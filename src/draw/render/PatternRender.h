// Scalable patterns: bricks, boards, lines and grids laid over an area in
// real-world sizes, so that they grow and shrink with the zoom.
//
// - Scalable Patterns (kind 4): a four-cornered area; the pattern follows the
//   area's own sides.
// - Scalable Filled Poly (kind 36): a polygon; the pattern is laid along the
//   screen axes and clipped to the polygon.
//
// Only the pattern lines that can reach the canvas's drawable area are drawn,
// so a pattern over a huge area costs what its visible part costs; the pixels
// are those of drawing every line.
#pragma once

#include "draw/render/ElementCall.h"
#include "draw/render/PatternSteps.h"

namespace krvvu {

struct DrawContext;

void DrawScaledPattern(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);
void DrawScaledFilledPoly(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);

// The same with a choice of culling (PatternCulling::None draws every line).
void DrawScaledPattern(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call,
                       PatternCulling culling);
void DrawScaledFilledPoly(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call,
                          PatternCulling culling);

}  // namespace krvvu
