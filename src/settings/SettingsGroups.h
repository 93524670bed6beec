// The groups in which settings go back to the file. Each function writes
// exactly its keys in one read-modify-write of the file and throws
// EIniWriteError (whose text names the file) when that fails.
#pragma once

#include <QString>

#include "settings/Settings.h"

namespace krvvu {

// All "DIMENSIONS" keys, "Metric Mode" included.
void WriteDimensionFormat(const QString& iniPath, const Settings& s);
// "VIEW SETTINGS" "Rulers", "Status Bar", "Zoom Buttons".
void WriteViewPanels(const QString& iniPath, const Settings& s);
void WriteBlackAndWhite(const QString& iniPath, const Settings& s);
void WriteRulerOffset(const QString& iniPath, const Settings& s);
// Cross-hairs and ruler hairs, with the carried keys that always went with them.
void WriteHairs(const QString& iniPath, const Settings& s);
void WriteDrawingOptions(const QString& iniPath, const Settings& s);
void WriteDoorOptions(const QString& iniPath, const Settings& s);
// All six "WINDOW SETTINGS" keys.
void WriteWindowOptions(const QString& iniPath, const Settings& s);
void WriteLineColour(const QString& iniPath, const Settings& s);
void WriteLastPlan(const QString& iniPath, const Settings& s);
void WriteCursor(const QString& iniPath, const Settings& s);
// "Max Printed Text Size" and "Min Printed Text Size".
void WritePrintedTextLimits(const QString& iniPath, const Settings& s);
void WriteTextLimitForm(const QString& iniPath, const Settings& s);
// "SUPPORT EMAIL PREFERENCES" "Name" and "Email".
void WriteSupportSender(const QString& iniPath, const Settings& s);

// Keys written one at a time by preferences, printing dialogs and help windows.
enum class SingleKey {
    ShowMmDesignations,
    UsePrinterManager,
    UsePrintPreview,
    CheckReadonlyAttribute,
    ScaleFiguresToMetric,
    CenterPrintedPlan,
    TextScaling,
    KeepBitmapImagesInMemory,
    KeepHtmlFormOnTop,         // "GENERAL PREFERENCES" "Keep Html Form on Top"
    PrintLineBoldness,         // "PRINTING"
    TextSizeFactor,            // "PRINTING"
    OptionsKeepHtmlFormOnTop,  // "OPTIONS" "Keep HTML Form on Top"
    PreviewSizeFactor,         // "OPTIONS"
};
void WriteSingleKey(const QString& iniPath, const Settings& s, SingleKey key);

// Paper margins in inches; the file keeps them in hundredths of an inch.
struct PaperMargins {
    double left = 0.8;
    double top = 0.8;
    double right = 0.8;
    double bottom = 0.8;

    bool operator==(const PaperMargins&) const = default;
};

// Reads "PAPER MARGINS", each value with the current one as its default.
PaperMargins ReadPaperMargins(const QString& iniPath, const PaperMargins& current);
// "USER PAPER" both keys and "PAPER MARGINS" four keys.
void WritePaper(const QString& iniPath, const Settings& s, const PaperMargins& margins);

// What support messages say about the system: the operating-system name,
// the program version ("major.minor.release") and the user's login name.
struct IdentityInfo {
    QString system;
    QString ver;
    QString msName;
};
void WriteIdentity(const QString& iniPath, const IdentityInfo& id);

}  // namespace krvvu
