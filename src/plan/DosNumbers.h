// Numbers of the DOS conversion: the rounding and the polar points it builds
// coordinates with, and the decimal numbers DOS records keep in their texts.
// The plan module draws nothing, so these few rules live here rather than in
// the drawing geometry; they follow the same conventions (round half to
// even, angles counter-clockwise on a screen whose y grows downward).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "plan/DosElementBuilder.h"

namespace krvvu {

// Round half to even; held within +-2^60 so that sums of a few such values
// cannot overflow, NaN gives 0.
int64_t RoundEven(double v);

// A decimal number: blanks around it, an optional sign, digits with an
// optional fraction. Nothing for anything else (an empty or blank field, an
// exponent, stray characters).
std::optional<double> ParseDecimal(std::string_view s);
// The same without a fraction; nothing when it does not fit 64 bits.
std::optional<int64_t> ParseInteger(std::string_view s);

// The field of `width` characters starting at `start` (0-based), shorter or
// empty where the text ends.
std::string_view TextField(std::string_view s, size_t start, size_t width);

// The point at distance d from p in the direction `radians`.
DosPoint PolarFrom(DosPoint p, double radians, double d);
// The direction from p to q, y turned to point up; the zero vector gives -pi/2.
double HeadingTo(DosPoint p, DosPoint q);
double DegreesToRadians(double degrees);

}  // namespace krvvu
