#include "draw/render/TextRender.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "draw/canvas/TextMeasuringFont.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

// -|v|, which always fits in 32 bits.
int32_t NegAbs(int64_t v) {
    return Wrap32(-std::llabs(v));
}

int32_t ClampInt32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The height on a printer page of a text outside figures, by the text
// scaling mode; an unknown mode keeps the screen height.
void SizeForPaper(DrawContext& ctx, Canvas& c, const ElementRec& e, TextMeasuringFont& measuring) {
    const int32_t size = e.FontSize();
    const int64_t r = ctx.view.referenceZoom;
    switch (ctx.view.textScaling) {
    case 0: {
        // The point size, unless the plan scale makes the text smaller.
        c.SetFontPointSize(size);
        const int64_t onPaper = std::llabs(int64_t(FontHeightForPoints(size, c.FontDpi())));
        measuring.SetPointSize(size);
        const int64_t onScreen = std::llabs(int64_t(Wrap32(int64_t(measuring.Height()) * r)));
        const int64_t scaled = PrintY(ctx.view, ClampInt32(onScreen));
        c.SetFontHeight(ClampInt32(-std::min(onPaper, scaled)));
        break;
    }
    case 1:
        c.SetFontPointSize(size);
        break;
    case 2: {
        // The size the text has relative to the plan.
        const int64_t onScreen = std::llabs(int64_t(Wrap32(int64_t(measuring.Height()) * r)));
        c.SetFontHeight(NegAbs(PrintY(ctx.view, ClampInt32(onScreen))));
        break;
    }
    default:
        break;
    }
}

}  // namespace

void SetUpTextFont(DrawContext& ctx, Canvas& c, const ElementRec& e, bool highlight) {
    const ViewState& view = ctx.view;
    const bool inFigure = ctx.drawingFigure;
    const bool ownSize = e.LnBkColour() == kFigureTextMark;
    const int32_t figureHeight = ctx.settings.fontHeightForPredrawnFigures;

    CanvasFont font = c.Font();
    font.face = e.FontName();
    font.bold = e.FontBold();
    font.italic = e.FontItalic();
    font.underline = e.FontUnderline();
    font.strikeOut = e.FontStrikeout();
    c.SetFont(font);

    TextMeasuringFont measuring;
    measuring.Assign(font);
    measuring.SetHeight(e.FillColour());

    if (!inFigure) {
        c.SetFontHeight(ScaleTextHeight(ctx.view, e.FillColour()));
    } else if (ownSize) {
        // The point size used as a pixel height: the same size at every zoom.
        c.SetFontHeight(NegAbs(e.FontSize()));
    } else {
        c.SetFontHeight(ScaleByReference(ctx.view, NegAbs(figureHeight)));
    }

    if (view.printing) {
        if (!inFigure) {
            SizeForPaper(ctx, c, e, measuring);
        } else if (ownSize) {
            c.SetFontPointSize(e.FontSize());
        } else {
            c.SetFontHeight(PrintY(ctx.view, Wrap32(int64_t(figureHeight) * view.referenceZoom)));
        }
    }

    if (highlight) {
        c.SetTextColour(kHighlightColour);
    } else if (ctx.blackAndWhite) {
        c.SetTextColour(0);
    } else {
        c.SetTextColour(MapLineColour(e.FontColour()));
    }
}

}  // namespace krvvu
