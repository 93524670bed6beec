/*
 * Does the colour chooser's data work. The chart is a list of rectangles, each tied to a code, and
 * a click is resolved by testing them. Codes and colour numbers convert both ways, with red in the
 * low byte. The recent list is a text file of one code a line, with the defaults used when it is
 * missing or malformed; WithRecentColour returns a new list that the caller writes back.
 */
#include "session/ColourChoice.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace krvvu {

namespace {

constexpr int kCellsPerRow = 16;
constexpr int kRows = 14;
constexpr int kCellSize = 10;
constexpr int kPitch = 12;
constexpr int kChartOrigin = 2;
constexpr int kWebSafeCount = 216;
// The black area closing the last row.
constexpr int kLastAreaLeft = 86;
constexpr int kLastAreaRight = 192;

}  // namespace

std::vector<ChartCell> WebSafeChart() {
    // Red is the outer loop, so index = 36 * red step + 6 * green step + blue step; index 0 is
    // #FFFFFF and index 215 is #000000.
    static constexpr int kSteps[] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
    std::vector<QString> codes;
    for (int r : kSteps)
        for (int g : kSteps)
            for (int b : kSteps) codes.push_back(CodeOfColour(r + 256 * g + 65536 * b));
    // Index 214, which the loops make #000033, is overwritten with black.
    codes[kWebSafeCount - 2] = QStringLiteral("#000000");

    // The last colour's cell is the wide area that closes the chart.
    std::vector<ChartCell> out;
    // Only the first 215 codes get small cells; e.g. i = 20 lies in row 1, column 4, with its
    // corner at (50, 14).
    for (int i = 0; i + 1 < kWebSafeCount; ++i) {
        const int row = i / kCellsPerRow, col = i % kCellsPerRow;
        out.push_back({QRect(kChartOrigin + col * kPitch, kChartOrigin + row * kPitch, kCellSize, kCellSize),
                       codes[size_t(i)]});
    }
    // Row 13's top is 2 + 13 * 12 = 158. The two-point rectangle includes both corners, so the
    // wide area spans x 86 to 192 and y 158 to 167.
    const int lastRowTop = kChartOrigin + (kRows - 1) * kPitch;
    out.push_back({QRect(QPoint(kLastAreaLeft, lastRowTop), QPoint(kLastAreaRight, lastRowTop + kCellSize - 1)),
                   codes[kWebSafeCount - 1]});
    return out;
}

std::optional<QString> ChartCodeAt(const std::vector<ChartCell>& chart, QPoint p) {
    for (const ChartCell& c : chart)
        if (c.area.contains(p)) return c.code;
    return std::nullopt;
}

QStringList BasicColourCodes() {
    return {QStringLiteral("#000000"), QStringLiteral("#800000"), QStringLiteral("#008000"), QStringLiteral("#808000"),
            QStringLiteral("#000080"), QStringLiteral("#800080"), QStringLiteral("#008080"), QStringLiteral("#808080"),
            QStringLiteral("#C0C0C0"), QStringLiteral("#FF0000"), QStringLiteral("#00FF00"), QStringLiteral("#FFFF00"),
            QStringLiteral("#0000FF"), QStringLiteral("#FF00FF"), QStringLiteral("#00FFFF"), QStringLiteral("#FFFFFF")};
}

QStringList DefaultRecentColours() {
    return {QStringLiteral("#ff0000"), QStringLiteral("#ff00FF"), QStringLiteral("#0000CC"), QStringLiteral("#009900"),
            QStringLiteral("#FFFF00"), QStringLiteral("#FF9933"), QStringLiteral("#990000"), QStringLiteral("#CC00CC"),
            QStringLiteral("#66FF00"), QStringLiteral("#66FFFF"), QStringLiteral("#6600FF"), QStringLiteral("#000000")};
}

std::optional<int> ColourOfCode(const QString& code) {
    const QString c = code.trimmed();
    if (c.size() != 7 || c[0] != QLatin1Char('#')) return std::nullopt;
    bool ok = false;
    // E.g. #FF8000 gives red 255, green 128 and blue 0, so the colour is 255 + 256 * 128 = 33023.
    const uint rgb = c.mid(1).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    const int red = int(rgb >> 16) & 0xFF, green = int(rgb >> 8) & 0xFF, blue = int(rgb) & 0xFF;
    return red + 256 * green + 65536 * blue;
}

QString CodeOfColour(int colour) {
    // Bits above the low 24 are dropped; 33023 gives back #FF8000.
    const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QStringList ReadRecentColours(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return DefaultRecentColours();
    // A bounded read: the list is a dozen short lines.
    const QByteArray bytes = file.read(4096);
    QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    // A final newline leaves an empty last piece, which would otherwise make 13 lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& l : lines) l = l.trimmed();
    // Only the count and the first line are checked; the other lines are returned trimmed,
    // whatever they hold.
    if (lines.size() != kRecentColourCount || !lines.first().startsWith(QLatin1Char('#')))
        return DefaultRecentColours();
    return lines;
}

QStringList WithRecentColour(QStringList recent, const QString& code) {
    if (recent.contains(code, Qt::CaseInsensitive)) return recent;
    recent.prepend(code.toUpper());
    while (recent.size() > kRecentColourCount) recent.removeLast();
    return recent;
}

bool WriteRecentColours(const QString& path, const QStringList& recent) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream out(&file);
    for (const QString& code : recent) out << code << '\n';
    out.flush();
    // QSaveFile replaces the old file only on commit, so a failed write leaves the previous list
    // in place.
    return file.commit();
}

}  // namespace krvvu
