// The print setup with the print manager, on a printing system of the
// test's own: the panel and its lists, prt.ini read on activation and
// written on closing, the reader's own paper through "C&ustom", the retry
// result of "Use Printer Manager", the printer selection when no printer
// can be used, the printer information and the watch for printers added.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"
#include "print/DetailedInfoForm.h"
#include "print/PrintSetupForm.h"
#include "print/PrinterInfoForm.h"
#include "print/PrinterJob.h"
#include "print/PrinterPanel.h"
#include "print/PrinterSelectionForm.h"
#include "print/UserPaperForm.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakeCatalog.h"

namespace krvvu {
namespace {

namespace w = writer;

// Fixture for the setup-form tests: a printer writing PDF to a temporary folder, settings with the
// print manager on, and a plan with one rectangle, plus fakes that stand in for every dialog the
// form would open, so each test runs without a person at the screen.
class PrintManagerSetupTest : public ::testing::Test {
protected:
    // OpenPrinter starts every test on Letter, portrait; if it fails, ASSERT_TRUE ends the test
    // here with the reported error rather than letting later steps use a null printer.
    void SetUp() override {
        QString error;
        printer = OpenPrinter({dir.Path("out.pdf"), {}, QStringLiteral("Letter"), PaperOrientation::Portrait}, &error);
        ASSERT_TRUE(printer) << error.toStdString();
        // With this on, the form shows the printer panel; UsePrinterManagerEndsWithRetry turns it
        // off to check the note shown instead.
        settings.usePrinterManager = true;
        // 15360 by 7680 plan units is 40 by 20 feet at 32 units per inch, offset from the origin;
        // a plan this large gives a fill scale that shifts visibly when the paper changes.
        plan.Add(w::Rectangle({320, 640}, {320 + 15360, 640 + 7680}));
    }

    // Builds a fresh form over the fixture's state, shows it and activates it, since activation is
    // where prt.ini is read; tests that call Open twice get two forms sharing one printer, catalog
    // and folder.
    std::unique_ptr<PrintSetupForm> Open() {
        PrintSetupEnv env;
        env.plan = &plan;
        env.settings = &settings;
        env.iniPath = dir.Path("krvvu.ini");
        env.printerIniPath = dir.Path("prt.ini");
        env.printer = printer.get();
        env.prompter = &prompter;
        env.catalog = &catalog;
        // The system print dialog always answers false.
        env.runPrintDialog = [](QPrinter&) { return false; };
        // Counts each time the form asks for a printer, then lets the test choose one through
        // onSelection if it set it.
        env.runPrinterSelection = [this](PrinterSelectionForm& f) {
            ++selections;
            if (onSelection) onSelection(f);
        };
        // Collects the printer line and then every list line, clearing first so a second run does
        // not append to the first.
        env.runPrinterInformation = [this](PrinterInfoForm& f) {
            info.clear();
            info << f.PrinterLine()->text();
            for (int i = 0; i < f.List()->count(); ++i) info << f.List()->item(i)->text();
        };
        // Types userWidth and userHeight as centimetres and accepts; a rejected entry leaves
        // result() not Accepted, which the form sees as a cancelled custom paper.
        env.runUserPaper = [this](UserPaperForm& f) {
            f.WidthEntry()->setText(userWidth);
            f.HeightEntry()->setText(userHeight);
            f.CentimetreButton()->setChecked(true);
            f.AcceptEntries();
            return f.result();
        };
        // The resize and show make the widgets really visible, so isVisible checks mean something
        // and the panel's printer watch runs.
        auto form = std::make_unique<PrintSetupForm>(env);
        form->resize(800, 600);
        form->show();
        form->Activate();
        return form;
    }

    // The full sheet in millimetres, margins ignored, so it can be compared with published paper
    // sizes such as A1's 594 mm width.
    static QSizeF SheetMm(const QPrinter& p) { return p.pageLayout().fullRect(QPageLayout::Millimeter).size(); }

