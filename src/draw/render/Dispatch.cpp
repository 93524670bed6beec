#include "draw/render/Dispatch.h"

#include "draw/render/CurveRender.h"
#include "draw/render/DimensionRender.h"
#include "draw/render/DoorRender.h"
#include "draw/render/DrawContext.h"
#include "draw/render/FigureRender.h"
#include "draw/render/ImageRender.h"
#include "draw/render/PatternRender.h"
#include "draw/render/PictureWork.h"
#include "draw/render/PrintedTextRule.h"
#include "draw/render/RepaintIndex.h"
#include "draw/render/ShapeRender.h"
#include "draw/render/TextRender.h"
#include "draw/render/WallRender.h"
#include "draw/view/ViewState.h"
#include "plan/LayerTable.h"
#include "plan/Macros.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

bool LayerVisible(const DrawContext& ctx, const ElementRec& e) {
    const LayerTable* layers = ctx.layers;
    if (!layers || layers->Count() == 0) return true;
    const int n = std::min<int>(e.bytes[rec::LayerName], rec::LayerNameCap);
    return layers->IsLayerVisible(
        std::string_view(reinterpret_cast<const char*>(e.bytes.data() + rec::LayerName + 1), size_t(n)));
}

// A text of no height gets the smallest one. On paper a text may instead be
// set by its point size (always, or a figure text with its own size), which
// leaves the height 0 with the size in points; that text keeps its size.
void GiveTextASize(const DrawContext& ctx, Canvas& c, const ElementRec& e) {
    if (c.Font().height != 0) return;
    const bool byPoints =
        ctx.view.printing && (ctx.drawingFigure ? e.LnBkColour() == kFigureTextMark : ctx.view.textScaling == 1);
    if (!byPoints || c.Font().pointSize == 0) c.SetFontHeight(1);
}

DevicePoint PrintedPoint(const DrawContext& ctx, DevicePoint p) {
    return ctx.view.printing ? DevicePoint{PrintX(ctx.view, p.x), PrintY(ctx.view, p.y)} : p;
}

void DrawLine(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call) {
    // A line in the background colour stays that colour: it is an eraser,
    // also when highlighted or in black and white.
    if (MapLineColour(e.LnColour()) == kBackgroundColour) c.SetPenColour(kBackgroundColour);
    c.MoveTo(PrintedPoint(ctx, call.b));
    c.LineTo(PrintedPoint(ctx, call.e));
}

void DrawText(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call) {
    if (ctx.hideText && !ctx.drawingFigure) return;
    const CanvasSave font(c, Canvas::kSaveFont);
    SetUpTextFont(ctx, c, e, call.highlight);
    GiveTextASize(ctx, c, e);
    std::string text;
    if (ctx.macros) {
        text = ExpandMacros(e.Txt(), *ctx.macros);
    } else {
        text = ExpandMacros(
            e.Txt(), LiveMacroContext(ctx.planFileName, ctx.view.metricMode, ctx.view.printing, ctx.printScaleText));
    }
    DevicePoint at = call.b;
    if (ctx.view.printing || ctx.view.previewActive) {
        ApplyPrintedTextRule(ctx, c, e);
        at = PrintedPoint(ctx, call.b);
    }
    TextOutRotated(c, at.x, at.y, true, text, e.FontDeg());
}

}  // namespace

void DrawElement(DrawContext& ctx, const ElementRec& e, Canvas& c, bool highlight, int32_t index, bool rubberBand) {
    if (!LayerVisible(ctx, e)) return;
    if (!ctx.crossHairs && !ctx.drawingFigure && ctx.mainCanvas) ctx.mainCanvas->SetWindowOrigin(ctx.view.viewOrigin);
    // The element's pen and brush come back whatever the renderer did.
    const CanvasSave bracket(c, Canvas::kSavePen | Canvas::kSaveBrush);
    c.SetBrushStyle(BrushStyle::Hollow);
    if (ctx.view.printing) c.SetBackgroundColour(kBackgroundColour);

    ElementCall call;
    call.highlight = highlight;
    call.rubberBand = rubberBand;
    call.index = index;
    call.b = {PlanToDeviceValue(ctx.view, e.BegPt().x), PlanToDeviceValue(ctx.view, e.BegPt().y)};
    call.e = {PlanToDeviceValue(ctx.view, e.EndPt().x), PlanToDeviceValue(ctx.view, e.EndPt().y)};
    SetElementPen(ctx, c, e, highlight, rubberBand);
    if (ctx.renderOverride && ctx.renderOverride(ctx, c, e, call)) return;

    switch (e.Task()) {
    case TaskLine:
        DrawLine(ctx, c, e, call);
        break;
    case TaskDimension:
        if (!ctx.hideDimensions) DrawDimensionElement(ctx, c, e, call);
        break;
    case TaskEllipse:
        DrawEllipseElement(ctx, c, e, call);
        break;
    case TaskRectangle:
        DrawRectangleElement(ctx, c, e, call);
        break;
    case TaskScalablePatterns:
        DrawScaledPattern(ctx, c, e, call);
        break;
    case TaskText:
        DrawText(ctx, c, e, call);
        break;
    case TaskDoor:
        DrawDoor(ctx, c, e, call);
        break;
    case TaskArc:
        if (!(e.Pt(2) == PlanPoint{0, 0})) DrawArcElement(ctx, c, e, call);
        break;
    case TaskPolygon:
        DrawPolygonElement(ctx, c, e, call);
        break;
    case TaskFilledPolygon:
        DrawFilledPolygon(ctx, c, e, call);
        break;
    case TaskWall:
        DrawWall(ctx, c, e, call);
        break;
    case TaskHide:
        DrawHide(ctx, c, e, call);
        break;
    case TaskWindow:
        DrawWindow(ctx, c, e, call);
        break;
    case TaskFigure:
        DrawFigureElement(ctx, c, e, call);
        break;
    case TaskImage:
        if (!ctx.hidePictures) {
            try {
                DrawImageElement(ctx, c, e, call);
            } catch (...) {
                // A picture that cannot be drawn is left out; nothing else is stopped.
            }
        }
        break;
    case TaskBezier:
        DrawBezierElement(ctx, c, e, call);
        break;
    case TaskScalableFilledPoly:
        DrawScaledFilledPoly(ctx, c, e, call);
        break;
    default:
        break;  // kinds without a renderer, damaged records among them
    }
}

