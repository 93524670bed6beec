// Repaints drawn on the worker thread: a picture handed over is the picture a
// repaint on the caller's thread draws, and a repaint cancelled or overtaken
// by a later one hands nothing over. The CI runs this program under
// ThreadSanitizer too.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <random>
#include <vector>

#include "SamplePlan.h"
#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/render/BackgroundRepaint.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "plan/Plan.h"

namespace krvvu {
namespace {

constexpr int kWidth = 260;
constexpr int kHeight = 180;

// What the worker handed over, read on the test's thread.
class Deliveries {
public:
    void Add(uint64_t generation, const QImage& picture) {
        std::lock_guard lock(mutex_);
        got_.push_back({generation, picture});
    }
    std::vector<std::pair<uint64_t, QImage>> Taken() {
        std::lock_guard lock(mutex_);
        return std::exchange(got_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<uint64_t, QImage>> got_;
};

// Holds the worker at its first element until the test lets it go.
class Gate {
public:
    bool Pass() {
        std::unique_lock lock(mutex_);
        ++reached_;
        reachedCv_.notify_all();
        openCv_.wait(lock, [this] { return open_; });
        return false;  // the element is drawn as usual
    }
    void AwaitReached() {
        std::unique_lock lock(mutex_);
        reachedCv_.wait(lock, [this] { return reached_ > 0; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        openCv_.notify_all();
    }
    int Reached() {
        std::lock_guard lock(mutex_);
        return reached_;
    }

private:
    std::mutex mutex_;
    std::condition_variable reachedCv_, openCv_;
    int reached_ = 0;
    bool open_ = false;
};

// The sample plan's elements repeated over a wide area.
Plan SpreadSample(int copies) {
    const std::vector<ElementRec> sample = sample::StartupPlanElements();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> offset(0, 40000);
    Plan plan;
    for (int k = 0; k < copies; ++k) {
        const PlanPoint d{offset(rng), offset(rng)};
        for (ElementRec e : sample) {
            e.SetBegPt(PointAdd(e.BegPt(), d));
            e.SetEndPt(PointAdd(e.EndPt(), d));
            if (k % 3 == 0) e.SetLnMode(uint8_t(RasterMode::XorPen));
            plan.Add(e);
        }
    }
    return plan;
}

DrawContext ViewOf(int32_t zoom, PlanPoint origin) {
    DrawContext ctx;
    ctx.view.zoomDivisor = zoom;
    ctx.view.viewOrigin = origin;
    return ctx;
}

QImage DrawnHere(const DrawContext& view, const Plan& plan) {
    DrawContext ctx = view;
    RasterCanvas canvas(kWidth, kHeight);
    ctx.mainCanvas = &canvas;
    RepaintView(ctx, &plan, canvas);
    return canvas.Image().copy();
}

TEST(BackgroundRepaintTest, HandsOverThePictureOfARepaintOnThisThread) {
    const Plan plan = SpreadSample(30);
    Deliveries got;
    BackgroundRepaint worker([&](uint64_t g, const QImage& p) { got.Add(g, p); });
    // A zoom, then scrolls (the worker moves its last picture), then another zoom.
    const std::vector<DrawContext> views{ViewOf(60, {0, 0}),     ViewOf(60, {37, 21}),   ViewOf(60, {-45, 90}),
                                         ViewOf(60, {200, 120}), ViewOf(20, {300, 400}), ViewOf(20, {280, 433})};
    // Every picture is compared once all are drawn: one handed over stays as
    // it was while the worker draws the next ones.
    std::vector<QImage> pictures;
    for (const DrawContext& v : views) {
        const uint64_t g = worker.Start(v, plan, kWidth, kHeight);
        worker.Wait();
        auto taken = got.Taken();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].first, g);
        EXPECT_TRUE(worker.IsCurrent(g));
        pictures.push_back(taken[0].second);
    }
    for (size_t i = 0; i < views.size(); ++i) {
        const DrawContext& v = views[i];
        EXPECT_EQ(test::CountDifferentPixels(pictures[i], DrawnHere(v, plan)), 0)
            << "zoom " << v.view.zoomDivisor << " origin " << v.view.viewOrigin.x << "," << v.view.viewOrigin.y;
    }
}

// The picture shown until a repaint is ready: the old one moved by the
// scroll, or scaled by the ratio of the zooms, white where it does not reach,
// drawn whatever window origin the canvas has and leaving that origin.
TEST(BackgroundRepaintTest, TheInterimPictureIsTheOldOneMovedOrScaled) {
    constexpr int kW = 50, kH = 40;
    QImage shown(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) shown.setPixel(x, y, qRgb(5 * x, 6 * y, 100));
    const QRgb white = qRgb(255, 255, 255);
    struct Case {
        ViewState was, now;
        double scale;  // new pixels per old pixel
    };
    auto view = [](int32_t zoom, PlanPoint origin) {
        ViewState v;
        v.zoomDivisor = zoom;
        v.viewOrigin = origin;
        return v;
    };
    // Scrolled right and down, left and up, zoomed in twice about the
    // corner, zoomed out to half about a point inside.
    const Case cases[] = {{view(10, {100, 200}), view(10, {107, 212}), 1.0},
                          {view(10, {100, 200}), view(10, {90, 195}), 1.0},
                          {view(10, {100, 200}), view(5, {190, 393}), 2.0},
                          {view(10, {100, 200}), view(20, {40, 90}), 0.5}};
    for (const Case& k : cases) {
        RasterCanvas c(kW, kH, 0x000000);
        c.SetWindowOrigin({3, 4});
        DrawInterimPicture(c, shown, k.was, k.now);
        EXPECT_EQ(c.WindowOrigin(), (DevicePoint{3, 4}));
        const QImage img = c.Image();
        // Where the old picture's corner lands on the new one.
        const double ox = k.was.viewOrigin.x * k.scale - k.now.viewOrigin.x;
        const double oy = k.was.viewOrigin.y * k.scale - k.now.viewOrigin.y;
        int moved = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The nearest old pixel, worked out as the canvas stretches
                // (at a scale of 1/2 a new pixel's centre lies on the line
                // between two old ones, and rounding picks either).
                const int sx = int(std::floor((x + 0.5 - ox) / (kW * k.scale) * kW));
                const int sy = int(std::floor((y + 0.5 - oy) / (kH * k.scale) * kH));
                const bool inOld = sx >= 0 && sx < kW && sy >= 0 && sy < kH;
                ASSERT_EQ(img.pixel(x, y), inOld ? shown.pixel(sx, sy) : white)
                    << "at " << x << "," << y << " zoom " << k.was.zoomDivisor << " to " << k.now.zoomDivisor;
                moved += inOld;
            }
        EXPECT_GT(moved, kW * kH / 5);
        EXPECT_LT(moved, kW * kH);
    }
    // Nothing shown yet: the background alone.
    RasterCanvas blank(kW, kH, 0x000000);
    DrawInterimPicture(blank, QImage(), ViewState{}, cases[0].now);
    EXPECT_EQ(test::CountDifferentPixels(blank.Image(), RasterCanvas(kW, kH).Image()), 0);
}

// A plan wholly in view is drawn without the index, which is built after the
// picture is handed over; a plan larger than the view is drawn through it.
// Either way the index is ready for the scroll that follows, and every
// picture is the one a repaint on this thread draws.
TEST(BackgroundRepaintTest, TheIndexIsReadyAfterTheFirstPictureWhetherThePlanFitsOrNot) {
    for (const bool fits : {true, false}) {
        Plan plan = SpreadSample(30);
        plan.scrollExtents = fits ? std::array<int32_t, 4>{0, 0, kWidth - 10, kHeight - 10}
                                  : std::array<int32_t, 4>{0, 0, kWidth * 20, kHeight * 20};
        Deliveries got;
        BackgroundRepaint worker([&](uint64_t g, const QImage& p) { got.Add(g, p); });
        const DrawContext first = ViewOf(60, {0, 0});
        EXPECT_FALSE(worker.IndexReadyFor(first, plan));
        worker.Start(first, plan, kWidth, kHeight);
        worker.Wait();
        EXPECT_TRUE(worker.IndexReadyFor(first, plan)) << (fits ? "fits" : "larger");
        const DrawContext scrolled = ViewOf(60, {30, 45});
        worker.Start(scrolled, plan, kWidth, kHeight);
        worker.Wait();
        auto taken = got.Taken();
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(test::CountDifferentPixels(taken[0].second, DrawnHere(first, plan)), 0);
        EXPECT_EQ(test::CountDifferentPixels(taken[1].second, DrawnHere(scrolled, plan)), 0);
    }
}

TEST(BackgroundRepaintTest, ACancelledRepaintStopsAndHandsNothingOver) {
    const Plan plan = SpreadSample(30);
    Deliveries got;
    BackgroundRepaint worker([&](uint64_t g, const QImage& p) { got.Add(g, p); });
    Gate gate;
    int seen = 0;
    DrawContext ctx = ViewOf(1, {0, 0});  // every element in view
    ctx.renderOverride = [&](const DrawContext&, Canvas&, const ElementRec&, const ElementCall&) {
        return ++seen == 1 ? gate.Pass() : false;
    };
    const uint64_t g = worker.Start(ctx, plan, kWidth, kHeight);
    gate.AwaitReached();
    EXPECT_TRUE(worker.Busy());
    worker.Cancel();
    EXPECT_FALSE(worker.IsCurrent(g));
    gate.Open();
    worker.Wait();
    EXPECT_FALSE(worker.Busy());
    EXPECT_TRUE(got.Taken().empty());
    // It stopped at the element it was on, far from the plan's end.
    EXPECT_LT(seen, 3);
    EXPECT_GT(plan.Count(), 100);
}

TEST(BackgroundRepaintTest, ARepaintOvertakenByALaterOneIsDropped) {
    const Plan plan = SpreadSample(30);
    Deliveries got;
    BackgroundRepaint worker([&](uint64_t g, const QImage& p) { got.Add(g, p); });
    Gate gate;
    DrawContext first = ViewOf(1, {0, 0});
    first.renderOverride = [&](const DrawContext&, Canvas&, const ElementRec&, const ElementCall&) {
        return gate.Reached() == 0 ? gate.Pass() : false;
    };
    const uint64_t old = worker.Start(first, plan, kWidth, kHeight);
    gate.AwaitReached();
    const DrawContext second = ViewOf(40, {50, 60});
    const uint64_t now = worker.Start(second, plan, kWidth, kHeight);
    EXPECT_GT(now, old);
    gate.Open();
    worker.Wait();
    auto taken = got.Taken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].first, now);
    EXPECT_EQ(test::CountDifferentPixels(taken[0].second, DrawnHere(second, plan)), 0);
    // A picture already handed over goes stale once the view moves on; its
    // receiver asks before showing it.
    EXPECT_TRUE(worker.IsCurrent(now));
    worker.Start(ViewOf(40, {70, 60}), plan, kWidth, kHeight);
    EXPECT_FALSE(worker.IsCurrent(now));
    worker.Wait();
}

TEST(BackgroundRepaintTest, RepaintsCancelledAtAnyPointLeaveTheNextOneExact) {
    // Cancels land while the index is measured, while elements are drawn or
    // after the end; the worker's kept picture and index must not carry a
    // half-done state into the next repaint.
    const Plan plan = SpreadSample(60);
    Deliveries got;
    BackgroundRepaint worker([&](uint64_t g, const QImage& p) { got.Add(g, p); });
    std::mt19937 rng(3);
    std::uniform_int_distribution<int32_t> origin(-100, 400);
    std::uniform_int_distribution<int> zoom(0, 2), pause(0, 2000);
    for (int round = 0; round < 12; ++round) {
        const int32_t z = std::array{8, 30, 60}[size_t(zoom(rng))];
        for (int k = 0; k < 3; ++k) {
            worker.Start(ViewOf(z, {origin(rng), origin(rng)}), plan, kWidth, kHeight);
            std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
            if (k == 1) worker.Cancel();
        }
        const DrawContext last = ViewOf(z, {origin(rng), origin(rng)});
        const uint64_t g = worker.Start(last, plan, kWidth, kHeight);
        worker.Wait();
        auto taken = got.Taken();
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.back().first, g);
        EXPECT_EQ(test::CountDifferentPixels(taken.back().second, DrawnHere(last, plan)), 0) << "round " << round;
    }
}

}  // namespace
}  // namespace krvvu
