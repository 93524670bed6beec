/*
 * Carries out the display commands that change units, dimension format and text scaling, and
 * builds the title bar and element count texts. SwitchDrawingMode asks first and then resets the
 * view through SetUpUnits. CycleDistanceFormat and RevertTextScaling write their changes to the
 * settings file at once. A command that asks returns false and changes nothing unless the answer
 * is Yes.
 */
#include "session/DisplayCommands.h"

#include "draw/view/ViewState.h"
#include "plan/FileUtil.h"
#include "plan/Prompter.h"
#include "session/ViewNavigator.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"

namespace krvvu {

namespace {

const char* kModeQuestion =
    "Switching between Metric drawing mode and USA drawing mode changes the screen resolution and the apparent "
    "sizes of drawing elements. This is necessary to provide conventional cursor movement in inches or mm.\r\n"
    "Your plan will not be the same size if you change the drawing mode.\r\n\r\n"
    "You can press the F9 key if you simply want US dimensions to be shown in metric or the reverse.\r\n\r\n\r\n\r\n"
    "Do you want to switch modes?\r\n\r\n\r\n";

const char* kRevertQuestion =
    "A few settings affect text scaling and printed text size.\r\n\r\n"
    "These settings are located on the Preferences screen's \"Printing\" and \"Drawing\" tabs.  The settings "
    "interact with each other. \r\n\r\n"
    "You may want to revert to the \"factory settings\" if you are having problems scaling text on the screen or "
    "on the paper.\r\n\r\n"
    "Do you want to continue?";

// Cycles 0, 1, 2, 3 and back to 0; any value of 3 or more restarts at 0.
quint8 NextFormat(quint8 f) {
    return quint8(f >= 3 ? 0 : f + 1);
}

}  // namespace

void SetUpUnits(bool metric, ViewNavigator& nav) {
    ViewState& v = nav.View();
    Settings& s = nav.UserSettings();
    v.metricMode = metric;
    s.metricMode = metric;
    // The view is zoomed at 32 before the ruler table is refilled, then zoomed again at the mode's
    // reference zoom: 25 for metric, 32 for US.
    v.zoomSetting = 32;
    ApplyZoomSetting(v);
    v.referenceZoom = metric ? 25 : 32;
    // Ruler zero moves by 10 in metric or 24 in US units only when offset rulers are on; otherwise
    // it is 0.
    const int32_t offset = s.offsetRulers ? (metric ? 10 : 24) : 0;
    v.rulerZero = {offset, offset};
    nav.Table().Fill(metric);
    v.zoomSetting = v.referenceZoom;
    ApplyZoomSetting(v);
    nav.SetZoomStepValue(v.referenceZoom);
}

bool SwitchDrawingMode(bool metric, Prompter& prompter, ViewNavigator& nav, const QString& iniPath) {
    if (nav.View().metricMode == metric) return false;
    if (prompter.Ask(MsgKind::Confirmation, QString::fromLatin1(kModeQuestion), BtnYes | BtnNo) != BtnYes) return false;
    nav.View().convertDims = false;
    SetUpUnits(metric, nav);
    WriteDimensionFormat(iniPath, nav.UserSettings());
    return true;
}

void CycleDistanceFormat(const ViewState& v, Settings& settings, const QString& iniPath) {
    DimensionStyle& dim = settings.dim;
    // With the conversion on, lengths show in the other system's format, so
    // that one steps too.
    if (v.metricMode || v.convertDims) dim.metricUnit = NextFormat(dim.metricUnit);
    // E.g. US mode without conversion steps only usaType, while metric mode with conversion steps
    // both formats.
    if (!v.metricMode || v.convertDims) dim.usaType = NextFormat(dim.usaType);
    WriteDimensionFormat(iniPath, settings);
}

bool RevertTextScaling(ViewState& view, Settings& s, Prompter& prompter, const QString& iniPath) {
    if (prompter.Ask(MsgKind::Confirmation, QString::fromLatin1(kRevertQuestion), BtnYes | BtnCancel) != BtnYes)
        return false;
    // Resets, in this order, the text size factor to 100, both printed size limits to 0, and text
    // scaling to 0 in both settings and view, writing each group as it goes.
    s.textSizeFactor = 100;
    WriteSingleKey(iniPath, s, SingleKey::TextSizeFactor);
    s.maxPrintedTextSize = 0;
    s.minPrintedTextSize = 0;
    WritePrintedTextLimits(iniPath, s);
    s.textScaling = 0;
    view.textScaling = 0;
    WriteSingleKey(iniPath, s, SingleKey::TextScaling);
    return true;
}

QString WindowTitle(const QString& programTitle, const QString& version, const QString& currentFileName,
                    const QString& activeLayer) {
    // An empty file name shows "Unnamed"; any other name shows FileNameOf's result in lower case.
    QString t = QStringLiteral(" ") + programTitle + QStringLiteral(" ver ") + version + QStringLiteral("    ") +
                (currentFileName.isEmpty() ? QStringLiteral("Unnamed") : FileNameOf(currentFileName).toLower());
    if (!activeLayer.isEmpty()) t += QStringLiteral("          Active Layer: ") + activeLayer;
    return t;
}

QString ElementCountText(int count) {
    // A count of 1 gives "1 element"; 0 and every other count take the plural.
    return QString::number(count) + (count == 1 ? QStringLiteral(" element") : QStringLiteral(" elements"));
}

// The match ignores case and position, so any file name containing KRV_DR gets the second title.
QString ProgramTitleFor(const QString& programFileName) {
    // The drawing product's own viewer build carries its own title.
    return programFileName.toUpper().contains(QStringLiteral("KRV_DR")) ? QStringLiteral("Korvane Pro DV")
                                                                        : QStringLiteral("Korvane Viewer");
}

}  // namespace krvvu
