// The timed loop of the drawing benchmarks: the elements as one plan,
// repainted whole onto a raster canvas at a zoom, items counted as elements.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "draw/canvas/RasterCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"

namespace krvvu::bench {

inline void RepaintLoop(benchmark::State& state, const std::vector<ElementRec>& elements, int32_t zoom, int width,
                        int height) {
    Plan plan;
    for (const ElementRec& e : elements) plan.Add(e);
    DrawContext ctx;
    ctx.view.zoomDivisor = zoom;
    ctx.view.viewOrigin = {0, 0};
    RasterCanvas canvas(width, height);
    ctx.mainCanvas = &canvas;
    for (auto _ : state) {
        RepaintView(ctx, &plan, canvas);
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * plan.Count());
}

}  // namespace krvvu::bench
