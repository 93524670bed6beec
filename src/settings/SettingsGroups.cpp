#include "settings/SettingsGroups.h"

#include <cmath>
#include <limits>

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

namespace krvvu {

using namespace keys;

void WriteDimensionFormat(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kMetricMode, s.metricMode);
    Write(w, kUsaDimType, s.dim.usaType);
    Write(w, kMetricDimType, s.dim.metricUnit);
    Write(w, kWhichDimensionEnds, s.dim.endStyle);
    Write(w, kFontSize, s.dim.fontSize);
    Write(w, kFontNameDimType, s.dim.fontName);
    Write(w, kBoldFontDimType, s.dim.bold);
    Write(w, kItalicFontDimType, s.dim.italic);
    Write(w, kInlineVerticalText, s.dim.inlineVertical);
    Write(w, kAboveLineText, s.dim.aboveLine);
    Write(w, kAlwaysSolidLine, s.dim.alwaysSolid);
    w.Commit();
}

void WriteViewPanels(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kRulersVisible, s.rulers);
    Write(w, kStatusBar, s.statusBar);
    Write(w, kZoomButtons, s.zoomButtons);
    w.Commit();
}

void WriteBlackAndWhite(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kBlackAndWhite, s.blackAndWhite);
    w.Commit();
}

void WriteRulerOffset(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kOffsetRulers, s.offsetRulers);
    w.Commit();
}

void WriteHairs(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kUseCrossHairs, s.useCrossHairs);
    Write(w, kUseRulerHairs, s.useRulerHairs);
    Write(w, kPromptOnShutdown, s.promptOnShutdown);
    Write(w, kMaximumUsageLogEntries, s.maximumUsageLogEntries);
    Write(w, kLogDrawingTime, s.logDrawingTime);
    Write(w, kLogUnamedFiles, s.logUnamedFiles);
    Write(w, kAngleIndicator0AtTop, s.angleIndicator0AtTop);
    Write(w, kAngleIndicatorClockwise, s.angleIndicatorClockwise);
    Write(w, kLoadOnStartup, s.loadOnStartup);
    Write(w, kShowPlanSizeDialog, s.showPlanSizeDialog);
    w.Commit();
}

void WriteDrawingOptions(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kConnectLinesIfClose, s.connectLinesIfClose);
    Write(w, kDrawLevelPlumbLines, s.drawLevelPlumbLines);
    Write(w, kScrollWithMouse, s.scrollWithMouse);
    Write(w, kRightMouseButtonUsage, s.rightMouseButtonUsage);
    Write(w, kHideUnderOutline, s.hideUnderOutline);
    Write(w, kDefaultDrawingTool, s.defaultDrawingTool);
    w.Commit();
}

void WriteDoorOptions(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kDoorsOpen90Degrees, s.doorsOpen90Degrees);
    Write(w, kDrawDoorsWithThinLines, s.drawDoorsWithThinLines);
    Write(w, kDisplayDoorDimensions, s.displayDoorDimensions);
    Write(w, kDoorDimFontHeight, s.doorDimFontHeight);
    Write(w, kDoorFixedOpenAngle, s.doorFixedOpenAngle);
    w.Commit();
}

void WriteWindowOptions(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kWindowColor, s.windowColor);
    Write(w, kWindowFillPatern, s.windowFillPatern);
    Write(w, kClearBackground, s.clearBackground);
    Write(w, kWindowOutlineType, s.windowOutlineType);
    Write(w, kWindowOutlineColor, s.windowOutlineColor);
    Write(w, kWindowThickness, s.windowThickness);
    w.Commit();
}

void WriteLineColour(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kLineColor, s.lineColor);
    w.Commit();
}

void WriteLastPlan(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kLastPlanName, s.lastPlanName);
    w.Commit();
}

void WriteCursor(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kDrawingCursor, s.drawingCursor);
    w.Commit();
}

void WritePrintedTextLimits(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kMaxPrintedTextSize, s.maxPrintedTextSize);
    Write(w, kMinPrintedTextSize, s.minPrintedTextSize);
    w.Commit();
}

