// Large generated plans shared by the benchmarks.
#pragma once

#include <vector>

#include "plan/ElementRec.h"

namespace krvvu::bench {

// `count` mixed elements (lines, walls, texts with their height marker,
// polygons, dimensions, doors, ellipses) spread over a 10,000-foot square on
// five layers; the same plan for the same count every time.
std::vector<TElementRec> MixedElements(int count);

}  // namespace krvvu::bench
