// Opening the 100,000- and 1,000,000-element plans as the open command does:
// the time until its first repaint has finished (beside the time of reading
// the file alone), and the time of one scroll step (one arrow click on the
// vertical bar, 36 pixels) at the fit zoom and at step 3 (1/4 inch per
// pixel). The view is the start-up drawing area, 1200 x 1000. The second
// argument chooses the repaint: 0 visits every element, 1 repaints as the
// window does for a small plan (a picture moved where it can be, only the
// elements the repaint index finds in the drawn area visited), 2 as it does
// for a large one (the same repaint on the drawing thread while the last
// picture is shown moved or scaled); they run in one go so their times can be
// set side by side. BM_LongestBlockWhileViewing reports the longest time the
// window's thread spends in one repaint (or one whole view change) while the
// reader scrolls and zooms; BM_ZoomStepNavigation the navigator's own part
// of a zoom step and BM_MeasurePlanExtent one measure of the plan's extent.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "BenchPlans.h"
#include "draw/canvas/Bitmap.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/ScreenFontMeasurer.h"
#include "draw/render/BackgroundRepaint.h"
#include "draw/render/Dispatch.h"
#include "draw/render/Extent.h"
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

enum class Repaints { Every = 0, Indexed = 1, Background = 2 };

// The window's part: repaints into the off-screen bitmap and notes when
// the first picture was ready. With the drawing thread, a repaint shows the
// interim picture and starts the thread; the picture arrives as the window
// takes it (copied onto its bitmap).
class BenchHost : public krvvu::ViewHost, public krvvu::PlanSessionHost {
public:
    BenchHost(krvvu::DrawContext& ctx, krvvu::PlanSet& plans, krvvu::ActivePlanState& state, Repaints mode)
        : ctx_(ctx), plans_(plans), state_(state), mode_(mode), canvas_(kView.width(), kView.height()) {
        ctx_.mainCanvas = &canvas_;
        ctx_.repaintIndex = mode == Repaints::Indexed ? &index_ : nullptr;
        if (mode == Repaints::Background)
            background_ = std::make_unique<krvvu::BackgroundRepaint>([this](uint64_t g, const QImage& p) {
                std::lock_guard lock(mutex_);
                ready_ = p;
                readyGeneration_ = g;
                if (!firstPicture_) firstPicture_ = Clock::now();
            });
    }

    QSize ClientSize() const override { return kView; }
    void Repaint() override {
        const auto start = Clock::now();
        const krvvu::Plan* plan = &plans_.At(state_.activeIndex);
        if (mode_ == Repaints::Background) {
            // As the window does: the drawing thread starts first.
            background_->Start(ctx_, *plan, kView.width(), kView.height());
            krvvu::DrawInterimPicture(canvas_, shown_, shownView_, ctx_.view);
            pendingView_ = ctx_.view;
        } else {
            if (ctx_.repaintIndex)
                repainter_.Repaint(ctx_, plan, canvas_);
            else
                krvvu::RepaintView(ctx_, plan, canvas_);
            benchmark::DoNotOptimize(canvas_.Image().constBits());
            if (!firstPicture_) firstPicture_ = Clock::now();
        }
        Blocked(Clock::now() - start);
    }
    // What the window's thread does when the drawing thread's picture arrives.
    void TakePicture() {
        const auto start = Clock::now();
        QImage picture;
        uint64_t generation = 0;
        {
            std::lock_guard lock(mutex_);
            std::swap(picture, ready_);
            generation = readyGeneration_;
        }
        if (picture.isNull() || !background_->IsCurrent(generation)) return;
        Show(picture);
        shown_ = picture;
        shownView_ = pendingView_;
        Blocked(Clock::now() - start);
    }
    // Waits for the drawing thread, as a test would.
    void Finish() {
        if (!background_) return;
        background_->Wait();
        TakePicture();
    }
    void PlanAboutToChange() override {
        if (background_) {
            background_->Cancel();
            background_->Wait();
        }
    }
    void PlansAboutToChange() override { PlanAboutToChange(); }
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

