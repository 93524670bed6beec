// How fast a file manager's preview of a large plan is drawn: the whole plan
// measured, fitted and drawn into 256 and 1024 pixels.
#include <benchmark/benchmark.h>

#include "BenchPlans.h"
#include "draw/render/DrawContext.h"
#include "export/PlanThumbnail.h"
#include "plan/Plan.h"

namespace {

void BM_DrawPlanThumbnail(benchmark::State& state) {
    krvvu::Plan plan;
    for (const krvvu::ElementRec& e : krvvu::bench::MixedElements(int(state.range(0)))) {
        plan.Add(e);
        plan.Layers().AddLayer(e.LayerName());
    }
    const krvvu::DrawContext ctx;
    for (auto _ : state) {
        const QImage image = krvvu::DrawPlanThumbnail(ctx, plan, int(state.range(1)));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawPlanThumbnail)->Args({20000, 256})->Args({20000, 1024})->Unit(benchmark::kMillisecond);

}  // namespace
