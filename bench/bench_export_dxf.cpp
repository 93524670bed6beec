// How fast a large plan becomes a DXF: recording it (one layer, and each of
// its five layers) and writing the recordings as DXF bytes.
#include <benchmark/benchmark.h>

#include "BenchPlans.h"
#include "draw/render/DrawContext.h"
#include "export/DxfExport.h"
#include "plan/Plan.h"

namespace {

krvvu::Plan MixedPlan(int count) {
    krvvu::Plan plan;
    for (const krvvu::ElementRec& e : krvvu::bench::MixedElements(count)) {
        plan.Add(e);
        plan.Layers().AddLayer(e.LayerName());
    }
    return plan;
}

void BM_RecordAndWriteDxf(benchmark::State& state) {
    const krvvu::Plan plan = MixedPlan(int(state.range(0)));
    krvvu::DrawContext ctx;
    krvvu::DxfExportOptions options;
    options.layers = state.range(1) ? krvvu::DxfLayerMode::EachLayer : krvvu::DxfLayerMode::OneLayer;
    size_t bytes = 0;
    for (auto _ : state) {
        const krvvu::PlanRecordings recordings = krvvu::RecordPlanLayers(ctx, plan, options);
        bytes = krvvu::BuildDxf(recordings, krvvu::DxfVersion::R2000, false).Bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordAndWriteDxf)->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
