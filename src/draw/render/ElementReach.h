// How far an element's drawing can reach on the screen: a box in device
// units (the coordinates the renderers hand the canvas) that holds every
// pixel the element can touch, widened by its pen, its labels and its
// curves. A repaint uses it to leave out elements that cannot touch the
// area being drawn, so the box errs on the large side; a kind whose reach
// cannot be bounded is reported as reaching everywhere.
#pragma once

#include <cstdint>
#include <optional>

#include "draw/canvas/Canvas.h"
#include "draw/render/WorkBudget.h"

namespace krvvu {

struct DrawContext;

// Device units; both corners count.
struct ReachBox {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
    bool Meets(const CanvasRect& r) const {
        return left <= r.right && right >= r.left && top <= r.bottom && bottom >= r.top;
    }
    friend bool operator==(const ReachBox&, const ReachBox&) = default;
};

// What the reach of texts and labels depends on besides the element: worked
// out once for a view and its settings.
struct ReachMargins {
    int64_t dimensionLabel = 0;  // the longest dimension or wall label, with its marks
    int64_t doorLabel = 0;       // the longest door width text (in a figure)
};

// True for a text whose macro words make it read differently from one
// repaint to the next (a clock, a date): a picture of it does not stay true.
bool ChangesByItself(const DrawContext& ctx, const ElementRec& e);

// Measures the label fonts of the context's settings at its zoom, as a
// raster canvas at screen resolution measures them.
ReachMargins ReachMarginsOf(const DrawContext& ctx);

// The element's reach at the context's view (screen drawing, not printing);
// nothing when it may reach anywhere (pictures, patterns, figures whose
// library is not loaded, absurdly wide pens, coordinates near the 32-bit
// ends, texts measured outside a repaint).
// Texts are measured on `measuring`.
std::optional<ReachBox> ElementReach(DrawContext& ctx, const ElementRec& e, const ReachMargins& margins,
                                     Canvas& measuring);

// ElementReach and ChangesByItself of one element at once: a text's macro
// words are expanded once for both.
struct ReachAndChange {
    std::optional<ReachBox> reach;
    bool changesByItself = false;
};
ReachAndChange ReachAndChangeOf(DrawContext& ctx, const ElementRec& e, const ReachMargins& margins,
                                Canvas& measuring);

// True when the element, reaching the area, may change pixels that depend
// on pixels outside it or on how much of it the clip shows (a flood fill, the
// stroke limit of very wide pens), so the area cannot be drawn alone.
bool ReachesBeyondItsArea(const ElementRec& e, const WorkBudget& budget);

}  // namespace krvvu
