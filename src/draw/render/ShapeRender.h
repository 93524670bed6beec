// Rectangles, polygons, filled polygons and masks: the plain point-list kinds.
//
// The kinds turn their stored points into device vertices in two ways, and
// the difference (up to a pixel) is part of how they look:
// - sum first: PlanToDevice(ctx.view, BegPt + pts[i]) (rectangles and masks);
// - convert first: PlanToDevice(ctx.view, pts[i]) + PlanToDevice(ctx.view, BegPt) (polygons and
//   filled polygons).
#pragma once

#include <array>
#include <vector>

#include "draw/render/ElementCall.h"

namespace krvvu {

struct DrawContext;

void DrawRectangleElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);
void DrawPolygonElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);
void DrawFilledPolygon(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);
void DrawHide(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);

// pts[0..3], sum first.
std::array<DevicePoint, 4> SumFirstCorners(DrawContext& ctx, const ElementRec& r);
// The points in use (never more than the record holds), convert first.
std::vector<DevicePoint> ConvertFirstVertices(DrawContext& ctx, const ElementRec& r);

}  // namespace krvvu
