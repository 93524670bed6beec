// The limits a text obeys on a printed page or in the print preview: the
// text size factor, the largest and the smallest printed size, and the
// texts that are let through the largest size.
#pragma once

#include <cstdint>
#include <optional>

#include "draw/canvas/Canvas.h"

namespace krvvu {

struct DrawContext;

// What the rule reads: "Text Size Factor" (percent), "Max Printed Text Size"
// and "Min Printed Text Size" (points, 0 switches each off), and the part of
// the real size the preview shows (1 on paper).
struct PrintedTextLimits {
    int32_t factorPercent = 100;
    int32_t maxPoints = 0;
    int32_t minPoints = 0;
    double previewFraction = 1.0;
};
PrintedTextLimits PrintedTextLimitsOf(const DrawContext& ctx);

// A font height grown or shrunk by the text size factor.
int32_t FactoredTextHeight(int32_t height, int32_t factorPercent);

// The point size a text of `points` points is drawn at after the largest and
// smallest sizes, or nothing when it keeps its size. A figure text with its
// own size only follows the preview's shrinking; an exempt text is never cut
// down to the largest size.
std::optional<int32_t> LimitedTextPoints(int32_t points, const PrintedTextLimits& limits, bool ownSizeFigureText,
                                         bool exempt);

// Adjusts the canvas font of a text about to be printed or previewed: the
// factor (not for the members of a figure), then the two limits.
void ApplyPrintedTextRule(const DrawContext& ctx, Canvas& c, const ElementRec& e);

}  // namespace krvvu
