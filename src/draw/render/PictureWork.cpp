/*
 * A scope lends the context its own PictureWork only when the context carries none yet.
 */
#include "draw/render/PictureWork.h"

#include "draw/render/DrawContext.h"

namespace krvvu {

PictureWork::PictureWork(const WorkBudget& budget) : left{budget.mostPicturePixels, budget.mostMetafileWork} {}

PictureWorkScope::PictureWorkScope(DrawContext& ctx) : ctx_(ctx) {
    if (ctx_.pictureWork) return;
    own_.emplace(ctx_.budget);
    ctx_.pictureWork = &*own_;
}

PictureWorkScope::~PictureWorkScope() {
    // A sharing scope leaves the outer pointer alone.
    if (own_) ctx_.pictureWork = nullptr;
}

}  // namespace krvvu
