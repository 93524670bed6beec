// The look at a plan's texts before a page is printed: which of them the
// largest printed text size will cut down. The print job shows the list so
// that the reader can let single texts through or change the limit.
#pragma once

#include <vector>

#include "draw/render/Dispatch.h"

namespace krvvu {

class Canvas;
class Plan;
struct DrawContext;

// Every text of the plan whose printed point size passes "Max Printed Text
// Size", in list order, exempt texts too; empty when the limit is 0. Runs
// with `Printing` set on the printer canvas and clears it again, also when
// a text fails. Nothing is drawn.
std::vector<LimitedText> SurveyPlanText(DrawContext& ctx, const Plan& plan, Canvas& c);

}  // namespace krvvu
