// Every value of the viewer's settings file, held in one process-wide object.
// Load all fills it once at start-up; the write groups (SettingsGroups.h)
// put groups of it back. Many keys are carried for the drawing product that
// shares the file: read, kept and partly written back, never acted on.
#pragma once

#include <QString>
#include <QtGlobal>

namespace krvvu {

// Look of dimension labels and end marks; section "DIMENSIONS".
struct DimensionStyle {
    quint8 usaType = 0;                          // "USA Dim Type"
    quint8 metricUnit = 0;                       // "Metric Dim Type"
    QString fontName = QStringLiteral("Arial");  // "Font Name Dim Type"
    qint32 fontSize = 8;                         // "FontSize"
    bool bold = false;                           // "Bold Font Dim Type"
    bool italic = false;                         // "Italic Font Dim Type"
    bool inlineVertical = true;                  // "Inline Vertical Text"
    bool aboveLine = false;                      // "Above Line Text"
    quint8 endStyle = 0;                         // "Which Dimension Ends"
    bool alwaysSolid = false;                    // "Always Solid Line"
    bool thinPen = true;                         // not stored

    bool operator==(const DimensionStyle&) const = default;
};

// Member names follow the key names; the comments give the section.
struct Settings {
    // DIMENSIONS
    bool metricMode = false;
    DimensionStyle dim;

    // VIEW SETTINGS
    bool blackAndWhite = false;
    bool rulers = true;
    bool zoomButtons = false;
    bool statusBar = true;

    // GENERAL PREFERENCES, acted on
    bool useCrossHairs = true;
    bool useRulerHairs = true;
    bool showMmDesignations = true;
    quint8 textScaling = 0;
    qint32 maxPrintedTextSize = 0;
    qint32 minPrintedTextSize = 0;
    bool showMaxPrintedForm = true;
    bool usePrinterManager = true;
    bool usePrintPreview = true;
    bool centerPrintedPlan = true;
    qint32 printScaleCorrectionX = 100;  // "Print Scale Correction", read twice
    qint32 printScaleCorrectionY = 100;
    bool checkReadonlyAttribute = true;
    bool keepBitmapImagesInMemory = true;
    bool scaleFiguresToMetric = false;
    qint32 fontHeightForPredrawnFigures = 7;
    bool useSavedZoomAndPosition = false;
    bool showErrorMessageAlerts = true;
    bool scanFoldersForBitmapImages = true;
    bool keepHtmlFormOnTop = true;  // "Keep Html Form on Top"
    QString lastPlanName;

    // GENERAL PREFERENCES, carried
    bool printSnapGrid = false;
    bool useNewMovingRoutine = false;
    bool pasteElementsInCenter = true;
    bool moveView = true;
    bool clockwiseRotation = false;
    bool zeroDegreesAtTop = false;
    bool promptOnShutdown = false;
    qint32 maximumUsageLogEntries = 1000;
    qint32 parallelLineSpacing = 192;
    bool closeFirstParallelLine = false;
    bool logUnamedFiles = false;
    bool logDrawingTime = true;
    bool angleIndicatorClockwise = false;
    bool angleIndicator0AtTop = true;
    bool topToolBarVisible = true;
    qint32 deleteOptions = 2;
    qint32 automaticFigureExpansion = 2;
    qint32 connectDotsGap = 10;
    qint32 loadOnStartup = 3;
    bool showPlanSizeDialog = true;
    bool rotateAndResizeNewImages = true;
    bool wordWrapOnTextEntry = true;
    bool rememberPreviousText = true;
    bool keepGetStartedFormOnTop = false;
    bool navigateWithViewport = false;
    bool useStairDirectionSymbol = false;
    bool updateRecentFigures = false;
    bool backUpPriorToSave = true;

    // RULERS
    bool offsetRulers = true;

    // CURSORS
    qint32 drawingCursor = 41;

    // DRAWING OPTIONS
    bool drawLevelPlumbLines = true;
    bool scrollWithMouse = false;
    bool hideUnderOutline = true;
    bool displayDoorDimensions = true;
    qint32 doorDimFontHeight = 10;
    qint32 lineColour = 0;  // carried
    bool connectLinesIfClose = true;
    qint32 rightMouseButtonUsage = 0;
    bool drawDoorsWithThinLines = true;
    bool doorsOpen90Degrees = true;
    quint8 defaultDrawingTool = 16;
    qint32 doorFixedOpenAngle = 90;

    // WINDOW SETTINGS
    qint32 windowColour = 0x00FFFF00;
    quint8 windowFillPatern = 0;
    bool clearBackground = false;
    qint32 windowOutlineType = 3;  // carried, as are the next two
    qint32 windowOutlineColour = 0x00800000;
    qint32 windowThickness = 2;

    // WALL SETTINGS
    quint8 drawCenterReferenceLine = 0;
    qint32 wallNewThickness = 192;  // carried, as is the rest of the section
    qint32 wallFillColour = 0;
    qint32 wallPenColour = 0;
    qint32 wallStyle = 4;
    qint32 wallFrameThickness = 2;
    qint32 wallFrameSpacing = 16;
    bool wallSolidOutlines = false;

    // PRINTING
    qint32 printLineBoldness = 0;
    qint32 textSizeFactor = 100;
    bool omitDimensionsIfNoRoom = false;

    // LAYERS
    bool useLayers = true;
    bool keepLayersOnPaste = false;  // carried
    quint8 makeNewLayersActive = 0;  // carried

    // OPTIONS
    bool optionsKeepHtmlFormOnTop = true;  // "Keep HTML Form on Top"
    qint32 previewSizeFactor = 0;
    quint16 desiredFaxBaud = 9600;          // carried
    bool showAlterDimensionPrompt = false;  // carried

    // DIRECTORIES (folder defaults: DefaultSettings)
    QString openFile;
    QString defaultOpenFile;
    bool useDefailtFolders = false;
    QString saveFile;
    QString bitmapFile;
    QString defaultSaveFile;  // carried, as are the next two
    QString backupDirectory;
    bool compressPlans = false;

    // USER PAPER
    QString paperWidth;
    QString paperHeight;

    // SUPPORT EMAIL PREFERENCES
    QString supportName;
    QString supportEmail;

    // REGISTRY PATH, carried
    QString registryPath;

    // SCALED PATTERNS, carried
    qint32 scaledFillDirection = 1;
    qint32 scaledFillStyle = 1;
    qint32 scaledFillColour = 0x00CCFFFF;
    qint32 scaledLineColour = 0;

    bool operator==(const Settings&) const = default;
};

// Joins a folder and a name with exactly one "/" between them.
QString JoinFolder(const QString& folder, const QString& name);

// The start-up values, with the folder defaults taken from the user data
// folder ("Data/" under it) and the program's data folder ("BitmapImages/").
Settings DefaultSettings(const QString& userDataFolder, const QString& programDataFolder);

// Reads every key of the file in one pass, each with the value it holds now
// as its default, then applies ApplyLoadFixups. A missing file leaves every
// value as it was.
void LoadAllSettings(Settings& s, const QString& iniPath);

// What start-up does right after reading: a stored cursor of 1 means the
// cross-hair cursor 41; a default drawing tool other than 0 and 15..17
// becomes 0; plans are never compressed by the viewer.
void ApplyLoadFixups(Settings& s);

}  // namespace krvvu
