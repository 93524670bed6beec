#include "viewer/MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace krvvu {

namespace {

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

QAction* Checkable(QAction* a) {
    a->setCheckable(true);
    return a;
}

}  // namespace

MainMenus BuildMainMenus(QMenuBar* bar, const QString& programTitle) {
    MainMenus m;
    auto later = [&m](QAction* a) {
        m.later.push_back(a);
        a->setEnabled(false);
        return a;
    };
    auto needs = [&m](QAction* a) {
        m.planNeeded.push_back(a);
        return a;
    };

    m.file = bar->addMenu(QStringLiteral("&File"));
    m.file->setObjectName(QStringLiteral("File1"));
    m.open = Add(m.file, "Open1", QStringLiteral("&Open"));
    m.close = needs(Add(m.file, "Close1", QStringLiteral("&Close")));
    m.del = needs(Add(m.file, "Delete1", QStringLiteral("&Delete")));
    m.file->addSeparator();
    m.recent = m.file->addMenu(QStringLiteral("Recent &Files..."));
    m.recent->setObjectName(QStringLiteral("RecentFiles1"));
    static const char* const kHist[kRecentItems] = {"Hist0", "Hist1", "Hist2", "Hist3", "Hist4",
                                                    "N51",   "Hist6", "N71",   "Hist8", "Hist9"};
    for (int i = 0; i < kRecentItems; ++i) {
        m.hist[size_t(i)] = Add(m.recent, kHist[i], QString());
        m.hist[size_t(i)]->setVisible(false);
    }
    m.recentSeparator = m.file->addSeparator();
    m.exportMenu = m.file->addMenu(QStringLiteral("&Export"));
    m.exportMenu->setObjectName(QStringLiteral("Export1"));
    needs(m.exportMenu->menuAction());
    m.exportDxf = later(Add(m.exportMenu, "ExporttoDXFFile1", QStringLiteral("Export to D&XF File")));
    m.exportBmp = later(Add(m.exportMenu, "ExporttoBMPfile1", QStringLiteral("Export to &BMP file")));
    m.exportGif = later(Add(m.exportMenu, "ExporttoGIFfile1", QStringLiteral("Export to &GIF file")));
    m.exportJpg = later(Add(m.exportMenu, "ExporttoJPGfile1", QStringLiteral("Export to &JPG file")));
    m.file->addSeparator();
    m.print = later(needs(Add(m.file, "PrintCurrentPlan1", QStringLiteral("&Print Current Plan"))));
    m.printPreview = later(Add(m.file, "PrintPreview1", QStringLiteral("Print Preview")));
    m.printSnapshot = later(Add(m.file, "PrintSnapshot1", QStringLiteral("Print Snapshot")));
    m.printerSetup = later(Add(m.file, "PrinterSetup1", QStringLiteral("Printer Set&up")));
    m.file->addSeparator();
    m.exit = Add(m.file, "Exit1", QStringLiteral("E&xit"));

    m.edit = bar->addMenu(QStringLiteral("&Edit"));
    m.edit->setObjectName(QStringLiteral("Edit1"));
    m.copyBitmap = Add(m.edit, "CopyPlantoClipboardasBitmap1", QStringLiteral("Copy Plan to Clipboard as &Bitmap"));

    m.options = bar->addMenu(QStringLiteral("&Options"));
    m.options->setObjectName(QStringLiteral("Options1"));
    m.blackAndWhite = needs(Checkable(Add(m.options, "BlackandWhite1", QStringLiteral("&Black and White"))));
    m.fullColor = needs(Checkable(Add(m.options, "FullColor1", QStringLiteral("&Full Color"))));
    m.options->addSeparator();
    m.offsetRuler = Checkable(Add(m.options, "OffsetRuler1", QStringLiteral("Offset Ruler Start Position")));
    m.options->addSeparator();
    m.usaMode = needs(Checkable(Add(m.options, "USAMode1", QStringLiteral("&USA Mode"))));
    m.metricMode = needs(Checkable(Add(m.options, "MetricMode1", QStringLiteral("&Metric Mode"))));
    m.convertDims = needs(Checkable(
        Add(m.options, "ConvertDims1", QStringLiteral("&Convert Dimensions between Metric and USA"), Qt::Key_F9)));
    m.options->addSeparator();
    m.tipsOnStartup = later(Checkable(Add(m.options, "ShowTipsonStartup1", QStringLiteral("Show Tips on Startup"))));
    m.tipsNow = later(Add(m.options, "ShowTipsNow1", QStringLiteral("Show Tips Now")));
    m.options->addSeparator();
    m.preferences = later(Add(m.options, "Preferences1", QStringLiteral("&Preferences")));

    m.view = bar->addMenu(QStringLiteral("&View"));
    m.view->setObjectName(QStringLiteral("View1"));
    m.rulers = Checkable(Add(m.view, "Rulers1", QStringLiteral("R&ulers")));
    m.statusBar = Checkable(Add(m.view, "StatusBar1", QStringLiteral("&Status Bar")));
    m.zoomBar = Checkable(Add(m.view, "ZoombarButtons1", QStringLiteral("&Zoom bar Buttons   (Ctrl-Q)"),
                              QKeySequence(Qt::CTRL | Qt::Key_Q)));
    m.view->addSeparator();
    m.crossHairs = needs(Checkable(Add(m.view, "CrossHairs1", QStringLiteral("&CrossHairs"), Qt::Key_F5)));
    m.rulerHairs = Checkable(Add(m.view, "RulerHairs1", QStringLiteral("Ruler Hairs")));
    m.view->addSeparator();
    m.fit = needs(Add(m.view, "MakeDrawingFitScreen1", QStringLiteral("Make Drawing &Fit Screen"),
                      QKeySequence(Qt::CTRL | Qt::Key_S)));
    m.zoomOut = needs(Add(m.view, "ZoomOut1", QStringLiteral("Zoom Out   (plan gets smaller)")));
    m.zoomIn = needs(Add(m.view, "ZoomIn1", QStringLiteral("Zoom In     (plan gets bigger)")));
    m.upperLeft = needs(Add(m.view, "MovePlantoupperleft1", QStringLiteral("Mo&ve Plan to upper left"),
                            QKeySequence(Qt::CTRL | Qt::Key_U)));
    m.view->addSeparator();
    m.hideText = needs(Checkable(Add(m.view, "HideText1", QStringLiteral("Hide &Text"))));
    m.hideDimensions = needs(Checkable(Add(m.view, "HideDimensions1", QStringLiteral("Hide &Dimensions"))));
    m.hidePictures = Checkable(Add(m.view, "HidePictures1", QStringLiteral("&Hide Pictures")));

    m.tools = bar->addMenu(QStringLiteral("&Tools"));
    m.tools->setObjectName(QStringLiteral("Tools1"));
    m.drawDimension = Add(m.tools, "DrawaDimension1", QStringLiteral("Draw a Dimension on the Plan"),
                          QKeySequence(Qt::CTRL | Qt::Key_D));
    m.removeLastDimension = Add(m.tools, "RemoveLastDimension1", QStringLiteral("Remove Last Reader Drawn Dimension"));
    m.removeAllDimensions = Add(m.tools, "RemoveAllDimensions1", QStringLiteral("Remove All Reader Drawn Dimensions"));
    m.tools->addSeparator();
    m.calendar = later(Add(m.tools, "Calendar1", QStringLiteral("Calendar")));
    m.calculator = Add(m.tools, "Calculator1", QStringLiteral("Calcula&tor"));

    m.layers = bar->addMenu(QStringLiteral("&Layers"));
    m.layers->setObjectName(QStringLiteral("Layers1"));
    m.showLayers =
        needs(Checkable(Add(m.layers, "ShowLayerDialog1", QStringLiteral("&Show Layer Dialog"), Qt::Key_F12)));
    m.allLayersVisible = needs(Add(m.layers, "MakeAllLayersVisible1", QStringLiteral("Make All Layers &Visible")));
    m.nonActiveInvisible = needs(
        Add(m.layers, "MakeAllNonActiveLayersInvisible1", QStringLiteral("Make All Non-Active Layers &Invisible")));

    m.text = bar->addMenu(QStringLiteral("Te&xt"));
    m.text->setObjectName(QStringLiteral("Text1"));
    m.revertTextScaling = Add(m.text, "RevertTextScaling1",
                              QStringLiteral("&Revert All Text Scaling Settings to Their Default Settings"));

    m.window = bar->addMenu(QStringLiteral("&Window  "));
    m.window->setObjectName(QStringLiteral("Window1"));

    m.help = bar->addMenu(QStringLiteral("&Help"));
    m.help->setObjectName(QStringLiteral("Help1"));
    m.helpContents = later(Add(m.help, "HelpContents1", QStringLiteral("&Help Pages")));
    m.support = later(Add(m.help, "Support1", QStringLiteral("&Support")));
    m.help->addSeparator();
    m.about = later(Add(m.help, "About1", QStringLiteral("&About ") + programTitle));
    return m;
}

void EnablePlanNeeded(const MainMenus& m, bool planOpen) {
    for (QAction* a : m.planNeeded) {
        const bool isLater = std::find(m.later.begin(), m.later.end(), a) != m.later.end();
        a->setEnabled(planOpen && !isLater);
    }
}

}  // namespace krvvu
