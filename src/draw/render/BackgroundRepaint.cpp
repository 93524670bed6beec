#include "draw/render/BackgroundRepaint.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "draw/canvas/Bitmap.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/render/RepaintIndex.h"
#include "draw/render/TwoHalves.h"
#include "draw/render/ViewRepainter.h"
#include "plan/Plan.h"

namespace krvvu {

void DrawInterimPicture(RasterCanvas& c, const QImage& shown, const ViewState& shownView, const ViewState& view) {
    const DevicePoint origin = c.WindowOrigin();
    c.SetWindowOrigin({0, 0});
    const CanvasSize size = c.DeviceSize();
    // Where the old picture lands: a plan point p is at p / zoom - origin on
    // a picture, so the old picture is scaled by the ratio of the zooms and
    // placed at its origin so scaled less the new origin (at the same zoom, a
    // move by whole pixels). Beyond kFar it lies far off the bitmap (no zoom
    // step scales it that much) and its corners would not fit the canvas's numbers.
    std::optional<CanvasRect> target;
    if (!shown.isNull() && shownView.zoomDivisor > 0 && view.zoomDivisor > 0) {
        const double scale = double(shownView.zoomDivisor) / double(view.zoomDivisor);
        const double left = shownView.viewOrigin.x * scale - view.viewOrigin.x;
        const double top = shownView.viewOrigin.y * scale - view.viewOrigin.y;
        const double right = left + shown.width() * scale, bottom = top + shown.height() * scale;
        constexpr double kFar = double(1 << 30);
        if (std::max({std::abs(left), std::abs(top), std::abs(right), std::abs(bottom)}) < kFar)
            target = CanvasRect{int32_t(std::lround(left)), int32_t(std::lround(top)), int32_t(std::lround(right)),
                                int32_t(std::lround(bottom))};
    }
    // The background only where the old picture does not reach: each pixel
    // is written once.
    const CanvasBrush before = c.Brush();
    c.SetBrush({kBackgroundColour, BrushStyle::Solid, before.pattern});
    if (!target) {
        c.FillRect({0, 0, size.cx, size.cy});
    } else {
        const int32_t top = std::clamp(target->top, 0, size.cy), bottom = std::clamp(target->bottom, top, size.cy);
        const int32_t left = std::clamp(target->left, 0, size.cx), right = std::clamp(target->right, left, size.cx);
        for (const CanvasRect& r : {CanvasRect{0, 0, size.cx, top}, CanvasRect{0, bottom, size.cx, size.cy},
                                    CanvasRect{0, top, left, bottom}, CanvasRect{right, top, size.cx, bottom}})
            if (r.left < r.right && r.top < r.bottom) c.FillRect(r);
    }
    c.SetBrush(before);
    if (target) c.StretchDraw(*target, BitmapFromImage(shown));
    c.SetWindowOrigin(origin);
}

struct BackgroundRepaint::Job {
    DrawContext ctx;
    const Plan* plan = nullptr;
    int width = 1, height = 1;
    // The plan, as its scroll range measured it, lies wholly in the view.
    bool wholePlanInView = false;
    uint64_t generation = 0;
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
};

// What the thread draws with, kept from one repaint to the next so that a
// scroll moves the last picture and the index is built once per zoom.
struct BackgroundRepaint::Tools {
    std::unique_ptr<RasterCanvas> canvas;
    RepaintIndex index;
    ViewRepainter repainter;
};

BackgroundRepaint::BackgroundRepaint(Deliver deliver)
    : deliver_(std::move(deliver)),
      tools_(std::make_unique<Tools>()),
      thread_([this](std::stop_token stop) { Run(stop); }) {}

BackgroundRepaint::~BackgroundRepaint() {
    Cancel();
    thread_.request_stop();
    { std::lock_guard lock(mutex_); }
    wake_.notify_all();
    thread_.join();
}

uint64_t BackgroundRepaint::Start(const DrawContext& ctx, const Plan& plan, int width, int height) {
    auto job = std::make_unique<Job>();
    job->ctx = ctx.CopyForAnotherThread();
    job->plan = &plan;
    job->width = std::max(1, width);
    job->height = std::max(1, height);
    // Read here, on the thread that changes it; the scroll range reaches from
    // the view's corner to the plan's far corner in pixels.
    job->wholePlanInView = ctx.view.viewOrigin.x <= 0 && ctx.view.viewOrigin.y <= 0 &&
                           plan.scrollExtents[2] <= job->width && plan.scrollExtents[3] <= job->height;
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        if (runningCancel_) runningCancel_->store(true);
        generation = job->generation = ++generation_;
        waiting_ = std::move(job);
    }
    wake_.notify_all();
    return generation;
}

