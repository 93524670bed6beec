// Writing plans of the older DOS program (83-byte records), for tests, fuzz
// seeds and the shipped DOS sample. The viewer itself never writes one.
#pragma once

#include <QByteArray>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plan/DosPlan.h"

namespace krvvu::writer::dos {

// The header record of a plan of scale n / d (n 1..40, d 1..32).
DosRecord Header(int numerator, int divisor);
DosRecord Record(uint8_t type, int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view text = {},
                 uint16_t style = 0);

// The 83 bytes of a record; a text longer than 71 characters is cut.
QByteArray RecordBytes(const DosRecord& r);
// The header and the records, without an end mark.
QByteArray PlanBytes(const DosRecord& header, const std::vector<DosRecord>& records);

// The text of a filled polygon: x in 4 characters and y in 3, point after point.
std::string PolygonText(const std::vector<std::pair<int, int>>& points);
// The text of a figure: the two scales in 6 characters each, the angle in 3.
std::string FigureText(double scaleX, double scaleY, int angle);

}  // namespace krvvu::writer::dos
