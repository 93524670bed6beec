// Opening the 100,000-element plan as the open command does: the time until
// its first repaint has finished, and the time of one scroll step (one
// arrow click on the vertical bar, 36 pixels) at the fit zoom and at step 3
// (1/4 inch per pixel). The view is the start-up drawing area, 1200 x 1000.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "BenchPlans.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/ScreenFontMeasurer.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/PlanSet.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/RecentList.h"
#include "session/DisplayCommands.h"
#include "session/PlanSession.h"
#include "session/ViewNavigator.h"
#include "settings/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kElements = 100000;
const QSize kView(1200, 1000);

// The window's part: repaints into the off-screen bitmap and notes when
// the first repaint has finished.
class BenchHost : public krvvu::ViewHost, public krvvu::PlanSessionHost {
public:
    BenchHost(krvvu::DrawContext& ctx, krvvu::PlanSet& plans, krvvu::ActivePlanState& state)
        : ctx_(ctx), plans_(plans), state_(state), canvas_(kView.width(), kView.height()) {
        ctx_.mainCanvas = &canvas_;
    }

    QSize ClientSize() const override { return kView; }
    void Repaint() override {
        krvvu::RepaintView(ctx_, &plans_.At(state_.activeIndex), canvas_);
        benchmark::DoNotOptimize(canvas_.Image().constBits());
        if (!firstRepaint_) firstRepaint_ = Clock::now();
    }
    void ScrollBarsChanged() override {}
    void ZoomStateChanged() override {}
    void HighlightChanged() override {}
    std::optional<QPoint> MousePos() const override { return std::nullopt; }
    void MoveMouseBy(int, int) override {}

    std::optional<QString> ChooseFile(const QString&, const QString&) override { return std::nullopt; }
    krvvu::AlreadyLoadedChoice AskAlreadyLoaded(const QString&) override {
        return krvvu::AlreadyLoadedChoice::LoadFromDisk;
    }
    std::optional<QString> CdDriveOf(const QString&) override { return std::nullopt; }
    void PlanListChanged() override {}
    void RecentListChanged() override {}
    void PlanShown() override {}
    void PlanOpenChanged(bool) override {}

    std::optional<Clock::time_point> firstRepaint_;

private:
    krvvu::DrawContext& ctx_;
    krvvu::PlanSet& plans_;
    krvvu::ActivePlanState& state_;
    krvvu::RasterCanvas canvas_;
};

// A viewer with the big plan file on disk, ready to open it.
struct Viewer {
    explicit Viewer(const QString& path) : path(path) {
        plans.CreateStartupPlan(state);
        krvvu::SetUpUnits(false, nav);
        session.SetReadServices(&fonts, nullptr);
    }
    QString path;
    krvvu::PlanSet plans;
    krvvu::ActivePlanState state;
    krvvu::Settings settings;
    krvvu::DrawContext ctx;
    BenchHost host{ctx, plans, state};
    krvvu::ViewNavigator nav{ctx, plans, state, host, settings};
    krvvu::RecentList recent;
    krvvu::ScriptedPrompter prompter;
    krvvu::ScreenFontMeasurer fonts;
    krvvu::PlanSession session{
        plans, state, nav, recent, prompter, host, {QDir::tempPath() + "/", QDir::tempPath() + "/"}};
};

const QString& PlanFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath(QStringLiteral("big.pln"));
        krvvu::writer::WritePlan(p, krvvu::writer::Header(), krvvu::bench::MixedElements(kElements));
        return p;
    }();
    return path;
}

void BM_OpenToFirstRepaint(benchmark::State& state) {
    for (auto _ : state) {
        Viewer v(PlanFile());
        const auto start = Clock::now();
        if (!v.session.OpenPlan(v.path) || !v.host.firstRepaint_) {
            state.SkipWithError("the plan did not open");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*v.host.firstRepaint_ - start).count());
        state.counters["zoom"] = v.ctx.view.zoomDivisor;
    }
}
BENCHMARK(BM_OpenToFirstRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One click on the vertical bar's arrow: the view moves 36 pixels and the
// plan is repainted. Alternates down and up so the view stays in place.
void ScrollSteps(benchmark::State& state, int step) {
    Viewer v(PlanFile());
    if (!v.session.OpenPlan(v.path)) {
        state.SkipWithError("the plan did not open");
        return;
    }
    if (step >= 0) v.nav.SelectStep(step);
    v.nav.SetPosition(krvvu::Axis::Vertical, 360);
    int sign = 1;
    for (auto _ : state) {
        const krvvu::ScrollAxis& bar = v.nav.Bar(krvvu::Axis::Vertical);
        v.nav.ScrollChanged(krvvu::Axis::Vertical, bar.position + sign * bar.smallChange);
        sign = -sign;
    }
    state.counters["zoom"] = v.ctx.view.zoomDivisor;
    state.counters["elements"] = kElements;
}

void BM_ScrollStepAtFitZoom(benchmark::State& state) {
    ScrollSteps(state, -1);
}
BENCHMARK(BM_ScrollStepAtFitZoom)->Unit(benchmark::kMillisecond);

void BM_ScrollStepAtStep3(benchmark::State& state) {
    ScrollSteps(state, 3);
}
BENCHMARK(BM_ScrollStepAtStep3)->Unit(benchmark::kMillisecond);

}  // namespace
