#include "draw/FigureRender.h"

#include <algorithm>

#include "draw/Dispatch.h"
#include "draw/DrawContext.h"
#include "draw/FigurePlace.h"
#include "draw/Geometry.h"
#include "draw/ViewState.h"
#include "plan/FigureRegistry.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

// A figure may hold Figure elements, and a library may name itself. Nesting
// is allowed this deep, and one figure draws at most this many members in
// all, so that no library can make a repaint run forever.
constexpr int kMaxFigureDepth = 3;
constexpr int64_t kMaxMembersPerFigure = 100000;

int g_depth = 0;
int64_t g_membersLeft = 0;

// Libraries drawn larger when the view is zoomed out, up to twice.
bool IsScaledLibrary(int32_t l) {
    return (l >= 9 && l <= 17) || l == 27;
}

// Libraries drawn to metric sizes already.
bool IsMetricLibrary(int32_t l) {
    return l == 5 || (l >= 9 && l <= 17) || (l >= 21 && l <= 23);
}

// Puts back what drawing a figure changes, also when a member fails.
class FigureScope {
public:
    FigureScope() : drawingFigure_(Draw().drawingFigure), zoomDivisor_(View().zoomDivisor) {
        if (g_depth == 0) g_membersLeft = kMaxMembersPerFigure;
        ++g_depth;
        Draw().drawingFigure = true;
    }
    ~FigureScope() {
        --g_depth;
        Draw().drawingFigure = drawingFigure_;
        View().zoomDivisor = zoomDivisor_;
    }
    FigureScope(const FigureScope&) = delete;
    FigureScope& operator=(const FigureScope&) = delete;

private:
    bool drawingFigure_;
    int32_t zoomDivisor_;
};

float TimesExtended(float v, long double f) {
    return static_cast<float>(static_cast<long double>(v) * f);
}

}  // namespace

void DrawFigure(Canvas& c, const FigureCall& f) {
    const FigureLibrary* lib = MasterFigures().Library(f.library);
    const LibraryFigure* fig = lib ? lib->Figure(f.figure) : nullptr;
    if (!fig || g_depth >= kMaxFigureDepth) return;
    FigureScope scope;

    const ViewState& view = View();
    const Settings& settings = AppSettings();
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
        if (g_membersLeft-- <= 0) break;
        ElementRec m = obj.Rec();
        // White members stay white: they mask what lies under the figure.
        if (m.LnColor() != 15) m.SetLnColor(f.colour);
        PlaceFigureMember(m, *fig, place);
        if (m.Task() == TaskText) {
            m.SetFontColor(f.colour);
            if (scaled) {
                m.SetLnBkColor(1000);
                m.SetFontSize(settings.fontHeightForPredrawnFigures);
            }
        }
        if (forPrint && boldness > 0) m.SetLnWidth(Wrap32(int64_t(m.LnWidth() == 0 ? 1 : m.LnWidth()) * boldness));
        DrawElement(m, c, f.selected, -1, false);
    }
}

void DrawFigureElement(Canvas& c, const ElementRec& e, const ElementCall& call) {
    EnsureFigureLibraries();
    FigureCall f;
    f.library = e.Pt(0).x;
    f.figure = e.Pt(0).y;
    f.sx = FigureScaleOf(e.Pt(1).x);
    f.sy = FigureScaleOf(e.Pt(1).y);
    f.angle = e.Pt(2).x;
    f.colour = e.LnColor();
    f.selected = call.highlight;
    f.insertion = call.b;
    f.begPt = e.BegPt();
    DrawFigure(c, f);
}

}  // namespace krvvu
