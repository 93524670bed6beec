#include "settings/Settings.h"

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

namespace krvvu {

using namespace keys;

QString JoinFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty() || folder.endsWith(u'/')) return folder + name;
    return folder + u'/' + name;
}

Settings DefaultSettings(const QString& userDataFolder, const QString& programDataFolder) {
    Settings s;
    const QString data = JoinFolder(userDataFolder, QStringLiteral("Data/"));
    s.openFile = data;
    s.defaultOpenFile = data;
    s.saveFile = data;
    s.defaultSaveFile = data;
    s.bitmapFile = JoinFolder(programDataFolder, QStringLiteral("BitmapImages/"));
    return s;
}

Settings& AppSettings() {
    static Settings settings;
    return settings;
}

void ApplyLoadFixups(Settings& s) {
    if (s.drawingCursor == 1) s.drawingCursor = 41;
    if (s.defaultDrawingTool != 0 && (s.defaultDrawingTool < 15 || s.defaultDrawingTool > 17)) s.defaultDrawingTool = 0;
    s.compressPlans = false;
}

void LoadAllSettings(Settings& s, const QString& iniPath) {
    const IniReader r(iniPath);  // the file is read here and closed again

    Read(r, kKeepHtmlFormOnTopOptions, s.optionsKeepHtmlFormOnTop);
    Read(r, kMetricMode, s.metricMode);

    Read(r, kUseLayers, s.useLayers);
    Read(r, kKeepLayersOnPaste, s.keepLayersOnPaste);
    Read(r, kMakeNewLayersActive, s.makeNewLayersActive);

    Read(r, kUsaDimType, s.dim.usaType);
    Read(r, kMetricDimType, s.dim.metricUnit);
    Read(r, kWhichDimensionEnds, s.dim.endStyle);
    Read(r, kFontSize, s.dim.fontSize);
    Read(r, kFontNameDimType, s.dim.fontName);
    Read(r, kBoldFontDimType, s.dim.bold);
    Read(r, kItalicFontDimType, s.dim.italic);
    Read(r, kInlineVerticalText, s.dim.inlineVertical);
    Read(r, kAboveLineText, s.dim.aboveLine);
    Read(r, kAlwaysSolidLine, s.dim.alwaysSolid);

    Read(r, kPrintLineBoldness, s.printLineBoldness);
    Read(r, kTextSizeFactor, s.textSizeFactor);

    Read(r, kOpenFile, s.openFile);
    Read(r, kDefaultOpenFile, s.defaultOpenFile);
    Read(r, kUseDefailtFolders, s.useDefailtFolders);
    Read(r, kSaveFile, s.saveFile);
    Read(r, kBitmapFile, s.bitmapFile);
    Read(r, kDefaultSaveFile, s.defaultSaveFile);
    Read(r, kBackupDirectory, s.backupDirectory);
    Read(r, kCompressPlans, s.compressPlans);

    Read(r, kOmitDimensionsIfNoRoom, s.omitDimensionsIfNoRoom);

    Read(r, kBlackAndWhite, s.blackAndWhite);
    Read(r, kRulersVisible, s.rulers);
    Read(r, kZoomButtons, s.zoomButtons);
    Read(r, kStatusBar, s.statusBar);

    Read(r, kDrawCenterReferenceLine, s.drawCenterReferenceLine);
    Read(r, kNewThickness, s.wallNewThickness);
    Read(r, kWallFillColor, s.wallFillColor);
    Read(r, kWallPenColor, s.wallPenColor);
    Read(r, kWallStyle, s.wallStyle);
    Read(r, kFrameThickness, s.wallFrameThickness);
    Read(r, kFrameSpacing, s.wallFrameSpacing);
    Read(r, kSolidOutlines, s.wallSolidOutlines);

    Read(r, kWindowColor, s.windowColor);
    Read(r, kWindowFillPatern, s.windowFillPatern);
    Read(r, kClearBackground, s.clearBackground);
    Read(r, kWindowOutlineType, s.windowOutlineType);
    Read(r, kWindowOutlineColor, s.windowOutlineColor);
    Read(r, kWindowThickness, s.windowThickness);

    Read(r, kUseCrossHairs, s.useCrossHairs);
    Read(r, kUseRulerHairs, s.useRulerHairs);
    Read(r, kShowMmDesignations, s.showMmDesignations);
    Read(r, kTextScaling, s.textScaling);
    Read(r, kMaxPrintedTextSize, s.maxPrintedTextSize);
    Read(r, kMinPrintedTextSize, s.minPrintedTextSize);
    Read(r, kShowMaxPrintedForm, s.showMaxPrintedForm);
    Read(r, kUsePrinterManager, s.usePrinterManager);
    Read(r, kUsePrintPreview, s.usePrintPreview);
    Read(r, kCenterPrintedPlan, s.centerPrintedPlan);
    Read(r, kCheckReadonlyAttribute, s.checkReadonlyAttribute);
    Read(r, kKeepBitmapImagesInMemory, s.keepBitmapImagesInMemory);
    Read(r, kScaleFiguresToMetric, s.scaleFiguresToMetric);
    Read(r, kFontHeightForPredrawnFigures, s.fontHeightForPredrawnFigures);
    Read(r, kUseSavedZoomAndPosition, s.useSavedZoomAndPosition);
    Read(r, kShowErrorMessageAlerts, s.showErrorMessageAlerts);
    Read(r, kScanFoldersForBitmapImages, s.scanFoldersForBitmapImages);
    Read(r, kKeepHtmlFormOnTopGeneral, s.keepHtmlFormOnTop);
    Read(r, kLastPlanName, s.lastPlanName);
    Read(r, kPrintSnapGrid, s.printSnapGrid);
    Read(r, kUseNewMovingRoutine, s.useNewMovingRoutine);
    Read(r, kPasteElementsInCenter, s.pasteElementsInCenter);
    Read(r, kMoveView, s.moveView);
    Read(r, kClockwiseRotation, s.clockwiseRotation);
    Read(r, kZeroDegreesAtTop, s.zeroDegreesAtTop);
    Read(r, kPromptOnShutdown, s.promptOnShutdown);
    Read(r, kMaximumUsageLogEntries, s.maximumUsageLogEntries);
    Read(r, kParallelLineSpacing, s.parallelLineSpacing);
    Read(r, kCloseFirstParallelLine, s.closeFirstParallelLine);
    Read(r, kLogUnamedFiles, s.logUnamedFiles);
    Read(r, kLogDrawingTime, s.logDrawingTime);
    Read(r, kAngleIndicatorClockwise, s.angleIndicatorClockwise);
    Read(r, kAngleIndicator0AtTop, s.angleIndicator0AtTop);

    Read(r, kRegistryPathKey, s.registryPath);

    Read(r, kTopToolBarVisible, s.topToolBarVisible);
    Read(r, kDeleteOptions, s.deleteOptions);
    Read(r, kAutomaticFigureExpansion, s.automaticFigureExpansion);
    Read(r, kConnectDotsGap, s.connectDotsGap);
    Read(r, kLoadOnStartup, s.loadOnStartup);
    Read(r, kShowPlanSizeDialog, s.showPlanSizeDialog);
    Read(r, kRotateAndResizeNewImages, s.rotateAndResizeNewImages);
    Read(r, kWordWrapOnTextEntry, s.wordWrapOnTextEntry);
    Read(r, kRememberPreviousText, s.rememberPreviousText);
    Read(r, kKeepGetStartedFormOnTop, s.keepGetStartedFormOnTop);
    Read(r, kNavigateWithViewport, s.navigateWithViewport);
    Read(r, kUseStairDirectionSymbol, s.useStairDirectionSymbol);
    Read(r, kUpdateRecentFigures, s.updateRecentFigures);
    Read(r, kBackUpPriorToSave, s.backUpPriorToSave);

    Read(r, kDrawingCursor, s.drawingCursor);

    Read(r, kDrawLevelPlumbLines, s.drawLevelPlumbLines);
    Read(r, kScrollWithMouse, s.scrollWithMouse);
    Read(r, kHideUnderOutline, s.hideUnderOutline);
    Read(r, kDisplayDoorDimensions, s.displayDoorDimensions);
    Read(r, kDoorDimFontHeight, s.doorDimFontHeight);
    Read(r, kLineColor, s.lineColor);
    Read(r, kConnectLinesIfClose, s.connectLinesIfClose);
    Read(r, kRightMouseButtonUsage, s.rightMouseButtonUsage);
    Read(r, kDrawDoorsWithThinLines, s.drawDoorsWithThinLines);
    Read(r, kDoorsOpen90Degrees, s.doorsOpen90Degrees);
    Read(r, kDefaultDrawingTool, s.defaultDrawingTool);
    Read(r, kDoorFixedOpenAngle, s.doorFixedOpenAngle);

    Read(r, kPaperWidth, s.paperWidth);
    Read(r, kPaperHeight, s.paperHeight);

    Read(r, kDesiredFaxBaud, s.desiredFaxBaud);
    Read(r, kPreviewSizeFactor, s.previewSizeFactor);

    Read(r, kScaledFillDirection, s.scaledFillDirection);
    Read(r, kScaledFillStyle, s.scaledFillStyle);
    Read(r, kScaledFillColor, s.scaledFillColor);
    Read(r, kScaledLineColor, s.scaledLineColor);

    Read(r, kSupportName, s.supportName);
    Read(r, kSupportEmailAddress, s.supportEmail);

    Read(r, kOffsetRulers, s.offsetRulers);

    Read(r, kPrintScaleCorrection, s.printScaleCorrectionX);
    Read(r, kPrintScaleCorrection, s.printScaleCorrectionY);

    Read(r, kShowAlterDimensionPrompt, s.showAlterDimensionPrompt);

    ApplyLoadFixups(s);
}

}  // namespace krvvu
