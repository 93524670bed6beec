// The strokes one element hands a canvas from a loop whose length follows
// the element's sizes (a pattern, a wall ornament, an ellipse outline),
// counted against the work budget. The loop draws while Spent() is false and
// notes each stroke with Drawn(); once a limit is reached the rest of the
// element is left out, and the drawing's tally, when it has one, counts the
// strokes and the element cut short.
//
// The limits: a pen wider than the budget's widePen ends the element after
// mostWideStrokes strokes (each such stroke can cost a good part of the
// canvas); a canvas that keeps every stroke ends it after
// mostKeptStrokesPerElement strokes, or as soon as the drawing's tally holds
// mostKeptStrokes; and a caller may add a limit of its own.
#pragma once

#include <cstdint>
#include <limits>

#include "draw/canvas/Canvas.h"
#include "draw/render/WorkBudget.h"

namespace krvvu {

class ElementStrokes {
public:
    // Counts nothing and never ends the element.
    ElementStrokes() = default;
    // Counts against the budget on that canvas, `most` strokes at most.
    ElementStrokes(const WorkBudget& budget, const Canvas& c, int64_t most = std::numeric_limits<int64_t>::max());

    bool Bounded() const { return budget_ != nullptr; }
    // A limit was reached: the element draws no more strokes.
    bool Spent() const { return spent_; }
    // Notes `n` strokes just handed to the canvas in its current pen.
    void Drawn(const Canvas& c, int64_t n = 1);

private:
    bool DrawingSpent() const;
    void Spend();

    const WorkBudget* budget_ = nullptr;
    bool keepsEveryStroke_ = false;
    int64_t most_ = std::numeric_limits<int64_t>::max();
    int64_t drawn_ = 0;
    int64_t wide_ = 0;  // strokes drawn with a pen wider than widePen
    bool spent_ = false;
};

}  // namespace krvvu
