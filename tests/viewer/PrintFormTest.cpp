// The window's print command: the print setup opens on the plan fitted
// into the view, prints through the system print dialog, and leaves the
// view as it was; an empty plan is not printed; "Use Printer Manager"
// reopens the setup the other way.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "FormFixture.h"
#include "print/PrintSetupForm.h"
#include "print/SnapshotForm.h"
#include "viewer/HelpServices.h"
#include "print/PrinterJob.h"
#include "print/PrinterPanel.h"
#include "settings/IniFile.h"

namespace krvvu {
namespace {

class PrintFormTest : public test::FormFixture {
protected:
    void SetUp() override {
        QString error;
        printer = OpenPrinter(
            {dir.Path(QStringLiteral("print.pdf")), {}, QStringLiteral("Letter"), PaperOrientation::Portrait}, &error);
        ASSERT_TRUE(printer) << error.toStdString();
        runPrintDialog = [this](QPrinter&) {
            ++printDialogs;
            return true;
        };
    }
    int printDialogs = 0;
};

TEST_F(PrintFormTest, PrintingFromTheWindowWritesAPageAndRestoresTheView) {
    std::unique_ptr<MainForm> form;
    bool opened = false;
    runPrintSetup = [&](PrintSetupForm& setup) {
        opened = true;
        EXPECT_TRUE(form->Navigator().View().previewActive);
        setup.Activate();
        setup.PresetButton(0)->click();  // 1/4" per foot
        EXPECT_EQ(setup.Geometry().n, 48);
        setup.PrintButton()->click();
        setup.reject();
    };
    form = MakeWithPlan({writer::Rectangle({3200, 3200}, {3200 + 7680, 3200 + 3840})});
    const ViewState before = form->Navigator().View();
    const qsizetype messagesBefore = prompter.Texts().size();
    form->findChild<QToolButton*>(QStringLiteral("PrintCMD"))->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(QFile::exists(dir.Path(QStringLiteral("print.pdf"))));
    const ViewState& after = form->Navigator().View();
    EXPECT_FALSE(after.previewActive);
    EXPECT_EQ(after.zoomDivisor, before.zoomDivisor);
    EXPECT_EQ(after.viewOrigin, before.viewOrigin);
    // The print scale text macro shows the ratio printed at.
    EXPECT_EQ(form->Navigator().Drawing().printScaleText, "1/4\" per Foot");
    // The print said nothing.
    EXPECT_EQ(prompter.Texts().size(), messagesBefore) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

// "Use Printer Manager" closes the setup, switches the setting, saves it
// and opens the setup again without the print manager; the print manager's
// choices were written to prt.ini in the Documents folder on the way.
TEST_F(PrintFormTest, UsePrinterManagerReopensTheSetupTheOtherWay) {
    std::vector<bool> panels;
    runPrintSetup = [&](PrintSetupForm& setup) {
        setup.Activate();
        panels.push_back(setup.ManagerPanel()->isVisibleTo(&setup));
        if (panels.size() == 1)
            setup.PrintManagerAction()->trigger();
        else
            setup.reject();
    };
    auto form = MakeWithPlan({writer::Rectangle({3200, 3200}, {3200 + 7680, 3200 + 3840})});
    ASSERT_TRUE(form->UserSettings().usePrinterManager);
    form->findChild<QToolButton*>(QStringLiteral("PrintCMD"))->click();
    EXPECT_EQ(panels, (std::vector<bool>{true, false}));
    EXPECT_FALSE(form->UserSettings().usePrinterManager);
    EXPECT_EQ(IniReader(folders.settingsFile)
                  .ReadInteger(QStringLiteral("GENERAL PREFERENCES"), QStringLiteral("Use Printer Manager"), 1),
              0);
    EXPECT_EQ(IniReader(folders.printerFile).ReadString(QStringLiteral("PRINTINFO"), QStringLiteral("PrinterName"), {}),
              QStringLiteral("Office Laser"));
}

TEST_F(PrintFormTest, AnEmptyPlanIsNotPrinted) {
    bool opened = false;
    runPrintSetup = [&](PrintSetupForm&) { opened = true; };
    auto form = MakeWithPlan({});
    form->Menus().print->trigger();
    EXPECT_FALSE(opened);
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("no drawing elements to print"));
    EXPECT_FALSE(form->Navigator().View().previewActive);
}

// "Print Snapshot": a plan twice as wide as high opens the snapshot's
// preview on a landscape page, and printing from it writes the page.
TEST_F(PrintFormTest, SnapshotOpensALandscapePreviewForAWidePlan) {
    int previews = 0;
    runSnapshotPreview = [&](SnapshotForm& preview) {
        ++previews;
        EXPECT_EQ(preview.windowTitle(), QStringLiteral(" Korvane Pro Snapshot"));
        EXPECT_TRUE(preview.LandscapeButton()->isChecked());
        EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
        preview.PrintAction()->trigger();
    };
    auto form = MakeWithPlan({writer::Rectangle({3200, 3200}, {3200 + 12800, 3200 + 6400})});
    const qsizetype messagesBefore = prompter.Texts().size();
    form->Menus().printSnapshot->trigger();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(QFile::exists(dir.Path(QStringLiteral("print.pdf"))));
    EXPECT_EQ(prompter.Texts().size(), messagesBefore) << prompter.Texts().join(QLatin1Char('|')).toStdString();

    auto empty = MakeWithPlan({});
    empty->Menus().printSnapshot->trigger();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("no drawing elements to print"));
}

// The print dialogs reach the help pages: the setup's Help menu opens its
// pages through the window's help module, and F1 finds each dialog's page.
TEST_F(PrintFormTest, PrintDialogsOpenTheirHelpPages) {
    struct PagesSeen : HelpServices {
        explicit PagesSeen(QStringList* pages) : pages(pages) {}
        void OpenPage(const QString& fileName) override { pages->append(fileName); }
        void ShowTips() override {}
        bool TipsOnStartup() const override { return false; }
        void ToggleTipsOnStartup() override {}
        void ShowAbout() override {}
        void ShowCalendar() override {}
        QStringList* pages;
    };
    QStringList pages;
    help = [&](const HelpEnv&) { return std::make_unique<PagesSeen>(&pages); };
    QString setupPage, snapshotPage;
    runPrintSetup = [&](PrintSetupForm& setup) {
        setupPage = HelpPageOf(&setup);
        for (QAction* a : setup.findChildren<QAction*>()) {
            if (a->text() == QStringLiteral("Print to &Scale")) {
                EXPECT_TRUE(a->isEnabled());
                a->trigger();
            }
        }
    };
    runSnapshotPreview = [&](SnapshotForm& preview) { snapshotPage = HelpPageOf(preview.Preview()); };
    auto form = MakeWithPlan({writer::Rectangle({3200, 3200}, {3200 + 12800, 3200 + 6400})});
    form->Menus().print->trigger();
    form->Menus().printSnapshot->trigger();
    EXPECT_EQ(setupPage, QStringLiteral("printing.html"));
    EXPECT_EQ(pages, QStringList{QStringLiteral("print_to_scale.html")});
    EXPECT_EQ(snapshotPage, QStringLiteral("printing.html"));
}

// "Print Preview" opens the same setup, asked to open its detailed preview
// at once; "&Print Current Plan" does not ask.
TEST_F(PrintFormTest, PrintPreviewOpensTheSetupWithThePreviewAtOnce) {
    std::vector<bool> atOnce;
    runPrintSetup = [&](PrintSetupForm& setup) { atOnce.push_back(setup.OpensPreviewAtOnce()); };
    auto form = MakeWithPlan({writer::Rectangle({3200, 3200}, {6400, 6400})});
    ASSERT_TRUE(form->Menus().printPreview->isEnabled());
    form->Menus().printPreview->trigger();
    form->Menus().print->trigger();
    EXPECT_EQ(atOnce, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace krvvu
