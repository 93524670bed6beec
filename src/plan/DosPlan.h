// Plans of the older DOS program: 83-byte records with 16-bit coordinates.
#pragma once

#include <QString>

namespace krvvu {

inline constexpr int kDosRecordSize = 83;

// True when the file looks like a DOS plan: a ".PLN" path whose first 83-byte
// record is a DOS header (scale numerator 11..50, divisor field at most 32).
bool IsDosPlan(const QString& path);

}  // namespace krvvu
