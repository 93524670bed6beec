/*
 * Draws one wall element. ShapeOf turns the plan record into device geometry once, and every later
 * step reads only that shape, the canvas and the context. The band between the two faces is filled
 * first, since it paints over whatever lies beneath. Then a length label or a centre line goes
 * along the middle, followed by the style's ornaments.
 */
#include "draw/render/WallRender.h"

#include <cstdlib>
#include <numbers>
#include <string>

#include "draw/render/DimensionRender.h"
#include "draw/render/DrawContext.h"
#include "draw/render/WallOrnaments.h"
#include "draw/view/LengthFormat.h"
#include "draw/view/ViewState.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr ColourRef kCentreLineColour = 0x00FF00;  // lime

int64_t AbsDiff(int32_t a, int32_t b) {
    return std::llabs(int64_t(a) - b);
}

WallShape ShapeOf(DrawContext& ctx, const ElementRec& stored) {
    ElementRec e = stored;
    PrintScaleElement(ctx.view, e);
    const PlanPoint beg = e.BegPt(), end = e.EndPt();
    // A wall at exactly 45 degrees, such as (0,0) to (100,100), is neither across nor down, so its
    // thickness and its framing sizes both take the PrintX branch.
    const bool runsAcross = AbsDiff(beg.x, end.x) > AbsDiff(beg.y, end.y);
    const bool runsDown = AbsDiff(beg.y, end.y) > AbsDiff(beg.x, end.x);
    WallShape w;
    // The sizes come from the stored record: they are lengths, never points.
    const int32_t t = PlanToDeviceValue(ctx.view, stored.I32(rec::WallUnits));
    // A wall running across has its thickness measured down the page, and
    // its framing along it.
    w.t = runsAcross ? PrintY(ctx.view, t) : PrintX(ctx.view, t);
    w.a = PlanToDevice(ctx.view, PointAdd(beg, e.Pt(0)));
    w.b = PlanToDevice(ctx.view, PointAdd(beg, e.Pt(1)));
    w.heading = AngleTo(w.a, w.b);
    // Offsetting both ends by the thickness, perpendicular to the heading, makes a, b, b2, a2 the
    // four corners of the band.
    w.a2 = PolarPoint(w.a, w.heading - kPi / 2, w.t);
    w.b2 = PolarPoint(w.b, w.heading - kPi / 2, w.t);
    const int32_t r = ctx.view.referenceZoom;
    // Framing sizes are stored per reference-zoom unit: the product is formed in 64 bits and
    // passed through Wrap32 before conversion.
    const int32_t s = PlanToDeviceValue(ctx.view, Wrap32(int64_t(r) * stored.I32(rec::WallFramingSpacing)));
    const int32_t m = PlanToDeviceValue(ctx.view, Wrap32(int64_t(r) * stored.I32(rec::WallFramingSize)));
    w.spacing = runsDown ? PrintY(ctx.view, s) : PrintX(ctx.view, s);
    w.member = runsDown ? PrintY(ctx.view, m) : PrintX(ctx.view, m);
    w.ca = PolarPoint(w.a, w.heading - kPi / 2, w.t / 2);
    w.cb = PolarPoint(w.b, w.heading - kPi / 2, w.t / 2);
    return w;
}

void Line(Canvas& c, DevicePoint from, DevicePoint to) {
    c.MoveTo(from);
    c.LineTo(to);
}

// ---- Band ----