void WriteTextLimitForm(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kShowMaxPrintedForm, s.showMaxPrintedForm);
    w.Commit();
}

void WriteSupportSender(const QString& iniPath, const Settings& s) {
    IniWriter w(iniPath);
    Write(w, kSupportName, s.supportName);
    Write(w, kSupportEmailAddress, s.supportEmail);
    w.Commit();
}

void WriteSingleKey(const QString& iniPath, const Settings& s, SingleKey key) {
    IniWriter w(iniPath);
    switch (key) {
    case SingleKey::ShowMmDesignations:
        Write(w, kShowMmDesignations, s.showMmDesignations);
        break;
    case SingleKey::UsePrinterManager:
        Write(w, kUsePrinterManager, s.usePrinterManager);
        break;
    case SingleKey::UsePrintPreview:
        Write(w, kUsePrintPreview, s.usePrintPreview);
        break;
    case SingleKey::CheckReadonlyAttribute:
        Write(w, kCheckReadonlyAttribute, s.checkReadonlyAttribute);
        break;
    case SingleKey::ScaleFiguresToMetric:
        Write(w, kScaleFiguresToMetric, s.scaleFiguresToMetric);
        break;
    case SingleKey::CenterPrintedPlan:
        Write(w, kCenterPrintedPlan, s.centerPrintedPlan);
        break;
    case SingleKey::TextScaling:
        Write(w, kTextScaling, s.textScaling);
        break;
    case SingleKey::KeepBitmapImagesInMemory:
        Write(w, kKeepBitmapImagesInMemory, s.keepBitmapImagesInMemory);
        break;
    case SingleKey::KeepHtmlFormOnTop:
        Write(w, kKeepHtmlFormOnTopGeneral, s.keepHtmlFormOnTop);
        break;
    case SingleKey::PrintLineBoldness:
        Write(w, kPrintLineBoldness, s.printLineBoldness);
        break;
    case SingleKey::TextSizeFactor:
        Write(w, kTextSizeFactor, s.textSizeFactor);
        break;
    case SingleKey::OptionsKeepHtmlFormOnTop:
        Write(w, kKeepHtmlFormOnTopOptions, s.optionsKeepHtmlFormOnTop);
        break;
    case SingleKey::PreviewSizeFactor:
        Write(w, kPreviewSizeFactor, s.previewSizeFactor);
        break;
    }
    w.Commit();
}

namespace {

// Inches to hundredths, rounding half to even; a value beyond the integer
// range (only a broken caller makes one) is held at the range's end.
qint32 Hundredths(double inches) {
    const double v = std::nearbyint(inches * 100.0);
    if (std::isnan(v)) return 0;
    if (v <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
    if (v >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    return qint32(v);
}

}  // namespace

PaperMargins ReadPaperMargins(const QString& iniPath, const PaperMargins& current) {
    const IniReader r(iniPath);
    const auto read = [&](const Key& k, double inches) {
        qint32 v = Hundredths(inches);
        Read(r, k, v);
        return v * 0.01;
    };
    PaperMargins m;
    m.left = read(kMarginLeft, current.left);
    m.top = read(kMarginTop, current.top);
    m.right = read(kMarginRight, current.right);
    m.bottom = read(kMarginBottom, current.bottom);
    return m;
}

void WritePaper(const QString& iniPath, const Settings& s, const PaperMargins& margins) {
    IniWriter w(iniPath);
    Write(w, kPaperWidth, s.paperWidth);
    Write(w, kPaperHeight, s.paperHeight);
    Write(w, kMarginLeft, Hundredths(margins.left));
    Write(w, kMarginTop, Hundredths(margins.top));
    Write(w, kMarginRight, Hundredths(margins.right));
    Write(w, kMarginBottom, Hundredths(margins.bottom));
    w.Commit();
}

void WriteIdentity(const QString& iniPath, const IdentityInfo& id) {
    IniWriter w(iniPath);
    Write(w, kIdSystem, id.system);
    Write(w, kIdVer, id.ver);
    Write(w, kIdMsName, id.msName);
    w.Commit();
}

}  // namespace krvvu
