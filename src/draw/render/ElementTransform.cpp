#include "draw/render/ElementTransform.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "draw/geometry/Geometry.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"

namespace krvvu {

namespace {

// Pattern sizes of a pattern area (kind 4) and where a scalable filled
// polygon (kind 36) keeps them.
constexpr int kPatternSize2 = 90;
constexpr int kPatternSize1 = 94;
constexpr int kFilledPolySize2 = 314;
constexpr int kFilledPolySize1 = 318;
// Width and height of a picture before its own scale.
constexpr int kImageWidth = 314;
constexpr int kImageHeight = 318;

// Products of a coordinate and a factor are rounded from extended precision,
// so that ties fall the same way as with the 80-bit reals of the original
// arithmetic; out-of-range results are clamped, NaN gives 0.
int32_t RoundProduct(int32_t v, float f) {
    const long double p = std::nearbyintl(static_cast<long double>(v) * static_cast<long double>(f));
    if (std::isnan(p)) return 0;
    if (p <= static_cast<long double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (p >= static_cast<long double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(p);
}

PlanPoint MapPoint(PlanPoint p, const ResizeRect& j) {
    return {Wrap32(int64_t(RoundProduct(Wrap32(int64_t(p.x) - j.ref.x), j.sx)) + j.target.x),
            Wrap32(int64_t(RoundProduct(Wrap32(int64_t(p.y) - j.ref.y), j.sy)) + j.target.y)};
}

// Rotations are kept within 0..360 by one correction each way.
int32_t NormaliseDegrees(int32_t v) {
    if (v > 360) v = Wrap32(int64_t(v) - 360);
    if (v < 0) v = Wrap32(int64_t(v) + 360);
    return v;
}

int32_t AddDegrees(int32_t v, int32_t a) {
    return NormaliseDegrees(Wrap32(int64_t(v) + a));
}

// The four corners of an upright rectangle from BegPt to EndPt, as offsets.
void RebuildUpright(ElementRec& e) {
    const PlanPoint d = PointSub(e.EndPt(), e.BegPt());
    e.SetPt(0, {0, 0});
    e.SetPt(1, {d.x, 0});
    e.SetPt(2, d);
    e.SetPt(3, {0, d.y});
}

// The wall's band rebuilt from its ends, the thickness being ln.bkcolor.
void RebuildWall(ElementRec& e) {
    const PlanPoint b = e.BegPt(), en = e.EndPt();
    const double t = e.LnBkColour();
    const double h = AngleTo(b, en);
    const PlanPoint b2 = PolarPoint(b, h - std::numbers::pi / 2, t);
    const PlanPoint e2 = PolarPoint(en, h - std::numbers::pi / 2, t);
    e.SetPt(0, PointSub(b2, b));
    e.SetPt(1, PointSub(e2, b));
    e.SetPt(2, PointSub(en, b));
    e.SetPt(3, {0, 0});
}

void ScalePair(ElementRec& e, int index, float fx, float fy) {
    const PlanPoint p = e.Pt(index);
    e.SetPt(index, {RoundProduct(p.x, fx), RoundProduct(p.y, fy)});
}

bool NoSideUpright(const ElementRec& e) {
    const PlanPoint p1 = e.Pt(1), p2 = e.Pt(2), p3 = e.Pt(3);
    return p2.x != p1.x && p2.y != p3.y && p1.y != p2.y && p2.x != p3.x;
}

}  // namespace

void ScaleElement(DrawContext& ctx, ElementRec& e, const ResizeRect& job) {
    const uint8_t task = e.Task();
    auto scaleEnds = [&] {
        e.SetBegPt(MapPoint(e.BegPt(), job));
        e.SetEndPt(MapPoint(e.EndPt(), job));
    };
    switch (task) {
    case TaskLine:
    case TaskDimension:
        scaleEnds();
        break;
    case TaskEllipse:
        // The radii follow the axes whatever the ellipse's rotation.
        scaleEnds();
        ScalePair(e, 0, job.sx, job.sy);
        break;
    case TaskRectangle:
    case TaskScalablePatterns:
        scaleEnds();
        if (e.NumPts() >= 1) RebuildUpright(e);
        break;
    case TaskText:
        scaleEnds();
        FitTextToWidth(ctx, e);
        break;
    case TaskWall:
        scaleEnds();
        RebuildWall(e);
        break;
    case TaskFigure: {
        scaleEnds();
        // A figure turned a quarter has its own axes crossed with the page's.
        const int32_t rotation = e.Pt(2).x;
        if (rotation == 90 || rotation == 270)
            ScalePair(e, 1, job.sy, job.sx);
        else
            ScalePair(e, 1, job.sx, job.sy);
        break;
    }
    case TaskImage:
        scaleEnds();
        ScalePair(e, 1, job.sx, job.sy);
        break;
    case TaskDoor:
    case TaskArc:
    case TaskPolygon:
    case TaskFilledPolygon:
    case TaskHide:
    case TaskWindow:
    case TaskBezier:
    case TaskScalableFilledPoly: {
        // The points move as absolute points; BegPt stays where it is.
        const PlanPoint b = e.BegPt();
        const int n = e.UsedPointCount();
        for (int i = 0; i < n; ++i) e.SetPt(i, PointSub(MapPoint(PointAdd(b, e.Pt(i)), job), b));
        break;
    }
    default:
        break;
    }
}

void RotateElement(ElementRec& e, int32_t degrees, PlanPoint about) {
    e.SetBegPt(PointAdd(RotatePoint(PointSub(e.BegPt(), about), degrees), about));
    e.SetEndPt(PointAdd(RotatePoint(PointSub(e.EndPt(), about), degrees), about));
    switch (e.Task()) {
    case TaskEllipse:
        e.SetPt(1, {AddDegrees(e.Pt(1).x, degrees), e.Pt(1).y});
        break;
    case TaskRectangle:
    case TaskScalablePatterns:
    case TaskDoor:
    case TaskArc:
    case TaskPolygon:
    case TaskFilledPolygon:
    case TaskWall:
    case TaskHide:
    case TaskWindow:
    case TaskBezier:
    case TaskScalableFilledPoly: {
        // The points are offsets from BegPt, so they turn about it.
        const int n = e.UsedPointCount();
        for (int i = 0; i < n; ++i) e.SetPt(i, RotatePoint(e.Pt(i), degrees));
        if (e.Task() == TaskScalablePatterns && NoSideUpright(e)) {
            // Only the polygon kind can draw a pattern area with no upright side.
            e.SetTask(TaskScalableFilledPoly);
            e.SetI32(kFilledPolySize2, e.I32(kPatternSize2));
            e.SetI32(kFilledPolySize1, e.I32(kPatternSize1));
        } else if (e.Task() == TaskRectangle) {
            e.SetTask(TaskPolygon);
        }
        break;
    }
    case TaskText: {
        // Text angles run counter-clockwise in tenths of a degree.
        int32_t deg = Wrap32(int64_t(e.FontDeg()) - 10 * int64_t(degrees));
        if (deg < 0) deg = Wrap32(int64_t(deg) + 3600);
        e.SetFontDeg(deg);
        e.SetFillIndex(-1);
        break;
    }
    case TaskFigure:
        e.SetPt(2, {AddDegrees(e.Pt(2).x, degrees), e.Pt(2).y});
        break;
    case TaskImage: {
        // The picture's box stays the upright box around the turned picture,
        // centred where the old box was.
        const PlanPoint b = e.BegPt(), en = e.EndPt();
        const PlanPoint c{Wrap32(int64_t(b.x) + Wrap32(int64_t(en.x) - b.x) / 2),
                          Wrap32(int64_t(b.y) + Wrap32(int64_t(en.y) - b.y) / 2)};
        const int32_t rotation = AddDegrees(e.I32(rec::ImageRotation), degrees);
        e.SetI32(rec::ImageRotation, rotation);
        const BoxSize box = RotatedBoxSize(e.I32(kImageWidth), e.I32(kImageHeight), rotation);
        e.SetBegPt({Wrap32(int64_t(c.x) - box.w / 2), Wrap32(int64_t(c.y) - box.h / 2)});
        e.SetEndPt({Wrap32(int64_t(c.x) + box.w / 2), Wrap32(int64_t(c.y) + box.h / 2)});
        break;
    }
    default:
        break;
    }
}

BoxSize RotatedBoxSize(int32_t w, int32_t h, int32_t degrees) {
    const double theta = (360.0 - double(degrees)) * std::numbers::pi / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double g = w * 0.5, k = h * 0.5;
    return {RoundInt(2 * std::max(std::abs(g * c - k * s), std::abs(g * c + k * s))),
            RoundInt(2 * std::max(std::abs(g * s + k * c), std::abs(k * c - g * s)))};
}

Canvas& SetMeasuringFont(Canvas& m, const ElementRec& e) {
    CanvasFont f = m.Font();
    f.face = e.FontName();
    f.height = e.FillColour();
    f.bold = e.FontBold();
    f.italic = e.FontItalic();
    f.underline = e.FontUnderline();
    f.strikeOut = e.FontStrikeout();
    f.escapement = 0;
    m.SetFont(f);
    return m;
}

void FitTextToWidth(DrawContext& ctx, ElementRec& e) {
    Canvas& m = SetMeasuringFont(ctx.Measuring(), e);
    const int64_t r = ctx.view.referenceZoom == 0 ? 1 : ctx.view.referenceZoom;
    // The text's new width in pixels at the reference zoom.
    const int64_t a = std::llabs(int64_t(e.BegPt().x) - e.EndPt().x) / r;
    const std::string text = e.Txt();
    int64_t w = text.empty() ? 0 : m.TextExtent(text).cx;
    if (w == 0) w = 1;
    const double f = double(a) / double(w);
    e.SetFillColour(RoundInt(e.FillColour() * f));
    e.SetFontSize(RoundInt(e.FontSize() * f));
}

}  // namespace krvvu
