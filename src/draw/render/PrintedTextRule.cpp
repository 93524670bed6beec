/*
 * Works out the size a printed or previewed text is drawn at: the settings give the factor and the
 * limits, LimitedTextPoints applies the limits to a point size, and ApplyPrintedTextRule runs the
 * factor and then the limits on the canvas font.
 */
#include "draw/render/PrintedTextRule.h"

#include <cstdlib>

#include "draw/geometry/Geometry.h"
#include "draw/render/DrawContext.h"

namespace krvvu {

PrintedTextLimits PrintedTextLimitsOf(const DrawContext& ctx) {
    return {ctx.settings.textSizeFactor, ctx.settings.maxPrintedTextSize, ctx.settings.minPrintedTextSize,
            double(ctx.view.previewFraction)};
}

int32_t FactoredTextHeight(int32_t height, int32_t factorPercent) {
    // With height 20 at 150 percent the result is 30.
    return RoundInt(double(height) * factorPercent * 0.01);
}

std::optional<int32_t> LimitedTextPoints(int32_t points, const PrintedTextLimits& limits, bool ownSizeFigureText,
                                         bool exempt) {
    const double f = limits.previewFraction;
    std::optional<int32_t> result;
    int32_t size = points;
    // With 72 points largest and a fraction of 0.5, a 40-point text becomes 36 and an own-size
    // figure text becomes 20.
    if (limits.maxPoints != 0 && size > limits.maxPoints * f) {
        if (ownSizeFigureText) {
            size = RoundInt(size * f);
            result = size;
        } else if (!exempt) {
            size = RoundInt(limits.maxPoints * f);
            result = size;
        }
    }
    // This check uses the magnitude of the size after any cut, and the replacement also gets the
    // factor: 6 points smallest at fraction 1 and 150 percent gives 9.
    if (std::llabs(int64_t(size)) < limits.minPoints && !ownSizeFigureText) {
        result = RoundInt(limits.minPoints * f * limits.factorPercent * 0.01);
    }
    return result;
}

void ApplyPrintedTextRule(const DrawContext& ctx, Canvas& c, const ElementRec& e) {
    const PrintedTextLimits limits = PrintedTextLimitsOf(ctx);
    if (!ctx.drawingFigure) {
        // A font given by its point size (height 0) grows by the same factor.
        if (c.Font().height != 0) {
            c.SetFontHeight(FactoredTextHeight(c.Font().height, limits.factorPercent));
        } else {
            c.SetFontPointSize(FactoredTextHeight(c.Font().pointSize, limits.factorPercent));
        }
    }
    // Only a text drawn as a figure member can keep its own size, since figure members skip the
    // factor above.
    const bool ownSize = ctx.drawingFigure && e.LnBkColour() == kFigureTextMark;
    const bool exempt = e.LnBkColour() == kTextSizeExemptMark;
    if (const auto points = LimitedTextPoints(c.FontPointSize(), limits, ownSize, exempt)) c.SetFontPointSize(*points);
}

}  // namespace krvvu
