#include "draw/render/ElementReach.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "draw/canvas/RasterCanvas.h"
#include "draw/render/ArcGeometry.h"
#include "draw/render/CurveRender.h"
#include "draw/render/DimensionRender.h"
#include "draw/render/DoorDimText.h"
#include "draw/render/DoorRender.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/render/TextRender.h"
#include "draw/view/ViewState.h"
#include "plan/Macros.h"

namespace krvvu {

namespace {

// Plan coordinates beyond this (sums of a point and its origin included)
// could wrap in the renderers' 32-bit arithmetic; such elements are
// visited always.
constexpr int64_t kSafePlan = int64_t(1) << 30;
// A pen wider than this is taken as reaching anywhere.
constexpr int32_t kWidestCulledPen = 1 << 16;
// Rounding of device points taken one part at a time, antialiasing-free
// pixel rules, line caps and joins: a few pixels around every shape.
constexpr int64_t kSlack = 4;
// Characters in the longest label measured: a dimension label is cut at 20,
// a door width text of a damaged record stays below this.
constexpr int kLongestLabel = 24;
// The widest pen a figure's member is taken to draw with.
constexpr int64_t kWidestFigurePen = 256;

// Accumulates plan points, then turns them into device units.
struct PlanBounds {
    int64_t loX = INT64_MAX, loY = INT64_MAX, hiX = INT64_MIN, hiY = INT64_MIN;
    bool safe = true;

