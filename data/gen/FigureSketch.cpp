/*
 * Turns drawing calls given in inches into element records. U and P round inches to plan units,
 * and RoundedOutline and Ring produce the point lists that the shape calls and the figure files
 * build on. Each Sketch method appends one or more records to els_ in call order, and that is the
 * order they keep in the figure. Done packages the name, the size in plan units and a copy of the
 * records into a FigureSpec.
 */
#include "FigureSketch.h"

#include <cmath>
#include <numbers>

namespace krvvu::figures {

namespace w = krvvu::writer;

namespace {
// Figures carry no layer of their own until the library gives them one.
constexpr std::string_view kLayer = "Figures";
}  // namespace

int32_t U(double inches) {
    // Rounds to the nearest plan unit, a thirty-second of an inch. For example, 1.3 inches is 41.6
    // units and becomes 42, and a half-unit rounds away from zero.
    return int32_t(std::lround(inches * kUnitsPerInch));
}

PlanPoint P(In p) {
    return {U(p.x), U(p.y)};
}

std::vector<In> RoundedOutline(In a, In b, double r, int segmentsPerCorner) {
    std::vector<In> pts;
    // k is the angle step within a corner: 18 degrees with the default 5 segments. Each corner
    // gets segmentsPerCorner + 1 points, both ends included, so the default outline has 24 points.
    const double k = std::numbers::pi / 2 / segmentsPerCorner;
    // Corner centres clockwise on the page from the top-right; each corner
    // sweeps a quarter turn.
    const In centres[4] = {{b.x - r, a.y + r}, {b.x - r, b.y - r}, {a.x + r, b.y - r}, {a.x + r, a.y + r}};
    // Page y grows downward, so angles rising from -90 turn clockwise on the page. The first point
    // is the top of the top-right corner, at (b.x - r, a.y), and each corner ends where the next
    // straight side begins.
    const double start[4] = {-90, 0, 90, 180};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const double t = start[c] * std::numbers::pi / 180 + k * i;
            pts.push_back({centres[c].x + r * std::cos(t), centres[c].y + r * std::sin(t)});
        }
    }
    return pts;
}

std::vector<In> Ring(In c, double rx, double ry, int count, double a0) {
    std::vector<In> pts;
    for (int i = 0; i < count; ++i) {
        const double t = (a0 + 360.0 * i / count) * std::numbers::pi / 180;
        // The sine is subtracted because page y runs downward, so rising angles go
        // counter-clockwise as seen. With count 4 and a0 45 the points lie at 45, 135, 225 and 315
        // degrees, up-right first.
        pts.push_back({c.x + rx * std::cos(t), c.y - ry * std::sin(t)});
    }
    return pts;
}

Sketch& Sketch::Line(In a, In b, int32_t width, uint8_t style) {
    els_.push_back(w::Line(P(a), P(b), 0, width, style, kLayer));
    return *this;
}

Sketch& Sketch::WhiteLine(In a, In b) {
    els_.push_back(w::Line(P(a), P(b), 15, 1, 0, kLayer));
    return *this;
}

Sketch& Sketch::Rect(In a, In b) {
    els_.push_back(w::Rectangle(P(a), P(b), 0, kLayer));
    return *this;
}

Sketch& Sketch::Box(In a, In b, int32_t fill) {
    // The corners go top-left, top-right, bottom-right, bottom-left when a is the top-left corner
    // and b the bottom-right.
    return FillPoly({a, {b.x, a.y}, b, {a.x, b.y}}, fill);
}

Sketch& Sketch::RoundBox(In a, In b, double r, int32_t fill) {
    return FillPoly(RoundedOutline(a, b, r), fill);
}

Sketch& Sketch::Poly(const std::vector<In>& points) {
    std::vector<PlanPoint> p;
    for (const In& q : points) p.push_back(P(q));
    els_.push_back(w::Polygon(p, 0, kLayer));
    return *this;
}

Sketch& Sketch::FillPoly(const std::vector<In>& points, int32_t fill) {
    std::vector<PlanPoint> p;
    for (const In& q : points) p.push_back(P(q));
    els_.push_back(w::FilledPolygon(p, fill, 0, 0, kLayer));
    return *this;
}

Sketch& Sketch::Circle(In c, double r, int32_t fill) {
    return Oval(c, r, r, fill);
}

Sketch& Sketch::Oval(In c, double rx, double ry, int32_t fill, int32_t rotation) {
    els_.push_back(w::Ellipse(P(c), U(rx), U(ry), rotation, fill, 0, kLayer));
    return *this;
}

Sketch& Sketch::Arc(In a, In m, In b) {
    els_.push_back(w::Arc(P(a), P(m), P(b), kLayer));
    return *this;
}

Sketch& Sketch::Curve(In a, In c1, In c2, In b) {
    els_.push_back(w::Bezier(P(a), P(c1), P(c2), P(b), kLayer));
    return *this;
}

Sketch& Sketch::Label(In at, std::string_view text, int32_t size, int32_t deg) {
    // EndPt marks where the text ends at the reference zoom, so that a
    // scaled figure can fit the text to its new width: about 0.6 of the
    // height per character.
    const int32_t height = int32_t(std::lround(size * 96.0 / 72.0));
    ElementRec t = w::MeasuredText(P(at), text, size, height, kLayer);
    t.SetFontDeg(deg);
    // The width is counted in pixels, which are inches at the reference zoom, and then turned into
    // plan units. A three-letter text at height 9 gives 0.6 * 9 * 3 = 16.2, rounded to 16 pixels
    // and then 512 units.
    const int32_t width = int32_t(std::lround(0.6 * height * double(text.size()))) * kUnitsPerInch;
    t.SetEndPt({t.BegPt().x + width, t.BegPt().y});
    els_.push_back(t);
    return *this;
}

Sketch& Sketch::CentredLabel(In c, std::string_view text) {
    // Shifts the text left by 2.5 inches per character and up by 4 inches, so a two-character text
    // centred on (8, 8) starts at (3, 4).
    return Label({c.x - 2.5 * double(text.size()), c.y - 4}, text, 7);
}

Sketch& Sketch::Chair(In c, Facing f) {
    // The seat, and the back on the side away from where the sitter looks.
    Box({c.x - 9, c.y - 9}, {c.x + 9, c.y + 9});
    // The back is a 3-inch strip inside the seat, along the edge opposite the facing. Up puts it
    // along the bottom edge, since y grows downward.
    switch (f) {
    case Facing::Up:
        Box({c.x - 9, c.y + 6}, {c.x + 9, c.y + 9});
        break;
    case Facing::Down:
        Box({c.x - 9, c.y - 9}, {c.x + 9, c.y - 6});
        break;
    case Facing::Left:
        Box({c.x + 6, c.y - 9}, {c.x + 9, c.y + 9});
        break;
    case Facing::Right:
        Box({c.x - 9, c.y - 9}, {c.x - 6, c.y + 9});
        break;
    }
    return *this;
}

Sketch& Sketch::Burner(In c, double r) {
    Circle(c, r);
    // The inner ring has 0.55 of the outer radius.
    return Circle(c, r * 0.55);
}

w::FigureSpec Sketch::Done() const {
    w::FigureSpec f;
    f.name = name_;
    f.width = U(w_);
    f.height = U(h_);
    // A copy: the Sketch keeps its elements, so the result is the drawing as it stands at the
    // call.
    f.elements = els_;
    return f;
}

}  // namespace krvvu::figures
