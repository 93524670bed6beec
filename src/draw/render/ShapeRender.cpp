#include "draw/render/ShapeRender.h"

#include <array>
#include <vector>

#include "draw/render/DrawContext.h"
#include "draw/view/Patterns.h"
#include "draw/view/ViewState.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

// Fill indexes that pick one of the bitmap patterns (index - 92).
constexpr int32_t kFirstPatternFill = 93;
constexpr int32_t kLastPatternFill = 131;

// The record as it is drawn: print-scaled while a page is printed.
ElementRec DrawnCopy(DrawContext& ctx, const ElementRec& e) {
    ElementRec r = e;
    PrintScaleElement(ctx.view, r);
    return r;
}

}  // namespace

std::array<DevicePoint, 4> SumFirstCorners(DrawContext& ctx, const ElementRec& r) {
    std::array<DevicePoint, 4> v;
    for (int i = 0; i < 4; ++i) v[size_t(i)] = PlanToDevice(ctx.view, PointAdd(r.BegPt(), r.Pt(i)));
    return v;
}

std::vector<DevicePoint> ConvertFirstVertices(DrawContext& ctx, const ElementRec& r) {
    // The count byte may claim more points than the record holds.
    const int n = r.UsedPointCount();
    const DevicePoint origin = PlanToDevice(ctx.view, r.BegPt());
    std::vector<DevicePoint> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = PointAdd(PlanToDevice(ctx.view, r.Pt(i)), origin);
    return v;
}

void DrawRectangleElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall&) {
    // The four stored corners, so a turned rectangle stays turned.
    const std::array<DevicePoint, 4> v = SumFirstCorners(ctx, DrawnCopy(ctx, e));
    c.Polygon(v);
}

void DrawPolygonElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall&) {
    const std::vector<DevicePoint> v = ConvertFirstVertices(ctx, DrawnCopy(ctx, e));
    c.Polygon(v);
}

void DrawFilledPolygon(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call) {
    const ElementRec r = DrawnCopy(ctx, e);
    const bool blackAndWhite = ctx.blackAndWhite;
    const CanvasBrush before = c.Brush();
    const int32_t fill = r.FillIndex();
    const bool pattern = fill >= kFirstPatternFill && fill <= kLastPatternFill;
    if (pattern) {
        // A bitmap pattern: its 0 bits in the line colour (fill palette), its 1 bits white.
        c.SetTextColour(blackAndWhite ? ColourRef(0) : MapFillColour(r.LnColour()));
        c.SetBackgroundColour(kBackgroundColour);
        c.SetBrushPattern(Pattern(fill - (kFirstPatternFill - 1)));
    } else {
        BrushFromFill(ctx, c, fill, r.FillColour());
    }
    const std::vector<DevicePoint> v = ConvertFirstVertices(ctx, r);

    if (call.highlight) {
        // Highlighted: only a magenta outline, no fill.
        c.SetBrushStyle(BrushStyle::Hollow);
        c.SetPenColour(kHighlightColour);
    } else if (blackAndWhite) {
        c.SetPenColour(MapFillColour(r.LnColour()) == kBackgroundColour ? kBackgroundColour : ColourRef(0));
    } else {
        c.SetPenColour(MapLineColour(r.LnColour()));
    }
    if (r.LnBkColour() == kNoOutlineMark && !call.highlight) c.SetPenColour(kBackgroundColour);

    c.Polygon(v);
    if (pattern) {
        // The pattern is taken off the brush again.
        CanvasBrush b = c.Brush();
        b.pattern = before.pattern;
        if (b.style == BrushStyle::Pattern) b.style = before.style;
        c.SetBrush(b);
    }
}

void DrawHide(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call) {
    const ElementRec r = DrawnCopy(ctx, e);
    c.SetBrushColour(kBackgroundColour);
    c.SetPenColour(call.highlight ? kHighlightColour : kBackgroundColour);
    const BrushStyle style = c.Brush().style;
    c.SetBrushStyle(BrushStyle::Solid);

    // Corners taken as top-left, top-right, bottom-right, bottom-left.
    std::array<DevicePoint, 4> v = SumFirstCorners(ctx, r);
    if (!ctx.settings.hideUnderOutline) {
        // One pixel inward, so the outlines of neighbours on the mask's border stay visible.
        static constexpr std::array<DevicePoint, 4> kInward = {{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
        for (size_t i = 0; i < v.size(); ++i) v[i] = PointAdd(v[i], kInward[i]);
    }
    c.Polygon(v);
    c.SetBrushStyle(style);
}

}  // namespace krvvu