    void Add(int64_t x, int64_t y) {
        if (std::llabs(x) > kSafePlan || std::llabs(y) > kSafePlan) safe = false;
        loX = std::min(loX, x), loY = std::min(loY, y);
        hiX = std::max(hiX, x), hiY = std::max(hiY, y);
    }
    void Add(PlanPoint p) { Add(p.x, p.y); }
    void AddOffset(PlanPoint origin, PlanPoint p) { Add(int64_t(origin.x) + p.x, int64_t(origin.y) + p.y); }
    // The longer side, in plan units: an arc or swing centred on one of the
    // points with a radius between two of them stays within this of the box.
    int64_t Span() const { return std::max(hiX - loX, hiY - loY); }
};

int64_t FloorDiv(int64_t v, int64_t z) {
    return v >= 0 ? v / z : -((-v + z - 1) / z);
}

int64_t CeilDiv(int64_t v, int64_t z) {
    return -FloorDiv(-v, z);
}

int64_t ZoomOf(const ViewState& view) {
    return view.zoomDivisor == 0 ? 1 : std::llabs(int64_t(view.zoomDivisor));
}

// FloorDiv for the coordinates of a safe box, which every element of a plan
// passes through when the index is built: the coordinate times the zoom's
// reciprocal in doubles is within one of the answer (a safe coordinate and
// the zoom stay within 2^31), and one multiplication puts it right, where
// four 64-bit divisions per box cost a quarter of the build.
int64_t FloorDivNear(int64_t v, int64_t z, double reciprocal) {
    int64_t q = int64_t(double(v) * reciprocal);
    if (q * z > v)
        --q;
    else if ((q + 1) * z <= v)
        ++q;
    return q;
}

// The box in device units, widened by `plan` plan units and `device` pixels.
std::optional<ReachBox> ToDevice(const ViewState& view, const PlanBounds& b, int64_t plan, int64_t device) {
    if (!b.safe || b.loX > b.hiX) return std::nullopt;
    const int64_t z = ZoomOf(view);
    const int64_t pad = (plan == 0 ? 0 : CeilDiv(plan, z)) + device + kSlack;
    const double r = 1.0 / double(z);
    return ReachBox{FloorDivNear(b.loX, z, r) - pad, FloorDivNear(b.loY, z, r) - pad,
                    -FloorDivNear(-b.hiX, z, r) + pad, -FloorDivNear(-b.hiY, z, r) + pad};
}

// The widest single character of the font (codes 32 to 255) and the height
// of an "H", measured on a raster canvas at screen resolution. Measuring
// them shapes 225 texts, several milliseconds, and every index build of
// every zoom asks for the same two label fonts, so each font's answer is
// remembered for the process (fonts do not change under a running viewer).
struct GlyphRunSizes {
    int64_t widest = 0;
    int64_t height = 0;
};

GlyphRunSizes GlyphRunSizesOf(const CanvasFont& font) {
    static std::mutex mutex;
    static std::vector<std::pair<CanvasFont, GlyphRunSizes>> remembered;
    constexpr size_t kMostRemembered = 64;
    {
        std::lock_guard lock(mutex);
        for (const auto& [f, sizes] : remembered)
            if (f == font) return sizes;
    }
    RasterCanvas measuring(1, 1);
    measuring.SetFont(font);
    GlyphRunSizes sizes;
    for (int ch = 32; ch < 256; ++ch) {
        const char s[2] = {char(ch), 0};
        sizes.widest = std::max<int64_t>(sizes.widest, measuring.TextExtent(s).cx);
    }
    sizes.height = std::llabs(int64_t(measuring.TextExtent("H").cy));
    std::lock_guard lock(mutex);
    if (remembered.size() >= kMostRemembered) remembered.clear();
    remembered.emplace_back(font, sizes);
    return sizes;
}

int64_t WidestGlyphRun(const CanvasFont& font, int count) {
    const GlyphRunSizes sizes = GlyphRunSizesOf(font);
    return sizes.widest * count + sizes.height * 2;
}

int64_t WidestGlyph(Canvas& measuring) {
    int64_t widest = 0;
    for (const char* s : {"W", "M", "@", "m", "w"}) widest = std::max<int64_t>(widest, measuring.TextExtent(s).cx);
    return widest;
}

// Whether the element's pen is narrow enough for its reach to be worked out.
bool CulledPen(const ElementRec& e) {
    const int32_t width = e.LnWidth();
    return width >= 0 && width <= kWidestCulledPen;
}

// A text's reach, with its stored and its expanded text at hand.
std::optional<ReachBox> TextReach(DrawContext& ctx, const ElementRec& e, Canvas& measuring, std::string_view raw,
                                  std::string_view text) {
    SetUpTextFont(ctx, measuring, e, false);
    if (measuring.Font().height == 0) measuring.SetFontHeight(1);
    // A text with macro words is measured as it reads now, with room for a
    // clock or date that reads longer later.
    const int64_t room = text == raw ? 0 : kLongestLabel * WidestGlyph(measuring);
    const CanvasSize ext = measuring.TextExtent(text);
    const int64_t h = std::llabs(int64_t(ext.cy)), w = std::llabs(int64_t(ext.cx)) + room;
    // Turned about its top-left corner by any angle: within the circle of the
    // box's diagonal; italic overhang and underline within one more height.
    PlanBounds b;
    b.Add(e.BegPt());
    return ToDevice(ctx.view, b, 0, w + 2 * h);
}

// A text as stored and as it reads now; the stored bytes themselves, with
// nothing copied, when it holds no macro word (most texts).
struct TextNow {
    std::string_view raw;
    bool holdsWord = false;
    std::string expanded;  // only when it holds a word

