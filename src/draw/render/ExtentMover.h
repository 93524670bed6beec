// What the plan reader moves a converted plan with: the plan's extent as it
// is drawn in a drawing context (texts measured, figures placed), so that
// the plan module, which draws nothing, can still put a plan at its corner.
#pragma once

#include "plan/ReadServices.h"

namespace krvvu {

struct DrawContext;

class ExtentMover : public PlanMover {
public:
    // The context gives the settings, figure libraries and reference zoom the
    // extent is measured with; it is copied for each move, never changed.
    explicit ExtentMover(const DrawContext& ctx) : ctx_(ctx) {}
    void MoveExtentTo(Plan& plan, PlanPoint corner, int32_t zoomDivisor) override;

private:
    const DrawContext& ctx_;
};

}  // namespace krvvu
