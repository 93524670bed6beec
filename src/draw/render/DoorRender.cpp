#include "draw/render/DoorRender.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "draw/geometry/Geometry.h"
#include "draw/render/DoorDimText.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

// Brings an angle of whole degrees into 0..360 (360 itself stays).
int32_t Norm360(int32_t a) {
    if (a > 360) a -= 360;
    if (a < 0) a += 360;
    return a;
}

int32_t DoorAngle(DevicePoint p, DevicePoint q) {
    return Norm360(RoundInt(RadToDeg360(ArcTan2Of(double(p.y) - q.y, double(q.x) - p.x))));
}

// |b - a| of a 32-bit difference; the one value without a positive
// counterpart (2^31) is kept at the largest int32.
int32_t AbsDifference(int32_t a, int32_t b) {
    const int64_t d = std::llabs(int64_t(Wrap32(int64_t(b) - a)));
    return d > INT32_MAX ? INT32_MAX : int32_t(d);
}

// A text at this angle would read down the screen.
constexpr bool ReadsDownward(int32_t l) {
    return l > 260 && l < 280;
}

// The width text of a door: where it goes and how it reads.
struct DoorText {
    std::string text;
    int32_t angle = 0;  // whole degrees
    int32_t width = 0;  // signed: negative when the text is turned to read left to right
    DevicePoint at;     // top-left of the text cell before the downward rule
};

void PlaceText(DoorText& t, DevicePoint hinge, int32_t direction, double leafLength, int32_t side, int32_t height) {
    t.at = PolarPoint(hinge, DegToRad(direction), leafLength * 0.5 - t.width * 0.5);
    t.at = PolarPoint(t.at, DegToRad(side), height / 2);
}

// Writes the width text opaque: a text that would read downward is turned to
// read upward and moved down by its width, so it still sits on the opening.
void WriteText(Canvas& c, const DoorText& t) {
    int32_t angle = t.angle;
    DevicePoint at = t.at;
    if (ReadsDownward(angle)) {
        angle = 90;
        at.y = Wrap32(int64_t(at.y) + c.TextExtent(t.text).cx);
    }
    TextOutRotated(c, at.x, at.y, false, t.text, angle * 10);
}

}  // namespace

DoorSwing DoorSwingOf(DevicePoint hinge, DevicePoint closedEnd, DevicePoint swingPoint) {
    DoorSwing s;
    s.closed = DoorAngle(hinge, closedEnd);
    s.open = DoorAngle(hinge, swingPoint);
    s.behind = Norm360(s.closed - 180);
    const int32_t c = s.closed, b = s.open, d = s.behind;
    const bool otherSide = c < 180 ? (b < c || b > d) : (b < c && b > d);
    s.side = Norm360(otherSide ? c - 90 : c + 90);
    s.arcFromClosedEnd = !otherSide;
    return s;
}

int32_t DoorWidth(const ElementRec& e) {
    const PlanPoint a = e.Pt(0), b = e.Pt(1);
    if (a.x == 0 && b.x == 0) return AbsDifference(a.y, b.y);
    if (a.y != 0 || b.y != 0) return RoundInt(Distance(a, b));
    return AbsDifference(a.x, b.x);
}

