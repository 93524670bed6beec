// How fast the main view repaints a large plan: elements per second.
#include <benchmark/benchmark.h>

#include "BenchPlans.h"
#include "RepaintLoop.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"

namespace {

void BM_RepaintLines(benchmark::State& state) {
    krvvu::bench::RepaintLoop(state, krvvu::bench::MixedLines(int(state.range(0))), 32, 1200, 1000);
}
BENCHMARK(BM_RepaintLines)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
