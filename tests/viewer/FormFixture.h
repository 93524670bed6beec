// A main window on the offscreen platform with a scripted prompter and no
// real dialogs, for the tests of its tools.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <memory>

#include "draw/view/ViewState.h"
#include "plan/PlanSet.h"
#include "plan/Prompter.h"
#include "session/SessionTestSupport.h"
#include "settings/Folders.h"
#include "support/FakeCatalog.h"
#include "viewer/MainForm.h"
#include "viewer/PlanImage.h"

namespace krvvu::test {

class FormFixture : public ::testing::Test {
protected:
    FormFixture() {
        folders = MakeFolderTable(dir.Path(QStringLiteral("Documents")), dir.Path(QStringLiteral("prog")),
                                  QStringLiteral("krvvu"));
        PrepareFolders(folders);
    }
    std::unique_ptr<MainForm> Make(const QStringList& args = {}) {
        ViewerOptions o;
        o.folders = folders;
        o.version = QStringLiteral("1.2.3");
        o.args = args;
        o.prompter = windowPrompter ? windowPrompter : &prompter;
        o.shiftHeld = [this] { return shift; };
        o.startupDialog = [this](const QString&) { return dialogChoice; };
        o.chooseFile = [](const QString&, const QString&) { return std::nullopt; };
        o.askAlreadyLoaded = [](const QString&) { return AlreadyLoadedChoice::SwitchToLoaded; };
        o.askLayerName = [this](const QString& prompt, const QString& current) -> std::optional<QString> {
            askedPrompt = prompt;
            askedCurrent = current;
            return layerAnswer;
        };
        o.chooseSaveFile = chooseSaveFile;
        o.askBitmapSize = askBitmapSize;
        o.askDxfOptions = askDxfOptions;
        o.registerFileType = [this] { ++fileTypeRegistrations; };
        o.choosePicture = [this](const QString&) {
            ++picturesAsked;
            return chosenPicture;
        };
        o.help = help;
        o.printer = printer;
        o.runPrintDialog = runPrintDialog;
        o.runPrintSetup = runPrintSetup;
        o.printerCatalog = &printerCatalog;
        o.runSnapshotPreview = runSnapshotPreview;
        o.backgroundRepaintElements = backgroundRepaintElements;
        o.threadedReadBytes = threadedReadBytes;
        o.fonts = fonts;
        auto form = std::make_unique<MainForm>(o);
        form->resize(800, 600);
        form->show();
        form->RunStartupChoice();
        QApplication::processEvents();
        return form;
    }
    // A window showing one plan at 32 units per pixel with the view at the origin.
    std::unique_ptr<MainForm> MakeWithPlan(const std::vector<ElementRec>& elements) {
        auto form = Make({WritePlanFile(dir, QStringLiteral("plan.pln"), elements)});
        ViewNavigator& nav = form->Navigator();
        nav.SelectStep(nav.Table().StepOf(32));
        nav.MoveView({0, 0}, false);
        QApplication::processEvents();
        return form;
    }
    Plan& Current(MainForm& f) { return f.Plans().At(f.State().activeIndex); }
    QString Label(const MainForm& f, const char* name) const {
        const auto* l = f.findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QStringLiteral("<none>");
    }

    TempFolder dir;
    FolderTable folders;
    int fileTypeRegistrations = 0;  // first runs that registered plan files
    int picturesAsked = 0;          // pictures asked for in place of missing ones
    std::optional<QString> chosenPicture;
    ScriptedPrompter prompter;
    bool shift = false;  // Shift held while the window starts
    StartupDialogChoice dialogChoice = StartupDialogChoice::Open;
    std::optional<QString> layerAnswer;
    QString askedPrompt;
    QString askedCurrent;
    // The export dialogs; empty: the real ones.
    std::function<std::optional<QString>(const QString&, const QString&, const QString&, const QString&)>
        chooseSaveFile;
    std::function<std::optional<QSize>(const QString&, double)> askBitmapSize;
    std::function<std::optional<DxfExportOptions>(const DxfOptionsFacts&)> askDxfOptions;
    // The help module; empty: none, and the Help entries stay disabled.
    HelpFactory help;
    // The printer and the print dialogs; empty: the real ones.
    std::shared_ptr<QPrinter> printer;
    std::function<bool(QPrinter&)> runPrintDialog;
    std::function<void(PrintSetupForm&)> runPrintSetup;
    // The print manager's printers: a table, so no test reaches a real printer.
    test::FakeCatalog printerCatalog;
    std::function<void(SnapshotForm&)> runSnapshotPreview;
    // Plans of this many elements and more repaint on the drawing thread.
    int backgroundRepaintElements = 20000;
    // Plan files of this many bytes and more are read on a thread of their own.
    qint64 threadedReadBytes = kThreadedReadBytes;
    // What measures fonts while plans are read, and asks the questions; null:
    // the screen's, and the scripted prompter above.
    const FontMeasurer* fonts = nullptr;
    Prompter* windowPrompter = nullptr;
};

}  // namespace krvvu::test