void BackgroundRepaint::Cancel() {
    std::lock_guard lock(mutex_);
    if (runningCancel_) runningCancel_->store(true);
    waiting_.reset();
    ++generation_;
}

void BackgroundRepaint::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_ && !waiting_; });
}

bool BackgroundRepaint::Busy() const {
    std::lock_guard lock(mutex_);
    return running_ || waiting_;
}

bool BackgroundRepaint::IsCurrent(uint64_t generation) const {
    std::lock_guard lock(mutex_);
    return generation == generation_;
}

uint64_t BackgroundRepaint::Generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void BackgroundRepaint::ForgetPictures() {
    std::lock_guard lock(mutex_);
    forget_ = true;
}

bool BackgroundRepaint::IndexReadyFor(const DrawContext& ctx, const Plan& plan) const {
    std::lock_guard lock(mutex_);
    return !running_ && !waiting_ && tools_->index.Current(ctx, plan);
}

void BackgroundRepaint::Run(std::stop_token stop) {
    // The first text a thread measures loads the thread's own font engines;
    // done here, while the thread waits for its first repaint, not in it.
    {
        RasterCanvas warm(1, 1);
        warm.TextExtent("H");
    }
    // And so does the thread that measures the second half of a large plan.
    PrepareSecondHalfThread();
    for (;;) {
        std::unique_ptr<Job> job;
        bool forget = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [this] { return waiting_ != nullptr; });
            if (stop.stop_requested()) return;
            job = std::move(waiting_);
            runningCancel_ = job->cancel;
            running_ = true;
            forget = forget_;
            forget_ = false;
        }
        Tools& t = *tools_;
        if (forget) t.repainter.Forget();
        if (!t.canvas || t.canvas->DeviceSize().cx != job->width || t.canvas->DeviceSize().cy != job->height)
            t.canvas = std::make_unique<RasterCanvas>(job->width, job->height);
        DrawContext& ctx = job->ctx;
        ctx.mainCanvas = t.canvas.get();
        ctx.budget.cancel = job->cancel.get();
        ctx.repaintArmed = true;
        // The index is built by the first repaint that needs it, here on
        // this thread; measuring stops when the repaint is cancelled. With
        // the whole plan in view it would pass every element anyway: that
        // picture (the first after opening, or after a fit) is drawn without
        // it and handed over first, and the index is built after.
        const bool indexAfter = job->wholePlanInView && !t.index.Current(ctx, *job->plan);
        ctx.repaintIndex = indexAfter ? nullptr : &t.index;
        bool drawn = true;
        try {
            t.repainter.Repaint(ctx, job->plan, *t.canvas);
        } catch (...) {
            // A repaint swallows element errors; anything else leaves no picture.
            t.repainter.Forget();
            drawn = false;
        }
        {
            std::lock_guard lock(mutex_);
            // Delivered under the lock: once Cancel or Start has returned, no
            // older picture is handed over. The picture is shared, not
            // copied: the canvas draws its next repaint into a buffer of its
            // own, so the copy is made then, off the way to the window.
            if (drawn && !job->cancel->load() && job->generation == generation_)
                deliver_(job->generation, t.canvas->Image());
        }
        if (indexAfter && drawn && !job->cancel->load()) {
            // Cut short like a repaint by the next Start or Cancel; the next
            // repaint that needs the index builds it then.
            ctx.repaintIndex = &t.index;
            try {
                t.index.Visits(ctx, *job->plan, {0, 0, job->width, job->height});
            } catch (...) {
                t.index.Clear();
            }
        }
        {
            std::lock_guard lock(mutex_);
            runningCancel_.reset();
            running_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace krvvu
