// The settings values: defaults, Load all, the write groups and the fix-ups.
// The key table below is written out from the file's documented shape, not
// taken from the code, so a misspelt or missing key shows up here.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "plan/TestFiles.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"

namespace krvvu {
namespace {

using test::TempFolder;

// Each overload turns a member into the text the file holds, so rows compare strings whatever the
// member's type: a boolean as 1 or 0, numbers in decimal, text as it is.
QString Text(bool v) {
    return v ? "1" : "0";
}
QString Text(qint32 v) {
    return QString::number(v);
}
QString Text(quint8 v) {
    return QString::number(v);
}
QString Text(quint16 v) {
    return QString::number(v);
}
QString Text(const QString& v) {
    return v;
}

// Folder arguments passed to DefaultSettings in this file.
const QString kUserData = "/home/jo/Documents/krv/Viewer/";
const QString kProgramData = "/opt/krvvu/share/krvvu";
// Expected Open File default: kUserData followed by "Data/".
const QString kDataFolder = "/home/jo/Documents/krv/Viewer/Data/";
// Expected Bitmap File default: kProgramData, which has no trailing slash, joined to
// "BitmapImages/" with one slash.
const QString kBitmapFolder = "/opt/krvvu/share/krvvu/BitmapImages/";

struct Row {
    const char* section;
    const char* key;
    QString def;     // value after loading an empty file
    QString stored;  // a value other than the default, as stored
    QString loaded;  // what that stored value loads as
    // Reads the row's member and formats it with Text.
    std::function<QString(const Settings&)> get;
};

// Lets each row name its member once, as an expression on s.
#define F(member) [](const Settings& s) { return Text(s.member); }

std::vector<Row> Rows() {
    // Most rows load exactly what they store, so the helper copies stored into loaded. Compress
    // Plans is built with Row directly because it loads as 0. Print Scale Correction appears twice
    // because one key fills both the X and Y members.
    const auto r = [](const char* sec, const char* key, QString def, QString stored,
                      std::function<QString(const Settings&)> get) {
        return Row{sec, key, def, stored, stored, std::move(get)};
    };
    return {
        r("DIMENSIONS", "Metric Mode", "0", "1", F(metricMode)),
        r("DIMENSIONS", "USA Dim Type", "0", "3", F(dim.usaType)),
        r("DIMENSIONS", "Metric Dim Type", "0", "2", F(dim.metricUnit)),
        r("DIMENSIONS", "Which Dimension Ends", "0", "2", F(dim.endStyle)),
        r("DIMENSIONS", "FontSize", "8", "11", F(dim.fontSize)),
        r("DIMENSIONS", "Font Name Dim Type", "Arial", "Times New Roman", F(dim.fontName)),
        r("DIMENSIONS", "Bold Font Dim Type", "0", "1", F(dim.bold)),
        r("DIMENSIONS", "Italic Font Dim Type", "0", "1", F(dim.italic)),
        r("DIMENSIONS", "Inline Vertical Text", "1", "0", F(dim.inlineVertical)),
        r("DIMENSIONS", "Above Line Text", "0", "1", F(dim.aboveLine)),
        r("DIMENSIONS", "Always Solid Line", "0", "1", F(dim.alwaysSolid)),
        r("VIEW SETTINGS", "Black and White", "0", "1", F(blackAndWhite)),
        r("VIEW SETTINGS", "Rulers", "1", "0", F(rulers)),
        r("VIEW SETTINGS", "Zoom Buttons", "0", "1", F(zoomButtons)),
        r("VIEW SETTINGS", "Status Bar", "1", "0", F(statusBar)),
        r("GENERAL PREFERENCES", "Use Cross Hairs", "1", "0", F(useCrossHairs)),
        r("GENERAL PREFERENCES", "Use Ruler Hairs", "1", "0", F(useRulerHairs)),
        r("GENERAL PREFERENCES", "Show MM Designations", "1", "0", F(showMmDesignations)),
        r("GENERAL PREFERENCES", "Text Scaling", "0", "2", F(textScaling)),
        r("GENERAL PREFERENCES", "Max Printed Text Size", "0", "72", F(maxPrintedTextSize)),
        r("GENERAL PREFERENCES", "Min Printed Text Size", "0", "6", F(minPrintedTextSize)),
        r("GENERAL PREFERENCES", "Show Max Printed Form", "1", "0", F(showMaxPrintedForm)),
        r("GENERAL PREFERENCES", "Use Printer Manager", "1", "0", F(usePrinterManager)),
        r("GENERAL PREFERENCES", "Use Print Preview", "1", "0", F(usePrintPreview)),
        r("GENERAL PREFERENCES", "Center Printed Plan", "1", "0", F(centerPrintedPlan)),
        r("GENERAL PREFERENCES", "Print Scale Correction", "100", "97", F(printScaleCorrectionX)),
        r("GENERAL PREFERENCES", "Print Scale Correction", "100", "97", F(printScaleCorrectionY)),
        r("GENERAL PREFERENCES", "Check Readonly Attribute", "1", "0", F(checkReadonlyAttribute)),
        r("GENERAL PREFERENCES", "Keep Bitmap Images in Memory", "1", "0", F(keepBitmapImagesInMemory)),
        r("GENERAL PREFERENCES", "Scale Figures to Metric", "0", "1", F(scaleFiguresToMetric)),
        r("GENERAL PREFERENCES", "Font Height for Predrawn Figures", "7", "9", F(fontHeightForPredrawnFigures)),
        r("GENERAL PREFERENCES", "Use Saved Zoom And Position", "0", "1", F(useSavedZoomAndPosition)),
        r("GENERAL PREFERENCES", "Show Error Message Alerts", "1", "0", F(showErrorMessageAlerts)),
        r("GENERAL PREFERENCES", "Scan Folders For Bitmap Images", "1", "0", F(scanFoldersForBitmapImages)),
        r("GENERAL PREFERENCES", "Keep Html Form on Top", "1", "0", F(keepHtmlFormOnTop)),
        r("GENERAL PREFERENCES", "Last Plan Name", "", "/home/jo/plans/house.pln", F(lastPlanName)),
        r("GENERAL PREFERENCES", "Print Snap Grid", "0", "1", F(printSnapGrid)),
        r("GENERAL PREFERENCES", "Use New Moving Routine", "0", "1", F(useNewMovingRoutine)),
        r("GENERAL PREFERENCES", "Paste Elements in Center", "1", "0", F(pasteElementsInCenter)),
        r("GENERAL PREFERENCES", "Move View", "1", "0", F(moveView)),
        r("GENERAL PREFERENCES", "Clockwise Rotation", "0", "1", F(clockwiseRotation)),
        r("GENERAL PREFERENCES", "Zero Degrees at Top", "0", "1", F(zeroDegreesAtTop)),
        r("GENERAL PREFERENCES", "Prompt on Shutdown", "0", "1", F(promptOnShutdown)),
        r("GENERAL PREFERENCES", "Maximum Usage Log Entries", "1000", "250", F(maximumUsageLogEntries)),
        r("GENERAL PREFERENCES", "Parallel Line Spacing", "192", "96", F(parallelLineSpacing)),
        r("GENERAL PREFERENCES", "Close First Parallel Line", "0", "1", F(closeFirstParallelLine)),
        r("GENERAL PREFERENCES", "Log Unamed Files", "0", "1", F(logUnamedFiles)),
        r("GENERAL PREFERENCES", "Log Drawing Time", "1", "0", F(logDrawingTime)),
        r("GENERAL PREFERENCES", "Angle Indicator Clockwise", "0", "1", F(angleIndicatorClockwise)),
        r("GENERAL PREFERENCES", "Angle Indicator 0 At Top", "1", "0", F(angleIndicator0AtTop)),
        r("GENERAL PREFERENCES", "Top Tool Bar Visible", "1", "0", F(topToolBarVisible)),
        r("GENERAL PREFERENCES", "Delete Options", "2", "1", F(deleteOptions)),
        r("GENERAL PREFERENCES", "Automatic Figure Expansion", "2", "0", F(automaticFigureExpansion)),
        r("GENERAL PREFERENCES", "Connect Dots Gap", "10", "20", F(connectDotsGap)),
        r("GENERAL PREFERENCES", "Load on Startup", "3", "1", F(loadOnStartup)),
        r("GENERAL PREFERENCES", "Show Plan Size Dialog", "1", "0", F(showPlanSizeDialog)),
        r("GENERAL PREFERENCES", "Rotate And Resize New Images", "1", "0", F(rotateAndResizeNewImages)),
        r("GENERAL PREFERENCES", "Word Wrap on Text Entry", "1", "0", F(wordWrapOnTextEntry)),
        r("GENERAL PREFERENCES", "Remember Previous Text", "1", "0", F(rememberPreviousText)),
        r("GENERAL PREFERENCES", "Keep Get Started Form on Top", "0", "1", F(keepGetStartedFormOnTop)),
        r("GENERAL PREFERENCES", "Navigate with Viewport", "0", "1", F(navigateWithViewport)),
        r("GENERAL PREFERENCES", "Use Stair Direction Symbol", "0", "1", F(useStairDirectionSymbol)),
        r("GENERAL PREFERENCES", "Update Recent Figures", "0", "1", F(updateRecentFigures)),
        r("GENERAL PREFERENCES", "Back Up Prior to Save", "1", "0", F(backUpPriorToSave)),
        r("RULERS", "Offset Rulers", "1", "0", F(offsetRulers)),
        r("CURSORS", "Drawing Cursor", "41", "-3", F(drawingCursor)),
        r("DRAWING OPTIONS", "Draw Level Plumb Lines", "1", "0", F(drawLevelPlumbLines)),
        r("DRAWING OPTIONS", "Scroll with Mouse", "0", "1", F(scrollWithMouse)),
        r("DRAWING OPTIONS", "Hide Under Outline", "1", "0", F(hideUnderOutline)),
        r("DRAWING OPTIONS", "Display Door Dimensions", "1", "0", F(displayDoorDimensions)),
        r("DRAWING OPTIONS", "Door Dim Font Height", "10", "14", F(doorDimFontHeight)),
        r("DRAWING OPTIONS", "Line Color", "0", "255", F(lineColour)),
        r("DRAWING OPTIONS", "Connect Lines if Close", "1", "0", F(connectLinesIfClose)),
        r("DRAWING OPTIONS", "Right Mouse Button Usage", "0", "2", F(rightMouseButtonUsage)),
        r("DRAWING OPTIONS", "Draw Doors with Thin Lines", "1", "0", F(drawDoorsWithThinLines)),
        r("DRAWING OPTIONS", "Doors Open 90 Degrees", "1", "0", F(doorsOpen90Degrees)),
        r("DRAWING OPTIONS", "Default Drawing Tool", "16", "15", F(defaultDrawingTool)),
        r("DRAWING OPTIONS", "Door Fixed Open Angle", "90", "45", F(doorFixedOpenAngle)),
        r("WINDOW SETTINGS", "Window Color", "16776960", "65280", F(windowColour)),
        r("WINDOW SETTINGS", "Window Fill Patern", "0", "5", F(windowFillPatern)),
        r("WINDOW SETTINGS", "Clear Background", "0", "1", F(clearBackground)),
        r("WINDOW SETTINGS", "Window Outline type", "3", "1", F(windowOutlineType)),
        r("WINDOW SETTINGS", "Window Outline Color", "8388608", "255", F(windowOutlineColour)),
        r("WINDOW SETTINGS", "Window Thickness", "2", "4", F(windowThickness)),
        r("WALL SETTINGS", "Draw Center Reference Line", "0", "2", F(drawCenterReferenceLine)),
        r("WALL SETTINGS", "New Thickness", "192", "160", F(wallNewThickness)),
        r("WALL SETTINGS", "Fill Color", "0", "128", F(wallFillColour)),
        r("WALL SETTINGS", "Pen Color", "0", "255", F(wallPenColour)),
        r("WALL SETTINGS", "Style", "4", "8", F(wallStyle)),
        r("WALL SETTINGS", "Frame Thickness", "2", "3", F(wallFrameThickness)),
        r("WALL SETTINGS", "Frame Spacing", "16", "12", F(wallFrameSpacing)),
        r("WALL SETTINGS", "Solid Outlines", "0", "1", F(wallSolidOutlines)),
        r("PRINTING", "Print Line Boldness", "0", "4", F(printLineBoldness)),
        r("PRINTING", "Text Size Factor", "100", "125", F(textSizeFactor)),
        r("PRINTING", "Omit Dimensions if no room", "0", "1", F(omitDimensionsIfNoRoom)),
        r("LAYERS", "Use Layers", "1", "0", F(useLayers)),
        r("LAYERS", "Keep Layers On Paste", "0", "1", F(keepLayersOnPaste)),
        r("LAYERS", "Make New Layers Active", "0", "1", F(makeNewLayersActive)),
        r("OPTIONS", "Keep HTML Form on Top", "1", "0", F(optionsKeepHtmlFormOnTop)),
        r("OPTIONS", "Preview Size Factor", "0", "3", F(previewSizeFactor)),
        r("OPTIONS", "Desired Fax Baud", "9600", "14400", F(desiredFaxBaud)),
        r("OPTIONS", "Show Alter Dimension Prompt", "0", "1", F(showAlterDimensionPrompt)),
        r("DIRECTORIES", "Open File", kDataFolder, "/srv/plans/", F(openFile)),
        r("DIRECTORIES", "Default Open File", kDataFolder, "/srv/default/", F(defaultOpenFile)),
        r("DIRECTORIES", "Use Defailt Folders", "0", "1", F(useDefailtFolders)),
        r("DIRECTORIES", "Save File", kDataFolder, "/srv/export/", F(saveFile)),
        r("DIRECTORIES", "Bitmap File", kBitmapFolder, "/srv/pictures/", F(bitmapFile)),
        r("DIRECTORIES", "Default Save File", kDataFolder, "/srv/save/", F(defaultSaveFile)),
        r("DIRECTORIES", "Backup Directory", "", "/srv/backup/", F(backupDirectory)),
        Row{"DIRECTORIES", "Compress Plans", "0", "1", "0", F(compressPlans)},  // forced off after loading
        r("USER PAPER", "Paper Width", "", "8.5", F(paperWidth)),
        r("USER PAPER", "Paper Height", "", "11", F(paperHeight)),
        r("SUPPORT EMAIL PREFERENCES", "Name", "", "Jo Reader", F(supportName)),
        r("SUPPORT EMAIL PREFERENCES", "Email", "", "jo@example.org", F(supportEmail)),
        r("REGISTRY PATH", "Path", "", "Software\\Korvane\\Viewer", F(registryPath)),
        r("SCALED PATTERNS", "Scaled Fill Direction", "1", "2", F(scaledFillDirection)),
        r("SCALED PATTERNS", "Scaled Fill Style", "1", "3", F(scaledFillStyle)),
        r("SCALED PATTERNS", "Scaled Fill Color", "13434879", "65535", F(scaledFillColour)),
        r("SCALED PATTERNS", "Scaled Line Color", "0", "128", F(scaledLineColour)),
    };
}

#undef F

using KeyName = std::pair<QString, QString>;  // section, key

// Keys outside the settings object that the paper and identity groups write,
// with the values the file starts with in the tests.
const std::vector<std::pair<KeyName, QString>> kExtraKeys = {
    {{"PAPER MARGINS", "Left"}, "75"},   {{"PAPER MARGINS", "Top"}, "75"}, {{"PAPER MARGINS", "Right"}, "75"},
    {{"PAPER MARGINS", "Bottom"}, "75"}, {{"ID", "System"}, "old"},        {{"ID", "Ver"}, "old"},
    {{"ID", "MSName"}, "old"},
};

// Left, top, right and bottom, written as 25, 50, 100 and 80 hundredths. Each differs from the 75
// in the starting file, so every margin line changes.
const PaperMargins kMargins{0.25, 0.5, 1.0, 0.8};
// System, version and name in that order; each differs from "old".
const IdentityInfo kIdentity{"Linux 6.1", "1.2.3", "jo"};

struct Group {
    const char* name;
    // Writes the group's keys to the file at the path, from the given Settings.
    std::function<void(const QString&, const Settings&)> write;
    // The keys the group must write, in the order it writes them when they are new.
    std::vector<KeyName> keys;
};

std::vector<Group> Groups() {
    std::vector<Group> g = {
        {"dimension format",
         WriteDimensionFormat,
         {{"DIMENSIONS", "Metric Mode"},
          {"DIMENSIONS", "USA Dim Type"},
          {"DIMENSIONS", "Metric Dim Type"},
          {"DIMENSIONS", "Which Dimension Ends"},
          {"DIMENSIONS", "FontSize"},
          {"DIMENSIONS", "Font Name Dim Type"},
          {"DIMENSIONS", "Bold Font Dim Type"},
          {"DIMENSIONS", "Italic Font Dim Type"},
          {"DIMENSIONS", "Inline Vertical Text"},
          {"DIMENSIONS", "Above Line Text"},
          {"DIMENSIONS", "Always Solid Line"}}},
        {"view panels",
         WriteViewPanels,
         {{"VIEW SETTINGS", "Rulers"}, {"VIEW SETTINGS", "Status Bar"}, {"VIEW SETTINGS", "Zoom Buttons"}}},
        {"black and white", WriteBlackAndWhite, {{"VIEW SETTINGS", "Black and White"}}},
        {"ruler offset", WriteRulerOffset, {{"RULERS", "Offset Rulers"}}},
        {"hairs",
         WriteHairs,
         {{"GENERAL PREFERENCES", "Use Cross Hairs"},
          {"GENERAL PREFERENCES", "Use Ruler Hairs"},
          {"GENERAL PREFERENCES", "Prompt on Shutdown"},
          {"GENERAL PREFERENCES", "Maximum Usage Log Entries"},
          {"GENERAL PREFERENCES", "Log Drawing Time"},
          {"GENERAL PREFERENCES", "Log Unamed Files"},
          {"GENERAL PREFERENCES", "Angle Indicator 0 At Top"},
          {"GENERAL PREFERENCES", "Angle Indicator Clockwise"},
          {"GENERAL PREFERENCES", "Load on Startup"},
          {"GENERAL PREFERENCES", "Show Plan Size Dialog"}}},
        {"drawing options",
         WriteDrawingOptions,
         {{"DRAWING OPTIONS", "Connect Lines if Close"},
          {"DRAWING OPTIONS", "Draw Level Plumb Lines"},
          {"DRAWING OPTIONS", "Scroll with Mouse"},
          {"DRAWING OPTIONS", "Right Mouse Button Usage"},
          {"DRAWING OPTIONS", "Hide Under Outline"},
          {"DRAWING OPTIONS", "Default Drawing Tool"}}},
        {"door options",
         WriteDoorOptions,
         {{"DRAWING OPTIONS", "Doors Open 90 Degrees"},
          {"DRAWING OPTIONS", "Draw Doors with Thin Lines"},
          {"DRAWING OPTIONS", "Display Door Dimensions"},
          {"DRAWING OPTIONS", "Door Dim Font Height"},
          {"DRAWING OPTIONS", "Door Fixed Open Angle"}}},
        {"window options",
         WriteWindowOptions,
         {{"WINDOW SETTINGS", "Window Color"},
          {"WINDOW SETTINGS", "Window Fill Patern"},
          {"WINDOW SETTINGS", "Clear Background"},
          {"WINDOW SETTINGS", "Window Outline type"},
          {"WINDOW SETTINGS", "Window Outline Color"},
          {"WINDOW SETTINGS", "Window Thickness"}}},
        {"line colour", WriteLineColour, {{"DRAWING OPTIONS", "Line Color"}}},
        {"last plan", WriteLastPlan, {{"GENERAL PREFERENCES", "Last Plan Name"}}},
        {"cursor", WriteCursor, {{"CURSORS", "Drawing Cursor"}}},
        {"printed text limits",
         WritePrintedTextLimits,
         {{"GENERAL PREFERENCES", "Max Printed Text Size"}, {"GENERAL PREFERENCES", "Min Printed Text Size"}}},
        {"text-limit form", WriteTextLimitForm, {{"GENERAL PREFERENCES", "Show Max Printed Form"}}},
        {"support sender",
         WriteSupportSender,
         {{"SUPPORT EMAIL PREFERENCES", "Name"}, {"SUPPORT EMAIL PREFERENCES", "Email"}}},
        {"paper",
         [](const QString& p, const Settings& s) { WritePaper(p, s, kMargins); },
         {{"USER PAPER", "Paper Width"},
          {"USER PAPER", "Paper Height"},
          {"PAPER MARGINS", "Left"},
          {"PAPER MARGINS", "Top"},
          {"PAPER MARGINS", "Right"},
          {"PAPER MARGINS", "Bottom"}}},
        {"identity",
         [](const QString& p, const Settings&) { WriteIdentity(p, kIdentity); },
         {{"ID", "System"}, {"ID", "Ver"}, {"ID", "MSName"}}},
    };
    // Each SingleKey value writes just the one key paired with it here.
    const std::pair<SingleKey, KeyName> singles[] = {
        {SingleKey::ShowMmDesignations, {"GENERAL PREFERENCES", "Show MM Designations"}},
        {SingleKey::UsePrinterManager, {"GENERAL PREFERENCES", "Use Printer Manager"}},
        {SingleKey::UsePrintPreview, {"GENERAL PREFERENCES", "Use Print Preview"}},
        {SingleKey::CheckReadonlyAttribute, {"GENERAL PREFERENCES", "Check Readonly Attribute"}},
        {SingleKey::ScaleFiguresToMetric, {"GENERAL PREFERENCES", "Scale Figures to Metric"}},
        {SingleKey::CenterPrintedPlan, {"GENERAL PREFERENCES", "Center Printed Plan"}},
        {SingleKey::TextScaling, {"GENERAL PREFERENCES", "Text Scaling"}},
        {SingleKey::KeepBitmapImagesInMemory, {"GENERAL PREFERENCES", "Keep Bitmap Images in Memory"}},
        {SingleKey::KeepHtmlFormOnTop, {"GENERAL PREFERENCES", "Keep Html Form on Top"}},
        {SingleKey::PrintLineBoldness, {"PRINTING", "Print Line Boldness"}},
        {SingleKey::TextSizeFactor, {"PRINTING", "Text Size Factor"}},
        {SingleKey::OptionsKeepHtmlFormOnTop, {"OPTIONS", "Keep HTML Form on Top"}},
        {SingleKey::PreviewSizeFactor, {"OPTIONS", "Preview Size Factor"}},
    };
    for (const auto& [which, key] : singles) {
        // A structured binding cannot be captured by name in C++17, so it is copied into an
        // init-capture.
        g.push_back({"single key",
                     [which = which](const QString& p, const Settings& s) { WriteSingleKey(p, s, which); },
                     {key}});
    }
    return g;
}

// Every key of the table once, with its stored value, then the extra keys;
// a comment line and a blank line in each section, as a hand-kept file has.
QByteArray FullFile(std::vector<KeyName>* order = nullptr) {
    std::vector<std::pair<KeyName, QString>> entries;
    std::set<KeyName> seen;
    for (const Row& row : Rows())
        if (seen.insert({row.section, row.key}).second) entries.push_back({{row.section, row.key}, row.stored});
    for (const auto& e : kExtraKeys) entries.push_back(e);
    // Sorted by section name only. The stable sort keeps keys in table order within a section, and
    // extra keys after table keys in the same section.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first.first < b.first.first; });
    QByteArray text;
    QString section;
    for (const auto& [key, value] : entries) {
        if (key.first != section) {
            section = key.first;
            // Each section starts with a blank line, its header and a comment, which are three
            // lines with no key.
            text += "\r\n[" + section.toLatin1() + "]\r\n; kept by hand\r\n";
            // Three empty KeyNames, one for each of those keyless lines.
            if (order) order->insert(order->end(), 3, KeyName{});
        }
        text += key.second.toLatin1() + "=" + value.toLatin1() + "\r\n";
        if (order) order->push_back(key);
    }
    // The text ends in CR LF, so splitting on '\n' leaves one more, empty, piece.
    if (order) order->push_back({});  // what follows the last line break
    return text;
}

class SettingsFile : public ::testing::Test {
protected:
    Settings Defaults() const { return DefaultSettings(kUserData, kProgramData); }
    // Loading goes over the defaults, so keys missing from the text keep their default values.
    Settings LoadText(const QByteArray& text) {
        EXPECT_TRUE(dir.Write("krvvu.ini", text));
        Settings s = Defaults();
        LoadAllSettings(s, Path());
        return s;
    }
    QString Path() const { return dir.Path("krvvu.ini"); }
    TempFolder dir;
};

TEST_F(SettingsFile, EmptyOrMissingFileGivesEveryDefault) {
    // Runs once with an empty file and once with no file at all.
    for (const bool exists : {true, false}) {
        Settings s = Defaults();
        if (exists) {
            ASSERT_TRUE(dir.Write("krvvu.ini", ""));
        }
        LoadAllSettings(s, exists ? Path() : dir.Path("missing.ini"));
        for (const Row& row : Rows()) EXPECT_EQ(row.get(s), row.def) << row.section << " / " << row.key;
        // thinPen has no key in the table, yet it must also be true after loading.
        EXPECT_TRUE(s.dim.thinPen);
    }
}

TEST_F(SettingsFile, LoadAllReadsEveryKey) {
    const Settings s = LoadText(FullFile());
    // The loaded column is the stored value for every row except Compress Plans, which loads as 0.
    for (const Row& row : Rows()) EXPECT_EQ(row.get(s), row.loaded) << row.section << " / " << row.key;
}

TEST_F(SettingsFile, EachReadDefaultsToTheCurrentValue) {
    // "yes" does not parse, and every other key is missing.
    ASSERT_TRUE(dir.Write("krvvu.ini", "[DIMENSIONS]\nMetric Mode=yes\n"));
    Settings s = Defaults();
    s.metricMode = true;
    s.dim.fontName = "Courier New";
    s.lastPlanName = "/plans/a.pln";
    LoadAllSettings(s, Path());
    // Each read uses the member's current value as its default, so the earlier non-default values
    // survive rather than being reset.
    EXPECT_TRUE(s.metricMode);
    EXPECT_EQ(s.dim.fontName, "Courier New");
    EXPECT_EQ(s.lastPlanName, "/plans/a.pln");
}

struct LoadCase {
    const char* text;
    std::function<QString(const Settings&)> get;
    const char* expected;
};

TEST_F(SettingsFile, StoredValuesLoadAsDocumented) {
    // 0x1 reads as 1. A byte member keeps its low 8 bits (258 gives 2, even for Make New Layers
    // Active). The fax baud keeps its low 16 bits (70000 − 65536 = 4464). The $ hex colour reads
    // as its value. One Print Scale Correction key fills both X and Y. The fix-up rows show
    // Drawing Cursor 1 becoming 41 while 0 and -4 stay. Default Drawing Tool 0, 15 and 17 stay
    // while 14 and 18 become 0.
    const LoadCase cases[] = {
        {"[DIMENSIONS]\nMetric Mode=0x1\n", [](const Settings& s) { return Text(s.metricMode); }, "1"},
        {"[DIMENSIONS]\nMetric Mode=yes\n", [](const Settings& s) { return Text(s.metricMode); }, "0"},
        {"[dimensions]\nmetric mode=1\n", [](const Settings& s) { return Text(s.metricMode); }, "1"},
        {"[DIMENSIONS]\nUSA Dim Type=258\n", [](const Settings& s) { return Text(s.dim.usaType); }, "2"},
        {"[LAYERS]\nMake New Layers Active=258\n", [](const Settings& s) { return Text(s.makeNewLayersActive); }, "2"},
        {"[OPTIONS]\nDesired Fax Baud=70000\n", [](const Settings& s) { return Text(s.desiredFaxBaud); }, "4464"},
        {"[WINDOW SETTINGS]\nWindow Color=$00FF0000\n", [](const Settings& s) { return Text(s.windowColour); },
         "16711680"},
        {"[GENERAL PREFERENCES]\nPrint Scale Correction=98\n",
         [](const Settings& s) { return Text(s.printScaleCorrectionX) + "," + Text(s.printScaleCorrectionY); },
         "98,98"},
        // Fix-ups after loading.
        {"[CURSORS]\nDrawing Cursor=1\n", [](const Settings& s) { return Text(s.drawingCursor); }, "41"},
        {"[CURSORS]\nDrawing Cursor=0\n", [](const Settings& s) { return Text(s.drawingCursor); }, "0"},
        {"[CURSORS]\nDrawing Cursor=-4\n", [](const Settings& s) { return Text(s.drawingCursor); }, "-4"},
        {"[DRAWING OPTIONS]\nDefault Drawing Tool=0\n", [](const Settings& s) { return Text(s.defaultDrawingTool); },
         "0"},
        {"[DRAWING OPTIONS]\nDefault Drawing Tool=14\n", [](const Settings& s) { return Text(s.defaultDrawingTool); },
         "0"},
        {"[DRAWING OPTIONS]\nDefault Drawing Tool=15\n", [](const Settings& s) { return Text(s.defaultDrawingTool); },
         "15"},
        {"[DRAWING OPTIONS]\nDefault Drawing Tool=17\n", [](const Settings& s) { return Text(s.defaultDrawingTool); },
         "17"},
        {"[DRAWING OPTIONS]\nDefault Drawing Tool=18\n", [](const Settings& s) { return Text(s.defaultDrawingTool); },
         "0"},
        {"[DRAWING OPTIONS]\nDefault Drawing Tool=271\n", [](const Settings& s) { return Text(s.defaultDrawingTool); },
         "15"},  // a byte first: 271 is 15
        {"[DIRECTORIES]\nCompress Plans=1\n", [](const Settings& s) { return Text(s.compressPlans); }, "0"},
    };
    // Each case loads a fresh file over the defaults.
    for (const LoadCase& c : cases) EXPECT_EQ(c.get(LoadText(c.text)), c.expected) << c.text;
}

TEST(SettingsDefaults, FolderDefaultsJoinWithOneSlash) {
    // A base without a trailing slash gets one: "/u/v" gives "/u/v/Data/".
    EXPECT_EQ(DefaultSettings("/u/v", "/p/").openFile, "/u/v/Data/");
    // "/p" with "BitmapImages/" gives "/p/BitmapImages/".
    EXPECT_EQ(DefaultSettings("/u/v/", "/p").bitmapFile, "/p/BitmapImages/");
}

TEST_F(SettingsFile, EveryGroupWritesExactlyItsKeys) {
    // Index i holds the key on line i after splitting at '\n'.
    std::vector<KeyName> lineKeys;  // the key of each line of the file, empty for other lines
    const QByteArray before = FullFile(&lineKeys);
    const QList<QByteArray> beforeLines = before.split('\n');
    // The defaults differ from every stored value, so each key written changes its line.
    const Settings s = Defaults();
    for (const Group& g : Groups()) {
        // Every group starts from the same full file, so one group's writes cannot hide another's.
        ASSERT_TRUE(dir.Write("krvvu.ini", before));
        g.write(Path(), s);
        const QList<QByteArray> afterLines = dir.Read("krvvu.ini").split('\n');
        // Equal line counts mean the group added and removed no lines, because every key it writes
        // is already in the file.
        ASSERT_EQ(afterLines.size(), beforeLines.size()) << g.name;
        std::set<KeyName> changed;
        for (qsizetype i = 0; i < afterLines.size(); ++i)
            if (afterLines[i] != beforeLines[i]) changed.insert(lineKeys.at(i));
        EXPECT_EQ(changed, std::set<KeyName>(g.keys.begin(), g.keys.end())) << g.name;
    }
}

TEST_F(SettingsFile, GroupsAddNewKeysInTheirOwnOrder) {
    // Keys missing from the file are added in the order the group writes
    // them, which is the order of each group's list above.
    const Settings s = Defaults();
    for (const Group& g : Groups()) {
        // Without the file, every key the group writes is new, so the line order shows the write
        // order.
        QFile::remove(Path());
        g.write(Path(), s);
        std::vector<KeyName> written;
        QString section;
        for (const QByteArray& line : dir.Read("krvvu.ini").split('\n')) {
            const QString text = QString::fromLatin1(line).trimmed();
            if (text.startsWith('[') && text.endsWith(']'))
                section = text.mid(1, text.size() - 2);
            else if (const qsizetype eq = text.indexOf('='); eq > 0)
                written.push_back({section, text.left(eq)});
        }
        // The order must match exactly, not just the set of keys.
        EXPECT_EQ(written, g.keys) << g.name;
    }
}

TEST_F(SettingsFile, WrittenGroupsReadBackTheSameValues) {
    // Settings holding each row's stored value, so every written key differs from its default.
    const Settings written = LoadText(FullFile());
    std::set<KeyName> writtenKeys;
    const QString fresh = dir.Path("fresh.ini");
    for (const Group& g : Groups()) {
        // All groups write to the same fresh file, one after another.
        g.write(fresh, written);
        writtenKeys.insert(g.keys.begin(), g.keys.end());
    }
    Settings s = Defaults();
    LoadAllSettings(s, fresh);
    for (const Row& row : Rows()) {
        const bool inGroup = writtenKeys.count({row.section, row.key}) > 0;
        // Keys written by some group load the written value; the others keep their defaults.
        EXPECT_EQ(row.get(s), inGroup ? row.get(written) : row.def) << row.section << " / " << row.key;
    }
    // Margins come back through hundredths; each kMargins value has an exact two-place form.
    const PaperMargins m = ReadPaperMargins(fresh, PaperMargins{});
    EXPECT_DOUBLE_EQ(m.left, kMargins.left);
    EXPECT_DOUBLE_EQ(m.top, kMargins.top);
    EXPECT_DOUBLE_EQ(m.right, kMargins.right);
    EXPECT_DOUBLE_EQ(m.bottom, kMargins.bottom);
    const IniReader r(fresh);
    EXPECT_EQ(r.ReadString("ID", "System", ""), kIdentity.system);
    EXPECT_EQ(r.ReadString("ID", "Ver", ""), kIdentity.ver);
    EXPECT_EQ(r.ReadString("ID", "MSName", ""), kIdentity.msName);
}

TEST_F(SettingsFile, PaperMarginsAreHundredthsRoundedHalfToEven) {
    Settings s;
    // In hundredths: 12.5 rounds to the even 12 and 37.5 to 38. The huge value is capped at
    // 2147483647, the largest qint32. -0.4 rounds to 0 and is stored without a minus sign.
    WritePaper(Path(), s, PaperMargins{0.125, 0.375, 1e300, -0.004});
    const IniReader r(Path());
    EXPECT_EQ(r.ReadString("PAPER MARGINS", "Left", ""), "12");
    EXPECT_EQ(r.ReadString("PAPER MARGINS", "Top", ""), "38");
    EXPECT_EQ(r.ReadString("PAPER MARGINS", "Right", ""), "2147483647");
    EXPECT_EQ(r.ReadString("PAPER MARGINS", "Bottom", ""), "0");
    // A missing key keeps the caller's value (through its hundredths).
    const PaperMargins m = ReadPaperMargins(dir.Path("none.ini"), PaperMargins{0.8, 0.333, 0.5, 2.0});
    EXPECT_DOUBLE_EQ(m.left, 0.8);
    EXPECT_DOUBLE_EQ(m.top, 0.33);
    EXPECT_DOUBLE_EQ(m.bottom, 2.0);
}

TEST_F(SettingsFile, FailingGroupWriteNamesTheFile) {
    // The temp folder's own path, used as if it were the settings file.
    const QString folder = dir.Root();  // a folder where the file should be
    try {
        WriteLastPlan(folder, Defaults());
        FAIL() << "no error";
    } catch (const EIniWriteError& e) {
        // Only the file name is required in the text here, not the full message.
        EXPECT_TRUE(e.Text().contains(folder)) << qPrintable(e.Text());
    }
}

}  // namespace
}  // namespace krvvu
