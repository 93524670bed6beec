/*
 * Builds the main window's menu bar and records every menu and entry in a MainMenus value that the
 * caller keeps. Add creates each entry with its object name and an optional window-wide shortcut,
 * and Checkable makes an entry toggleable. Inside BuildMainMenus, the needs wrapper adds an entry
 * to planNeeded at the moment it is built, so planNeeded follows building order. EnablePlanNeeded
 * later switches all of those entries at once, and needHelp is filled at the end with the entries
 * the help module carries out. Menus appear on the bar in the order they are added here.
 */
#include "viewer/MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace krvvu {

namespace {

// The name becomes the object name that lookups use. The default empty key sequence sets no
// shortcut at all.
QAction* Add(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {}) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // The shortcut works wherever the focus is in the window.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

// Returns the same action so that it can be nested inside needs(...) and Add(...) in one
// expression.
QAction* Checkable(QAction* a) {
    a->setCheckable(true);
    return a;
}

}  // namespace

MainMenus BuildMainMenus(QMenuBar* bar, const QString& programTitle) {
    MainMenus m;
    // Returns its argument so it can wrap an Add call inline; entries it is given are disabled
    // while no plan is open.
    auto needs = [&m](QAction* a) {
        m.planNeeded.push_back(a);
        return a;
    };

    m.file = bar->addMenu(QStringLiteral("&File"));
    m.file->setObjectName(QStringLiteral("menuFile"));
    m.open = Add(m.file, "actionOpen", QStringLiteral("&Open"));
    m.close = needs(Add(m.file, "actionClose", QStringLiteral("&Close")));
    m.del = needs(Add(m.file, "actionDelete", QStringLiteral("&Delete")));
    m.file->addSeparator();
    m.recent = m.file->addMenu(QStringLiteral("Recent &Files..."));
    m.recent->setObjectName(QStringLiteral("menuRecentFiles"));
    // Ten recent-file entries, actionRecentFile0 to actionRecentFile9, are created with empty
    // captions and start hidden.
    for (int i = 0; i < kRecentItems; ++i) {
        // Add takes a const char*; the byte array lives until the end of each iteration, and Add
        // converts it to a QString before returning.
        const QByteArray name = "actionRecentFile" + QByteArray::number(i);
        m.hist[size_t(i)] = Add(m.recent, name.constData(), QString());
        m.hist[size_t(i)]->setVisible(false);
    }
    // The separator after the recent files submenu is kept, so it can be reached later through
    // recentSeparator.
    m.recentSeparator = m.file->addSeparator();
    m.exportMenu = m.file->addMenu(QStringLiteral("&Export"));
    m.exportMenu->setObjectName(QStringLiteral("menuExport"));
    // The Export submenu's own action is plan-needed as well, so the whole submenu greys out along
    // with each of its entries.
    needs(m.exportMenu->menuAction());
    m.exportDxf = needs(Add(m.exportMenu, "actionExportDxf", QStringLiteral("Export to D&XF File")));
    m.exportEmf = needs(Add(m.exportMenu, "actionExportEmf", QStringLiteral("Export to &EMF File")));
    m.exportBmp = needs(Add(m.exportMenu, "actionExportBmp", QStringLiteral("Export to &BMP file")));
    m.exportGif = needs(Add(m.exportMenu, "actionExportGif", QStringLiteral("Export to &GIF file")));
    m.exportJpg = needs(Add(m.exportMenu, "actionExportJpg", QStringLiteral("Export to &JPG file")));
    m.file->addSeparator();
    // Its enabled state is also what eventFilter checks before the P key triggers printing.
    m.print = needs(Add(m.file, "actionPrintPlan", QStringLiteral("&Print Current Plan")));
    m.printPreview = needs(Add(m.file, "actionPrintPreview", QStringLiteral("Print Preview")));
    m.printSnapshot = needs(Add(m.file, "actionPrintSnapshot", QStringLiteral("Print Snapshot")));
    // Printer setup is not plan-needed and stays available with no plan open.
    m.printerSetup = Add(m.file, "actionPrinterSetup", QStringLiteral("Printer Set&up"));
    m.file->addSeparator();
    m.exit = Add(m.file, "actionExit", QStringLiteral("E&xit"));

    m.edit = bar->addMenu(QStringLiteral("&Edit"));
    m.edit->setObjectName(QStringLiteral("menuEdit"));
    m.copyBitmap = Add(m.edit, "actionCopyBitmap", QStringLiteral("Copy Plan to Clipboard as &Bitmap"));

    m.options = bar->addMenu(QStringLiteral("&Options"));
    m.options->setObjectName(QStringLiteral("menuOptions"));
    m.blackAndWhite = needs(Checkable(Add(m.options, "actionBlackAndWhite", QStringLiteral("&Black and White"))));
    m.fullColour = needs(Checkable(Add(m.options, "actionFullColor", QStringLiteral("&Full Color"))));
    m.options->addSeparator();
    m.offsetRuler = Checkable(Add(m.options, "actionOffsetRulers", QStringLiteral("Offset Ruler Start Position")));
    m.options->addSeparator();
    m.usaMode = needs(Checkable(Add(m.options, "actionUsaMode", QStringLiteral("&USA Mode"))));
    m.metricMode = needs(Checkable(Add(m.options, "actionMetricMode", QStringLiteral("&Metric Mode"))));
    // F9 alone, with no modifier, toggles dimension conversion.
    m.convertDims = needs(Checkable(Add(m.options, "actionConvertDimensions",
                                        QStringLiteral("&Convert Dimensions between Metric and USA"), Qt::Key_F9)));
    m.options->addSeparator();
    m.tipsOnStartup = Checkable(Add(m.options, "actionTipsOnStartup", QStringLiteral("Show Tips on Startup")));
    m.tipsNow = Add(m.options, "actionTipsNow", QStringLiteral("Show Tips Now"));
    m.options->addSeparator();
    m.preferences = Add(m.options, "actionPreferences", QStringLiteral("&Preferences"));

    m.view = bar->addMenu(QStringLiteral("&View"));
    m.view->setObjectName(QStringLiteral("menuView"));
    m.rulers = Checkable(Add(m.view, "actionRulers", QStringLiteral("R&ulers")));
    m.statusBar = Checkable(Add(m.view, "actionStatusBar", QStringLiteral("&Status Bar")));
    // The caption spells out Ctrl-Q itself, while the real shortcut is set separately, so the two
    // must be kept matching by hand.
    m.zoomBar = Checkable(Add(m.view, "actionZoomBar", QStringLiteral("&Zoom bar Buttons   (Ctrl-Q)"),
                              QKeySequence(Qt::CTRL | Qt::Key_Q)));
    m.view->addSeparator();
    // The cross-hairs entry is plan-needed and bound to F5. Ruler Hairs below is neither
    // plan-needed nor given a key.
    m.crossHairs = needs(Checkable(Add(m.view, "actionCrossHairs", QStringLiteral("&CrossHairs"), Qt::Key_F5)));
    m.rulerHairs = Checkable(Add(m.view, "actionRulerHairs", QStringLiteral("Ruler Hairs")));
    m.view->addSeparator();
    // Ctrl+S is bound to fitting the drawing to the screen.
    m.fit = needs(
        Add(m.view, "actionFitPlan", QStringLiteral("Make Drawing &Fit Screen"), QKeySequence(Qt::CTRL | Qt::Key_S)));
    m.zoomOut = needs(Add(m.view, "actionZoomOut", QStringLiteral("Zoom Out   (plan gets smaller)")));
    m.zoomIn = needs(Add(m.view, "actionZoomIn", QStringLiteral("Zoom In     (plan gets bigger)")));
    m.upperLeft = needs(Add(m.view, "actionMovePlanUpperLeft", QStringLiteral("Mo&ve Plan to upper left"),
                            QKeySequence(Qt::CTRL | Qt::Key_U)));
    m.view->addSeparator();
    m.hideText = needs(Checkable(Add(m.view, "actionHideText", QStringLiteral("Hide &Text"))));
    m.hideDimensions = needs(Checkable(Add(m.view, "actionHideDimensions", QStringLiteral("Hide &Dimensions"))));
    m.hidePictures = Checkable(Add(m.view, "actionHidePictures", QStringLiteral("&Hide Pictures")));

    m.tools = bar->addMenu(QStringLiteral("&Tools"));
    m.tools->setObjectName(QStringLiteral("menuTools"));
    // None of the Tools entries are plan-needed. The dimension commands check for an open plan
    // themselves through OpenPlan.
    m.drawDimension = Add(m.tools, "actionDrawDimension", QStringLiteral("Draw a Dimension on the Plan"),
                          QKeySequence(Qt::CTRL | Qt::Key_D));
    m.removeLastDimension =
        Add(m.tools, "actionRemoveLastDimension", QStringLiteral("Remove Last Reader Drawn Dimension"));
    m.removeAllDimensions =
        Add(m.tools, "actionRemoveAllDimensions", QStringLiteral("Remove All Reader Drawn Dimensions"));
    m.tools->addSeparator();
    m.calendar = Add(m.tools, "actionCalendar", QStringLiteral("Calendar"));
    m.calculator = Add(m.tools, "actionCalculator", QStringLiteral("Calcula&tor"));

    m.layers = bar->addMenu(QStringLiteral("&Layers"));
    m.layers->setObjectName(QStringLiteral("menuLayers"));
    // F12 toggles the entry's check, which ToggleLayerDialog reads to show or hide the form.
    m.showLayers =
        needs(Checkable(Add(m.layers, "actionShowLayers", QStringLiteral("&Show Layer Dialog"), Qt::Key_F12)));
    m.allLayersVisible = needs(Add(m.layers, "actionAllLayersVisible", QStringLiteral("Make All Layers &Visible")));
    m.nonActiveInvisible =
        needs(Add(m.layers, "actionNonActiveLayersInvisible", QStringLiteral("Make All Non-Active Layers &Invisible")));

    m.text = bar->addMenu(QStringLiteral("Te&xt"));
    m.text->setObjectName(QStringLiteral("menuText"));
    m.revertTextScaling = Add(m.text, "actionRevertTextScaling",
                              QStringLiteral("&Revert All Text Scaling Settings to Their Default Settings"));

    // The Window menu gets no entries here, and its caption ends in two spaces.
    m.window = bar->addMenu(QStringLiteral("&Window  "));
    m.window->setObjectName(QStringLiteral("menuWindow"));

    m.help = bar->addMenu(QStringLiteral("&Help"));
    m.help->setObjectName(QStringLiteral("menuHelp"));
    m.helpContents = Add(m.help, "actionHelpOverview", QStringLiteral("Program &Overview"));
    m.questions = Add(m.help, "actionHelpQuestions", QStringLiteral("&Questions and Answers"));
    m.aboutCad = Add(m.help, "actionHelpAboutCad", QStringLiteral("&What is Computer Assisted Design?"));
    m.help->addSeparator();
    m.support = Add(m.help, "actionSupport", QStringLiteral("&Support"));
    m.help->addSeparator();
    // The about caption is built from the program title passed in.
    m.about = Add(m.help, "actionAbout", QStringLiteral("&About ") + programTitle);
    // Eight entries are listed here. The calculator is not among them, while the calendar is.
    m.needHelp = {m.tipsOnStartup, m.tipsNow, m.calendar, m.helpContents, m.questions, m.aboutCad, m.support, m.about};
    return m;
}

void EnablePlanNeeded(const MainMenus& m, bool planOpen) {
    // Only the entries in planNeeded are touched; all the others keep whatever enabled state they
    // already had.
    for (QAction* a : m.planNeeded) a->setEnabled(planOpen);
}

}  // namespace krvvu
