// Plan colours (0x00BBGGRR) as DXF colours: the nearest entry of the
// AutoCAD colour index (group 62) and the true colour value (group 420,
// 0x00RRGGBB).
#pragma once

#include <cstdint>

#include "plan/ElementRec.h"

namespace krvvu {

// ACI 7: black on a light background, white on a dark one.
inline constexpr int kAciForeground = 7;

uint32_t DxfRgb(ColourRef c);
// Black maps to 7, the foreground colour, so that black lines stay visible
// on the dark background most CAD programs use; every other colour to the
// nearest palette entry but 7.
int NearestAci(ColourRef c);

}  // namespace krvvu
