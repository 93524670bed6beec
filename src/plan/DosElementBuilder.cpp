#include "plan/DosElementBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "plan/DosNumbers.h"
#include "plan/ElementRec.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"

namespace krvvu {

namespace {

constexpr int32_t kDosPenColour = 0x800000;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kVerticalTextMark = 1000;

// Multiplies scaled DOS values by the zoom divisor. A value that lands
// outside the coordinates the reader accepts marks the element as unusable:
// such an element is dropped rather than wrapped to some other place.
class PlanScale {
public:
    explicit PlanScale(int32_t zoom) : zoom_(std::max(zoom, 1)) {}

    int32_t Value(int64_t v) {
        // Checked before multiplying so that the product cannot overflow.
        if (v < -kMaxCoordinate || v > kMaxCoordinate) {
            fits_ = false;
            return 0;
        }
        return Checked(v * zoom_);
    }
    PlanPoint Point(DosPoint p) { return {Value(p.x), Value(p.y)}; }
    // An offset from `origin` (already in plan units), itself a plan point.
    PlanPoint Offset(DosPoint p, PlanPoint origin) {
        const PlanPoint a = Point(p);
        return {a.x - origin.x, a.y - origin.y};
    }
    // A plan value that needs no multiplying.
    int32_t Checked(int64_t v) {
        if (v < -kMaxCoordinate || v > kMaxCoordinate) {
            fits_ = false;
            return 0;
        }
        return int32_t(v);
    }
    bool Fits() const { return fits_; }
    int32_t Zoom() const { return zoom_; }

private:
    int32_t zoom_;
    bool fits_ = true;
};

// Width and style of a line drawn with style code e.
void SetLineStyle(ElementRec& r, int32_t e) {
    switch (e) {
    case 1:
        r.SetLnWidth(2), r.SetLnStyle(0);
        break;
    case 2:
        r.SetLnWidth(1), r.SetLnStyle(2);  // dot
        break;
    case 3:
        r.SetLnWidth(1), r.SetLnStyle(3);  // dash-dot
        break;
    case 4:
        r.SetLnWidth(1), r.SetLnStyle(1);  // dash
        break;
    default:
        r.SetLnWidth(1), r.SetLnStyle(0);
    }
}

void SetCorners(ElementRec& r, PlanPoint beg, PlanPoint end) {
    // Offsets of BegPt, (EndPt x, BegPt y), EndPt, (BegPt x, EndPt y); both
    // points lie in the accepted range, so their differences fit.
    const int32_t w = end.x - beg.x, h = end.y - beg.y;
    r.SetPt(0, {0, 0});
    r.SetPt(1, {w, 0});
    r.SetPt(2, {w, h});
    r.SetPt(3, {0, h});
    r.SetNumPts(4);
}

void SetText(ElementRec& r, int32_t e, std::string_view text) {
    r.SetKind(0);
    r.SetFontName("Arial");
    r.SetFontColour(kDosPenColour);
    r.SetFontBkColour(kWhite);
    if (e > kVerticalTextMark) {
        r.SetFontDeg(900);
        e -= kVerticalTextMark;
    } else {
        r.SetFontDeg(0);
    }
    r.SetFontSize(e < 4 ? 4 : e <= 6 ? 6 : 9);
    r.SetTxt(text.substr(0, size_t(rec::TxtCap)));
}

// An arc of radius r (first five characters of the text) about beg from the
// angle end.x to end.y (degrees, counter-clockwise), through the angle midway.
void SetArc(ElementRec& r, PlanScale& s, DosPoint beg, DosPoint end, std::string_view text) {
    const double radius = ParseDecimal(TextField(text, 0, 5)).value_or(0);
    auto intoTurn = [](double a) { return a < 0 ? a + 360 : a > 360 ? a - 360 : a; };
    const double a = intoTurn(double(end.x)), b = intoTurn(double(end.y));
    double sweep = b - a;
    if (sweep < 0) sweep += 360;
    const double angles[3] = {a, b, a + sweep / 2};
    const PlanPoint origin = s.Point(beg);
    for (int i = 0; i < 3; ++i) r.SetPt(i, s.Offset(PolarFrom(beg, DegreesToRadians(angles[i]), radius), origin));
    r.SetNumPts(3);
    const int64_t diameter = RoundEven(2 * radius * s.Zoom());
    r.SetEndPt({s.Checked(origin.x + diameter), s.Checked(origin.y + diameter)});
}

// The window's four corners, two pixels at the reference zoom to each side of
// its middle line, worked out in device units at the conversion's zoom.
void SetWindow(ElementRec& r, PlanScale& s, const DosBuild& build, DosPoint beg, DosPoint end) {
    // BegPt and EndPt are multiples of the zoom divisor, so their device
    // points are the scaled DOS points themselves.
    const double a = HeadingTo(beg, end);
    const double halfWidth = double(RoundEven(2 * (double(build.referenceZoom) / s.Zoom())));
    const double quarter = std::numbers::pi / 2;
    const DosPoint corners[4] = {PolarFrom(beg, a + quarter, halfWidth), PolarFrom(end, a + quarter, halfWidth),
                                 PolarFrom(end, a - quarter, halfWidth), PolarFrom(beg, a - quarter, halfWidth)};
    for (int i = 0; i < 4; ++i) r.SetPt(i, s.Point({corners[i].x - beg.x, corners[i].y - beg.y}));
    r.SetNumPts(4);
}

}  // namespace

bool BuildElement(Plan& plan, const DosBuild& build, uint8_t task, DosPoint beg, DosPoint end, int32_t style,
                  std::string_view text, std::span<const DosPoint> points) {
    if (task == TaskUndefined) return false;
    PlanScale s(build.zoomDivisor);
    const int32_t e = style;
    ElementRec r;
    r.SetTask(task);
    r.SetKind(1);
    const PlanPoint b = s.Point(beg), en = s.Point(end);
    r.SetBegPt(b);
    r.SetEndPt(en);
    r.SetLnWidth(e <= 4 ? e : 1);
    r.SetLnStyle(0);
    r.SetLnMode(4);
    r.SetLnColour(kDosPenColour);
    r.SetLayerId(1);
    r.SetLayerName(kBaseLayerName);
    r.SetFillColour(kWhite);
    r.SetFillIndex(-1);

    const int count = int(std::min<size_t>(points.size(), size_t(rec::PointCount)));
    switch (task) {
    case TaskLine:
        if (text == "Erase") r.SetLnColour(kWhite);
        SetLineStyle(r, e);
        break;
    case TaskDimension:
        r.SetLnWidth(1);
        break;
    case TaskEllipse:
        r.SetFillIndex(e > 1 ? e : 1);
        r.SetLnWidth(1);
        r.SetPt(0, en);  // the radii
        r.SetPt(1, {0, 0});
        r.SetNumPts(1);
        break;
    case TaskRectangle:
    case TaskScalablePatterns:
    case TaskHide:
        SetLineStyle(r, e);
        SetCorners(r, b, en);
        if (task == TaskScalablePatterns) {
            r.SetI32(rec::WallFramingSpacing, 16);  // the pattern's two sizes
            r.SetI32(rec::WallFramingSize, 2);
        }
        break;
    case TaskText:
        SetText(r, e, text);
        break;
    case TaskDoor:
        for (int i = 0; i < count; ++i) r.SetPt(i, s.Point(points[size_t(i)]));
        r.SetNumPts(uint8_t(count));
        break;
    case TaskArc:
        SetArc(r, s, beg, end, text);
        break;
    case TaskFilledPolygon:
        r.SetFillIndex(e);
        r.SetLnWidth(1);
        for (int i = 0; i < count; ++i) r.SetPt(i, s.Offset(points[size_t(i)], b));
        r.SetNumPts(uint8_t(count));
        break;
    case TaskWall:
        for (int i = 0; i < std::min(count, 4); ++i) r.SetPt(i, s.Offset(points[size_t(i)], b));
        r.SetNumPts(4);
        r.SetI32(rec::WallFramingSpacing, 16);
        r.SetI32(rec::WallFramingSize, 2);
        r.SetI32(rec::WallInches, e);
        r.SetI32(rec::WallUnits, int32_t(std::clamp<int64_t>(int64_t(e) * build.referenceZoom, INT32_MIN, INT32_MAX)));
        r.SetFillColour(kWhite);
        r.SetFillIndex(0);
        r.SetLnWidth(1);
        break;
    case TaskWindow:
        r.SetKind(1);
        SetWindow(r, s, build, beg, end);
        break;
    case TaskFigure:
        // Library, figure, scales and angle: numbers, not coordinates.
        for (int i = 0; i < count; ++i) {
            const DosPoint p = points[size_t(i)];
            r.SetPt(i, {int32_t(std::clamp<int64_t>(p.x, INT32_MIN, INT32_MAX)),
                        int32_t(std::clamp<int64_t>(p.y, INT32_MIN, INT32_MAX))});
        }
        r.SetLnColour(kDosPenColour);
        break;
    default:
        break;
    }
    if (!s.Fits() || IsDegenerate(r)) return false;
    // The reader measures a text's height when it has none; a converted text
    // needs it the same way, or its white fill colour would pass for a height.
    if (build.env) RepairElement(r, *build.env);
    plan.Add(r);
    if (plan.Layers().AddLayer(kBaseLayerName) && plan.Layers().Count() == 1) plan.Layers().SetActiveAt(0, true);
    return true;
}

}  // namespace krvvu
