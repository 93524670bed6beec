// What the Preferences dialog edits, apart from its widgets: how each
// setting is shown in its control (list items, radio items, check boxes),
// and saving, which applies the controls to the running viewer and writes
// the settings file group by group in a fixed order, each group only when
// its value changed.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "settings/Settings.h"

namespace krvvu {

// The "Drawing Cursor" list: "CrossHair", "Cross", "Arrow", "IBeam".
inline constexpr std::array<int, 4> kCursorValues = {41, -3, -2, -4};
int CursorItem(int cursorValue);  // unknown values show the first item

// " Metric Options ": millimetres, centimetres, metres (types 0, 2, 3);
// decimetres (type 1), not offered, shows as centimetres.
int MetricItem(int metricType);
int MetricTypeOfItem(int item);

// The dimension-text radio group: 0 inline, 1 above the line, 2 all left to right.
int DimensionTextItem(bool inlineVertical, bool aboveLine);
void DimensionTextOfItem(int item, bool& inlineVertical, bool& aboveLine);

// "Print Line Boldness": Normal, 2x .. 10x stored as item * 2.
int BoldnessItem(int boldness);
// " Text Size Factor  ": 50 .. 150 percent; any other value shows 100 %.
inline constexpr std::array<int, 7> kTextSizeFactors = {50, 75, 90, 100, 110, 125, 150};
int TextSizeFactorItem(int factor);

// The controls' values as the dialog hands them to saving.
struct PreferenceValues {
    bool useCrossHairs = true;
    int drawingCursor = 41;
    QString dimFontName;
    int dimFontSize = 8;
    bool dimBold = false;
    bool dimItalic = false;
    int usaType = 0;
    int metricType = 0;
    bool numbersOnly = false;
    int dimensionTextItem = 0;
    int printLineBoldness = 0;
    int textSizeFactor = 100;
    bool centerPrintedPlan = true;
    bool usePrinterManager = true;
    bool usePrintPreview = true;
    bool checkReadonlyAttribute = true;
    int textScaling = 0;
    bool displayDoorDimensions = true;
    int doorDimFontHeight = 10;
    bool clearBackground = false;
    int windowColour = 0;
    int windowOutlineColour = 0;
    bool keepBitmapImagesInMemory = true;
    bool scrollWithMouse = false;
    bool scaleFiguresToMetric = false;
};

// The controls as opening the dialog fills them from the settings.
PreferenceValues PreferenceValuesOf(const Settings& s);

// What saving asks of the running viewer.
class PreferencesHost {
public:
    virtual ~PreferencesHost() = default;
    virtual void SetCrossHairs(bool on) = 0;
    virtual void ApplyPictureStorage(bool keepInMemory) = 0;
    virtual void SetDrawingCursor(int value) = 0;
    virtual void RepaintPlan() = 0;
    // A settings write failed; the text names the file and why.
    virtual void ShowError(const QString& text) = 0;
};

struct PreferencesSaved {
    bool windowColoursChanged = false;
    // The first write that failed (the file's name and why); the rest of
    // the settings are still applied and written.
    std::optional<QString> error;
};

// Applies the values to `s` and the host and writes them to the settings
// file, in the dialog's order.
PreferencesSaved SavePreferences(const PreferenceValues& v, Settings& s, const QString& iniPath, PreferencesHost& host);

}  // namespace krvvu
