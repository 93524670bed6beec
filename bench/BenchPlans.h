// Large generated plans shared by the benchmarks.
#pragma once

#include <random>
#include <vector>

#include "plan/ElementRec.h"

namespace krvvu::bench {

// `count` mixed elements (lines, walls, texts with their height marker,
// polygons, dimensions, doors, ellipses) spread over a 10,000-foot square on
// five layers; the same plan for the same count every time.
std::vector<ElementRec> MixedElements(int count);

}  // namespace krvvu::bench

namespace krvvu::bench {

// `count` lines of mixed colours, widths 1..3 and pen styles, spread over
// twice the width of a 1200x1000 view at zoom 32, so that about half of them
// lie on it.
std::vector<ElementRec> MixedLines(int count);

}  // namespace krvvu::bench