void DrawDoor(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall&) {
    const Settings& settings = ctx.settings;
    const bool printing = ctx.view.printing;
    const bool withText = settings.displayDoorDimensions;

    const PlanPoint origin = e.BegPt();
    const DevicePoint hinge = PlanToDevice(ctx.view, PointAdd(origin, e.Pt(0)));
    const DevicePoint end = PlanToDevice(ctx.view, PointAdd(origin, e.Pt(1)));
    const DevicePoint swing = PlanToDevice(ctx.view, PointAdd(origin, e.Pt(2)));
    const int32_t len = RoundInt(Distance(hinge, end));
    const DoorSwing s = DoorSwingOf(hinge, end, swing);
    const DevicePoint arcFirst = s.arcFromClosedEnd ? end : swing;
    const DevicePoint arcSecond = s.arcFromClosedEnd ? swing : end;

    c.SetBrushColour(kBackgroundColour);
    c.SetBrushStyle(BrushStyle::Solid);
    const ColourRef penColour = c.Pen().colour;
    c.SetPenColour(kBackgroundColour);

    // The font bracket of the width text, restored also when drawing fails.
    std::optional<CanvasSave> fontBack;
    DoorText text;
    if (withText) {
        fontBack.emplace(c, Canvas::kSaveFont);
        text.text = DoorDimText(ctx, DoorWidth(e));
        c.SetFontHeight(ScaleByReference(ctx.view, settings.doorDimFontHeight));
        c.SetFontFace("Arial");
        text.width = c.TextExtent(text.text).cx;
        text.angle = Norm360(s.closed);
        if (text.angle > 90 && text.angle < 270) {
            // Turned half a turn so that it never reads upside down.
            text.angle -= 180;
            text.width = -text.width;
        }
        text.angle = Norm360(text.angle);
        PlaceText(text, hinge, s.closed, len, s.side, c.TextExtent(text.text).cy);
        c.SetTextColour(ctx.blackAndWhite ? 0 : MapLineColour(e.LnColour()));
    }

    // Wipe the wall in the opening and under the swing, in white.
    const int32_t wallDepth = ScaleByReference(ctx.view, 10);
    const DevicePoint far = PolarPoint(end, DegToRad(s.side), wallDepth);
    const DevicePoint h = PrintPoint(ctx.view, hinge), f = PrintPoint(ctx.view, far);
    c.Rectangle({h.x, h.y, f.x, f.y});
    const CanvasRect box{
        PrintX(ctx.view, Wrap32(int64_t(hinge.x) - len)), PrintY(ctx.view, Wrap32(int64_t(hinge.y) - len)),
        PrintX(ctx.view, Wrap32(int64_t(hinge.x) + len)), PrintY(ctx.view, Wrap32(int64_t(hinge.y) + len))};
    if (s.HasArc()) c.Pie(box, PrintPoint(ctx.view, arcFirst), PrintPoint(ctx.view, arcSecond));
    const int32_t penWidth = c.Pen().width;
    // On paper a one-pixel wipe would leave the wall's edges showing.
    if (printing) c.SetPenWidth(6);
    c.MoveTo(h);
    c.LineTo(PrintPoint(ctx.view, end));
    c.SetPenWidth(penWidth);

    c.SetPenColour(penColour);
    if (s.HasArc()) c.Arc(box, PrintPoint(ctx.view, arcFirst), PrintPoint(ctx.view, arcSecond));
    const double a = s.open * 3.1416 / 180;
    const DevicePoint leafEnd{Wrap32(int64_t(hinge.x) + RoundInt(len * std::cos(a))),
                              Wrap32(int64_t(hinge.y) - RoundInt(len * std::sin(a)))};
    c.MoveTo(h);
    c.LineTo(PrintPoint(ctx.view, leafEnd));

    if (!withText) return;
    if (printing) {
        // On paper the text keeps a readable size whatever the scale.
        c.SetFontHeight(int32_t(-std::llabs(int64_t(PrintY(ctx.view, c.Font().height)))));
        const int64_t points = std::llabs(int64_t(c.FontPointSize()));
        if (points > 10) c.SetFontPointSize(10);
        if (points < 6) c.SetFontPointSize(6);
        c.SetFontFace("Arial");
        const int32_t width = c.TextExtent(text.text).cx;
        text.width = text.width < 0 ? -width : width;
        const int32_t closed = DoorAngle(h, PrintPoint(ctx.view, end));
        const int32_t leaf = text.angle > 4 ? PrintY(ctx.view, len) : PrintX(ctx.view, len);
        PlaceText(text, h, closed, leaf, s.side, c.TextExtent(text.text).cy);
    }
    WriteText(c, text);
}

void DrawWindow(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call) {
    const Settings& settings = ctx.settings;
    ElementRec r = e;
    if (ctx.view.printing) {
        PrintScaleElement(ctx.view, r);
        // The corners of the cleared area are not among the points in use:
        // scale them too, or the white patch lands elsewhere on the page.
        for (int i = r.UsedPointCount(); i < 8; ++i) r.SetPt(i, PrintPoint(ctx.view, r.Pt(i)));
    }
    const auto corners = [&r, &ctx](int first) {
        std::array<DevicePoint, 4> q;
        for (int i = 0; i < 4; ++i) q[size_t(i)] = PlanToDevice(ctx.view, PointAdd(r.BegPt(), r.Pt(first + i)));
        return q;
    };

    if (settings.clearBackground) {
        c.SetBrushColour(kBackgroundColour);
        c.Polygon(corners(4));
    }
    const std::array<DevicePoint, 4> q = corners(0);
    c.SetBrushColour(kBackgroundColour);
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetPenColour(kBackgroundColour);
    c.Polygon(q);

    c.SetBrushColour(ctx.blackAndWhite ? 0 : ColourRef(settings.windowColour));
    switch (settings.windowFillPatern) {
    case 1:
        c.SetBrushStyle(BrushStyle::ForwardDiagonal);
        break;
    case 2:
        c.SetBrushStyle(BrushStyle::BackwardDiagonal);
        break;
    case 3:
        c.SetBrushStyle(BrushStyle::DiagonalCross);
        break;
    default:
        c.SetBrushStyle(BrushStyle::Solid);
        break;
    }
    // The outline colour is a colour value, not a palette number.
    c.SetPenColour(call.highlight ? kHighlightColour : ColourRef(e.LnColour()));
    c.Polygon(q);
}

}  // namespace krvvu
