#include "draw/render/DimensionRender.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "draw/render/DrawContext.h"
#include "draw/view/LengthFormat.h"
#include "draw/view/ViewState.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

// The marks are laid out with this value of pi; a truer one moves some of
// their end pixels.
constexpr double kMarkPi = 3.1416;

std::string CutLabel(std::string_view s) {
    return std::string(s.substr(0, std::min(s.size(), kDimLabelMax)));
}

// Half-way between two coordinates, the half cut toward zero; always fits.
int32_t Middle(int32_t a, int32_t b) {
    const int64_t lo = std::min(a, b), hi = std::max(a, b);
    return int32_t(lo + (hi - lo) / 2);
}

int32_t Add(int64_t a, int64_t b) {
    return Wrap32(a + b);
}

bool Printed(DrawContext& ctx) {
    return ctx.view.printing || ctx.view.previewActive;
}

// Printer units across per printer unit down: keeps printed marks and
// labels square when the two print factors differ.
double PrintAspect(DrawContext& ctx) {
    const float y = ctx.view.printScaleY;
    return y == 0.0f ? 1.0 : double(ctx.view.printScaleX / y);
}

// Puts the font, text colour and brush back as they were, also when drawing
// fails. A local save: the shared save slots hold what the element bracket
// restores after the dimension.
class LabelStateBack {
public:
    explicit LabelStateBack(Canvas& c) : c_(c), font_(c.Font()), text_(c.TextColour()), brush_(c.Brush()) {}
    ~LabelStateBack() {
        c_.SetFont(font_);
        c_.SetTextColour(text_);
        c_.SetBrush(brush_);
    }
    LabelStateBack(const LabelStateBack&) = delete;
    LabelStateBack& operator=(const LabelStateBack&) = delete;

private:
    Canvas& c_;
    CanvasFont font_;
    ColourRef text_;
    CanvasBrush brush_;
};

// Step 9 of the dimension: the remembered pen width and style come back.
class PenWidthStyleBack {
public:
    explicit PenWidthStyleBack(Canvas& c) : c_(c), width_(c.Pen().width), style_(c.Pen().style) {}
    ~PenWidthStyleBack() {
        c_.SetPenWidth(width_);
        c_.SetPenStyle(style_);
    }
    PenWidthStyleBack(const PenWidthStyleBack&) = delete;
    PenWidthStyleBack& operator=(const PenWidthStyleBack&) = delete;

private:
    Canvas& c_;
    int32_t width_;
    PenStyle style_;
};

// The label font of the dimension settings; on a printed page its height is
// scaled by "Text Size Factor".
void SetLabelFont(DrawContext& ctx, Canvas& c) {
    const DimensionStyle& dim = ctx.settings.dim;
    CanvasFont f;
    f.face = dim.fontName.toLatin1().toStdString();
    f.pointSize = dim.fontSize;
    f.height = 0;
    f.bold = dim.bold;
    f.italic = dim.italic;
    if (Printed(ctx)) {
        // The height the point size gives on this canvas, as the platform
        // rounds it (half away from zero), then scaled.
        const double points = std::round(double(dim.fontSize) * c.FontDpi() / 72.0);
        int32_t height = RoundInt(-points * double(ctx.settings.textSizeFactor) / 100.0);
        // A zero height would hand the size back to the point size.
        if (height == 0) height = 1;
        f.height = height;
    }
    c.SetFont(f);
}

int32_t MarkSizeInLabelFont(Canvas& c) {
    return c.TextExtent("H").cy / 2;
}

// The label over (or beside) the middle of the line; returns the mark size.
int32_t DrawLabel(DrawContext& ctx, Canvas& c, DevicePoint p1, DevicePoint p2, std::string text,
                  std::string_view label) {
    const DimensionStyle& dim = ctx.settings.dim;
    if (!label.empty()) text = CutLabel(label);
    SetLabelFont(ctx, c);
    const double r = Printed(ctx) ? PrintAspect(ctx) : 1.0;
    const bool printing = ctx.view.printing;
    c.SetTextColour(c.Pen().colour);

    const CanvasSize ext = c.TextExtent(text);
    const int32_t tw = ext.cx, th = ext.cy;
    const int32_t mx = Middle(p1.x, p2.x), my = Middle(p1.y, p2.y);
    if (p1.x == p2.x && dim.inlineVertical) {
        // Reads upward along the line, centred on it.
        const int32_t ty = Add(my, tw / 2);
        const int32_t tx = Add(mx, -(RoundInt(th * r) / 2));
        c.SetBrush({kBackgroundColour, BrushStyle::Solid, c.Brush().pattern});
        if (!dim.aboveLine) {
            // The box spans ty - tw .. ty; it is handed over top edge first
            // so that it is filled like the box of a level label.
            const int32_t right = printing ? Add(tx, RoundInt(th * r)) : Add(tx, th);
            const int32_t top = printing ? RoundInt(double(ty) - double(tw) / r) : Add(ty, -int64_t(tw));
            c.FillRect({tx, std::min(top, ty), right, std::max(top, ty)});
        }
        c.SetBrushStyle(BrushStyle::Hollow);
        if (!dim.aboveLine)
            TextOutRotated(c, tx, ty, true, text, 900);
        else
            TextOutRotated(c, Add(tx, -(th / 2)), ty, true, text, 900);
    } else {
        const int32_t tx = Add(mx, -(tw / 2));
        const int32_t ty = Add(my, -(th / 2));
        c.SetBrush({kBackgroundColour, BrushStyle::Solid, c.Brush().pattern});
        if (!dim.aboveLine) {
            c.FillRect({tx, ty, Add(tx, tw), Add(ty, th)});
            c.TextOut({tx, ty}, text);
        } else {
            c.TextOut({tx, Add(ty, -(th / 2))}, text);
            // The opaque text cell may reach the line of a level dimension.
            if (p1.y == p2.y) {
                c.MoveTo(p1);
                c.LineTo(p2);
            }
        }
    }
    return MarkSizeInLabelFont(c);
}

