// The sizes texts take on paper and in the detailed preview: the text size
// factor, the largest size with its exempt texts, figure texts with their own
// size, and the smallest size.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "draw/canvas/RecordingCanvas.h"
#include "draw/geometry/Geometry.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/PrintedTextRule.h"
#include "plan/PlanWriter.h"

namespace krvvu {
namespace {

namespace w = writer;

TEST(PrintedTextRule, LimitsTable) {
    struct Case {
        int32_t points;
        PrintedTextLimits limits;  // factor, max, min, preview fraction
        bool figureText, exempt;
        int32_t want;  // the size drawn
    };
    // clang-format off
    const std::vector<Case> cases = {
        {40, {100, 12, 0, 1.0}, false, false, 12},   // cut to the largest size
        {40, {100, 12, 0, 1.0}, false, true, 40},    // exempt: kept
        {12, {100, 12, 0, 1.0}, false, false, 12},   // at the limit: kept
        {40, {100, 0, 0, 1.0}, false, false, 40},    // no limit
        {40, {100, 12, 0, 0.5}, false, false, 6},    // preview at half size: 12 x 0.5
        {5, {100, 12, 0, 0.5}, false, false, 5},     // below 6: unchanged
        {40, {100, 12, 0, 0.5}, true, false, 20},    // figure text: only the preview's half
        {40, {100, 12, 0, 1.0}, true, false, 40},    // figure text on paper: never cut
        {6, {110, 0, 8, 1.0}, false, false, 9},      // below the smallest: 8 x 1.1 rounded
        {-6, {110, 0, 8, 1.0}, false, false, 9},     // the size counts without its sign
        {6, {110, 0, 8, 1.0}, true, false, 6},       // figure texts keep their size
        {8, {110, 0, 8, 1.0}, false, false, 8},      // at the smallest: kept
        {6, {100, 0, 8, 0.5}, false, false, 4},      // smallest in the preview: 8 x 0.5
        {40, {100, 12, 20, 1.0}, false, false, 20},  // cut to 12, then raised to the smallest
    };
    // clang-format on
    for (const Case& k : cases) {
        const std::optional<int32_t> got = LimitedTextPoints(k.points, k.limits, k.figureText, k.exempt);
        EXPECT_EQ(got.value_or(k.points), k.want)
            << k.points << " pt, max " << k.limits.maxPoints << " min " << k.limits.minPoints << " f "
            << k.limits.previewFraction << " figure " << k.figureText << " exempt " << k.exempt;
    }
    EXPECT_EQ(FactoredTextHeight(-75, 110), -82);  // -82.5 rounds to even
    EXPECT_EQ(FactoredTextHeight(-75, 200), -150);
}

// The point size the only text of a page was written with.
int32_t WrittenPoints(const RecordingCanvas& c, int dpi = 600) {
    for (const CanvasRecord& r : c.List().Records()) {
        if (r.op != CanvasOp::Text) continue;
        const CanvasFont& f = c.List().Font(r);
        return f.height == 0 ? f.pointSize : RoundInt(-f.height * 72.0 / dpi);
    }
    ADD_FAILURE() << "no text written";
    return 0;
}

TEST(PrintedTextRule, PrintedTextsOnAPage) {
    struct Case {
        int32_t size;
        int32_t mark;  // ln.bkcolor
        bool inFigure;
        int32_t factor, max, min;
        int32_t want;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {40, 0, false, 100, 12, 0, 12},
        {40, kTextSizeExemptMark, false, 100, 12, 0, 40},
        {40, kTextSizeExemptMark, false, 150, 12, 0, 60},  // the factor still counts
        {20, 0, false, 150, 0, 0, 30},
        {6, 0, false, 110, 0, 8, 9},
        {40, kFigureTextMark, true, 200, 12, 0, 40},        // own size: no factor, no limit
        {6, kFigureTextMark, true, 100, 0, 8, 6},
        {40, kFigureTextMark, false, 100, 12, 0, 12},       // the mark outside a figure is nothing
    };
    // clang-format on
    for (const Case& k : cases) {
        DrawContext ctx;
        ctx.view.printing = true;
        ctx.view.zoomDivisor = 1;
        ctx.view.textScaling = 1;  // always the point size
        ctx.drawingFigure = k.inFigure;
        ctx.settings.textSizeFactor = k.factor;
        ctx.settings.maxPrintedTextSize = k.max;
        ctx.settings.minPrintedTextSize = k.min;
        ElementRec e = w::MeasuredText({100, 100}, "Hall", k.size, 12);
        e.SetLnBkColour(k.mark);
        RecordingCanvas page({5000, 5000}, 600);
        DrawElement(ctx, e, page, false, 0, false);
        EXPECT_EQ(WrittenPoints(page), k.want)
            << k.size << " pt mark " << k.mark << " figure " << k.inFigure << " factor " << k.factor;
    }
}

TEST(PrintedTextRule, ThePreviewDrawsAtItsFraction) {
    // The preview draws on a screen picture: texts have their stored screen
    // heights, 53 pixels for 40 points and 7 for 5 at 96 dpi.
    DrawContext ctx;
    ctx.view.previewActive = true;
    ctx.view.previewFraction = 0.5f;
    ctx.settings.maxPrintedTextSize = 12;
    struct Case {
        int32_t size, pixels, want;
    };
    for (const Case& k : {Case{40, 53, 6}, Case{5, 7, 5}}) {
        RecordingCanvas picture({500, 500}, 96);
        DrawElement(ctx, w::MeasuredText({100, 100}, "Hall", k.size, k.pixels), picture, false, 0, false);
        EXPECT_EQ(WrittenPoints(picture, 96), k.want) << k.size;
    }
    // Off the page and the preview texts keep their size.
    ctx.view.previewActive = false;
    RecordingCanvas screen({500, 500}, 96);
    DrawElement(ctx, w::MeasuredText({100, 100}, "Hall", 40, 53), screen, false, 0, false);
    EXPECT_EQ(WrittenPoints(screen, 96), 40);
}

}  // namespace
}  // namespace krvvu