void RepaintView(DrawContext& ctx, const Plan* plan, Canvas& c) {
    if (!ctx.repaintArmed) {
        ctx.repaintArmed = true;
        return;
    }
    if (!plan) {
        const CanvasBrush before = c.Brush();
        c.SetBrush({kButtonFaceColour, BrushStyle::Solid, before.pattern});
        c.FillRect(c.ClipBox());
        c.SetBrush(before);
        return;
    }
    // One drawing: its pictures share one allowance and one decoded copy of each file.
    const PictureWorkScope pictures(ctx);
    const std::string fontFace = c.Font().face;
    const LayerTable* layersBefore = ctx.layers;
    const MacroContext* macrosBefore = ctx.macros;
    ctx.layers = &plan->Layers();
    // One clock reading and one user-name look-up for the whole repaint.
    const MacroContext macros =
        LiveMacroContext(plan->fileName, ctx.view.metricMode, ctx.view.printing, ctx.printScaleText);
    ctx.macros = &macros;
    ctx.drawing = true;
    c.SetWindowOrigin(ctx.view.viewOrigin);
    const bool crossHairs = ctx.crossHairs;
    const CanvasPen penBefore = c.Pen();
    try {
        ClearCanvas(c);
        ctx.crossHairs = false;
        auto draw = [&](int i) {
            try {
                DrawElement(ctx, plan->At(i).Rec(), c, false, i, false);
            } catch (...) {
                // One bad element never stops the repaint.
            }
        };
        // With an index only the elements that can reach the drawable area
        // are visited; the others would change no pixel.
        const std::vector<int32_t>* visits =
            ctx.repaintIndex ? ctx.repaintIndex->Visits(ctx, *plan, c.ClipBox()) : nullptr;
        if (visits) {
            for (size_t k = 0; k < visits->size() && !ctx.budget.Cancelled(); ++k) draw((*visits)[k]);
        } else {
            for (int i = 0; i < plan->Count() && !ctx.budget.Cancelled(); ++i) draw(i);
        }
        ctx.crossHairs = crossHairs;
        c.SetPenWidth(penBefore.width);
        c.SetPenStyle(penBefore.style);
    } catch (...) {
        ctx.crossHairs = crossHairs;
    }
    ctx.drawing = false;
    ctx.macros = macrosBefore;
    ctx.layers = layersBefore;
    c.SetFontFace(fontFace);
}

std::optional<LimitedText> SurveyPrintedText(DrawContext& ctx, const ElementRec& e, Canvas& c, int32_t index,
                                             int32_t maxPrintedSize) {
    if (e.Task() != TaskText || !LayerVisible(ctx, e)) return std::nullopt;
    if (ctx.hideText && !ctx.drawingFigure) return std::nullopt;
    // The element's pen and brush come back whatever the renderer did.
    const CanvasSave bracket(c, Canvas::kSavePen | Canvas::kSaveBrush);
    c.SetBrushStyle(BrushStyle::Hollow);
    const CanvasSave font(c, Canvas::kSaveFont);
    SetUpTextFont(ctx, c, e, false);
    GiveTextASize(ctx, c, e);
    if (ctx.view.printing || ctx.view.previewActive) {
        // A font given by its point size (height 0) shrinks by the same quarter.
        if (c.Font().height != 0) {
            c.SetFontHeight(RoundInt(c.Font().height * 0.25));
        } else {
            c.SetFontPointSize(RoundInt(c.Font().pointSize * 0.25));
        }
    }
    std::optional<LimitedText> result;
    const int32_t points = c.FontPointSize();
    if (maxPrintedSize != 0 && points > maxPrintedSize) {
        result = LimitedText{std::to_string(points) + " pt  " + e.Txt(), index};
        if (e.LnBkColour() != kTextSizeExemptMark) c.SetFontPointSize(maxPrintedSize);
    }
    return result;
}

}  // namespace krvvu
