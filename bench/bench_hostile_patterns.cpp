// Scalable patterns over areas of 10^8 plan units with spacings of 0 and 1
// (a million lines and more each way if all were drawn) repaint in about the
// time of an ordinary plan, because only the lines on the view are drawn.
// Also: the extent of circles too large to sample point by point.
#include <benchmark/benchmark.h>

#include "BenchPlans.h"
#include "RepaintLoop.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"

namespace {

namespace w = krvvu::writer;
using krvvu::ElementRec;
using krvvu::PlanPoint;

constexpr int32_t kHuge = 100000000;

ElementRec Turned(const std::vector<PlanPoint>& corners, int32_t pattern, int32_t first, int32_t second) {
    ElementRec r = w::ScalablePattern(corners[0], corners[2], pattern, first, second, 12, 14);
    for (int i = 0; i < 4; ++i) r.SetPt(i, {corners[size_t(i)].x - corners[0].x, corners[size_t(i)].y - corners[0].y});
    return r;
}

ElementRec Poly(const std::vector<PlanPoint>& points, int32_t pattern, int32_t first, int32_t second) {
    ElementRec r = w::Base(krvvu::TaskScalableFilledPoly, points[0], points[0]);
    for (size_t i = 0; i < points.size(); ++i) r.SetPt(int(i), {points[i].x - points[0].x, points[i].y - points[0].y});
    r.SetNumPts(uint8_t(points.size()));
    r.SetFillIndex(pattern);
    r.SetI32(318, first);
    r.SetI32(314, second);
    r.SetLnColour(12);
    r.SetFillColour(14);
    return r;
}

// Every family of both kinds over 10^8 plan units, upright and turned, with
// sizes of 0 and 1 reference units.
std::vector<ElementRec> HostilePatterns() {
    const std::vector<PlanPoint> diamond = {{-kHuge, 0}, {0, -kHuge}, {kHuge, 0}, {0, kHuge}};
    const std::vector<PlanPoint> square = {
        {-kHuge / 2, -kHuge / 2}, {kHuge / 2, -kHuge / 2}, {kHuge / 2, kHuge / 2}, {-kHuge / 2, kHuge / 2}};
    std::vector<ElementRec> out;
    for (const auto& corners : {square, diamond}) {
        out.push_back(Turned(corners, 16, 0, 1));  // grid: 2 and 1 pixels at Z = 32
        out.push_back(Turned(corners, 15, 0, 0));  // lines every 2 pixels
        out.push_back(Turned(corners, 13, 1, 2));  // bricks
        out.push_back(Turned(corners, 18, 1, 1));  // boards
        out.push_back(Poly(corners, 16, 0, 1));
        out.push_back(Poly(corners, 14, 1, 2));
        out.push_back(Poly(corners, 18, 1, 2));
    }
    return out;
}

// Lines, half of them on the view, and a brick patio and a tiled floor of
// ordinary size.
std::vector<ElementRec> OrdinaryPlan() {
    std::vector<ElementRec> out = krvvu::bench::MixedLines(4000);
    out.push_back(w::ScalablePattern({3200, 3200}, {3200 + 144 * 32, 3200 + 72 * 32}, 1, 0, 0, 7, 1));
    out.push_back(Poly({{9000, 3200}, {20000, 4000}, {16000, 12000}}, 6, 0, 0));
    return out;
}

void Repaint(benchmark::State& state, const std::vector<ElementRec>& elements) {
    krvvu::bench::RepaintLoop(state, elements, int32_t(state.range(0)), 1200, 1000);
}

void BM_RepaintOrdinaryPlan(benchmark::State& state) {
    Repaint(state, OrdinaryPlan());
}
BENCHMARK(BM_RepaintOrdinaryPlan)->Arg(32)->Unit(benchmark::kMillisecond);

// Argument: the zoom divisor; 1 is how a plan is drawn for printing.
// One grid of spacings 0 and 1 over 10^8 plan units: at Z = 32 that is 1.5
// and 3 million lines, at Z = 1 50 and 100 million.
void BM_RepaintHostileGrid(benchmark::State& state) {
    Repaint(state, {HostilePatterns()[0]});
}
BENCHMARK(BM_RepaintHostileGrid)->Arg(32)->Arg(1)->Unit(benchmark::kMillisecond);

// Every family of both kinds, upright and turned: 14 elements, each filling
// the whole view with lines one or two pixels apart at Z = 32.
void BM_RepaintHostilePatterns(benchmark::State& state) {
    Repaint(state, HostilePatterns());
}
BENCHMARK(BM_RepaintHostilePatterns)->Arg(32)->Arg(1)->Unit(benchmark::kMillisecond);

// 100 circles of radius 10^8: 3 * 10^8 samples each if taken one by one.
void BM_ExtentOfHugeCircles(benchmark::State& state) {
    krvvu::Plan plan;
    for (int i = 0; i < 100; ++i) plan.Add(w::Ellipse({i * 1000, -i * 1000}, kHuge, kHuge - i, i * 7));
    krvvu::DrawContext ctx;
    for (auto _ : state) benchmark::DoNotOptimize(krvvu::ComputePlanExtent(ctx, plan));
    state.SetItemsProcessed(state.iterations() * plan.Count());
}
BENCHMARK(BM_ExtentOfHugeCircles)->Unit(benchmark::kMillisecond);

}  // namespace
