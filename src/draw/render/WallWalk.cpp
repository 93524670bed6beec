#include "draw/render/WallWalk.h"

#include <algorithm>
#include <cmath>

#include "draw/geometry/Geometry.h"

namespace krvvu {

namespace {

// PolarPoint rounds each coordinate, which moves a point less than 0.71 from
// where the real distance puts it; the rest covers the arithmetic.
constexpr double kSlack = 1.5;

int64_t ClampedStep(double v, int64_t steps) {
    if (!(v > 0)) return 0;
    if (v >= double(steps)) return steps;
    return int64_t(v);
}

}  // namespace

int64_t WalkSteps(DevicePoint from, double angle, double x0, double stride, double limit) {
    int64_t j = 0;
    for (;;) {
        const double x = x0 + double(j) * stride;
        if (std::abs(x) + kSlack <= limit) {
            // Every step up to the last one with x <= limit - slack stays
            // inside: x grows with j and is already above -(limit - slack).
            const double last = std::floor((limit - kSlack - x0) / stride);
            j = std::max(j + 1, int64_t(std::min(last, 9.0e18)) + 1);
            continue;
        }
        if (!(std::abs(x) - kSlack <= limit)) return j;  // surely outside (NaN too)
        if (Distance(from, PolarPoint(from, angle, x)) > limit) return j;
        ++j;
    }
}

WalkRange ReachableStretch(const Canvas& c, DevicePoint from, double angle, double reach) {
    const CanvasRect box = c.ClipBox();
    if (box.right <= box.left || box.bottom <= box.top) return {};
    const double ux = std::cos(angle), uy = -std::sin(angle);
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int32_t x : {box.left, box.right})
        for (int32_t y : {box.top, box.bottom}) {
            const double along = (double(x) - from.x) * ux + (double(y) - from.y) * uy;
            lo = std::min(lo, along), hi = std::max(hi, along);
        }
    return {lo - reach, hi + reach};
}

StepRange StepsWithin(const WalkRange& r, double x0, double stride, int64_t steps) {
    if (!(r.hi >= r.lo) || steps <= 0) return {0, 0};
    const int64_t first = ClampedStep(std::ceil((r.lo - x0) / stride), steps);
    const int64_t last = ClampedStep(std::floor((r.hi - x0) / stride) + 1, steps);
    return {first, std::max(first, last)};
}

}  // namespace krvvu
