/*
 * Draws plan elements onto a Canvas. RepaintView clears the canvas and passes each element of a
 * plan through DrawElement, which checks the element's layer, sets the pen and window origin, and
 * switches on its task to a kind-specific renderer. Shared state lives in Draw() and View().
 * RepaintView installs the plan's layer table and a single macro context there and puts the
 * previous ones back afterwards. SurveyPrintedText goes through the same layer and hide checks for
 * text elements to find those whose printed point size passes a limit.
 */
#include "draw/Dispatch.h"

#include "draw/CurveRender.h"
#include "draw/DimensionRender.h"
#include "draw/DoorRender.h"
#include "draw/DrawContext.h"
#include "draw/FigureRender.h"
#include "draw/ImageRender.h"
#include "draw/PatternRender.h"
#include "draw/PrintedTextRule.h"
#include "draw/ShapeRender.h"
#include "draw/TextRender.h"
#include "draw/ViewState.h"
#include "draw/WallRender.h"
#include "plan/LayerTable.h"
#include "plan/Macros.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

// With no table, or an empty one, every element counts as visible.
bool LayerVisible(const ElementRec& e) {
    const LayerTable* layers = Draw().layers;
    if (!layers || layers->Count() == 0) return true;
    // The name is a length byte followed by its characters; capping the length at LayerNameCap
    // keeps a damaged length byte from reading past the field.
    const int n = std::min<int>(e.bytes[rec::LayerName], rec::LayerNameCap);
    return layers->IsLayerVisible(
        std::string_view(reinterpret_cast<const char*>(e.bytes.data() + rec::LayerName + 1), size_t(n)));
}

// The element's pen and brush come back whatever the renderer did.
class PenBrushBracket {
public:
    // Restoring in the destructor brings the pen and brush back on every exit, including an early
    // return after renderOverride and a thrown exception.
    explicit PenBrushBracket(Canvas& c) : c_(c) {
        SavePen(c);
        SaveBrush(c);
    }
    ~PenBrushBracket() {
        RestorePen(c_);
        RestoreBrush(c_);
    }
    PenBrushBracket(const PenBrushBracket&) = delete;
    PenBrushBracket& operator=(const PenBrushBracket&) = delete;

private:
    Canvas& c_;
};

DevicePoint PrintedPoint(DevicePoint p) {
    // Only while printing are points mapped through PrintX and PrintY; on screen they pass
    // unchanged.
    return View().printing ? DevicePoint{PrintX(p.x), PrintY(p.y)} : p;
}

void DrawLine(Canvas& c, const ElementRec& e, const ElementCall& call) {
    // A line in the background colour stays that colour: it is an eraser,
    // also when highlighted or in black and white.
    if (MapLineColour(e.LnColor()) == kBackgroundColour) c.SetPenColour(kBackgroundColour);
    c.MoveTo(PrintedPoint(call.b));
    c.LineTo(PrintedPoint(call.e));
}

void DrawText(Canvas& c, const ElementRec& e, const ElementCall& call) {
    // Inside a figure, hideText is ignored so the figure's own text still draws.
    if (Draw().hideText && !Draw().drawingFigure) return;
    SaveFont(c);
    struct FontBack {
        Canvas& c;
        ~FontBack() { RestoreFont(c); }
    } back{c};
    SetUpTextFont(c, e, call.highlight);
    // A zero font height is replaced by 1 before the text is measured or drawn.
    if (c.Font().height == 0) c.SetFontHeight(1);
    std::string text;
    // During RepaintView this is the single context it built; a direct call outside a repaint
    // builds a fresh context for each text.
    if (Draw().macros) {
        text = ExpandMacros(e.Txt(), *Draw().macros);
    } else {
        text = ExpandMacros(e.Txt(), LiveMacroContext(Draw().planFileName, View().metricMode, View().printing,
                                                      Draw().printScaleText));
    }
    DevicePoint at = call.b;
    // The printed-text rule applies to the print preview too, so the preview matches the page.
    if (View().printing || View().previewActive) {
        ApplyPrintedTextRule(c, e);
        at = PrintedPoint(call.b);
    }
    TextOutRotated(c, at.x, at.y, true, text, e.FontDeg());
}

}  // namespace

