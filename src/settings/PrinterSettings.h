// The print manager's choices for one printer, and the file "prt.ini" in
// the user's Documents folder that keeps them between runs.
#pragma once

#include <QString>
#include <QtGlobal>

namespace krvvu {

// Bits of the use-driver-defaults mask: while a bit is set the matching
// value is taken from the printer's own defaults instead of being imposed.
enum DriverDefaultBit : qint32 {
    kDriverSource = 2,
    kDriverPaper = 4,
    kDriverDuplex = 8,
    kDriverQuality = 16,
};
inline constexpr qint32 kAllDriverDefaults = 31;

// The paper code of the reader's own paper, whose size is given in millimetres.
inline constexpr int kUserPaperCode = 256;

// Print quality codes below zero name a grade, not a resolution.
inline constexpr int kQualityDraft = -1;
inline constexpr int kQualityLow = -2;
inline constexpr int kQualityMedium = -3;
inline constexpr int kQualityHigh = -4;

struct PrinterSettings {
    QString paperName;
    QString sourceName;
    bool landscape = false;
    int quality = kQualityHigh;
    int copies = 1;  // at least 1
    quint8 duplex = 0;
    // The size of the reader's own paper (code 256), in millimetres.
    double paperWidthMm = 0;
    double paperLengthMm = 0;
    bool changed = false;
};

// What prt.ini holds: the printer, its settings and the mask.
struct PrinterChoices {
    QString printerName;
    PrinterSettings settings;
    qint32 driverDefaults = 0;
};

// Reads prt.ini, each key with the value in `now` as its default (a
// missing file changes nothing). An orientation counts as landscape only
// when its first character is an upper-case "L".
PrinterChoices ReadPrinterChoices(const QString& path, const PrinterChoices& now);
// Writes the eight keys; throws EIniWriteError when the file cannot be written.
void WritePrinterChoices(const QString& path, const PrinterChoices& choices);

}  // namespace krvvu