    // Holds out.pdf, krvvu.ini and prt.ini; gtest builds a new fixture for each test, so stored
    // choices do not carry between tests.
    test::TempFolder dir;
    // Kept by the fixture and lent to the form as a raw pointer, so tests can read the page layout
    // the form set.
    std::shared_ptr<QPrinter> printer;
    Settings settings;
    Plan plan;
    // Records each message the form shows; tests check the last one.
    ScriptedPrompter prompter;
    // The printers the form can see; tests clear it, add to it, or mark printers unreachable.
    test::FakeCatalog catalog;
    int selections = 0;
    std::function<void(PrinterSelectionForm&)> onSelection;
    QStringList info;
    // 21 by 29.7 centimetres is A4, which CustomPaperInCentimetres expects back as 210 by 297 mm.
    QString userWidth = QStringLiteral("21");
    QString userHeight = QStringLiteral("29.7");
};

TEST_F(PrintManagerSetupTest, PanelShowsThePrinterAndItsLists) {
    auto form = Open();
    PrinterPanel* panel = form->ManagerPanel();
    ASSERT_TRUE(panel->Definition());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(form->ManagerNote()->isVisible());
    EXPECT_TRUE(form->CustomAction()->isVisible());
    EXPECT_EQ(panel->PrinterBox()->currentText(), QStringLiteral("Office Laser"));
    EXPECT_EQ(panel->PaperBox()->currentText(), QStringLiteral("Letter"));
    EXPECT_EQ(panel->SourceBox()->count(), 3);
    EXPECT_EQ(panel->QualityBox()->itemText(5), QStringLiteral("600 x 600 dpi"));

    // Another printer: its lists, its paper, and a new fill scale.
    const int before = form->Geometry().fitN;
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so the
    // test emits it to reach the form's handler.
    panel->PrinterBox()->setCurrentIndex(panel->PrinterBox()->findText(QStringLiteral("Plotter")));
    emit panel->PrinterBox()->activated(panel->PrinterBox()->currentIndex());
    EXPECT_EQ(panel->PaperBox()->currentText(), QStringLiteral("A1"));
    EXPECT_EQ(panel->SourceBox()->count(), 0);
    EXPECT_NEAR(SheetMm(*printer).width(), 594, 1);
    // A1 gives more room than Letter, so a smaller whole ratio fits the same plan.
    EXPECT_LT(form->Geometry().fitN, before);
    // The ratio entry cannot go below the new fill scale.
    EXPECT_EQ(form->RatioEntry()->minimum(), form->Geometry().fitN);
}

TEST_F(PrintManagerSetupTest, PaperAndOrientationReachThePrinterAndTheGeometry) {
    auto form = Open();
    PrinterPanel* panel = form->ManagerPanel();
    const double letterWidth = form->Geometry().paperW;
    panel->PaperBox()->setCurrentIndex(panel->PaperBox()->findText(QStringLiteral("A3")));
    emit panel->PaperBox()->activated(panel->PaperBox()->currentIndex());
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A3);
    // A3 portrait is 297 mm wide, about 11.69 inches.
    EXPECT_NEAR(form->Geometry().paperW, 297 / 25.4, 0.05);
    EXPECT_GT(form->Geometry().paperW, letterWidth);
    // The print scale information names the paper as the box does.
    EXPECT_EQ(form->ScaleInformation().paperName, QStringLiteral("A3"));

    // The click must reach both the printer and the panel's stored settings; landscape A3 is 420
    // mm wide.
    form->LandscapeButton()->click();
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(panel->Definition()->Settings().landscape);
    EXPECT_NEAR(form->Geometry().paperW, 420 / 25.4, 0.05);
}

TEST_F(PrintManagerSetupTest, ChoicesAreRememberedAcrossRuns) {
    {
        auto form = Open();
        PrinterPanel* panel = form->ManagerPanel();
        panel->PrinterBox()->setCurrentIndex(panel->PrinterBox()->findText(QStringLiteral("Plotter")));
        emit panel->PrinterBox()->activated(panel->PrinterBox()->currentIndex());
        panel->PaperBox()->setCurrentIndex(panel->PaperBox()->findText(QStringLiteral("A0")));
        emit panel->PaperBox()->activated(panel->PaperBox()->currentIndex());
        form->LandscapeButton()->click();
        form->reject();
    }
    const IniReader ini(dir.Path("prt.ini"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("PRINTINFO"), QStringLiteral("PrinterName"), {}),
              QStringLiteral("Plotter"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("PRINTINFO"), QStringLiteral("Orientation"), {}),
              QStringLiteral("LandScape"));

    // A new run starts from another printer and paper and takes the stored ones.
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageOrientation(QPageLayout::Portrait);
    auto form = Open();
    EXPECT_EQ(form->ManagerPanel()->PrinterBox()->currentText(), QStringLiteral("Plotter"));
    EXPECT_EQ(form->ManagerPanel()->PaperBox()->currentText(), QStringLiteral("A0"));
    EXPECT_TRUE(form->LandscapeButton()->isChecked());
    // A0 landscape is 1189 mm wide.
    EXPECT_NEAR(form->Geometry().paperW, 1189 / 25.4, 0.05);
}

TEST_F(PrintManagerSetupTest, ChoicesSurviveAnotherActivation) {
    // The temporary form is closed and destroyed within this statement, leaving Letter in prt.ini.
    Open()->reject();  // prt.ini now holds Letter
    auto form = Open();
    PrinterPanel* panel = form->ManagerPanel();
    panel->PaperBox()->setCurrentIndex(panel->PaperBox()->findText(QStringLiteral("A3")));
    emit panel->PaperBox()->activated(panel->PaperBox()->currentIndex());
    // As when a window opened from the setup closes.
    form->Activate();
    EXPECT_EQ(panel->PaperBox()->currentText(), QStringLiteral("A3"));
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A3);
}

