/*
 * Counts the strokes one element draws against a work budget and marks it spent at the first limit
 * reached. The constructor checks the drawing-wide limit up front, and Drawn adds to the
 * element's, wide-pen and drawing counts before checking every limit.
 */
#include "draw/render/ElementStrokes.h"

namespace krvvu {

ElementStrokes::ElementStrokes(const WorkBudget& budget, const Canvas& c, int64_t most)
    : budget_(&budget), keepsEveryStroke_(c.KeepsEveryStroke()), most_(most) {
    // A drawing that has spent its strokes leaves out every element after.
    if (DrawingSpent()) Spend();
}

bool ElementStrokes::DrawingSpent() const {
    return keepsEveryStroke_ && budget_->tally && budget_->tally->strokes >= budget_->mostKeptStrokes;
}

void ElementStrokes::Spend() {
    spent_ = true;
    if (budget_->tally) ++budget_->tally->elementsCutShort;
}

void ElementStrokes::Drawn(const Canvas& c, int64_t n) {
    // An unbounded counter or a spent element counts nothing more, so Spend, and its
    // elementsCutShort increment, runs at most once per element.
    if (!budget_ || spent_) return;
    drawn_ += n;
    if (c.Pen().width > budget_->widePen) wide_ += n;
    if (budget_->tally) budget_->tally->strokes += n;
    // With most_ = 100 and drawn_ = 98, Drawn(c, 5) makes drawn_ 103, which reaches the limit and
    // spends the element.
    if (drawn_ >= most_ || wide_ >= budget_->mostWideStrokes ||
        (keepsEveryStroke_ && drawn_ >= budget_->mostKeptStrokesPerElement) || DrawingSpent())
        Spend();
}

}  // namespace krvvu