    std::optional<Clock::time_point> FirstPicture() const {
        std::lock_guard lock(mutex_);
        return firstPicture_;
    }
    // The longest stretch the window's thread spent repainting or taking a picture.
    Clock::duration longest{};

private:
    void Blocked(Clock::duration d) { longest = std::max(longest, d); }
    void Show(const QImage& picture) {
        canvas_.SetWindowOrigin({0, 0});
        canvas_.StretchDraw({0, 0, picture.width(), picture.height()}, krvvu::BitmapFromImage(picture));
        benchmark::DoNotOptimize(canvas_.Image().constBits());
    }

    krvvu::DrawContext& ctx_;
    krvvu::PlanSet& plans_;
    krvvu::ActivePlanState& state_;
    Repaints mode_;
    krvvu::RasterCanvas canvas_;
    krvvu::RepaintIndex index_;
    krvvu::ViewRepainter repainter_;
    mutable std::mutex mutex_;
    std::optional<Clock::time_point> firstPicture_;
    QImage ready_;
    uint64_t readyGeneration_ = 0;
    QImage shown_;
    krvvu::ViewState shownView_, pendingView_;
    // Last, so that it stops before what it reads is gone.
    std::unique_ptr<krvvu::BackgroundRepaint> background_;
};

// A viewer with the big plan file on disk, ready to open it.
struct Viewer {
    Viewer(const QString& path, Repaints mode) : path(path), host{ctx, plans, state, mode} {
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

Repaints Mode(const benchmark::State& state) {
    return Repaints(state.range(1));
}

// Opens the viewer's plan; a plan that does not open ends the benchmark.
bool Open(Viewer& v, benchmark::State& state) {
    if (v.session.OpenPlan(v.path)) return true;
    state.SkipWithError("the plan did not open");
    return false;
}

// Reading the file alone, as the open command reads it.
void BM_ReadPlanFile(benchmark::State& state) {
    const QString& path = PlanFile(Elements(state));
    krvvu::ScriptedPrompter prompter;
    krvvu::ScreenFontMeasurer fonts;
    krvvu::PlanReadEnv env;
    env.prompter = &prompter;
    env.fonts = &fonts;
    // One read before timing: the process's first read also pays for
    // loading the fonts and the file into memory, which opening then finds
    // done.
    {
        krvvu::Plan warm;
        krvvu::ReadPlan(warm, path, env);
    }
    for (auto _ : state) {
        krvvu::Plan plan;
        if (!krvvu::ReadPlan(plan, path, env)) state.SkipWithError("the plan was not read");
        benchmark::DoNotOptimize(plan.Count());
    }
}
BENCHMARK(BM_ReadPlanFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OpenToFirstRepaint(benchmark::State& state) {
    // One opening before timing, as the read has one before its own.
    {
        Viewer warm(PlanFile(Elements(state)), Mode(state));
        warm.session.OpenPlan(warm.path);
        warm.host.Finish();
    }
    for (auto _ : state) {
        Viewer v(PlanFile(Elements(state)), Mode(state));
        const auto start = Clock::now();
        const bool opened = v.session.OpenPlan(v.path);
        const auto returned = Clock::now();
        v.host.Finish();
        if (!opened || !v.host.FirstPicture()) {
            state.SkipWithError("the plan did not open");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*v.host.FirstPicture() - start).count());
        state.counters["zoom"] = v.ctx.view.zoomDivisor;
        // How long opening held the window's thread, in milliseconds (with the
        // drawing thread the picture may come later).
        state.counters["held_ms"] = std::chrono::duration<double, std::milli>(returned - start).count();
    }
}
BENCHMARK(BM_OpenToFirstRepaint)
    ->ArgsProduct({{100000, 1000000}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One click on the vertical bar's arrow: the view moves 36 pixels and the
// plan is repainted. Alternates down and up so the view stays in place.
void ScrollSteps(benchmark::State& state, int step) {
    Viewer v(PlanFile(Elements(state)), Mode(state));
    if (!Open(v, state)) return;
    if (step >= 0) v.nav.SelectStep(step);
    v.nav.SetPosition(krvvu::Axis::Vertical, 360);
    // One step there and back before timing, so that the picture moved by
    // the first timed step is one a scroll drew.
    for (int sign : {1, -1}) {
        const krvvu::ScrollAxis& bar = v.nav.Bar(krvvu::Axis::Vertical);
        v.nav.ScrollChanged(krvvu::Axis::Vertical, bar.position + sign * bar.smallChange);
    }
    v.host.Finish();
    int sign = 1;
    for (auto _ : state) {
        const krvvu::ScrollAxis& bar = v.nav.Bar(krvvu::Axis::Vertical);
        v.nav.ScrollChanged(krvvu::Axis::Vertical, bar.position + sign * bar.smallChange);
        // Until the picture is shown, with the drawing thread too.
        v.host.Finish();
        sign = -sign;
    }
    state.counters["zoom"] = v.ctx.view.zoomDivisor;
    state.counters["elements"] = Elements(state);
}

void BM_ScrollStepAtFitZoom(benchmark::State& state) {
    ScrollSteps(state, -1);
}
BENCHMARK(BM_ScrollStepAtFitZoom)->ArgsProduct({{100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_ScrollStepAtStep3(benchmark::State& state) {
    ScrollSteps(state, 3);
}
BENCHMARK(BM_ScrollStepAtStep3)->ArgsProduct({{100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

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
        if (Mode(state) == Repaints::Indexed) ctx.repaintIndex = &index;
        krvvu::RepaintView(ctx, &plan, canvas);
        ctx.repaintIndex = nullptr;
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
}
BENCHMARK(BM_FirstRepaint)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(2);

// The reader scrolls and zooms the opened plan, one change every 16 ms (a
// frame), without waiting for pictures: the longest time the window's thread
// was held by one repaint or one arriving picture ("longest_repaint_ms"), and
// by one whole view change, the navigator's work included
// ("longest_change_ms").
void BM_LongestBlockWhileViewing(benchmark::State& state) {
    Viewer v(PlanFile(Elements(state)), Mode(state));
    if (!Open(v, state)) return;
    v.host.Finish();
    v.host.longest = {};
    Clock::duration longestChange{};
    for (auto _ : state) {
        const std::vector<std::function<void()>> changes{
            [&] { v.nav.SelectStep(3); },
            [&] { v.nav.ScrollChanged(krvvu::Axis::Vertical, v.nav.Bar(krvvu::Axis::Vertical).position + 36); },
            [&] { v.nav.ScrollChanged(krvvu::Axis::Horizontal, v.nav.Bar(krvvu::Axis::Horizontal).position + 36); },
            [&] { v.nav.ScrollChanged(krvvu::Axis::Vertical, v.nav.Bar(krvvu::Axis::Vertical).position - 36); },
            [&] { v.nav.SelectStep(5); },
            [&] { v.nav.ScrollChanged(krvvu::Axis::Vertical, v.nav.Bar(krvvu::Axis::Vertical).position + 36); },
        };
        for (const auto& change : changes) {
            const auto begin = Clock::now();
            change();
            longestChange = std::max(longestChange, Clock::now() - begin);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            v.host.TakePicture();
        }
        v.host.Finish();
    }
    using Ms = std::chrono::duration<double, std::milli>;
    state.counters["longest_repaint_ms"] = Ms(v.host.longest).count();
    state.counters["longest_change_ms"] = Ms(longestChange).count();
}
BENCHMARK(BM_LongestBlockWhileViewing)
    ->ArgsProduct({{100000, 1000000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One zoom step of the opened plan, the navigator's part alone (measuring
// the plan, moving it to the corner, the scroll ranges), with the drawing
// thread so that the repaint it starts does not count.
void BM_ZoomStepNavigation(benchmark::State& state) {
    Viewer v(PlanFile(Elements(state)), Repaints::Background);
    if (!Open(v, state)) return;
    v.host.Finish();
    int step = 3;
    for (auto _ : state) {
        v.nav.SelectStep(step);
        state.PauseTiming();
        v.host.Finish();
        step = step == 3 ? 5 : 3;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZoomStepNavigation)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(4);

// Measuring the opened plan's extent once, as each view change does.
void BM_MeasurePlanExtent(benchmark::State& state) {
    Viewer v(PlanFile(Elements(state)), Repaints::Background);
    if (!Open(v, state)) return;
    v.host.Finish();
    for (auto _ : state) benchmark::DoNotOptimize(krvvu::MeasurePlanExtent(v.ctx, v.plans.At(v.state.activeIndex)));
}
BENCHMARK(BM_MeasurePlanExtent)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
