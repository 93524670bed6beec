// The main window's own commands: clipboard, colours, drawing mode, distance
// format, text scaling, panel toggles, hide switches, calculator, and the
// menus that list plans and recent files.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/Errors.h"
#include "session/DisplayCommands.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"
#include "viewer/LayerForm.h"
#include "viewer/MainForm.h"
#include "viewer/PlanImage.h"
#include "viewer/RulerImage.h"
#include "viewer/StatusPanel.h"
#include "viewer/ZoomBar.h"

namespace krvvu {

namespace {

// Menu captions show "&" as a mnemonic; a path keeps its own.
QString MenuCaption(const QString& text) {
    // Each ampersand is doubled so the menu shows it as written instead of taking it as a
    // mnemonic: "R&D plan" becomes "R&&D plan" and appears as "R&D plan" with no underlined key.
    QString t = text;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Each byte of the std::string becomes one character, so bytes above 127 appear as Latin-1 letters
// and none is dropped as invalid UTF-8.
QString Latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

}  // namespace

void MainForm::ShowError(const QString& text) {
    // Errors are questions with only an OK button, asked through the window's prompter, so a test
    // prompter sees them too.
    prompter_->Ask(MsgKind::Error, text, BtnOk);
}

void MainForm::CopyToClipboard() {
    // While a drawing-thread repaint is unfinished, the canvas holds only the interim picture.
    // Setting repaintHere_ around Repaint draws the plan on this thread, so the clipboard gets the
    // finished picture. Clearing the flag afterwards lets later repaints use the drawing thread
    // again.
    if (unfinished_) {
        // The picture shown is the interim one: the copy is drawn here.
        repaintHere_ = true;
        Repaint();
        repaintHere_ = false;
    }
    QApplication::clipboard()->setImage(image_->Canvas().Image());
}

void MainForm::SetBlackAndWhite(bool on) {
    // The context takes the flag for the repaint below, and the settings take it for the ini
    // write. Because the write comes last, a failed write only reports the error; the window
    // already shows the new mode.
    drawing_.blackAndWhite = on;
    settings_.blackAndWhite = on;
    Repaint();
    UpdateMenuStates();
    try {
        WriteBlackAndWhite(iniPath_, settings_);
    } catch (const KrvvuError& e) {
        ShowError(e.Text());
    }
}

void MainForm::SwitchMode(bool metric) {
    bool switched = false;
    try {
        // SwitchDrawingMode reports whether the mode changed, and when it did not, nothing below
        // runs. A KrvvuError counts as a change, because the throw comes from the write after the
        // switch.
        switched = SwitchDrawingMode(metric, *prompter_, *nav_, iniPath_);
    } catch (const KrvvuError& e) {
        switched = true;  // the mode changed; only the write failed
        ShowError(e.Text());
    }
    if (!switched) return;
    zoomBar_->SetMode(metric);
    // The zoom bar now shows the other mode's buttons, so the button for the current zoom divisor
    // is pressed again, and the per-pixel readout follows the new units.
    nav_->PressZoomButtonOf(drawing_.view.zoomDivisor);
    status_->SetPerPixel(nav_->PerPixel());
    Repaint();
    // The rulers count in the new units at once, not from the next scroll.
    DrawRulers();
    ShowModeText();
    UpdateMenuStates();
}

void MainForm::ToggleConvertDims() {
    // Only the view changes here; nothing writes this switch to the ini file.
    drawing_.view.convertDims = !drawing_.view.convertDims;
    Repaint();
    UpdateMenuStates();
}

void MainForm::CycleFormat() {
    try {
        // The repaint runs whether or not the write threw, so the view shows whatever format
        // CycleDistanceFormat left in it.
        CycleDistanceFormat(drawing_.view, settings_, iniPath_);
    } catch (const KrvvuError& e) {
        ShowError(e.Text());
    }
    Repaint();
}

void MainForm::RevertTextScalingCommand() {
    bool reverted = false;
    try {
        // As in SwitchMode, an error means only the write failed, so the reverted scaling is still
        // repainted.
        reverted = RevertTextScaling(drawing_.view, settings_, *prompter_, iniPath_);
    } catch (const KrvvuError& e) {
        reverted = true;
        ShowError(e.Text());
    }
    if (reverted) Repaint();
}

void MainForm::WriteViewPanelsGroup() {
    try {
        WriteViewPanels(iniPath_, settings_);
    } catch (const KrvvuError& e) {
        ShowError(e.Text());
    }
}

void MainForm::ToggleRulers() {
    // isVisibleTo(this) reads the ruler's own state even while the window is hidden or minimized.
    // The left ruler always follows the top one, so the top one stands for both.
    const bool on = !topRuler_->isVisibleTo(this);
    topRuler_->setVisible(on);
    leftRuler_->setVisible(on);
    settings_.rulers = on;
    WriteViewPanelsGroup();
    // LayOut runs after the visibility change, so the plan image takes or gives up the ruler's
    // space.
    LayOut();
    UpdateMenuStates();
}

void MainForm::ToggleStatusBar() {
    const bool on = !status_->isVisibleTo(this);
    status_->setVisible(on);
    settings_.statusBar = on;
    WriteViewPanelsGroup();
    LayOut();
    UpdateMenuStates();
}

void MainForm::ToggleZoomBar() {
    const bool on = !zoomBar_->isVisibleTo(this);
    zoomBar_->setVisible(on);
    settings_.zoomButtons = on;
    WriteViewPanelsGroup();
    LayOut();
    UpdateMenuStates();
}

void MainForm::ToggleHide(bool& flag, QAction* action) {
    // The caller's switch and its check mark flip together. Only a repaint follows, and nothing
    // writes the switch to the ini file.
    flag = !flag;
    action->setChecked(flag);
    Repaint();
}

// There is no system calculator to look for by window class: start the
// desktop's calculator (one that is running already brings itself forward).
void MainForm::StartCalculator() {
    // The names are tried in order on the PATH. The first one found that starts ends the search;
    // if none starts, the user is told.
    static const char* const kCalculators[] = {"gnome-calculator", "kcalc",         "mate-calc", "galculator",
                                               "qalculate-qt",     "qalculate-gtk", "xcalc"};
    for (const char* name : kCalculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty() && QProcess::startDetached(program, {})) return;
    }
    prompter_->Show(QStringLiteral("No calculator program was found on this computer."));
}

void MainForm::RebuildWindowMenu() {
    QMenu* menu = menus_.window;
    // clear() deletes the actions the menu owns, and their connections with them, before the list
    // is rebuilt in session order.
    menu->clear();
    menu->setToolTipsVisible(true);
    int n = 0;
    for (const PlanSession::WindowItem& item : session_->WindowItems()) {
        QAction* a = menu->addAction(MenuCaption(item.caption));
        // Object names are numbered from 0 in list order so tests can find each entry.
        a->setObjectName(QStringLiteral("actionWindowPlan%1").arg(n++));
        a->setToolTip(item.fullName);
        a->setStatusTip(item.fullName);
        a->setCheckable(true);
        a->setChecked(item.checked);
        // The lambda captures a copy of the full name, so a click chooses the plan by name, not by
        // its place in a list that may have changed.
        const QString name = item.fullName;
        connect(a, &QAction::triggered, this, [this, name] { session_->ChooseWindowItem(name); });
    }
}

void MainForm::RebuildRecentMenu() {
    const QStringList& entries = recent_.Entries();
    // The kRecentItems slots are reused. A slot past the end of the list, or with an empty entry,
    // is hidden and its text cleared.
    for (int i = 0; i < kRecentItems; ++i) {
        QAction* a = menus_.hist[size_t(i)];
        const bool shown = i < entries.size() && !entries[i].isEmpty();
        a->setVisible(shown);
        a->setText(shown ? MenuCaption(entries[i]) : QString());
    }
    // The Recent submenu and its separator follow the first slot's visibility.
    const bool any = menus_.hist[0]->isVisible();
    menus_.recent->menuAction()->setVisible(any);
    menus_.recentSeparator->setVisible(any);
}

void MainForm::UpdateMenuStates() {
    const bool open = session_->PlanOpen();
    EnablePlanNeeded(menus_, open);
    // ValidIndex guards At when no plan is active, so copying is enabled only for an open plan
    // with at least one element.
    const bool hasElements = plans_.ValidIndex(state_.activeIndex) && plans_.At(state_.activeIndex).Count() > 0;
    menus_.copyBitmap->setEnabled(open && hasElements);
    const Settings& s = settings_;
    menus_.blackAndWhite->setChecked(drawing_.blackAndWhite);
    menus_.fullColour->setChecked(!drawing_.blackAndWhite);
    menus_.usaMode->setChecked(!drawing_.view.metricMode);
    menus_.metricMode->setChecked(drawing_.view.metricMode);
    menus_.convertDims->setChecked(drawing_.view.convertDims);
    menus_.rulers->setChecked(topRuler_->isVisibleTo(this));
    menus_.statusBar->setChecked(status_->isVisibleTo(this));
    menus_.zoomBar->setChecked(zoomBar_->isVisibleTo(this));
    menus_.hideText->setChecked(drawing_.hideText);
    menus_.hideDimensions->setChecked(drawing_.hideDimensions);
    menus_.hidePictures->setChecked(drawing_.hidePictures);
    menus_.layers->menuAction()->setVisible(s.useLayers);
    menus_.offsetRuler->setChecked(s.offsetRulers);
    menus_.crossHairs->setChecked(hairs_.crossHairsOn);
    menus_.rulerHairs->setChecked(hairs_.rulerHairsOn);
    Plan* plan = OpenPlan();
    // The dimension removals are enabled only when the open plan holds dimensions added in the
    // reader.
    const bool added = plan && HasReaderDimensions(*plan);
    menus_.removeLastDimension->setEnabled(added);
    menus_.removeAllDimensions->setEnabled(added);
    menus_.showLayers->setChecked(layerForm_ && layerForm_->isVisible());
}

void MainForm::ShowModeText() {
    status_->SetMode(drawing_.view.metricMode ? QStringLiteral("Metric Mode") : QStringLiteral("USA Mode"));
}

void MainForm::UpdateTitle() {
    QString layer;
    // Read through a const plan: reaching the layers for writing would count
    // as a change of the plan and have the navigator measure it all again.
    if (plans_.ValidIndex(state_.activeIndex))
        layer = Latin1(std::as_const(plans_.At(state_.activeIndex)).Layers().ActiveLayerName());
    // The layer stays empty when there is no valid active plan.
    setWindowTitle(WindowTitle(programTitle_, options_.version, state_.currentFileName, layer));
}

void MainForm::MouseMoved(QPoint pos, Qt::KeyboardModifiers modifiers) {
    // Without an open plan, moving the mouse neither scrolls nor tracks anything.
    if (!session_->PlanOpen()) return;
    // Edge scrolling comes first, so the hairs, the readout and the rubber band below are drawn
    // against the view as it stands after any scroll.
    nav_->EdgeScroll(pos, modifiers & Qt::ControlModifier, settings_.scrollWithMouse);
    hairs_.Track(pos.x(), pos.y(), image_->Canvas());
    const CursorReadout r = ShowCursorPosition(drawing_.view, pos.x(), pos.y(), settings_.dim.usaType);
    status_->SetReadouts(Latin1(r.x), Latin1(r.y));
    // Shift is handed over just as RedrawOverlays does, so both paths move the rubber band the
    // same way.
    dims_.Move({pos.x(), pos.y()}, image_->Canvas(), settings_.drawLevelPlumbLines, modifiers & Qt::ShiftModifier);
    image_->update();
    // Hidden rulers skip the update.
    if (topRuler_->isVisible()) topRuler_->update();
    if (leftRuler_->isVisible()) leftRuler_->update();
}

}  // namespace krvvu
