/*
 * Draws the top and left rulers into their bitmaps and reports what was drawn. RulerSpacingFor
 * picks the tick step and the number of ticks per labelled step from the mode and zoom. Each Draw
 * function clears the bitmap and walks the ticks outward from the ruler zero, using FloorMod to
 * line the labelled ticks up with the view origin so they scroll with the plan. One RulerLabeller
 * is made per redraw, so the thinning of long feet numbers restarts with each drawing. The
 * returned tick positions and label texts let the numbering be checked without a screen.
 */
#include "session/RulerDrawing.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "draw/geometry/Geometry.h"
#include "draw/render/DrawContext.h"

namespace krvvu {

namespace {

constexpr ColourRef kNavy = 0x800000;
constexpr ColourRef kGray = 0x808080;
constexpr ColourRef kBlack = 0;

// Returns a result in [0, m) even for negative a: FloorMod(-5, 24) is 19. m must be nonzero, and
// every step and period from RulerSpacingFor is positive.
int64_t FloorMod(int64_t a, int64_t m) {
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// The origin is reset so the ruler draws in bitmap pixels, and the whole bitmap is filled white
// before the ticks go on.
void PrepareRuler(Canvas& c) {
    c.SetWindowOrigin({0, 0});
    c.SetFontFace("Arial");
    c.SetFontPointSize(8);
    c.SetFontEscapement(0);
    c.SetPen({kBlack, 1, PenStyle::Solid, RasterMode::CopyPen});
    c.SetBrush({0xFFFFFF, BrushStyle::Solid, {}});
    c.FillRect({0, 0, c.DeviceSize().cx, c.DeviceSize().cy});
}

// Sets the label's font and returns half the width it is centred on.
int32_t ApplyLabelFont(Canvas& c, const RulerLabelText& t) {
    c.SetFontPointSize(t.pointSize);
    if (!t.keepColour) c.SetTextColour(t.colour);
    return c.TextExtent(t.number).cx / 2;
}

// The tick is offset by w, the left ruler's width, so the top ruler's ticks line up with the plan
// image beside the left ruler.
void TopTick(Canvas& c, int32_t x, int32_t w) {
    const int32_t h = c.DeviceSize().cy;
    c.MoveTo(x + w, h - 2);
    c.LineTo(x + w, h - 4);
}

void LeftTick(Canvas& c, int32_t y) {
    const int32_t w = c.DeviceSize().cx;
    c.MoveTo(w - 2, y);
    c.LineTo(w - 4, y);
}

}  // namespace

// Metric mode always uses 10-pixel ticks with every tenth labelled. Otherwise the spacing depends
// on the zoom, and a zoom outside 1..1000, zero or negative included, gets {12, 4}.
RulerSpacing RulerSpacingFor(bool metric, int32_t zoom) {
    if (metric) return {10, 10};
    if (zoom >= 1 && zoom <= 3) return {16, 2};
    if (zoom >= 4 && zoom <= 15) return {8, 2};
    if (zoom >= 16 && zoom <= 1000) return {12, 2};
    return {12, 4};
}

std::optional<RulerLabelText> RulerLabeller::Label(int64_t v) {
    RulerLabelText t;
    if (metric_) {
        // A metric label is the value in pixels times the zoom times 0.001, with one decimal:
        // v=100 at zoom 32 gives "3.2".
        t.text = QString::number(double(v) * zoom_ * 0.001, 'f', 1).toStdString();
        t.number = t.text;
        t.pointSize = 8;
        t.keepColour = true;
        return t;
    }
    // A reference zoom of 0 is taken as 1. Tracing v=24, zoom 32, reference 32 gives 2.0 feet, so
    // whole is 2 and inches is 0, and the label is "2'". With v=18 the feet are 1.5 and the inches
    // 6, so at zoom 32 no label is written.
    const double feet = double(v) * zoom_ / (reference_ == 0 ? 1 : reference_) / 12.0;
    const double whole = std::trunc(feet);
    const int32_t inches = RoundInt((feet - whole) * 12.0);
    // Inches that round outside 1..11, including 0 and 12, give a feet label built from the
    // truncated whole.
    if (inches <= 0 || inches > 11) {
        std::string number = QString::number(whole, 'f', 0).toStdString();
        // The first number longer than three digits is kept and flips thin_, so the next one is
        // blanked and only the foot mark remains. They alternate from there, and shorter numbers
        // leave the flag alone.
        if (number.size() > 3) {
            if (thin_) number.clear();
            thin_ = !thin_;
        }
        t.number = number;
        t.text = number + "'";
        t.colour = kNavy;
        t.pointSize = 8;
        return t;
    }
    // Inch labels appear only at zoom 15 or below.
    if (zoom_ > 15) return std::nullopt;
    t.number = std::to_string(inches);
    t.text = t.number + "\"";
    t.colour = kGray;
    t.pointSize = 7;
    return t;
}

int32_t TopRulerWidth(const RulerInputs& in, int32_t screenWidth) {
    return std::max(screenWidth, in.areaWidth + in.leftWidth);
}

RulerDrawing DrawTopRuler(Canvas& c, const RulerInputs& in) {
    RulerDrawing out;
    RulerLabeller labeller(in.metric, in.zoom, in.referenceZoom);
    const int32_t a = in.rulerZero.x;
    const int32_t w = in.leftWidth;
    PrepareRuler(c);
    TopTick(c, a, w);
    out.ticks.push_back(a + w);
    const RulerSpacing sp = RulerSpacingFor(in.metric, in.zoom);
    const int64_t s = sp.step, period = int64_t(sp.step) * sp.major;
    const int64_t o = in.viewOrigin.x;
    // l aligns the labels with the plan rather than the bitmap. With s=12, period=24 and o=30, l
    // is 18. Then g=12 gives the value 24, a multiple of the period, so the tick at a-6 is
    // labelled.
    const int64_t l = FloorMod(s + o, period);
    // The walk covers the drawing area plus the left ruler and the zero offset, so ticks reach the
    // bitmap's right end.
    for (int64_t g = s; g <= int64_t(in.areaWidth) + w + a; g += s) {
        const int32_t x = int32_t(a + g - l);
        if (FloorMod(g + o - l, period) == 0) {
            if (const std::optional<RulerLabelText> t = labeller.Label(g + o - l)) {
                const int32_t half = ApplyLabelFont(c, *t);
                // The label is centred on its number alone, so the foot or inch mark hangs to the
                // right of the tick.
                c.TextOut({x + w - half, -2}, t->text);
                out.labels.push_back({x + w, t->text});
            }
        }
        TopTick(c, x, w);
        out.ticks.push_back(x + w);
    }
    const int32_t h = c.DeviceSize().cy;
    // The bottom border starts at the left ruler's edge.
    c.MoveTo(kLeftRulerWidth - 1, h - 1);
    c.LineTo(c.DeviceSize().cx, h - 1);
    return out;
}

RulerDrawing DrawLeftRuler(Canvas& c, const RulerInputs& in) {
    RulerDrawing out;
    RulerLabeller labeller(in.metric, in.zoom, in.referenceZoom);
    const int32_t a = in.rulerZero.y;
    PrepareRuler(c);
    LeftTick(c, a);
    out.ticks.push_back(a);
    const RulerSpacing sp = RulerSpacingFor(in.metric, in.zoom);
    const int64_t s = sp.step, period = int64_t(sp.step) * sp.major;
    const int64_t o = in.viewOrigin.y;
    // The same alignment as the top ruler, but without the left ruler's width, and only down to
    // the area height.
    const int64_t h = FloorMod(s + o, period);
    for (int64_t f = s; f <= in.areaHeight; f += s) {
        const int32_t y = int32_t(a + f - h);
        if (FloorMod(f + o - h, period) == 0) {
            if (const std::optional<RulerLabelText> t = labeller.Label(f + o - h)) {
                const int32_t half = ApplyLabelFont(c, *t);
                // The text is drawn rotated by 900 tenths of a degree, and y+half centres its
                // number on the tick.
                TextOutRotated(c, -2, y + half, false, t->text, 900);
                out.labels.push_back({y, t->text});
            }
        }
        LeftTick(c, y);
        out.ticks.push_back(y);
    }
    const int32_t rw = c.DeviceSize().cx;
    c.MoveTo(rw - 1, 0);
    // The right border runs the drawn length: area height plus the ruler zero offset.
    c.LineTo(rw - 1, in.areaHeight + a);
    return out;
}

}  // namespace krvvu