void DrawBand(Canvas& c, const WallShape& w, int32_t style, ColourRef outline, int32_t wallColour, bool highlight) {
    CanvasBrush brush = c.Brush();
    switch (style) {
    case kWallForwardHatch:
        brush.style = BrushStyle::ForwardDiagonal;
        break;
    case kWallBackwardHatch:
        brush.style = BrushStyle::BackwardDiagonal;
        break;
    case kWallCrossHatch:
        brush.style = BrushStyle::DiagonalCross;
        break;
    default:
        brush.style = BrushStyle::Solid;
        break;
    }
    // These four styles leave the band in the background colour so that their ornaments or label
    // show against it. Every other style fills it with the wall colour, through a hatch brush for
    // styles 2, 3 and 5.
    const bool whiteBand =
        style == kWallFramed || style == kWallCentreStrip || style == kWallInsulated || style == kWallDimensioned;
    brush.colour = whiteBand ? kBackgroundColour : MapLineColour(wallColour);
    c.SetBrush(brush);
    c.SetPenColour(highlight ? kHighlightColour : outline);
    // Walls always paint over what lies under them, rubber bands included.
    c.SetRasterMode(RasterMode::CopyPen);
    c.SetBackgroundColour(kBackgroundColour);
    const DevicePoint band[] = {w.a, w.b, w.b2, w.a2};
    c.Polygon(band);
}

// ---- Style 8: the wall's length along its middle ----

void DrawLengthLabel(const DrawContext& ctx, Canvas& c, const ElementRec& stored, const WallShape& w) {
    // The label is a dimension with short end marks and no end bars, drawn
    // with its own copy of the dimension settings.
    DrawContext label = ctx;
    label.settings.dim.endStyle = kDimEndShortMarks;
    label.dimensions.endBars = false;
    label.dimensions.drawLine = true;
    // Measured on the stored face, before any print scaling.
    const PlanPoint pa = PointAdd(stored.BegPt(), stored.Pt(0));
    const PlanPoint pb = PointAdd(stored.BegPt(), stored.Pt(1));
    // The straight length of the stored face: ends 300 apart in x and 400 apart in y give 500.
    const int32_t length = RoundedHypot(Wrap32(AbsDiff(pa.x, pb.x)), Wrap32(AbsDiff(pa.y, pb.y)));
    const DimensionStyle& dim = label.settings.dim;
    std::string text = " ";
    text += FormatLength(label.view, length, dim.usaType, dim.metricUnit);
    // Drawn from cb to ca, so the label lies along the middle of the band.
    DrawDimension(label, c, w.cb, w.ca, DeviceToPlan(label.view, w.cb), DeviceToPlan(label.view, w.ca),
                  kDimEndShortMarks, text, 1, PenStyle::Solid);
}

bool CentreLineShown(DrawContext& ctx, int32_t t) {
    const uint8_t setting = ctx.settings.drawCenterReferenceLine;
    // Setting 1 always shows the line and 0 never does. Any other value shows it only on screen,
    // for walls more than 2 units thick, so t = 2 or a printout hides it.
    if (setting == 1) return true;
    return setting != 0 && std::abs(int64_t(t)) > 2 && !ctx.view.printing;
}

}  // namespace

void DrawWall(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call) {
    const WallShape w = ShapeOf(ctx, e);
    const int32_t style = e.FillIndex();
    int32_t outline = e.LnColour(), wallColour = e.FillColour();
    // The outline becomes colour 0, and so does the wall colour unless it maps to the background,
    // which keeps white-band walls white.
    if (ctx.blackAndWhite) {
        outline = 0;
        if (MapLineColour(wallColour) != kBackgroundColour) wallColour = 0;
    }
    DrawBand(c, w, style, MapLineColour(outline), wallColour, call.highlight);

    // The label takes the centre line's place, so the two never appear together.
    if (style == kWallDimensioned) {
        DrawLengthLabel(ctx, c, e, w);
    } else if (CentreLineShown(ctx, w.t)) {
        c.SetPenColour(kCentreLineColour);
        Line(c, w.cb, w.ca);
    }
    // Ornaments use the wall colour after the black-and-white change and are drawn last, over the
    // band and the centre line.
    const ColourRef ornament = MapLineColour(wallColour);
    switch (style) {
    case kWallInsulated:
        DrawInsulation(ctx.budget, c, w, ornament);
        break;
    case kWallCentreStrip:
        DrawCentreStrip(ctx, c, w, ornament);
        break;
    case kWallFramed:
        DrawFraming(ctx.budget, c, w, ornament);
        break;
    default:
        break;
    }
}

}  // namespace krvvu
