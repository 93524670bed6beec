/*
 * Maps PrinterChoices onto eight keys of the keys::kPrintInfo section. Each field is handed to
 * keys::Read already holding its value from `now` and comes back replaced only when the key is
 * present. Writing goes through one IniWriter and a single Commit.
 */
#include "settings/PrinterSettings.h"

#include <algorithm>

#include "settings/SettingsKeys.h"

namespace krvvu {

namespace {

using keys::Key;
constexpr Key kPrinterName{keys::kPrintInfo, "PrinterName"};
constexpr Key kPaperSize{keys::kPrintInfo, "PaperSize"};
constexpr Key kBinSource{keys::kPrintInfo, "BinSource"};
constexpr Key kOrientation{keys::kPrintInfo, "Orientation"};
constexpr Key kPrintQuality{keys::kPrintInfo, "PrintQuality"};
constexpr Key kDuplex{keys::kPrintInfo, "Duplex"};
constexpr Key kCopies{keys::kPrintInfo, "Copies"};
constexpr Key kWinDefault{keys::kPrintInfo, "WinDefault"};

const QString kLandscapeText = QStringLiteral("LandScape");
const QString kPortraitText = QStringLiteral("Portrait");

}  // namespace

PrinterChoices ReadPrinterChoices(const QString& path, const PrinterChoices& now) {
    const IniReader r(path);
    PrinterChoices c = now;
    keys::Read(r, kPrinterName, c.printerName);
    keys::Read(r, kPaperSize, c.settings.paperName);
    keys::Read(r, kBinSource, c.settings.sourceName);
    // The orientation is read as text, with the current orientation's text as the default, so a
    // missing key keeps the current orientation.
    QString orientation = c.settings.landscape ? kLandscapeText : kPortraitText;
    keys::Read(r, kOrientation, orientation);
    // Only an upper-case "L" counts, so "landscape" reads as portrait.
    c.settings.landscape = orientation.startsWith(QLatin1Char('L'));
    // Quality and copies go through a qint32 variable because those fields are int.
    qint32 value = c.settings.quality;
    keys::Read(r, kPrintQuality, value);
    c.settings.quality = value;
    keys::Read(r, kDuplex, c.settings.duplex);
    value = c.settings.copies;
    keys::Read(r, kCopies, value);
    // A stored Copies of 0 or -3 becomes 1.
    c.settings.copies = std::max(1, value);
    keys::Read(r, kWinDefault, c.driverDefaults);
    return c;
}

void WritePrinterChoices(const QString& path, const PrinterChoices& c) {
    IniWriter w(path);
    keys::Write(w, kPrinterName, c.printerName);
    keys::Write(w, kPaperSize, c.settings.paperName);
    keys::Write(w, kBinSource, c.settings.sourceName);
    // Both "LandScape" and "Portrait" read back correctly under the first-letter test.
    keys::Write(w, kOrientation, c.settings.landscape ? kLandscapeText : kPortraitText);
    keys::Write(w, kPrintQuality, qint32(c.settings.quality));
    keys::Write(w, kDuplex, c.settings.duplex);
    keys::Write(w, kCopies, qint32(c.settings.copies));
    keys::Write(w, kWinDefault, c.driverDefaults);
    w.Commit();
}

}  // namespace krvvu
