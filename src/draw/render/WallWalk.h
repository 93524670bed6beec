// Walking along a wall in equal strides, as the framing members and the
// insulation symbol do, without visiting the strides that cannot show.
//
// A walk from a point `from` in direction `angle` takes step j = 0, 1, 2, ...
// while the point PolarPoint(from, angle, x0 + j * stride) lies no farther
// than `limit` from `from`. A wall 10^8 units long with a stride of one pixel
// would take that many steps, nearly all of them off the canvas; these
// helpers find where the walk ends and which of its steps can reach the
// canvas, so that only those are drawn.
#pragma once

#include <cstdint>

#include "draw/canvas/Canvas.h"

namespace krvvu {

// The number of steps the walk takes (the first j whose point lies beyond
// the limit); stride must be at least 1. Points are placed and measured as
// PolarPoint and Distance do, but a point that lies beyond the limit by plain
// geometry ends the walk even where PolarPoint's 32-bit wrap-round would
// bring it back near `from`: so every walk ends.
int64_t WalkSteps(DevicePoint from, double angle, double x0, double stride, double limit);

// Distances along the direction `angle` from `from`, as a closed range.
struct WalkRange {
    double lo = 0;
    double hi = -1;  // empty when hi < lo
};

// The distances x for which something drawn within `reach` of the point
// PolarPoint(from, angle, x) can touch the canvas's drawable box. The range
// may be larger than needed, never smaller.
WalkRange ReachableStretch(const Canvas& c, DevicePoint from, double angle, double reach);

// The steps j in [0, steps) whose distance x0 + j * stride lies in the
// range, as a half-open [first, last).
struct StepRange {
    int64_t first = 0;
    int64_t last = 0;
};
StepRange StepsWithin(const WalkRange& r, double x0, double stride, int64_t steps);

}  // namespace krvvu
