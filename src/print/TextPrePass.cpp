/*
 * Collects, without drawing, each text element of a plan that the largest printed text size would
 * shrink. It runs SurveyPrintedText on every text with the printing flag and the plan's layer
 * table set on the context, then puts the context back.
 */
#include "print/TextPrePass.h"

#include "draw/canvas/Canvas.h"
#include "draw/render/DrawContext.h"
#include "plan/Plan.h"

namespace krvvu {

std::vector<LimitedText> SurveyPlanText(DrawContext& ctx, const Plan& plan, Canvas& c) {
    // Put back what the survey set, whichever way it leaves.
    struct Restore {
        DrawContext& ctx;
        const LayerTable* layers;
        ~Restore() {
            ctx.view.printing = false;
            ctx.layers = layers;
        }
    } restore{ctx, ctx.layers};
    // This is set only after the guard exists, so a text that throws still leaves printing off and
    // the old layer table back in place.
    ctx.view.printing = true;
    ctx.layers = &plan.Layers();
    std::vector<LimitedText> list;
    for (int i = 0; i < plan.Count(); ++i) {
        const ElementRec& e = plan.At(i).Rec();
        if (e.Task() != TaskText) continue;
        if (auto entry = SurveyPrintedText(ctx, e, c, i, ctx.settings.maxPrintedTextSize))
            list.push_back(std::move(*entry));
    }
    return list;
}

}  // namespace krvvu