// From p, size long in the direction given in degrees (counter-clockwise,
// y up); only the across part is stretched by q.
void Stroke(Canvas& c, DevicePoint p, double degrees, double size, double q) {
    const double a = degrees * kMarkPi / 180.0;
    c.MoveTo(p);
    c.LineTo(Add(p.x, RoundInt(size * q * std::cos(a))), Add(p.y, -int64_t(RoundInt(size * std::sin(a)))));
}

void DrawEndMarks(DrawContext& ctx, Canvas& c, DevicePoint p1, DevicePoint p2, double theta, int32_t endStyle,
                  int32_t k) {
    if (endStyle == kDimEndNone) return;
    const bool slashes = endStyle == kDimEndSlashes;
    double a = slashes ? 225 : 315;
    const int32_t s = ctx.settings.dim.endStyle == kDimEndShortMarks ? std::max(k - 2, 3) : k;
    const double q = ctx.view.printing ? PrintAspect(ctx) : 1.0;
    // The angle runs on from the first end to the second: slashes stay one
    // straight stroke across each end, arrowheads turn to point outward.
    for (DevicePoint p : {p1, p2}) {
        for (int stroke = 0; stroke < 2; ++stroke) {
            Stroke(c, p, a + theta, s, q);
            a += slashes ? 180 : 90;
            if (a > 360) a -= 360;
        }
    }
}

void DrawEndBars(DrawContext& ctx, Canvas& c, DevicePoint p1, DevicePoint p2, double theta, int32_t k) {
    const double q = ctx.view.printing ? PrintAspect(ctx) : 1.0;
    for (DevicePoint p : {p1, p2}) {
        Stroke(c, p, theta + 90, k, q);
        Stroke(c, p, theta - 90, k, q);
    }
}

// While printing with "Omit Dimensions if no room": true when the measured
// text (in the canvas's font) is longer than the printed dimension.
bool NoRoom(DrawContext& ctx, Canvas& c, DevicePoint p1, DevicePoint p2, int32_t m, const std::string& text) {
    if (!ctx.view.printing || !ctx.settings.omitDimensionsIfNoRoom) return false;
    const int32_t w = c.TextExtent(text).cx;
    const int64_t dx = std::llabs(int64_t(p1.x) - p2.x), dy = std::llabs(int64_t(p1.y) - p2.y);
    if (dx >= dy) return PrintX(ctx.view, m) < w;
    return ctx.settings.dim.inlineVertical && PrintY(ctx.view, m) < w;
}

}  // namespace

int32_t DimensionMarkSize(DrawContext& ctx, Canvas& c) {
    LabelStateBack back(c);
    SetLabelFont(ctx, c);
    return MarkSizeInLabelFont(c);
}

void DrawDimension(DrawContext& ctx, Canvas& c, DevicePoint p1, DevicePoint p2, PlanPoint begPlan, PlanPoint endPlan,
                   int32_t endStyle, std::string_view label, int32_t width, PenStyle style) {
    const DimensionStyle& dim = ctx.settings.dim;
    PenWidthStyleBack penBack(c);
    c.SetPenStyle(dim.alwaysSolid ? PenStyle::Solid : style);
    c.SetPenWidth(dim.thinPen ? 1 : width);

    // Degrees counter-clockwise from +x with y up.
    const double theta = RadToDeg360(ArcTan2Of(double(p1.y) - p2.y, double(p2.x) - p1.x));
    const int32_t m = RoundedHypot(Wrap32(int64_t(std::max(begPlan.x, endPlan.x)) - std::min(begPlan.x, endPlan.x)),
                                   Wrap32(int64_t(std::max(begPlan.y, endPlan.y)) - std::min(begPlan.y, endPlan.y)));
    // Built by appending: GCC 12 warns falsely about " " + std::string.
    std::string text = " ";
    text += FormatLength(ctx.view, m, dim.usaType, dim.metricUnit);
    text = CutLabel(text);
    if (NoRoom(ctx, c, p1, p2, m, text)) return;

    if (ctx.dimensions.drawLine) {
        c.MoveTo(p1);
        c.LineTo(p2);
    }
    int32_t k = 0;
    {
        LabelStateBack back(c);
        k = DrawLabel(ctx, c, p1, p2, text, label);
    }
    c.SetPenStyle(PenStyle::Solid);
    DrawEndMarks(ctx, c, p1, p2, theta, endStyle, k);
    if (ctx.dimensions.endBars) DrawEndBars(ctx, c, p1, p2, theta, k);
}

void DrawDimensionElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call) {
    const DevicePoint p1 = ctx.view.printing ? PrintPoint(ctx.view, call.b) : call.b;
    const DevicePoint p2 = ctx.view.printing ? PrintPoint(ctx.view, call.e) : call.e;
    // A damaged style byte draws solid, as the element pen does.
    const PenStyle style = e.LnStyle() <= 6 ? static_cast<PenStyle>(e.LnStyle()) : PenStyle::Solid;
    DrawDimension(ctx, c, p1, p2, e.BegPt(), e.EndPt(), e.I32(rec::DimEndStyle),
                  e.ShortString(rec::DimLabel, int(kDimLabelMax)), e.LnWidth(), style);
}

}  // namespace krvvu
