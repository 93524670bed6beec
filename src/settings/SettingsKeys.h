// Section and key names of the settings file, each spelt once (misspellings
// such as "Use Defailt Folders" and "Window Fill Patern" are the file's own
// and must stay), with typed read and write helpers. Internal to the
// settings module.
#pragma once

#include <QString>

#include "settings/IniFile.h"

namespace krvvu::keys {

struct Key {
    const char* section;
    const char* name;
};

inline constexpr char kDimensions[] = "DIMENSIONS";
inline constexpr char kViewSettings[] = "VIEW SETTINGS";
inline constexpr char kGeneral[] = "GENERAL PREFERENCES";
inline constexpr char kRulers[] = "RULERS";
inline constexpr char kCursors[] = "CURSORS";
inline constexpr char kDrawingOptions[] = "DRAWING OPTIONS";
inline constexpr char kWindowSettings[] = "WINDOW SETTINGS";
inline constexpr char kWallSettings[] = "WALL SETTINGS";
inline constexpr char kPrinting[] = "PRINTING";
inline constexpr char kLayers[] = "LAYERS";
inline constexpr char kOptions[] = "OPTIONS";
inline constexpr char kDirectories[] = "DIRECTORIES";
inline constexpr char kUserPaper[] = "USER PAPER";
inline constexpr char kSupportEmail[] = "SUPPORT EMAIL PREFERENCES";
inline constexpr char kRegistryPath[] = "REGISTRY PATH";
inline constexpr char kScaledPatterns[] = "SCALED PATTERNS";
inline constexpr char kPaperMargins[] = "PAPER MARGINS";
inline constexpr char kId[] = "ID";

// DIMENSIONS
inline constexpr Key kMetricMode{kDimensions, "Metric Mode"};
inline constexpr Key kUsaDimType{kDimensions, "USA Dim Type"};
inline constexpr Key kMetricDimType{kDimensions, "Metric Dim Type"};
inline constexpr Key kWhichDimensionEnds{kDimensions, "Which Dimension Ends"};
inline constexpr Key kFontSize{kDimensions, "FontSize"};
inline constexpr Key kFontNameDimType{kDimensions, "Font Name Dim Type"};
inline constexpr Key kBoldFontDimType{kDimensions, "Bold Font Dim Type"};
inline constexpr Key kItalicFontDimType{kDimensions, "Italic Font Dim Type"};
inline constexpr Key kInlineVerticalText{kDimensions, "Inline Vertical Text"};
inline constexpr Key kAboveLineText{kDimensions, "Above Line Text"};
inline constexpr Key kAlwaysSolidLine{kDimensions, "Always Solid Line"};

// VIEW SETTINGS
inline constexpr Key kBlackAndWhite{kViewSettings, "Black and White"};
inline constexpr Key kRulersVisible{kViewSettings, "Rulers"};
inline constexpr Key kZoomButtons{kViewSettings, "Zoom Buttons"};
inline constexpr Key kStatusBar{kViewSettings, "Status Bar"};

// GENERAL PREFERENCES
inline constexpr Key kUseCrossHairs{kGeneral, "Use Cross Hairs"};
inline constexpr Key kUseRulerHairs{kGeneral, "Use Ruler Hairs"};
inline constexpr Key kShowMmDesignations{kGeneral, "Show MM Designations"};
inline constexpr Key kTextScaling{kGeneral, "Text Scaling"};
inline constexpr Key kMaxPrintedTextSize{kGeneral, "Max Printed Text Size"};
inline constexpr Key kMinPrintedTextSize{kGeneral, "Min Printed Text Size"};
inline constexpr Key kShowMaxPrintedForm{kGeneral, "Show Max Printed Form"};
inline constexpr Key kUsePrinterManager{kGeneral, "Use Printer Manager"};
inline constexpr Key kUsePrintPreview{kGeneral, "Use Print Preview"};
inline constexpr Key kCenterPrintedPlan{kGeneral, "Center Printed Plan"};
inline constexpr Key kPrintScaleCorrection{kGeneral, "Print Scale Correction"};
inline constexpr Key kCheckReadonlyAttribute{kGeneral, "Check Readonly Attribute"};
inline constexpr Key kKeepBitmapImagesInMemory{kGeneral, "Keep Bitmap Images in Memory"};
inline constexpr Key kScaleFiguresToMetric{kGeneral, "Scale Figures to Metric"};
inline constexpr Key kFontHeightForPredrawnFigures{kGeneral, "Font Height for Predrawn Figures"};
inline constexpr Key kUseSavedZoomAndPosition{kGeneral, "Use Saved Zoom And Position"};
inline constexpr Key kShowErrorMessageAlerts{kGeneral, "Show Error Message Alerts"};
inline constexpr Key kScanFoldersForBitmapImages{kGeneral, "Scan Folders For Bitmap Images"};
inline constexpr Key kKeepHtmlFormOnTopGeneral{kGeneral, "Keep Html Form on Top"};
inline constexpr Key kLastPlanName{kGeneral, "Last Plan Name"};
inline constexpr Key kPrintSnapGrid{kGeneral, "Print Snap Grid"};
inline constexpr Key kUseNewMovingRoutine{kGeneral, "Use New Moving Routine"};
inline constexpr Key kPasteElementsInCenter{kGeneral, "Paste Elements in Center"};
inline constexpr Key kMoveView{kGeneral, "Move View"};
inline constexpr Key kClockwiseRotation{kGeneral, "Clockwise Rotation"};
inline constexpr Key kZeroDegreesAtTop{kGeneral, "Zero Degrees at Top"};
inline constexpr Key kPromptOnShutdown{kGeneral, "Prompt on Shutdown"};
inline constexpr Key kMaximumUsageLogEntries{kGeneral, "Maximum Usage Log Entries"};
inline constexpr Key kParallelLineSpacing{kGeneral, "Parallel Line Spacing"};
inline constexpr Key kCloseFirstParallelLine{kGeneral, "Close First Parallel Line"};
inline constexpr Key kLogUnamedFiles{kGeneral, "Log Unamed Files"};
inline constexpr Key kLogDrawingTime{kGeneral, "Log Drawing Time"};
inline constexpr Key kAngleIndicatorClockwise{kGeneral, "Angle Indicator Clockwise"};
inline constexpr Key kAngleIndicator0AtTop{kGeneral, "Angle Indicator 0 At Top"};
inline constexpr Key kTopToolBarVisible{kGeneral, "Top Tool Bar Visible"};
inline constexpr Key kDeleteOptions{kGeneral, "Delete Options"};
inline constexpr Key kAutomaticFigureExpansion{kGeneral, "Automatic Figure Expansion"};
inline constexpr Key kConnectDotsGap{kGeneral, "Connect Dots Gap"};
inline constexpr Key kLoadOnStartup{kGeneral, "Load on Startup"};
inline constexpr Key kShowPlanSizeDialog{kGeneral, "Show Plan Size Dialog"};
inline constexpr Key kRotateAndResizeNewImages{kGeneral, "Rotate And Resize New Images"};
inline constexpr Key kWordWrapOnTextEntry{kGeneral, "Word Wrap on Text Entry"};
inline constexpr Key kRememberPreviousText{kGeneral, "Remember Previous Text"};
inline constexpr Key kKeepGetStartedFormOnTop{kGeneral, "Keep Get Started Form on Top"};
inline constexpr Key kNavigateWithViewport{kGeneral, "Navigate with Viewport"};
inline constexpr Key kUseStairDirectionSymbol{kGeneral, "Use Stair Direction Symbol"};
inline constexpr Key kUpdateRecentFigures{kGeneral, "Update Recent Figures"};
inline constexpr Key kBackUpPriorToSave{kGeneral, "Back Up Prior to Save"};

// RULERS, CURSORS
inline constexpr Key kOffsetRulers{kRulers, "Offset Rulers"};
inline constexpr Key kDrawingCursor{kCursors, "Drawing Cursor"};

// DRAWING OPTIONS
inline constexpr Key kDrawLevelPlumbLines{kDrawingOptions, "Draw Level Plumb Lines"};
inline constexpr Key kScrollWithMouse{kDrawingOptions, "Scroll with Mouse"};
inline constexpr Key kHideUnderOutline{kDrawingOptions, "Hide Under Outline"};
inline constexpr Key kDisplayDoorDimensions{kDrawingOptions, "Display Door Dimensions"};
inline constexpr Key kDoorDimFontHeight{kDrawingOptions, "Door Dim Font Height"};
inline constexpr Key kLineColor{kDrawingOptions, "Line Color"};
inline constexpr Key kConnectLinesIfClose{kDrawingOptions, "Connect Lines if Close"};
inline constexpr Key kRightMouseButtonUsage{kDrawingOptions, "Right Mouse Button Usage"};
inline constexpr Key kDrawDoorsWithThinLines{kDrawingOptions, "Draw Doors with Thin Lines"};
inline constexpr Key kDoorsOpen90Degrees{kDrawingOptions, "Doors Open 90 Degrees"};
inline constexpr Key kDefaultDrawingTool{kDrawingOptions, "Default Drawing Tool"};
inline constexpr Key kDoorFixedOpenAngle{kDrawingOptions, "Door Fixed Open Angle"};

// WINDOW SETTINGS
inline constexpr Key kWindowColor{kWindowSettings, "Window Color"};
inline constexpr Key kWindowFillPatern{kWindowSettings, "Window Fill Patern"};
inline constexpr Key kClearBackground{kWindowSettings, "Clear Background"};
inline constexpr Key kWindowOutlineType{kWindowSettings, "Window Outline type"};
inline constexpr Key kWindowOutlineColor{kWindowSettings, "Window Outline Color"};
inline constexpr Key kWindowThickness{kWindowSettings, "Window Thickness"};

// WALL SETTINGS
inline constexpr Key kDrawCenterReferenceLine{kWallSettings, "Draw Center Reference Line"};
inline constexpr Key kNewThickness{kWallSettings, "New Thickness"};
inline constexpr Key kWallFillColor{kWallSettings, "Fill Color"};
inline constexpr Key kWallPenColor{kWallSettings, "Pen Color"};
inline constexpr Key kWallStyle{kWallSettings, "Style"};
inline constexpr Key kFrameThickness{kWallSettings, "Frame Thickness"};
inline constexpr Key kFrameSpacing{kWallSettings, "Frame Spacing"};
inline constexpr Key kSolidOutlines{kWallSettings, "Solid Outlines"};

// PRINTING, LAYERS
inline constexpr Key kPrintLineBoldness{kPrinting, "Print Line Boldness"};
inline constexpr Key kTextSizeFactor{kPrinting, "Text Size Factor"};
inline constexpr Key kOmitDimensionsIfNoRoom{kPrinting, "Omit Dimensions if no room"};
inline constexpr Key kUseLayers{kLayers, "Use Layers"};
inline constexpr Key kKeepLayersOnPaste{kLayers, "Keep Layers On Paste"};
inline constexpr Key kMakeNewLayersActive{kLayers, "Make New Layers Active"};

// OPTIONS
inline constexpr Key kKeepHtmlFormOnTopOptions{kOptions, "Keep HTML Form on Top"};
inline constexpr Key kPreviewSizeFactor{kOptions, "Preview Size Factor"};
inline constexpr Key kDesiredFaxBaud{kOptions, "Desired Fax Baud"};
inline constexpr Key kShowAlterDimensionPrompt{kOptions, "Show Alter Dimension Prompt"};

// DIRECTORIES
inline constexpr Key kOpenFile{kDirectories, "Open File"};
inline constexpr Key kDefaultOpenFile{kDirectories, "Default Open File"};
inline constexpr Key kUseDefailtFolders{kDirectories, "Use Defailt Folders"};
inline constexpr Key kSaveFile{kDirectories, "Save File"};
inline constexpr Key kBitmapFile{kDirectories, "Bitmap File"};
inline constexpr Key kDefaultSaveFile{kDirectories, "Default Save File"};
inline constexpr Key kBackupDirectory{kDirectories, "Backup Directory"};
inline constexpr Key kCompressPlans{kDirectories, "Compress Plans"};

// USER PAPER, PAPER MARGINS, SUPPORT EMAIL PREFERENCES, REGISTRY PATH, ID
inline constexpr Key kPaperWidth{kUserPaper, "Paper Width"};
inline constexpr Key kPaperHeight{kUserPaper, "Paper Height"};
inline constexpr Key kMarginLeft{kPaperMargins, "Left"};
inline constexpr Key kMarginTop{kPaperMargins, "Top"};
inline constexpr Key kMarginRight{kPaperMargins, "Right"};
inline constexpr Key kMarginBottom{kPaperMargins, "Bottom"};
inline constexpr Key kSupportName{kSupportEmail, "Name"};
inline constexpr Key kSupportEmailAddress{kSupportEmail, "Email"};
inline constexpr Key kRegistryPathKey{kRegistryPath, "Path"};
inline constexpr Key kIdSystem{kId, "System"};
inline constexpr Key kIdVer{kId, "Ver"};
inline constexpr Key kIdMsName{kId, "MSName"};

// SCALED PATTERNS
inline constexpr Key kScaledFillDirection{kScaledPatterns, "Scaled Fill Direction"};
inline constexpr Key kScaledFillStyle{kScaledPatterns, "Scaled Fill Style"};
inline constexpr Key kScaledFillColor{kScaledPatterns, "Scaled Fill Color"};
inline constexpr Key kScaledLineColor{kScaledPatterns, "Scaled Line Color"};

// Each read takes the variable's current value as its default.
inline void Read(const IniReader& r, const Key& k, bool& v) {
    v = r.ReadBool(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}
inline void Read(const IniReader& r, const Key& k, qint32& v) {
    v = r.ReadInteger(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}
inline void Read(const IniReader& r, const Key& k, quint8& v) {
    v = r.ReadByte(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}
// A 16-bit variable keeps the low 16 bits of the integer read.
inline void Read(const IniReader& r, const Key& k, quint16& v) {
    v = quint16(r.ReadInteger(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v) & 0xFFFF);
}
inline void Read(const IniReader& r, const Key& k, QString& v) {
    v = r.ReadString(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}

inline void Write(IniWriter& w, const Key& k, bool v) {
    w.WriteBool(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}
inline void Write(IniWriter& w, const Key& k, qint32 v) {
    w.WriteInteger(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}
inline void Write(IniWriter& w, const Key& k, quint8 v) {
    Write(w, k, qint32(v));
}
inline void Write(IniWriter& w, const Key& k, quint16 v) {
    Write(w, k, qint32(v));
}
inline void Write(IniWriter& w, const Key& k, const QString& v) {
    w.WriteString(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}

}  // namespace krvvu::keys