TEST_F(PrintManagerSetupTest, CustomPaperInCentimetres) {
    auto form = Open();
    form->CustomAction()->trigger();
    PrinterPanel* panel = form->ManagerPanel();
    EXPECT_EQ(panel->PaperBox()->currentText(), QStringLiteral("User-defined size"));
    // The mode stores the sheet in tenths of a millimetre: 210 mm becomes 2100.
    EXPECT_EQ(panel->Definition()->Mode().paperWidth, 2100);
    EXPECT_EQ(panel->Definition()->Mode().paperLength, 2970);
    EXPECT_NEAR(SheetMm(*printer).width(), 210, 0.5);
    EXPECT_NEAR(SheetMm(*printer).height(), 297, 0.5);
    EXPECT_NEAR(form->Geometry().paperH, 297 / 25.4, 0.05);
    // The typed texts are kept for next time.
    EXPECT_EQ(settings.paperWidth, QStringLiteral("21"));
    EXPECT_EQ(
        IniReader(dir.Path("krvvu.ini")).ReadString(QStringLiteral("USER PAPER"), QStringLiteral("Paper Height"), {}),
        QStringLiteral("29.7"));

    // Another paper from the box replaces the reader's own.
    panel->PaperBox()->setCurrentIndex(panel->PaperBox()->findText(QStringLiteral("Legal")));
    emit panel->PaperBox()->activated(panel->PaperBox()->currentIndex());
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::Legal);
}

TEST_F(PrintManagerSetupTest, AWrongCustomEntryKeepsTheFormOpen) {
    // A minus sign gets past the character filter but is not a number, so the width is refused and
    // the sheet stays Letter.
    userWidth = QStringLiteral("-");
    auto form = Open();
    form->CustomAction()->trigger();
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("Enter a valid paper width"));
    EXPECT_EQ(form->ManagerPanel()->PaperBox()->currentText(), QStringLiteral("Letter"));
}

