/*
 * Gives a drawing context its measuring canvas, made on first use, and a copy for use on another
 * thread with its own scratch state. It also sets a canvas's pen, brush and text from an element's
 * stored fields. SetElementPen and BrushFromFill leave their pen and brush set for the element's
 * renderer. TextOutRotated and ClearCanvas change the brush or font only for one call and put them
 * back afterwards.
 */
#include "draw/render/DrawContext.h"

#include <cstdlib>

#include "draw/canvas/RasterCanvas.h"

namespace krvvu {

Canvas& DrawContext::Measuring() {
    // A 1x1 canvas is enough because only text extents are asked of it. Copies of the context
    // share this pointer until one is made for another thread.
    if (!measuring_) measuring_ = std::make_shared<RasterCanvas>(1, 1);
    return *measuring_;
}

DrawContext DrawContext::CopyForAnotherThread() const {
    DrawContext copy = *this;
    // Dropping the shared canvas makes the thread copy build its own measuring canvas on first
    // use.
    copy.measuring_.reset();
    copy.mainCanvas = nullptr;
    copy.repaintIndex = nullptr;
    copy.macros = nullptr;
    copy.budget.cancel = nullptr;
    copy.budget.tally = nullptr;
    // Questions about pictures are asked on the owner's thread only.
    copy.pictureServices = nullptr;
    copy.arc = {};
    copy.figureDepth = 0;
    copy.figureMembersLeft = 0;
    copy.pictureWork = nullptr;
    copy.drawingFigure = false;
    return copy;
}

void SetElementPen(const DrawContext& ctx, Canvas& c, const ElementRec& e, bool highlight, bool rubberBand) {
    CanvasPen pen = c.Pen();
    // A damaged mode byte draws as copy pen.
    pen.mode = rubberBand         ? RasterMode::NotXorPen
               : e.LnMode() <= 15 ? static_cast<RasterMode>(e.LnMode())
                                  : RasterMode::CopyPen;
    pen.width = e.LnWidth();
    if (highlight) {
        pen.colour = kHighlightColour;
    } else if (ctx.blackAndWhite) {
        pen.colour = 0;
        // The text colour is set only in black and white; otherwise the canvas's text colour stays
        // as it was.
        c.SetTextColour(0);
    } else {
        pen.colour = MapLineColour(e.LnColour());
    }
    pen.style = e.LnStyle() <= 6 ? static_cast<PenStyle>(e.LnStyle()) : PenStyle::Solid;
    c.SetPen(pen);
}

void BrushFromFill(const DrawContext& ctx, Canvas& c, int32_t fillIndex, int32_t fillColour) {
    struct Band {
        int32_t first;
        BrushStyle style;
    };
    static constexpr Band kHatches[] = {
        {15, BrushStyle::ForwardDiagonal}, {28, BrushStyle::BackwardDiagonal}, {41, BrushStyle::Cross},
        {54, BrushStyle::DiagonalCross},   {67, BrushStyle::Horizontal},       {80, BrushStyle::Vertical},
    };
    CanvasBrush b = c.Brush();
    // Fill indices below 0 or above 92 keep the canvas's current brush colour and style.
    if (fillIndex == 0) {
        b.colour = MapFillColour(fillColour);
        b.style = BrushStyle::Solid;
    } else if (fillIndex == 1) {
        b.colour = kBackgroundColour;
        b.style = BrushStyle::Solid;
    } else if (fillIndex >= 2 && fillIndex <= 14) {
        b.colour = MapFillColour(fillIndex - 2);
        b.style = BrushStyle::Solid;
    } else if (fillIndex >= 15 && fillIndex <= 92) {
        // Each hatch covers 13 indices. For example, fill 30 gives (30-15)/13 = 1, so
        // BackwardDiagonal, with colour index 30-28 = 2.
        const Band& band = kHatches[(fillIndex - 15) / 13];
        b.colour = MapFillColour(fillIndex - band.first);
        b.style = band.style;
        c.SetBackgroundColour(kBackgroundColour);
    }
    // Background-coloured brushes stay white in black and white, and every other colour becomes
    // black.
    if (ctx.blackAndWhite && b.colour != kBackgroundColour) b.colour = 0;
    c.SetBrush(b);
}

void TextOutRotated(Canvas& c, int32_t x, int32_t y, bool transparent, std::string_view text, int32_t angle) {
    // A local save: the brush slot holds what the element bracket must restore.
    const CanvasBrush brush = c.Brush();
    c.SetBrushStyle(transparent ? BrushStyle::Hollow : BrushStyle::Solid);
    const CanvasFont before = c.Font();
    int64_t a = std::llabs(int64_t(angle));
    // The sign is dropped and one full turn is taken off once: -4000 becomes 400.
    if (a >= 3600) a -= 3600;
    c.SetFontEscapement(int32_t(a));
    c.TextOut({x, y}, text);
    c.SetFont(before);
    c.SetBrush(brush);
}

void ClearCanvas(Canvas& c) {
    const CanvasBrush before = c.Brush();
    c.SetBrush({kBackgroundColour, BrushStyle::Solid, before.pattern});
    c.FillRect(c.ClipBox());
    c.SetBrush(before);
}

}  // namespace krvvu
