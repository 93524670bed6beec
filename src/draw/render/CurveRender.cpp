#include "draw/render/CurveRender.h"

#include <array>
#include <optional>
#include <utility>

#include "draw/render/ArcGeometry.h"
#include "draw/render/CurveOutline.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"

namespace krvvu {

namespace {

// Radii of at most this many device pixels are not filled on the screen: the
// flood fill would leak through so small an outline.
constexpr int32_t kSmallestFilledRadius = 2;

bool UprightAngle(int32_t a) {
    return a == 0 || a == 90 || a == 180 || a == 270 || a == 360;
}

std::optional<CanvasRect> BoxOf(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    for (int64_t v : {left, top, right, bottom})
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return CanvasRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
}

}  // namespace

EllipseShape EllipseShapeOf(DrawContext& ctx, const ElementRec& e) {
    EllipseShape s;
    const int32_t a = e.Pt(1).x;
    int32_t rx = e.Pt(0).x, ry = e.Pt(0).y;
    if (a == 90 || a == 270) std::swap(rx, ry);
    s.upright = rx == ry || UprightAngle(a);
    s.outline.centre = {PlanToDeviceValue(ctx.view, e.BegPt().x), PlanToDeviceValue(ctx.view, e.BegPt().y)};
    s.outline.rx = PlanToDeviceValue(ctx.view, rx);
    s.outline.ry = PlanToDeviceValue(ctx.view, ry);
    s.outline.degrees = a;
    return s;
}

std::optional<CanvasRect> UprightEllipseBox(DrawContext& ctx, const EllipseShape& s) {
    // Each term is print-scaled on its own while printing.
    const int64_t cx = PrintX(ctx.view, s.outline.centre.x), cy = PrintY(ctx.view, s.outline.centre.y);
    const int64_t rx = PrintX(ctx.view, s.outline.rx), ry = PrintY(ctx.view, s.outline.ry);
    return BoxOf(cx - rx, cy - ry, cx + rx, cy + ry);
}

void DrawEllipseElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall&) {
    BrushFromFill(ctx, c, e.FillIndex(), e.FillColour());
    const EllipseShape s = EllipseShapeOf(ctx, e);
    if (s.upright) {
        // A box past the 32-bit range cannot reach any canvas.
        if (const std::optional<CanvasRect> box = UprightEllipseBox(ctx, s)) c.Ellipse(*box);
        return;
    }
    StrokeTurnedEllipse(ctx.view, c, s.outline, OutlineReach::Visible, &ctx.budget);
    const bool printing = ctx.view.printing;
    if (printing || (s.outline.rx > kSmallestFilledRadius && s.outline.ry > kSmallestFilledRadius))
        c.FloodFill({PrintX(ctx.view, s.outline.centre.x), PrintY(ctx.view, s.outline.centre.y)}, c.Pen().colour);
}

void DrawArcElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall&) {
    std::array<DevicePoint, 3> p;
    for (int i = 0; i < 3; ++i)
        p[size_t(i)] = PrintPoint(ctx.view, PlanToDevice(ctx.view, PointAdd(e.BegPt(), e.Pt(i))));
    // Stored as start, end, and a point between them.
    ThreePointArc(c, p[0], p[1], p[2], ctx.arc);
}

void DrawBezierElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall&) {
    ElementRec r = e;
    PrintScaleElement(ctx.view, r);
    // Stored as start, end, first control, second control.
    std::array<DevicePoint, 4> p;
    const int order[] = {0, 2, 3, 1};
    for (size_t k = 0; k < p.size(); ++k) p[k] = PlanToDevice(ctx.view, PointAdd(r.BegPt(), r.Pt(order[k])));
    c.SetRasterMode(RasterMode::CopyPen);
    c.PolyBezier(p);
}

}  // namespace krvvu