TEST_F(PrintManagerSetupTest, UsePrinterManagerEndsWithRetry) {
    auto form = Open();
    // The action closes the form with Retry, a result the caller can use to run setup again.
    form->PrintManagerAction()->trigger();
    EXPECT_EQ(form->result(), PrintSetupForm::Retry);
    EXPECT_FALSE(form->isVisible());

    settings.usePrinterManager = false;
    auto off = Open();
    EXPECT_FALSE(off->ManagerPanel()->isVisible());
    EXPECT_TRUE(off->ManagerNote()->isVisible());
    EXPECT_FALSE(off->CustomAction()->isVisible());
    // Without it the orientation goes to the system printer.
    off->LandscapeButton()->click();
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(PrintManagerSetupTest, NoUsablePrinterAsksForOneThenSaysSo) {
    // With no printers, activation runs the selection form once, then says it cannot go on and
    // shows the note instead of the panel.
    catalog.printers.clear();
    auto form = Open();
    EXPECT_EQ(selections, 1);
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_TRUE(prompter.Texts().last().startsWith(
        QStringLiteral("Unable to create printer information object\r\nUse the Printer Setup menu item")));
    EXPECT_FALSE(form->ManagerPanel()->isVisible());
    EXPECT_TRUE(form->ManagerNote()->isVisible());
    // Activation again does not ask again.
    form->Activate();
    EXPECT_EQ(selections, 1);
}

TEST_F(PrintManagerSetupTest, ThePrinterChosenInTheSelectionIsUsed) {
    // No printer answers at first; the reader chooses the plotter, which
    // then does.
    catalog.unreachable = {QStringLiteral("Office Laser"), QStringLiteral("Plotter")};
    onSelection = [this](PrinterSelectionForm& f) {
        f.Choose(int(catalog.Printers().indexOf(QStringLiteral("Plotter"))));
        catalog.unreachable.clear();
    };
    auto form = Open();
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(catalog.defaultPrinter, QStringLiteral("Plotter"));
    ASSERT_TRUE(form->ManagerPanel()->Definition());
    EXPECT_EQ(form->ManagerPanel()->PrinterBox()->currentText(), QStringLiteral("Plotter"));
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PrintManagerSetupTest, PrinterInformationListsWhatThePrinterReports) {
    auto form = Open();
    form->PrinterInformationAction()->trigger();
    ASSERT_GT(info.size(), 30);
    EXPECT_EQ(info[0], QStringLiteral("Printer: ") + printer->printerName());
    EXPECT_TRUE(info[1].startsWith(QStringLiteral("TECHNOLOGY: ")));
    // Sizes are reported in printer pixels: Letter at 600 dpi is 5100 by 6600.
    const int dpi = printer->resolution();
    // Letter is 8.5 by 11 inches.
    EXPECT_TRUE(info.contains(QStringLiteral("Physical page width: %1").arg(int(8.5 * dpi))));
    EXPECT_TRUE(info.contains(QStringLiteral("Physical page height: %1").arg(11 * dpi)));
    EXPECT_TRUE(info.contains(QStringLiteral("Horizontal pixels per inch: %1").arg(dpi)));
    EXPECT_TRUE(info.contains(QStringLiteral("Nimber of brushes: not reported")));
    EXPECT_EQ(info.last(), QStringLiteral("TEXTCAPS: not reported"));
}

TEST_F(PrintManagerSetupTest, APrinterAddedWhileOpenShowsInTheList) {
    auto form = Open();
    QComboBox* box = form->ManagerPanel()->PrinterBox();
    EXPECT_EQ(box->findText(QStringLiteral("Zebra")), -1);
    // The added printer must appear while the test waits, up to ten seconds, without changing the
    // current choice.
    catalog.printers.emplace(QStringLiteral("Zebra"), test::Plotter());
    // The panel looks every two seconds while it is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->findText(QStringLiteral("Zebra")) >= 0; }, 10000));
    EXPECT_EQ(box->currentText(), QStringLiteral("Office Laser"));
}

TEST(PrinterSelection, ChoosingMakesTheDefaultAndShowsItsNames) {
    test::FakeCatalog catalog;
    // The form opens with the named printer selected; Choose makes another one the catalog's
    // default and fills its name, driver and port lines.
    PrinterSelectionForm form(catalog, QStringLiteral("Office Laser"));
    EXPECT_EQ(form.List()->currentItem()->text(), QStringLiteral("Office Laser"));
    form.Choose(int(catalog.Printers().indexOf(QStringLiteral("Plotter"))));
    EXPECT_EQ(catalog.defaultPrinter, QStringLiteral("Plotter"));
    EXPECT_EQ(form.TopLine()->text(), QStringLiteral("Plotter"));
    EXPECT_EQ(form.DetailLine(1)->text(), QStringLiteral("Driver: Plotter driver"));
    EXPECT_EQ(form.DetailLine(2)->text(), QStringLiteral("Port: fake://Plotter"));
}

TEST(UserPaper, TakesTheStoredTextsOnlyNumbersAndInchesOrCentimetres) {
    Settings settings;
    settings.paperWidth = QStringLiteral("8.5");
    settings.paperHeight = QStringLiteral("14");
    ScriptedPrompter prompter;
    UserPaperForm form(settings, false, &prompter);
    EXPECT_EQ(form.WidthEntry()->text(), QStringLiteral("8.5"));
    EXPECT_FALSE(form.CentimetreButton()->isChecked());
    form.HeightEntry()->clear();
    // Only digits, point and minus get through, so typing "1x1," leaves "11".
    QTest::keyClicks(form.HeightEntry(), QStringLiteral("1x1,"));
    EXPECT_EQ(form.HeightEntry()->text(), QStringLiteral("11"));
    form.AcceptEntries();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // 8.5 by 11 inches is 215.9 by 279.4 mm; the accepted height text is also written back to the
    // settings.
    EXPECT_NEAR(form.WidthMm(), 215.9, 1e-9);
    EXPECT_NEAR(form.LengthMm(), 279.4, 1e-9);
    EXPECT_EQ(settings.paperHeight, QStringLiteral("11"));

    UserPaperForm metric(settings, true, &prompter);
    EXPECT_TRUE(metric.CentimetreButton()->isChecked());
    // A lone point is not a number, so the form stays not accepted and says which entry is wrong.
    metric.HeightEntry()->setText(QStringLiteral("."));
    metric.AcceptEntries();
    EXPECT_NE(metric.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("Enter a valid paper height"));
}

TEST(PrinterInformation, NoPrintersInstalledIsSaid) {
    test::FakeCatalog catalog;
    catalog.printers.clear();
    QPrinter printer;
    ScriptedPrompter prompter;
    // The message comes as the form is built, before anything is shown.
    PrinterInfoForm form(PrinterInfoEnv{&catalog, &printer, &prompter, {}});
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("no printers installed"));
}

}  // namespace
}  // namespace krvvu
