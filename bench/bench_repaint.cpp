// How fast the main view repaints a large plan: elements per second.
#include <benchmark/benchmark.h>


#include "BenchPlans.h"
#include "draw/Dispatch.h"
#include "draw/DrawContext.h"
#include "draw/RasterCanvas.h"
#include "draw/ViewState.h"
#include "plan/Plan.h"

namespace {

void BM_RepaintLines(benchmark::State& state) {
    krvvu::TRecs plan;
    for (const auto& e : krvvu::bench::MixedLines(int(state.range(0)))) plan.Add(e);
    krvvu::View().zoomDivisor = 32;
    krvvu::View().viewOrigin = {0, 0};
    krvvu::RasterCanvas canvas(1200, 1000);
    krvvu::Draw().mainCanvas = &canvas;
    for (auto _ : state) {
        krvvu::RepaintView(&plan, canvas);
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
    krvvu::Draw().mainCanvas = nullptr;
    state.SetItemsProcessed(state.iterations() * plan.Count());
}
BENCHMARK(BM_RepaintLines)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
