// The window's repaints of large plans: drawn on the drawing thread while the
// window shows the last picture moved or scaled to the new view and keeps
// answering; the finished picture replaces it when no later view change has
// overtaken it.
#include <QApplication>
#include <QTimer>

#include "draw/render/BackgroundRepaint.h"
#include "plan/Plan.h"
#include "viewer/MainForm.h"
#include "viewer/PlanImage.h"

namespace krvvu {

namespace {
// How often a restart waits for a modal dialog to close before trying again.
constexpr int kRestartRetryMs = 100;
}  // namespace

void MainForm::RepaintInBackground(const DrawContext& ctx, const Plan& plan) {
    const QSize size = image_->BitmapSize();
    // Started first, so that the drawing thread is at work while the interim
    // picture is made and shown; its picture reaches this thread as a queued
    // call, after this function has returned.
    background_->Start(ctx, plan, size.width(), size.height());
    ShowInterimPicture(ctx.view, plan);
    pendingView_ = ctx.view;
    pendingPlan_ = &plan;
    unfinished_ = true;
    // The window's own repainter no longer knows what the bitmap shows.
    repainter_.Forget();
    // As after a repaint here: the overlays draw in the view's units.
    image_->Canvas().SetWindowOrigin(ctx.view.viewOrigin);
    // The interim picture covered the cross-hair and the rubber band.
    hairs_.PlanCleared();
    dims_.PlanCleared();
    RedrawOverlays();
    image_->update();
}

void MainForm::ShowInterimPicture(const ViewState& view, const Plan& plan) {
    // Nothing of this plan shown yet: the interim picture is all background.
    DrawInterimPicture(image_->Canvas(), shownPlan_ == &plan ? shownPicture_ : QImage(), shownView_, view);
}

void MainForm::BackgroundPictureReady(uint64_t generation, const QImage& picture) {
    // A picture of a view the window has left, or of another bitmap size.
    if (!background_ || !background_->IsCurrent(generation) || picture.size() != image_->BitmapSize()) return;
    image_->ShowPicture(picture);
    shownPicture_ = picture;
    shownView_ = pendingView_;
    shownPlan_ = pendingPlan_;
    unfinished_ = false;
    hairs_.PlanCleared();
    dims_.PlanCleared();
    RedrawOverlays();
    image_->update();
}

void MainForm::RedrawOverlays() {
    if (!image_->MouseInside() || !session_ || !session_->PlanOpen()) return;
    const QPoint pos = image_->MouseDevicePos();
    hairs_.Track(pos.x(), pos.y(), image_->Canvas());
    dims_.Move({pos.x(), pos.y()}, image_->Canvas(), settings_.drawLevelPlumbLines,
               QApplication::keyboardModifiers() & Qt::ShiftModifier);
}

void MainForm::StopBackgroundRepaint() {
    if (!background_ || !background_->Busy()) return;
    background_->Cancel();
    background_->Wait();
    // Cut short for a change of the plans: unless that change repaints, the
    // repaint starts again once it is done.
    restartGeneration_ = background_->Generation();
    if (!unfinished_ || restartQueued_) return;
    restartQueued_ = true;
    QTimer::singleShot(0, this, &MainForm::RestartCutRepaint);
}

void MainForm::RestartCutRepaint() {
    if (QApplication::activeModalWidget()) {
        // A dialog may change the plan without a click reaching the window first.
        QTimer::singleShot(kRestartRetryMs, this, &MainForm::RestartCutRepaint);
        return;
    }
    restartQueued_ = false;
    // Not when a repaint has been started since the stop.
    if (unfinished_ && background_ && background_->Generation() == restartGeneration_) Repaint();
}

void MainForm::FinishRepaint() {
    if (!background_) return;
    // A picture handed over may be followed by a restart, and that by another.
    do {
        background_->Wait();
        QCoreApplication::sendPostedEvents(this);
    } while (background_->Busy());
}

void MainForm::PlanAboutToChange() {
    StopBackgroundRepaint();
}

void MainForm::PlansAboutToChange() {
    StopBackgroundRepaint();
    // The plan shown may be gone after the change.
    shownPlan_ = nullptr;
    shownPicture_ = QImage();
}

}  // namespace krvvu
