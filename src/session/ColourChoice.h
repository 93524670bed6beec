// The colour chooser's data: the web-safe chart with its cells, the sixteen
// basic colours, the list of recently used colours kept in a file of the
// user data folder, and colour codes ("#RRGGBB") to colour numbers
// (red + 256 * green + 65536 * blue) and back.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace krvvu {

// One clickable area of the chart picture.
struct ChartCell {
    QRect area;
    QString code;
};

inline constexpr int kChartWidth = 194;
inline constexpr int kChartHeight = 170;
inline constexpr int kRecentColourCount = 12;
inline constexpr char kRecentColoursFile[] = "edLstCol.Dat";

// The chart's areas: 16 cells of 10 x 10 pixels a row on a 12-pixel pitch
// from (2, 2), 14 rows, the 216 web-safe colours from #FFFFFF down to
// #000000 (red, then green, then blue stepping FF, CC, 99, 66, 33, 00). The
// 215th cell is black as well, and the 216th is one black area over the rest
// of the last row, from x 86 to 192.
std::vector<ChartCell> WebSafeChart();

// The cell under a point of the chart; nothing between cells.
std::optional<QString> ChartCodeAt(const std::vector<ChartCell>& chart, QPoint p);

QStringList BasicColourCodes();
QStringList DefaultRecentColours();

// Colour number of a code; nothing when it is not "#" and six hex digits.
std::optional<int> ColourOfCode(const QString& code);
// "#RRGGBB" in upper case.
QString CodeOfColour(int colour);

// The recently used colours: the file's 12 lines when it has exactly 12
// and the first begins with "#", else the defaults.
QStringList ReadRecentColours(const QString& path);
// The list after choosing `code`: a code not yet in it (ignoring case) goes
// on top, upper-cased, and the list is cut to 12. Unchanged otherwise.
QStringList WithRecentColour(QStringList recent, const QString& code);
// Writes one code a line; false when the file cannot be written.
bool WriteRecentColours(const QString& path, const QStringList& recent);

}  // namespace krvvu