    std::string_view Reads() const { return holdsWord ? std::string_view(expanded) : raw; }
    bool Changes() const { return holdsWord && expanded != raw; }
};

TextNow TextAsItReads(const ElementRec& e, const MacroContext& macros) {
    TextNow t;
    t.raw = e.TxtView();
    t.holdsWord = HoldsMacroWord(t.raw);
    if (t.holdsWord) t.expanded = ExpandMacros(t.raw, macros);
    return t;
}

std::optional<ReachBox> TextReach(DrawContext& ctx, const ElementRec& e, Canvas& measuring) {
    if (!ctx.macros) return std::nullopt;
    const TextNow t = TextAsItReads(e, *ctx.macros);
    return TextReach(ctx, e, measuring, t.raw, t.Reads());
}

int64_t DoorTextReach(DrawContext& ctx, const ElementRec& e, Canvas& measuring) {
    CanvasFont door;
    door.face = "Arial";
    door.height = ScaleByReference(ctx.view, ctx.settings.doorDimFontHeight);
    door.bold = true;
    door.italic = true;
    measuring.SetFont(door);
    const CanvasSize ext = measuring.TextExtent(DoorDimText(ctx, DoorWidth(e)));
    return std::llabs(int64_t(ext.cx)) + 2 * std::llabs(int64_t(ext.cy));
}

std::optional<ReachBox> ArcReach(DrawContext& ctx, const ElementRec& e, int64_t pen) {
    PlanBounds plan;
    for (int i = 0; i < 3; ++i) plan.AddOffset(e.BegPt(), e.Pt(i));
    if (!plan.safe) return std::nullopt;
    // The arc is drawn through the three device points: the circle is worked
    // out from them as the renderer does.
    std::array<PlanPoint, 3> p;
    for (int i = 0; i < 3; ++i) p[size_t(i)] = PlanToDevice(ctx.view, PointAdd(e.BegPt(), e.Pt(i)));
    ArcCalculator calc;
    const int64_t z = ZoomOf(ctx.view);
    PlanBounds device;
    for (const PlanPoint& q : p) device.Add(int64_t(q.x) * z, int64_t(q.y) * z);
    if (SolveThreePointArc(calc, p[0], p[1], p[2])) {
        const int64_t r = std::llabs(int64_t(calc.radius)) + 2;
        device.Add((int64_t(calc.centreX) - r) * z, (int64_t(calc.centreY) - r) * z);
        device.Add((int64_t(calc.centreX) + r) * z, (int64_t(calc.centreY) + r) * z);
    } else {
        // No circle: whatever is drawn stays near the points' box and its span.
        return ToDevice(ctx.view, plan, plan.Span(), pen);
    }
    device.safe = true;
    return ToDevice(ctx.view, device, 0, pen);
}

}  // namespace

ReachMargins ReachMarginsOf(const DrawContext& ctx) {
    ReachMargins m;
    const DimensionStyle& dim = ctx.settings.dim;
    CanvasFont f;
    f.face = dim.fontName.toLatin1().toStdString();
    f.pointSize = dim.fontSize;
    f.height = 0;
    f.bold = true;
    f.italic = true;
    m.dimensionLabel = WidestGlyphRun(f, kLongestLabel);
    CanvasFont door;
    door.face = "Arial";
    door.height = ScaleByReference(ctx.view, ctx.settings.doorDimFontHeight);
    door.bold = true;
    door.italic = true;
    m.doorLabel = WidestGlyphRun(door, kLongestLabel);
    return m;
}

std::optional<ReachBox> ElementReach(DrawContext& ctx, const ElementRec& e, const ReachMargins& margins,
                                     Canvas& measuring) {
    if (!CulledPen(e)) return std::nullopt;
    const int64_t pen = e.LnWidth() + 1;
    PlanBounds b;
    switch (e.Task()) {
    case TaskLine:
        b.Add(e.BegPt());
        b.Add(e.EndPt());
        return ToDevice(ctx.view, b, 0, pen);
    case TaskDimension:
        b.Add(e.BegPt());
        b.Add(e.EndPt());
        return ToDevice(ctx.view, b, 0, pen + margins.dimensionLabel);
    case TaskText:
        return TextReach(ctx, e, measuring);
    case TaskEllipse: {
        // Turned or not, the outline stays within the circle of the longer radius.
        const int64_t r = std::max(std::llabs(int64_t(e.Pt(0).x)), std::llabs(int64_t(e.Pt(0).y)));
        b.Add(int64_t(e.BegPt().x) - r, int64_t(e.BegPt().y) - r);
        b.Add(int64_t(e.BegPt().x) + r, int64_t(e.BegPt().y) + r);
        return ToDevice(ctx.view, b, ZoomOf(ctx.view), pen);
    }
    case TaskArc:
        return ArcReach(ctx, e, pen);
    case TaskPolygon:
    case TaskFilledPolygon:
    case TaskBezier: {
        // A cubic curve stays within the hull of its four points.
        const int n = e.Task() == TaskBezier ? 4 : e.UsedPointCount();
        for (int i = 0; i < n; ++i) b.AddOffset(e.BegPt(), e.Pt(i));
        b.Add(e.BegPt());
        return ToDevice(ctx.view, b, 0, pen);
    }
    case TaskRectangle:
    case TaskHide:
    case TaskWindow:
        for (int i = 0; i < 4; ++i) b.AddOffset(e.BegPt(), e.Pt(i));
        b.Add(e.BegPt());
        return ToDevice(ctx.view, b, b.Span(), pen);
    case TaskDoor:
        // The swing is centred on the hinge with the leaf as radius; the width
        // text sits along the leaf.
        for (int i = 0; i < 3; ++i) b.AddOffset(e.BegPt(), e.Pt(i));
        b.Add(e.BegPt());
        return ToDevice(ctx.view, b, b.Span(), pen + DoorTextReach(ctx, e, measuring));
    case TaskWall: {
        // The band runs along the wall's line on one side, as wide as the
        // wall is thick: within the line's box widened by the thickness,
        // without working out the band's corners. Ornaments lie within the
        // band; the length label beside it.
        for (int i = 0; i < 2; ++i) b.AddOffset(e.BegPt(), e.Pt(i));
        const int64_t t = std::llabs(int64_t(e.I32(rec::WallUnits)));
        b.Add(b.loX - t, b.loY - t);
        b.Add(b.hiX + t, b.hiY + t);
        return ToDevice(ctx.view, b, 0, pen + margins.dimensionLabel);
    }
    case TaskFigure: {
        // Its members' box; members draw with pens and labels of their own,
        // and swings and arcs of their kinds, all within the box's span.
        const std::optional<ElementBox> box = ElementBoxOf(ctx, e, measuring);
        if (!box) return std::nullopt;
        b.Add(box->lo);
        b.Add(box->hi);
        return ToDevice(ctx.view, b, b.Span(), kWidestFigurePen + margins.dimensionLabel + margins.doorLabel + pen);
    }
    default:
        // Pictures and patterns: their reach is not bounded here.
        return std::nullopt;
    }
}

bool ChangesByItself(const DrawContext& ctx, const ElementRec& e) {
    if (e.Task() != TaskText) return false;
    return !ctx.macros || TextAsItReads(e, *ctx.macros).Changes();
}

ReachAndChange ReachAndChangeOf(DrawContext& ctx, const ElementRec& e, const ReachMargins& margins,
                               Canvas& measuring) {
    if (e.Task() != TaskText || !ctx.macros) return {ElementReach(ctx, e, margins, measuring), ChangesByItself(ctx, e)};
    const TextNow t = TextAsItReads(e, *ctx.macros);
    if (!CulledPen(e)) return {std::nullopt, t.Changes()};
    return {TextReach(ctx, e, measuring, t.raw, t.Reads()), t.Changes()};
}

bool ReachesBeyondItsArea(const ElementRec& e, const WorkBudget& budget) {
    // A turned ellipse is filled by a flood fill from its centre; a very wide
    // pen stops its strokes after a count that depends on how many of them
    // meet the clip; a figure's members may be any of these, or patterns,
    // which set a clip of their own.
    if (e.Task() == TaskEllipse) {
        const int32_t a = e.Pt(1).x;
        const bool upright = e.Pt(0).x == e.Pt(0).y || a == 0 || a == 90 || a == 180 || a == 270 || a == 360;
        if (!upright) return true;
    }
    return e.Task() == TaskFigure || e.LnWidth() > budget.widePen;
}

}  // namespace krvvu
