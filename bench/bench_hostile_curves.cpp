// Repainting a plan whose curves and point lists carry absurd numbers (radii of
// 10^8 and more, point counts past what a record holds, coordinates near the
// ends of the 32-bit range) next to the same plan without them: the hostile
// plan should repaint in about the time of the ordinary one.
#include <benchmark/benchmark.h>

#include <vector>

#include "RepaintLoop.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/CurveOutline.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"

namespace {

namespace w = krvvu::writer;
using krvvu::ElementRec;
using krvvu::PlanPoint;

constexpr int kWidth = 1200, kHeight = 1000;

// A 1200 x 1000 view at zoom divisor 1 filled with a grid of ordinary curves and shapes.
std::vector<ElementRec> OrdinaryShapes() {
    std::vector<ElementRec> out;
    for (int gy = 0; gy < 10; ++gy) {
        for (int gx = 0; gx < 12; ++gx) {
            const PlanPoint c{gx * 100 + 50, gy * 100 + 50};
            switch ((gx + gy) % 7) {
            case 0:
                out.push_back(w::Ellipse(c, 40, 25, 0, 2 + gx % 13));
                break;
            case 1:
                out.push_back(w::Ellipse(c, 40, 25, 30 + gy, 15 + gx));
                break;
            case 2:
                out.push_back(w::Arc({c.x - 40, c.y}, {c.x, c.y - 40}, {c.x + 40, c.y}));
                break;
            case 3:
                out.push_back(w::FilledPolygon({{c.x - 40, c.y - 30}, {c.x + 40, c.y - 20}, {c.x, c.y + 40}},
                                               93 + gx + gy, 0, 4));
                break;
            case 4:
                out.push_back(w::Polygon({{c.x - 40, c.y}, {c.x, c.y - 40}, {c.x + 40, c.y}, {c.x, c.y + 40}}));
                break;
            case 5:
                out.push_back(w::Bezier({c.x - 40, c.y}, {c.x - 10, c.y - 60}, {c.x + 10, c.y + 60}, {c.x + 40, c.y}));
                break;
            default:
                out.push_back(w::Mask({c.x - 30, c.y - 30}, {c.x + 30, c.y + 30}));
                break;
            }
        }
    }
    return out;
}

ElementRec FarEllipse(PlanPoint centre, int32_t rx, int32_t ry, int32_t degrees, int32_t fillIndex = -1) {
    ElementRec e = w::Ellipse({0, 0}, rx, ry, degrees, fillIndex);
    e.SetBegPt(centre);
    e.SetEndPt(centre);
    return e;
}

// The ordinary plan with hostile elements among it.
std::vector<ElementRec> HostileShapes() {
    std::vector<ElementRec> out = OrdinaryShapes();
    constexpr int32_t R = 100000000;
    // Turned ellipses of radius 10^8 whose outline crosses the view: about
    // 3 * 10^8 segments each.
    const int32_t angles[] = {1, 10, 45, 100, 200, 300};
    for (int k = 0; k < 6; ++k) out.push_back(FarEllipse({600, R + 150 + 150 * k}, R, R - 2, angles[k]));
    ElementRec dashed = FarEllipse({-R + 600, 500}, R, R / 2, 7);
    dashed.SetLnStyle(1);
    out.push_back(dashed);
    // One around the whole view, filled; and one at the largest values.
    out.push_back(FarEllipse({600, 500}, R, R - 7, 33, 2 + 9));
    out.push_back(FarEllipse({INT32_MAX, INT32_MIN}, INT32_MAX, INT32_MAX - 1, 45));
    // A huge upright circle through the view.
    out.push_back(FarEllipse({600, R + 300}, R, R, 0, 2 + 11));
    // Point counts past the record, coordinates near the ends of the range, a very wide pen.
    ElementRec poly = w::FilledPolygon({{0, 0}, {10, 0}, {10, 10}}, 100, 0, 4);
    poly.SetPt(0, {-2000000000, -2000000000});
    poly.SetPt(1, {2000000000, -2000000000});
    poly.SetPt(2, {0, 2000000000});
    poly.SetNumPts(255);
    out.push_back(poly);
    ElementRec wide = w::Polygon({{0, 0}, {1, 1}});
    for (int i = 0; i < 33; ++i) wide.SetPt(i, {(i % 2 ? 1 : -1) * 2000000000, (i % 3 - 1) * 2000000000});
    wide.SetNumPts(200);
    wide.SetLnWidth(30000);
    out.push_back(wide);
    // An arc through three nearly collinear points far apart: a huge circle.
    // The records are filled in by hand: the writer would add these numbers up.
    ElementRec arc = w::Arc({0, 0}, {1, 1}, {2, 0});
    arc.SetBegPt({0, 500});
    arc.SetPt(0, {-1000000000, 0});
    arc.SetPt(1, {1000000000, 0});
    arc.SetPt(2, {600, -1});
    out.push_back(arc);
    ElementRec bezier = w::Bezier({0, 0}, {1, 1}, {2, 2}, {3, 3});
    bezier.SetBegPt({0, 0});
    bezier.SetPt(0, {-2000000000, 0});
    bezier.SetPt(1, {600, 500});
    bezier.SetPt(2, {0, 2000000000});
    bezier.SetPt(3, {2000000000, -2000000000});
    out.push_back(bezier);
    return out;
}

void Repaint(benchmark::State& state, const std::vector<ElementRec>& elements) {
    krvvu::bench::RepaintLoop(state, elements, 1, kWidth, kHeight);
}

void BM_RepaintOrdinaryShapes(benchmark::State& state) {
    Repaint(state, OrdinaryShapes());
}
BENCHMARK(BM_RepaintOrdinaryShapes)->Unit(benchmark::kMillisecond);

void BM_RepaintHostileShapes(benchmark::State& state) {
    Repaint(state, HostileShapes());
}
BENCHMARK(BM_RepaintHostileShapes)->Unit(benchmark::kMillisecond);

// Recording the hostile plan (as export does): the display list stays small.
void BM_RecordHostileShapes(benchmark::State& state) {
    krvvu::Plan plan;
    for (const ElementRec& e : HostileShapes()) plan.Add(e);
    krvvu::DrawContext ctx;
    ctx.view.zoomDivisor = 1;
    size_t records = 0;
    for (auto _ : state) {
        krvvu::RecordingCanvas canvas({kWidth, kHeight});
        for (int i = 0; i < plan.Count(); ++i) krvvu::DrawElement(ctx, plan.At(i).Rec(), canvas, false, i, false);
        records = canvas.List().Records().size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_RecordHostileShapes)->Unit(benchmark::kMillisecond);

// One turned ellipse of device radius 10^6 crossing the view (about 3 * 10^6
// segments): only the visible runs (0) against every segment (1).
void BM_TurnedEllipseChain(benchmark::State& state) {
    const auto reach = state.range(0) ? krvvu::OutlineReach::Whole : krvvu::OutlineReach::Visible;
    const krvvu::TurnedEllipse e{{600, 1000000 + 500}, 1000000, 999000, 100};
    krvvu::ViewState view;
    view.zoomDivisor = 1;
    krvvu::RasterCanvas canvas(kWidth, kHeight);
    for (auto _ : state) {
        krvvu::StrokeTurnedEllipse(view, canvas, e, reach);
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
    state.counters["segments"] = double(krvvu::TurnedEllipseSegments(e));
}
BENCHMARK(BM_TurnedEllipseChain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
