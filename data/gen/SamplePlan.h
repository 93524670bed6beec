// The bundled sample plan "Startup.Pln": a small house that shows every kind
// of element the viewer draws.
#pragma once

#include <vector>

#include "plan/ElementRec.h"

namespace krvvu::sample {

std::vector<TElementRec> StartupPlanElements();
TElementRec StartupPlanHeader();

}  // namespace krvvu::sample
