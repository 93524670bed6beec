// The width text written along a door opening.
#pragma once

#include <cstdint>
#include <string>

#include "draw/view/LengthFormat.h"

namespace krvvu {

struct DrawContext;

// The door width w (plan units) as text, in the dimension settings' USA type
// (0 feet and inches, 1 inches, 2 decimal inches, 3 decimal feet) or metric
// unit (0 mm, 1 dm, 2 cm, 3 m). Unlike FormatLength, inches are rounded to
// whole inches and never get a fraction, and the inches beside the feet can
// reach 12 (35.6 inches reads 2' 12"). With convertDims set the width is
// shown in the other measuring system.
std::string DoorDimText(int32_t w, int usaType, int metricUnit, const LengthFormatOptions& options);
// With the view's measuring mode and the dimension settings.
std::string DoorDimText(DrawContext& ctx, int32_t w);

}  // namespace krvvu
