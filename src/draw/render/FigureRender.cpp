#include "draw/render/FigureRender.h"

#include <algorithm>

#include "draw/geometry/Geometry.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/FigurePlace.h"
#include "draw/render/PictureWork.h"
#include "draw/view/ViewState.h"
#include "plan/FigureRegistry.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

// Libraries drawn larger when the view is zoomed out, up to twice.
bool IsScaledLibrary(int32_t l) {
    return (l >= 9 && l <= 17) || l == 27;
}

// Libraries drawn to metric sizes already.
bool IsMetricLibrary(int32_t l) {
    return l == 5 || (l >= 9 && l <= 17) || (l >= 21 && l <= 23);
}

float TimesExtended(float v, long double f) {
    return static_cast<float>(static_cast<long double>(v) * f);
}

}  // namespace

void DrawFigure(DrawContext& ctx, Canvas& c, const FigureCall& f) {
    // A figure may hold Figure elements, and a library may name itself: the
    // budget bounds the nesting and the members drawn in all, so that no
    // library can make a repaint run forever.
    const FigureLibrary* lib = ctx.figures ? ctx.figures->Library(f.library) : nullptr;
    const LibraryFigure* fig = lib ? lib->Figure(f.figure) : nullptr;
    if (!fig || ctx.figureDepth >= ctx.budget.maxFigureDepth) return;
    // The members are drawn with a copy of the context: whatever they change
    // (the zoom divisor among it) stays with them, but their pictures count
    // against the drawing's (or, for a figure drawn alone, the figure's).
    const PictureWorkScope pictures(ctx);
    DrawContext member = ctx;
    if (member.figureDepth == 0) member.figureMembersLeft = ctx.budget.maxMembersPerFigure;
    ++member.figureDepth;
    member.drawingFigure = true;
    struct MembersBack {
        DrawContext& outer;
        const DrawContext& inner;
        ~MembersBack() { outer.figureMembersLeft = inner.figureMembersLeft; }
    } back{ctx, member};

    const ViewState& view = member.view;
    const Settings& settings = member.settings;
    const bool scaled = IsScaledLibrary(f.library);
    FigurePlacement place;
    place.sx = f.sx;
    place.sy = f.sy;
    if (scaled) {
        // Symbols keep their size on the screen, up to twice the reference zoom.
        const long double k =
            static_cast<long double>(view.zoomSetting) / (view.referenceZoom == 0 ? 1 : view.referenceZoom);
        place.sx = std::min(TimesExtended(place.sx, k), 2.0f);
        place.sy = std::min(TimesExtended(place.sy, k), 2.0f);
    }
    if (view.metricMode && settings.scaleFiguresToMetric && !IsMetricLibrary(f.library)) {
        place.sx = TimesExtended(place.sx, 0.78125L);
        place.sy = TimesExtended(place.sy, 0.78125L);
    }
    // The insertion point comes in device units: back in plan units it is
    // BegPt cut toward zero to a multiple of the zoom divisor.
    const int32_t z = view.zoomDivisor;
    place.insertion = {Wrap32(int64_t(f.insertion.x) * z), Wrap32(int64_t(f.insertion.y) * z)};
    place.turnAbout = f.begPt;
    place.angle = f.angle;
    const bool forPrint = view.printing || view.previewActive;
    const int32_t boldness = std::min<int32_t>(settings.printLineBoldness, 10);

    for (const PlanElement& obj : fig->elements) {
        if (obj.Rec().Task() == TaskUndefined) break;  // the figure's end marker
        if (member.figureMembersLeft-- <= 0) break;
        ElementRec m = obj.Rec();
        // White members stay white: they mask what lies under the figure.
        if (m.LnColour() != 15) m.SetLnColour(f.colour);
        PlaceFigureMember(member, m, *fig, place);
        if (m.Task() == TaskText) {
            m.SetFontColour(f.colour);
            if (scaled) {
                m.SetLnBkColour(kFigureTextMark);
                m.SetFontSize(settings.fontHeightForPredrawnFigures);
            }
        }
        if (forPrint && boldness > 0) m.SetLnWidth(Wrap32(int64_t(m.LnWidth() == 0 ? 1 : m.LnWidth()) * boldness));
        DrawElement(member, m, c, f.selected, -1, false);
    }
}

void DrawFigureElement(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call) {
    if (ctx.figures) ctx.figures->EnsureLoaded();
    FigureCall f;
    f.library = e.Pt(0).x;
    f.figure = e.Pt(0).y;
    f.sx = FigureScaleOf(e.Pt(1).x);
    f.sy = FigureScaleOf(e.Pt(1).y);
    f.angle = e.Pt(2).x;
    f.colour = e.LnColour();
    f.selected = call.highlight;
    f.insertion = call.b;
    f.begPt = e.BegPt();
    DrawFigure(ctx, c, f);
}

}  // namespace krvvu
