// Rectangles, polygons, filled polygons and masks: the plain point-list kinds.
//
// The kinds turn their stored points into device vertices in two ways, and
// the difference (up to a pixel) is part of how they look:
// - sum first: PlanToDevice(BegPt + pts[i]) (rectangles and masks);
// - convert first: PlanToDevice(pts[i]) + PlanToDevice(BegPt) (polygons and
//   filled polygons).
#pragma once

#include <array>
#include <vector>

#include "draw/ElementCall.h"

namespace krvvu {

void DrawRectangleElement(Canvas& c, const ElementRec& e, const ElementCall& call);
void DrawPolygonElement(Canvas& c, const ElementRec& e, const ElementCall& call);
void DrawFilledPolygon(Canvas& c, const ElementRec& e, const ElementCall& call);
void DrawHide(Canvas& c, const ElementRec& e, const ElementCall& call);

// pts[0..3], sum first.
std::array<DevicePoint, 4> SumFirstCorners(const ElementRec& r);
// The points in use (never more than the record holds), convert first.
std::vector<DevicePoint> ConvertFirstVertices(const ElementRec& r);

}  // namespace krvvu
