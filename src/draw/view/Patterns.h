// The 39 monochrome 8x8 fill patterns of filled polygons. Each is eight row
// bytes from top to bottom, the most significant bit the leftmost pixel; a 0
// bit is painted in the pattern colour and a 1 bit in the background colour.
#pragma once

#include <array>
#include <cstdint>

namespace krvvu {

inline constexpr int kPatternCount = 39;
using PatternRows = std::array<uint8_t, 8>;

// Pattern n, 1..39; any other number gives an all-background pattern.
const PatternRows& Pattern(int n);

}  // namespace krvvu
