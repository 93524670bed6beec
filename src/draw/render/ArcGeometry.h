// Circular arcs given by three points: a start point, an end point and a point
// the arc passes between them. Arc elements, the insulation symbol of walls
// and the extent of arcs all work the arc out the same way, so the steps are
// public here: solve the circle and the sweep, place the end points, draw.
//
// Angles are whole degrees, counter-clockwise with y pointing up (screen y
// grows downward, so the y differences are negated).
#pragma once

#include <cstdint>
#include <optional>

#include "draw/canvas/Canvas.h"
#include "plan/ElementRec.h"

namespace krvvu {

// The last circle and arc worked out, as whole numbers.
struct ArcCalculator {
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t endX = 0;
    int32_t endY = 0;
    int32_t radius = 0;
    int32_t startAngle = 0;
    int32_t endAngle = 0;
    friend bool operator==(const ArcCalculator&, const ArcCalculator&) = default;
};

// The circle through the three points (any units, as long as all three use
// the same) and the counter-clockwise sweep from startAngle to endAngle that
// passes `middle`. Sets centre, radius and the two angles (each brought into
// 0..360 once) and returns true. Returns false and leaves the calculator
// alone when the points are collinear, two of them coincide, or the centre or
// radius lies outside -2147483647..2147483647.
bool SolveThreePointArc(ArcCalculator& calc, PlanPoint start, PlanPoint end, PlanPoint middle);

// Sets the start and end points: on the rounded circle at the two angles
// (pi taken as 3.1416, as the drawing always has).
void PlaceArcEnds(ArcCalculator& calc);

// The box of the calculator's circle, (X - R, Y - R) to (X + R, Y + R);
// nothing when it does not fit in 32 bits.
std::optional<CanvasRect> ArcCircleBox(const ArcCalculator& calc);

// Works out the arc through the three device points into `calc` and draws it
// counter-clockwise from its start point to its end point with the canvas's
// pen. Returns false, drawing nothing, when there is no circle or its box
// does not fit in 32 bits.
bool ThreePointArc(Canvas& c, DevicePoint start, DevicePoint end, DevicePoint middle, ArcCalculator& calc);

}  // namespace krvvu
