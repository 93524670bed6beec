/*
 * Places copies of a library figure's members where a Figure element puts them, and measures the
 * box they cover together. FigureElementExtent looks up the library and figure from the element's
 * stored points. FigureExtent then turns the insertion point into device units and back, places
 * each member copy with PlaceFigureMember and widens one box by that member's box from MemberBox.
 * Ellipses, texts and arcs are measured by the caller's functions, and other kinds by their stored
 * points.
 */
#include "draw/render/FigurePlace.h"

#include <algorithm>

#include "draw/geometry/Geometry.h"
#include "draw/render/DrawContext.h"
#include "draw/render/ElementTransform.h"
#include "draw/view/ViewState.h"
#include "plan/FigureRegistry.h"

namespace krvvu {

namespace {

// Since a box starts with lo at the int32 maximum and hi at 0, hi never falls below 0.
void Widen(FigureBox& box, PlanPoint p) {
    box.lo.x = std::min(box.lo.x, p.x);
    box.lo.y = std::min(box.lo.y, p.y);
    box.hi.x = std::max(box.hi.x, p.x);
    box.hi.y = std::max(box.hi.y, p.y);
}

// Each stored point is offset by BegPt before it counts.
void WidenPoints(FigureBox& box, const ElementRec& e, int count) {
    const PlanPoint b = e.BegPt();
    for (int i = 0; i < count; ++i) Widen(box, PointAdd(b, e.Pt(i)));
}

FigureBox MemberBox(const ElementRec& e, const FigureMemberBoxes& boxes) {
    FigureBox box;
    // Both corners of a measured box are widened into, so their order does not matter.
    auto measured = [&](const FigureMemberBox& fn) {
        if (fn) {
            const FigureBox b = fn(e);
            Widen(box, b.lo);
            Widen(box, b.hi);
        } else {
            Widen(box, e.BegPt());
            Widen(box, e.EndPt());
        }
    };
    switch (e.Task()) {
    case TaskEllipse:
        measured(boxes.ellipse);
        break;
    case TaskText:
        measured(boxes.text);
        break;
    case TaskArc:
        measured(boxes.arc);
        break;
    // Four-cornered kinds count four stored points and a door three; polygons count only their
    // used points.
    case TaskRectangle:
    case TaskWall:
    case TaskHide:
    case TaskWindow:
        WidenPoints(box, e, 4);
        break;
    case TaskDoor:
        WidenPoints(box, e, 3);
        break;
    case TaskPolygon:
    case TaskFilledPolygon:
        WidenPoints(box, e, e.UsedPointCount());
        break;
    default:
        Widen(box, e.BegPt());
        Widen(box, e.EndPt());
        break;
    }
    return box;
}

}  // namespace

// The product is formed in double and then narrowed to float, so 150 hundredths gives 1.5f.
float FigureScaleOf(int32_t hundredths) {
    return static_cast<float>(hundredths * 0.01);
}

void PlaceFigureMember(DrawContext& ctx, ElementRec& m, const LibraryFigure& figure, const FigurePlacement& p) {
    // The figure's centre (halves cut toward zero) lands on the insertion point.
    const PlanPoint shift{Wrap32(int64_t(p.insertion.x) - figure.width / 2),
                          Wrap32(int64_t(p.insertion.y) - figure.height / 2)};
    // With the insertion point at x 1000 and a figure 201 wide, the shift is 1000 - 100 = 900.
    m.SetBegPt(PointAdd(m.BegPt(), shift));
    m.SetEndPt(PointAdd(m.EndPt(), shift));
    // Scaling is skipped only when both factors are exactly 1.
    if (p.sx != 1.0f || p.sy != 1.0f) {
        const ResizeRect job{p.sx, p.sy, p.insertion, p.insertion};
        ScaleElement(ctx, m, job);
        // The font size follows the larger factor, so sx 0.5 and sy 0.8 give 0.8 times the size,
        // rounded.
        if (m.Task() == TaskText && (p.sx < 1.0f || p.sy < 1.0f))
            m.SetFontSize(RoundInt(m.FontSize() * double(std::max(p.sx, p.sy))));
    }
    // Turning is about the Figure element's point, not about the insertion point.
    if (p.angle != 0 && p.angle != 360) RotateElement(m, p.angle, p.turnAbout);
}

FigureBox FigureExtent(DrawContext& ctx, const LibraryFigure& figure, PlanPoint p, float sx, float sy, int32_t angle,
                       const FigureMemberBoxes& boxes) {
    FigureBox box;
    FigurePlacement place;
    // PlanToDeviceValue and then the product with the divisor cut the point to a multiple of the
    // divisor, as drawing does; at divisor 10, 1005 becomes 1000.
    const PlanPoint device{PlanToDeviceValue(ctx.view, p.x), PlanToDeviceValue(ctx.view, p.y)};
    const int32_t z = ctx.view.zoomDivisor;
    place.insertion = {Wrap32(int64_t(device.x) * z), Wrap32(int64_t(device.y) * z)};
    place.turnAbout = p;
    place.sx = sx;
    place.sy = sy;
    place.angle = angle;
    // Each member is placed on a copy of its record, so the library figure is left unchanged.
    for (const PlanElement& obj : figure.elements) {
        ElementRec m = obj.Rec();
        PlaceFigureMember(ctx, m, figure, place);
        const FigureBox b = MemberBox(m, boxes);
        Widen(box, b.lo);
        Widen(box, b.hi);
    }
    return box;
}

std::optional<FigureBox> FigureElementExtent(DrawContext& ctx, const ElementRec& e, const FigureMemberBoxes& boxes) {
    // Pt(0) gives the library and figure numbers, Pt(1) the scales in hundredths and Pt(2).x the
    // angle; a missing registry, library or figure gives nothing.
    const FigureLibrary* lib = ctx.figures ? ctx.figures->Library(e.Pt(0).x) : nullptr;
    const LibraryFigure* fig = lib ? lib->Figure(e.Pt(0).y) : nullptr;
    if (!fig) return std::nullopt;
    return FigureExtent(ctx, *fig, e.BegPt(), FigureScaleOf(e.Pt(1).x), FigureScaleOf(e.Pt(1).y), e.Pt(2).x, boxes);
}

}  // namespace krvvu
