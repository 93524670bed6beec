// Ellipses, arcs and Bezier curves.
#pragma once

#include <optional>

#include "draw/render/CurveOutline.h"
#include "draw/render/ElementCall.h"

namespace krvvu {

struct DrawContext;

void DrawEllipseElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);
// Arcs whose third point is (0, 0) are left out by the dispatcher, not here.
void DrawArcElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);
void DrawBezierElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);

// An ellipse element in device units: centre, radii (exchanged for a turn of
// 90 or 270 degrees) and turn.
struct EllipseShape {
    TurnedEllipse outline;
    // Drawn as the canvas's own ellipse: a circle, or a turn of 0, 90, 180,
    // 270 or 360 degrees.
    bool upright = false;
};
EllipseShape EllipseShapeOf(DrawContext& ctx, const ElementRec& e);
// The box of an upright ellipse (print-scaled while printing); nothing when
// it does not fit in 32 bits.
std::optional<CanvasRect> UprightEllipseBox(DrawContext& ctx, const EllipseShape& s);

}  // namespace krvvu
