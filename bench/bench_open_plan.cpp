// Opening the 100,000- and 1,000,000-element plans as the open command does:
// the time until its first repaint has finished (beside the time of reading
// the file alone), and the time of one scroll step (one arrow click on the
// vertical bar, 36 pixels) at the fit zoom and at step 3 (1/4 inch per
// pixel). The view is the start-up drawing area, 1200 x 1000. The second
// argument chooses the repaint: 0 visits every element, 1 repaints as the
// window does (a picture moved where it can be, only the elements the repaint
// index finds in the drawn area visited); both run in one go so their times
// can be set side by side.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>

#include "BenchPlans.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/ScreenFontMeasurer.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/RepaintIndex.h"
#include "draw/render/ViewRepainter.h"
#include "draw/view/ViewState.h"
#include "plan/PlanReader.h"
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
const QSize kView(1200, 1000);

// The window's part: repaints into the off-screen bitmap and notes when
// the first repaint has finished.
class BenchHost : public krvvu::ViewHost, public krvvu::PlanSessionHost {
public:
    BenchHost(krvvu::DrawContext& ctx, krvvu::PlanSet& plans, krvvu::ActivePlanState& state, bool indexed)
        : ctx_(ctx), plans_(plans), state_(state), canvas_(kView.width(), kView.height()) {
        ctx_.mainCanvas = &canvas_;
        ctx_.repaintIndex = indexed ? &index_ : nullptr;
    }

    QSize ClientSize() const override { return kView; }
    void Repaint() override {
        const krvvu::Plan* plan = &plans_.At(state_.activeIndex);
        if (ctx_.repaintIndex)
            repainter_.Repaint(ctx_, plan, canvas_);
        else
            krvvu::RepaintView(ctx_, plan, canvas_);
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
    krvvu::RepaintIndex index_;
    krvvu::ViewRepainter repainter_;
};

// A viewer with the big plan file on disk, ready to open it.
struct Viewer {
    Viewer(const QString& path, bool indexed) : path(path), host{ctx, plans, state, indexed} {
        plans.CreateStartupPlan(state);
        krvvu::SetUpUnits(false, nav);
        session.SetReadServices(&fonts, nullptr);
    }
    QString path;
    krvvu::PlanSet plans;
    krvvu::ActivePlanState state;
    krvvu::Settings settings;
    krvvu::DrawContext ctx;
    BenchHost host;
    krvvu::ViewNavigator nav{ctx, plans, state, host, settings};
    krvvu::RecentList recent;
    krvvu::ScriptedPrompter prompter;
    krvvu::ScreenFontMeasurer fonts;
    krvvu::PlanSession session{
        plans, state, nav, recent, prompter, host, {QDir::tempPath() + "/", QDir::tempPath() + "/"}};
};

const QString& PlanFile(int elements) {
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    auto [it, added] = paths.try_emplace(elements);
    if (added) {
        it->second = QDir(dir.path()).filePath(QStringLiteral("big%1.pln").arg(elements));
        krvvu::writer::WritePlan(it->second, krvvu::writer::Header(), krvvu::bench::MixedElements(elements));
    }
    return it->second;
}

int Elements(const benchmark::State& state) {
    return int(state.range(0));
}

bool Indexed(const benchmark::State& state) {
    return state.range(1) != 0;
}

// Reading the file alone, as the open command reads it.
void BM_ReadPlanFile(benchmark::State& state) {
    const QString& path = PlanFile(Elements(state));
    krvvu::ScriptedPrompter prompter;
    krvvu::ScreenFontMeasurer fonts;
    krvvu::PlanReadEnv env;
    env.prompter = &prompter;
    env.fonts = &fonts;
    for (auto _ : state) {
        krvvu::Plan plan;
        if (!krvvu::ReadPlan(plan, path, env)) state.SkipWithError("the plan was not read");
        benchmark::DoNotOptimize(plan.Count());
    }
}
BENCHMARK(BM_ReadPlanFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OpenToFirstRepaint(benchmark::State& state) {
    for (auto _ : state) {
        Viewer v(PlanFile(Elements(state)), Indexed(state));
        const auto start = Clock::now();
        if (!v.session.OpenPlan(v.path) || !v.host.firstRepaint_) {
            state.SkipWithError("the plan did not open");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*v.host.firstRepaint_ - start).count());
        state.counters["zoom"] = v.ctx.view.zoomDivisor;
    }
}
BENCHMARK(BM_OpenToFirstRepaint)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One click on the vertical bar's arrow: the view moves 36 pixels and the
// plan is repainted. Alternates down and up so the view stays in place.
void ScrollSteps(benchmark::State& state, int step) {
    Viewer v(PlanFile(Elements(state)), Indexed(state));
    if (!v.session.OpenPlan(v.path)) {
        state.SkipWithError("the plan did not open");
        return;
    }
    if (step >= 0) v.nav.SelectStep(step);
    v.nav.SetPosition(krvvu::Axis::Vertical, 360);
    // One step there and back before timing, so that the picture moved by
    // the first timed step is one a scroll drew.
    for (int sign : {1, -1}) {
        const krvvu::ScrollAxis& bar = v.nav.Bar(krvvu::Axis::Vertical);
        v.nav.ScrollChanged(krvvu::Axis::Vertical, bar.position + sign * bar.smallChange);
    }
    int sign = 1;
    for (auto _ : state) {
        const krvvu::ScrollAxis& bar = v.nav.Bar(krvvu::Axis::Vertical);
        v.nav.ScrollChanged(krvvu::Axis::Vertical, bar.position + sign * bar.smallChange);
        sign = -sign;
    }
    state.counters["zoom"] = v.ctx.view.zoomDivisor;
    state.counters["elements"] = Elements(state);
}

void BM_ScrollStepAtFitZoom(benchmark::State& state) {
    ScrollSteps(state, -1);
}
BENCHMARK(BM_ScrollStepAtFitZoom)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_ScrollStepAtStep3(benchmark::State& state) {
    ScrollSteps(state, 3);
}
BENCHMARK(BM_ScrollStepAtStep3)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

// One repaint of a plan not drawn before, at the zoom the plans open at: with
// every element visited (0), or with the repaint index built first and only
// the elements in view visited (1).
void BM_FirstRepaint(benchmark::State& state) {
    krvvu::Plan plan;
    for (const krvvu::ElementRec& e : krvvu::bench::MixedElements(Elements(state))) plan.Add(e);
    krvvu::DrawContext ctx;
    ctx.view.zoomDivisor = 32;
    krvvu::RasterCanvas canvas(kView.width(), kView.height());
    ctx.mainCanvas = &canvas;
    for (auto _ : state) {
        krvvu::RepaintIndex index;
        if (Indexed(state)) ctx.repaintIndex = &index;
        krvvu::RepaintView(ctx, &plan, canvas);
        ctx.repaintIndex = nullptr;
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
}
BENCHMARK(BM_FirstRepaint)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
