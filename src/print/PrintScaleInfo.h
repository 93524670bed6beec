// The texts of the print scale information: the plan's name as it fits the
// band, and the paper a chosen ratio would need ("What If?").
#pragma once

#include <QString>
#include <array>

#include "print/PrintGeometry.h"

namespace krvvu {

inline constexpr int kPlanNameShownChars = 90;

// The file name in lower case; a longer one keeps its start, "..." and its
// last path component, 90 characters in all. A last component of 90 or more
// characters is shown whole.
QString ShortenedPlanName(const QString& fileName);

// The paper a print at the printed size needs with the margins around it, as
// the two result lines ("Width:  ...", "Height: ..."): inches with two
// decimals, or whole millimetres in metric mode. Landscape swaps the sides.
std::array<QString, 2> MinimumPaperLines(PrintedSize printed, const PageMargins& margins, bool metricMode,
                                         bool portrait);

}  // namespace krvvu
