// A small drawing vocabulary for the shipped figure libraries: shapes given
// in inches from the figure's top-left corner (y down), turned into element
// records in plan units (32 per inch) with the plan writer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plan/PlanWriter.h"

namespace krvvu::figures {

inline constexpr int32_t kUnitsPerInch = 32;

struct In {
    double x = 0;
    double y = 0;
};

// Fill styles of filled shapes (brush styles of the element record).
inline constexpr int32_t kWhite = 1;  // the view's background colour: hides what lies below
inline constexpr int32_t kNoFill = -1;
inline constexpr int32_t kBlack = 2;            // solid, fill palette 0
inline constexpr int32_t kGrey = 2 + 7;         // solid grey
inline constexpr int32_t kGreen = 2 + 2;        // solid dark green
inline constexpr int32_t kLime = 2 + 9;         // solid light green
inline constexpr int32_t kAqua = 2 + 12;        // solid light blue (water)
inline constexpr int32_t kHatchGreen = 54 + 2;  // green diagonal cross hatch
inline constexpr int32_t kHatchGrey = 15 + 7;   // grey forward diagonal hatch

// Which way a chair faces: toward the top of the page, the right, ...
enum class Facing { Up, Right, Down, Left };

class Sketch {
public:
    Sketch(std::string name, double width, double height) : name_(std::move(name)), w_(width), h_(height) {}

    double W() const { return w_; }
    double H() const { return h_; }

    Sketch& Line(In a, In b, int32_t width = 1, uint8_t style = 0);
    // An outline rectangle (a Rectangle element).
    Sketch& Rect(In a, In b);
    // A rectangle filled with `fill` and outlined (a Filled Polygon element).
    Sketch& Box(In a, In b, int32_t fill = kWhite);
    // A rectangle with rounded corners of radius r, filled.
    Sketch& RoundBox(In a, In b, double r, int32_t fill = kWhite);
    Sketch& Poly(const std::vector<In>& points);
    Sketch& FillPoly(const std::vector<In>& points, int32_t fill = kWhite);
    Sketch& Circle(In c, double r, int32_t fill = kNoFill);
    Sketch& Oval(In c, double rx, double ry, int32_t fill = kNoFill, int32_t rotation = 0);
    // A circular arc from a through m to b.
    Sketch& Arc(In a, In m, In b);
    Sketch& Curve(In a, In c1, In c2, In b);
    // A text with its top-left at `at`; size in points, height in pixels at
    // the reference zoom.
    Sketch& Label(In at, std::string_view text, int32_t size = 8, int32_t deg = 0);
    // A short text centred on c as it shows at the reference zoom, where an
    // inch is a pixel and figure texts are 7 pixels high.
    Sketch& CentredLabel(In c, std::string_view text);
    // A line in white: it stays white whatever colour the figure is drawn in.
    Sketch& WhiteLine(In a, In b);
    // A dining chair 18 inches square whose seat centre is c.
    Sketch& Chair(In c, Facing f);
    // A round burner: two rings.
    Sketch& Burner(In c, double r);

    // The elements drawn so far.
    std::vector<ElementRec>& Elements() { return els_; }

    writer::FigureSpec Done() const;

private:
    std::string name_;
    double w_, h_;
    std::vector<ElementRec> els_;
};

int32_t U(double inches);
PlanPoint P(In p);
// Points of a rounded rectangle, clockwise from the top-left straight side.
std::vector<In> RoundedOutline(In a, In b, double r, int segmentsPerCorner = 5);
// Points on a circle (or ellipse), starting at angle a0 degrees (0 = right,
// counter-clockwise on the page) and going counter-clockwise.
std::vector<In> Ring(In c, double rx, double ry, int count, double a0 = 0);

}  // namespace krvvu::figures