// Draws one element: a hidden layer returns before any canvas state is touched.
void DrawElement(const ElementRec& e, Canvas& c, bool highlight, int32_t index, bool rubberBand) {
    if (!LayerVisible(e)) return;
    DrawState& ds = Draw();
    // The main canvas origin is reset for each element, except while cross hairs are drawn or a
    // figure's parts are being drawn.
    if (!ds.crossHairs && !ds.drawingFigure && ds.mainCanvas) ds.mainCanvas->SetWindowOrigin(View().viewOrigin);
    PenBrushBracket bracket(c);
    c.SetBrushStyle(BrushStyle::Hollow);
    if (View().printing) c.SetBackgroundColour(kBackgroundColour);

    ElementCall call;
    call.highlight = highlight;
    call.rubberBand = rubberBand;
    call.index = index;
    // Both ends are converted to device units once here, and every renderer reads them from call.
    call.b = {PlanToDeviceValue(e.BegPt().x), PlanToDeviceValue(e.BegPt().y)};
    call.e = {PlanToDeviceValue(e.EndPt().x), PlanToDeviceValue(e.EndPt().y)};
    SetElementPen(c, e, highlight, rubberBand);
    // An override that returns true replaces the built-in renderer; the pen has already been set,
    // and the bracket still restores it.
    if (ds.renderOverride && ds.renderOverride(c, e, call)) return;

    switch (e.Task()) {
    case TaskLine: DrawLine(c, e, call); break;
    case TaskDimension:
        if (!ds.hideDimensions) DrawDimensionElement(c, e, call);
        break;
    case TaskEllipse: DrawEllipseElement(c, e, call); break;
    case TaskRectangle: DrawRectangleElement(c, e, call); break;
    case TaskScalablePatterns: DrawScaledPattern(c, e, call); break;
    case TaskText: DrawText(c, e, call); break;
    case TaskDoor: DrawDoor(c, e, call); break;
    case TaskArc:
        // An arc whose third point is 0,0 is skipped.
        if (!(e.Pt(2) == PlanPoint{0, 0})) DrawArcElement(c, e, call);
        break;
    case TaskPolygon: DrawPolygonElement(c, e, call); break;
    case TaskFilledPolygon: DrawFilledPolygon(c, e, call); break;
    case TaskWall: DrawWall(c, e, call); break;
    case TaskHide: DrawHide(c, e, call); break;
    case TaskWindow: DrawWindow(c, e, call); break;
    case TaskFigure: DrawFigureElement(c, e, call); break;
    case TaskImage:
        if (!ds.hidePictures) {
            try {
                DrawImageElement(c, e, call);
            } catch (...) {
                // A picture that cannot be drawn is left out; nothing else is stopped.
            }
        }
        break;
    case TaskBezier: DrawBezierElement(c, e, call); break;
    case TaskScalableFilledPoly: DrawScaledFilledPoly(c, e, call); break;
    default: break;  // kinds without a renderer, damaged records among them
    }
}

void RepaintView(const Plan* plan, Canvas& c) {
    DrawState& ds = Draw();
    // While repaintArmed is false, a call only sets it and draws nothing; every later call draws.
    if (!ds.repaintArmed) {
        ds.repaintArmed = true;
        return;
    }
    if (!plan) {
        // Without a plan, the clip box is filled with the button face colour, and the previous
        // brush is put back.
        const CanvasBrush before = c.Brush();
        c.SetBrush({kButtonFaceColour, BrushStyle::Solid, before.pattern});
        c.FillRect(c.ClipBox());
        c.SetBrush(before);
        return;
    }
    // The font face, layer table and macro context are saved here and restored at the end, after
    // either a completed loop or a caught exception.
    const std::string fontFace = c.Font().face;
    const LayerTable* layersBefore = ds.layers;
    const MacroContext* macrosBefore = ds.macros;
    ds.layers = &plan->Layers();
    // One clock reading and one user-name look-up for the whole repaint.
    const MacroContext macros =
        LiveMacroContext(plan->fileName, View().metricMode, View().printing, ds.printScaleText);
    ds.macros = &macros;
    ds.drawing = true;
    c.SetWindowOrigin(View().viewOrigin);
    const bool crossHairs = ds.crossHairs;
    try {
        ClearCanvas(c);
        // Clearing crossHairs for the loop makes DrawElement reset the main canvas origin for
        // every element; the saved value is put back on both paths.
        ds.crossHairs = false;
        for (int i = 0; i < plan->Count(); ++i) {
            try {
                DrawElement(plan->At(i).Rec(), c, false, i, false);
            } catch (...) {
                // One bad element never stops the repaint.
            }
        }
        ds.crossHairs = crossHairs;
        c.SetPenWidth(SavedPenWidth());
        c.SetPenStyle(SavedPenStyle());
    } catch (...) {
        ds.crossHairs = crossHairs;
    }
    ds.drawing = false;
    ds.macros = macrosBefore;
    ds.layers = layersBefore;
    c.SetFontFace(fontFace);
}

// Returns a LimitedText only for a visible, unhidden text element whose point size exceeds
// maxPrintedSize; a limit of 0 means no limit. For example, 40 pt against a limit of 24 gives "40
// pt  " followed by the text, and usually sets the font to 24.
std::optional<LimitedText> SurveyPrintedText(const ElementRec& e, Canvas& c, int32_t index, int32_t maxPrintedSize) {
    if (e.Task() != TaskText || !LayerVisible(e)) return std::nullopt;
    if (Draw().hideText && !Draw().drawingFigure) return std::nullopt;
    PenBrushBracket bracket(c);
    c.SetBrushStyle(BrushStyle::Hollow);
    SaveFont(c);
    struct FontBack {
        Canvas& c;
        ~FontBack() { RestoreFont(c); }
    } back{c};
    SetUpTextFont(c, e, false);
    if (c.Font().height == 0) c.SetFontHeight(1);
    // Printing and preview scale the font height by a quarter before the point size is read: a
    // height of 48 becomes 12.
    if (View().printing || View().previewActive) c.SetFontHeight(RoundInt(c.Font().height * 0.25));
    std::optional<LimitedText> result;
    const int32_t points = c.FontPointSize();
    if (maxPrintedSize != 0 && points > maxPrintedSize) {
        result = LimitedText{std::to_string(points) + " pt  " + e.Txt(), index};
        if (e.LnBkColor() != -69) c.SetFontPointSize(maxPrintedSize);
    }
    return result;
}

}  // namespace krvvu
