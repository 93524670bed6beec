/*
 * Converts between the settings and the Preferences dialog's controls, and saves them back.
 * PreferenceValuesOf sends each setting through its item function and back, so a value no control
 * can show becomes the one shown. SavePreferences updates the Settings, tells the host, and writes
 * each group to the ini file. Most groups are written only when changed, but the cursor, the
 * read-only check, the dimension format and the door options are written every time. Write
 * failures do not stop the save; the first one is returned.
 */
#include "session/Preferences.h"

#include <algorithm>
#include <functional>

#include "plan/Errors.h"
#include "settings/SettingsGroups.h"

namespace krvvu {

// A linear search of the list; an unknown value gives item 0 (value 41). For example, -2 is found
// at item 2.
int CursorItem(int cursorValue) {
    const auto it = std::find(kCursorValues.begin(), kCursorValues.end(), cursorValue);
    return it == kCursorValues.end() ? 0 : int(it - kCursorValues.begin());
}

// Any value besides 0 and 3, even one out of range, shows as centimetres.
int MetricItem(int metricType) {
    switch (metricType) {
    case 0:
        return 0;
    case 3:
        return 2;
    default:  // 2 centimetres, and decimetres, which the list does not offer
        return 1;
    }
}

int MetricTypeOfItem(int item) {
    // Clamping keeps any item in range: -1 gives type 0 and 5 gives type 3.
    static constexpr int kTypes[] = {0, 2, 3};
    return kTypes[std::clamp(item, 0, 2)];
}

// aboveLine wins, so both flags set give item 1.
int DimensionTextItem(bool inlineVertical, bool aboveLine) {
    if (aboveLine) return 1;
    return inlineVertical ? 0 : 2;
}

void DimensionTextOfItem(int item, bool& inlineVertical, bool& aboveLine) {
    // Item 1 sets both flags; item 2, or any number other than 0 and 1, clears both.
    inlineVertical = item == 0 || item == 1;
    aboveLine = item == 1;
}

// Halving rounds down and the result is clamped to 0..5: 7 gives item 3 (stored back as 6), and 30
// gives item 5 (stored as 10).
int BoldnessItem(int boldness) { return std::clamp(boldness / 2, 0, 5); }

int TextSizeFactorItem(int factor) {
    const auto it = std::find(kTextSizeFactors.begin(), kTextSizeFactors.end(), factor);
    // An unknown factor falls back to the index of 100, which is item 3.
    return int((it == kTextSizeFactors.end() ? std::find(kTextSizeFactors.begin(), kTextSizeFactors.end(), 100) : it) -
               kTextSizeFactors.begin());
}

PreferenceValues PreferenceValuesOf(const Settings& s) {
    PreferenceValues v;
    v.useCrossHairs = s.useCrossHairs;
    v.drawingCursor = kCursorValues[size_t(CursorItem(s.drawingCursor))];
    v.dimFontName = s.dim.fontName;
    v.dimFontSize = s.dim.fontSize;
    v.dimBold = s.dim.bold;
    v.dimItalic = s.dim.italic;
    v.usaType = std::clamp(int(s.dim.usaType), 0, 3);
    // Decimetres (type 1) go to item 1 and come back as type 2, so an unshown unit becomes
    // centimetres here.
    v.metricType = MetricTypeOfItem(MetricItem(s.dim.metricUnit));
    v.numbersOnly = !s.showMmDesignations;
    v.dimensionTextItem = DimensionTextItem(s.dim.inlineVertical, s.dim.aboveLine);
    // The stored value is made even, so 7 comes back as 6.
    v.printLineBoldness = BoldnessItem(s.printLineBoldness) * 2;
    v.textSizeFactor = kTextSizeFactors[size_t(TextSizeFactorItem(s.textSizeFactor))];
    v.centerPrintedPlan = s.centerPrintedPlan;
    v.usePrinterManager = s.usePrinterManager;
    v.usePrintPreview = s.usePrintPreview;
    v.checkReadonlyAttribute = s.checkReadonlyAttribute;
    v.textScaling = std::clamp(int(s.textScaling), 0, 2);
    v.displayDoorDimensions = s.displayDoorDimensions;
    v.doorDimFontHeight = s.doorDimFontHeight;
    v.clearBackground = s.clearBackground;
    v.windowColour = s.windowColour;
    v.windowOutlineColour = s.windowOutlineColour;
    v.keepBitmapImagesInMemory = s.keepBitmapImagesInMemory;
    v.scrollWithMouse = s.scrollWithMouse;
    v.scaleFiguresToMetric = s.scaleFiguresToMetric;
    return v;
}

PreferencesSaved SavePreferences(const PreferenceValues& v, Settings& s, const QString& iniPath,
                                 PreferencesHost& host) {
    PreferencesSaved out;
    // A failed write is remembered and saving goes on, so that one
    // unwritable moment loses nothing else the reader chose.
    auto write = [&](const std::function<void()>& w) {
        // Only KrvvuError is caught; any other exception leaves SavePreferences.
        try {
            w();
        } catch (const KrvvuError& e) {
            // Only the first failure's text is kept; later failures are dropped.
            if (!out.error) out.error = e.Text();
        }
    };
    auto writeKey = [&](SingleKey key) { write([&] { WriteSingleKey(iniPath, s, key); }); };

    if (v.useCrossHairs != s.useCrossHairs) {
        s.useCrossHairs = v.useCrossHairs;
        // The host is updated before the write, so the running viewer changes even when the file
        // cannot be written.
        host.SetCrossHairs(v.useCrossHairs);
        write([&] { WriteHairs(iniPath, s); });
    }
    if (v.textScaling != s.textScaling) {
        s.textScaling = quint8(v.textScaling);
        writeKey(SingleKey::TextScaling);
    }
    if (v.keepBitmapImagesInMemory != s.keepBitmapImagesInMemory) {
        s.keepBitmapImagesInMemory = v.keepBitmapImagesInMemory;
        writeKey(SingleKey::KeepBitmapImagesInMemory);
        host.ApplyPictureStorage(v.keepBitmapImagesInMemory);
    }
    if (v.scrollWithMouse != s.scrollWithMouse) {
        s.scrollWithMouse = v.scrollWithMouse;
        write([&] { WriteDrawingOptions(iniPath, s); });
    }
    if (v.scaleFiguresToMetric != s.scaleFiguresToMetric) {
        s.scaleFiguresToMetric = v.scaleFiguresToMetric;
        writeKey(SingleKey::ScaleFiguresToMetric);
    }

    // Written whether or not the value changed, like the read-only check after it.
    s.drawingCursor = v.drawingCursor;
    write([&] { WriteCursor(iniPath, s); });
    s.checkReadonlyAttribute = v.checkReadonlyAttribute;
    writeKey(SingleKey::CheckReadonlyAttribute);
    host.SetDrawingCursor(v.drawingCursor);

    s.dim.fontName = v.dimFontName;
    s.dim.fontSize = v.dimFontSize;
    s.dim.bold = v.dimBold;
    s.dim.italic = v.dimItalic;
    DimensionTextOfItem(v.dimensionTextItem, s.dim.inlineVertical, s.dim.aboveLine);
    s.dim.metricUnit = quint8(v.metricType);
    s.dim.usaType = quint8(v.usaType);
    // The host repaints after all dimension fields are set and before the file write.
    host.RepaintPlan();
    // The dimension format is saved again with the next change; a failure
    // here is not worth a message.
    try {
        WriteDimensionFormat(iniPath, s);
    } catch (const KrvvuError&) {
    }

    // numbersOnly is the inverse of showMmDesignations, so equal values mean the setting changed.
    if (v.numbersOnly == s.showMmDesignations) {
        s.showMmDesignations = !v.numbersOnly;
        writeKey(SingleKey::ShowMmDesignations);
    }
    s.displayDoorDimensions = v.displayDoorDimensions;
    s.doorDimFontHeight = v.doorDimFontHeight;
    write([&] { WriteDoorOptions(iniPath, s); });

    // A change to any one of the three writes all three together and is reported through
    // windowColoursChanged.
    if (v.windowColour != s.windowColour || v.windowOutlineColour != s.windowOutlineColour ||
        v.clearBackground != s.clearBackground) {
        s.windowColour = v.windowColour;
        s.windowOutlineColour = v.windowOutlineColour;
        s.clearBackground = v.clearBackground;
        write([&] { WriteWindowOptions(iniPath, s); });
        out.windowColoursChanged = true;
    }
    if (v.textSizeFactor != s.textSizeFactor) {
        s.textSizeFactor = v.textSizeFactor;
        writeKey(SingleKey::TextSizeFactor);
    }
    if (v.printLineBoldness != s.printLineBoldness) {
        s.printLineBoldness = v.printLineBoldness;
        writeKey(SingleKey::PrintLineBoldness);
    }
    if (v.centerPrintedPlan != s.centerPrintedPlan) {
        s.centerPrintedPlan = v.centerPrintedPlan;
        writeKey(SingleKey::CenterPrintedPlan);
    }
    if (v.usePrinterManager != s.usePrinterManager) {
        s.usePrinterManager = v.usePrinterManager;
        writeKey(SingleKey::UsePrinterManager);
    }
    if (v.usePrintPreview != s.usePrintPreview) {
        s.usePrintPreview = v.usePrintPreview;
        writeKey(SingleKey::UsePrintPreview);
    }
    return out;
}

}  // namespace krvvu
