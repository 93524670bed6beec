// Repaints of a large plan drawn on a thread of their own, so that the window
// stays answering while they run. Each repaint draws with its own copy of the
// context onto its own canvas; starting a new one cancels the one running. A
// finished picture is handed over with its generation number, and only while
// no later repaint has been started or cancelled, so a picture of a view the
// window has already left is never shown.
//
// The plan is read while a repaint runs: whoever changes the plan's elements
// or layers, or removes the plan, calls Cancel() and Wait() first.
#pragma once

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "draw/render/DrawContext.h"

namespace krvvu {

class Plan;

class RasterCanvas;

// Shows on `c` what stands at `view` until its repaint is ready: the picture
// shown at `shownView` moved and scaled to where its plan points now are, the
// background elsewhere. Drawn in place, so that a scroll step costs one pass
// over the bitmap and no new picture.
void DrawInterimPicture(RasterCanvas& c, const QImage& shown, const ViewState& shownView, const ViewState& view);

class BackgroundRepaint {
public:
    // Called on the worker thread with a finished picture and the generation
    // it was started as; the owner passes it on to its own thread and checks
    // IsCurrent there before showing it.
    using Deliver = std::function<void(uint64_t generation, const QImage& picture)>;

    explicit BackgroundRepaint(Deliver deliver);
    // Cancels what runs and waits for the thread to end.
    ~BackgroundRepaint();
    BackgroundRepaint(const BackgroundRepaint&) = delete;
    BackgroundRepaint& operator=(const BackgroundRepaint&) = delete;

    // Starts a repaint of `plan` with a copy of `ctx` onto a bitmap of
    // width x height; a repaint running or waiting is cancelled. Returns the
    // new repaint's generation.
    uint64_t Start(const DrawContext& ctx, const Plan& plan, int width, int height);
    // Cancels the repaint running or waiting: nothing started before this
    // call delivers afterwards.
    void Cancel();
    // Returns once the thread draws nothing (after Cancel, within about one
    // element's drawing) and has built the repaint index it builds after a
    // picture of the whole plan.
    void Wait();
    // Whether a repaint is running or waiting.
    bool Busy() const;
    // Whether the picture of that generation is still the one wanted.
    bool IsCurrent(uint64_t generation) const;
    // The newest generation started or cancelled.
    uint64_t Generation() const;
    // Forgets the last picture the thread keeps for moving on a scroll: the
    // next repaint draws everything afresh.
    void ForgetPictures();
    // Whether the thread's repaint index is built for that view of `plan`.
    // Only while the thread is idle (after Wait).
    bool IndexReadyFor(const DrawContext& ctx, const Plan& plan) const;

private:
    struct Job;
    void Run(std::stop_token stop);

    Deliver deliver_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::unique_ptr<Job> waiting_;
    std::shared_ptr<std::atomic<bool>> runningCancel_;
    bool running_ = false;
    bool forget_ = false;
    uint64_t generation_ = 0;
    // Only the thread touches what it draws with; declared before the thread
    // so that they outlive it.
    struct Tools;
    std::unique_ptr<Tools> tools_;
    std::jthread thread_;
};

}  // namespace krvvu
