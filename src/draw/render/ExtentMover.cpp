/*
 * Measures a plan in a copy of the held context set to the given zoom, then moves its extent
 * corner.
 */
#include "draw/render/ExtentMover.h"

#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "plan/Plan.h"

namespace krvvu {

void ExtentMover::MoveExtentTo(Plan& plan, PlanPoint corner, int32_t zoomDivisor) {
    // Copied so the held context stays unchanged.
    DrawContext measuring = ctx_;
    measuring.view.zoomSetting = zoomDivisor;
    measuring.view.zoomDivisor = zoomDivisor;
    measuring.layers = &plan.Layers();
    MovePlanTo(measuring, plan, corner.x, corner.y);
}

}  // namespace krvvu
