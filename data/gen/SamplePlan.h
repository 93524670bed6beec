// The bundled sample plan "Startup.Pln": a small house that shows every kind
// of element the viewer draws.
#pragma once

#include <string>
#include <vector>

#include "plan/ElementRec.h"

namespace krvvu::sample {

// The elements; the picture element shows the picture at picturePath and is
// left out when no path is given.
std::vector<ElementRec> StartupPlanElements(const std::string& picturePath = {});
ElementRec StartupPlanHeader();

}  // namespace krvvu::sample
