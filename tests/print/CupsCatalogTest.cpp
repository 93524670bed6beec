// The print manager against a real CUPS: a scheduler of the test's own
// with a cups-pdf queue, asked in this process through CUPS_SERVER, with
// the home folder in a temporary folder so the user's default printer is
// written there and read back by lpstat.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <set>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "CupsServer.h"
#include "PdfMeasure.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"
#include "print/CupsCatalog.h"
#include "print/PrintSetupForm.h"
#include "print/PrinterDefinition.h"
#include "print/PrinterInfoForm.h"
#include "print/PrinterPanel.h"
#include "settings/Settings.h"
#include "support/RequireTool.h"

namespace krvvu {
namespace {

// Points this process's CUPS and home folder elsewhere for one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

class CupsCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = test::MissingCupsPart(); !missing.isEmpty()) {
            if (test::ToolsRequired()) GTEST_FAIL() << missing.toStdString();
            GTEST_SKIP() << missing.toStdString();
        }
        cups = std::make_unique<test::CupsServer>(
            QStringLiteral("krvvu_catalog_%1").arg(QCoreApplication::applicationPid()));
        if (!cups->Ready()) {
            if (test::ToolsRequired()) GTEST_FAIL() << cups->Why().toStdString();
            GTEST_SKIP() << cups->Why().toStdString();
        }
        server = std::make_unique<ScopedVariable>("CUPS_SERVER", cups->Socket().toLocal8Bit());
        home = std::make_unique<ScopedVariable>("HOME", dir.Root().toLocal8Bit());
        ReconnectToCups();
    }
    void TearDown() override {
        server.reset();
        home.reset();
        ReconnectToCups();
    }

    test::TempFolder dir;
    std::unique_ptr<test::CupsServer> cups;
    std::unique_ptr<ScopedVariable> server;
    std::unique_ptr<ScopedVariable> home;
    CupsCatalog catalog;
};

TEST_F(CupsCatalogTest, ListsTheQueueWithItsPapersAndResolutions) {
    EXPECT_EQ(catalog.Printers(), QStringList{cups->Queue()});
    const std::optional<PrinterCapabilities> caps = catalog.Capabilities(cups->Queue());
    ASSERT_TRUE(caps);
    auto paper = [&](const QString& name) -> const PaperEntry* {
        for (const PaperEntry& p : caps->papers) {
            if (p.name == name) return &p;
        }
        return nullptr;
    };
    const PaperEntry* a4 = paper(QStringLiteral("A4"));
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->code, PaperCodeOf(QPageSize::A4));
    EXPECT_EQ(a4->widthTenthsMm, 2100);
    EXPECT_EQ(a4->lengthTenthsMm, 2970);
    const PaperEntry* letter = paper(QStringLiteral("US Letter"));
    ASSERT_TRUE(letter);
    EXPECT_NEAR(letter->widthTenthsMm, 2159, 1);
    EXPECT_NEAR(letter->lengthTenthsMm, 2794, 1);
    // Every paper has a code of its own (the queue lists Letter twice, as
    // "US Letter" and "ANSI A").
    std::set<int> codes;
    for (const PaperEntry& p : caps->papers) EXPECT_TRUE(codes.insert(p.code).second) << p.name.toStdString();
    ASSERT_TRUE(paper(QStringLiteral("User-defined size")));
    EXPECT_EQ(paper(QStringLiteral("User-defined size"))->code, kUserPaperCode);
    // The queue's description makes A4 its paper and 300 dpi its resolution,
    // and lists 150 to 2400 dpi.
    EXPECT_EQ(caps->defaultPaperCode, a4->code);
    EXPECT_EQ(caps->defaultResolution, (Resolution{300, 300}));
    EXPECT_TRUE(std::find(caps->resolutions.begin(), caps->resolutions.end(), Resolution{1200, 1200}) !=
                caps->resolutions.end());
    EXPECT_TRUE(caps->colour);
    EXPECT_FALSE(catalog.Capabilities(QStringLiteral("no_such_queue")));

    const PrinterIdentity id = catalog.Identity(cups->Queue());
    EXPECT_EQ(id.port, QStringLiteral("cups-pdf:/") + cups->Queue());
    EXPECT_FALSE(id.driver.isEmpty());
}

TEST_F(CupsCatalogTest, ChoicesReachTheQtPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    PrinterDefinition d(catalog, printer);
    ASSERT_TRUE(d.Start(QString()));
    EXPECT_EQ(d.PrinterName(), cups->Queue());
    EXPECT_EQ(printer.printerName(), cups->Queue());
    EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    d.SetPaperName(QStringLiteral("us letter"));
    EXPECT_EQ(d.Settings().paperName, QStringLiteral("US Letter"));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    d.SetPaperName(QStringLiteral("A3 Extra"));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
    d.SetLandscape(true);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    d.SetQualityText(QStringLiteral("600 x 600 dpi"));
    EXPECT_EQ(printer.resolution(), 600);
}

TEST_F(CupsCatalogTest, DefaultPrinterIsTheUsersOwnChoice) {
    const QString second = cups->Queue() + QStringLiteral("_2");
    ASSERT_TRUE(cups->AddQueue(second));
    EXPECT_EQ(catalog.Printers().size(), 2);
    ASSERT_TRUE(catalog.SetDefaultPrinter(second));
    EXPECT_EQ(catalog.DefaultPrinter(), second);
    EXPECT_TRUE(dir.Read(".cups/lpoptions").contains("Default " + second.toUtf8()));
    // CUPS's own reader of the user's choice agrees.
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), dir.Root());
    const std::optional<QString> lpstat = cups->Output(QStringLiteral("lpstat"), {QStringLiteral("-d")}, env);
    ASSERT_TRUE(lpstat);
    EXPECT_TRUE(lpstat->contains(second)) << lpstat->toStdString();

    ASSERT_TRUE(catalog.SetDefaultPrinter(cups->Queue()));
    EXPECT_EQ(catalog.DefaultPrinter(), cups->Queue());
    EXPECT_FALSE(catalog.SetDefaultPrinter(QStringLiteral("no_such_queue")));
    EXPECT_EQ(catalog.DefaultPrinter(), cups->Queue());

    // A queue taken away leaves the list, and the print manager's refill sees it.
    QPrinter printer(QPrinter::HighResolution);
    PrinterDefinition d(catalog, printer);
    ASSERT_TRUE(d.Start(second));
    ASSERT_TRUE(cups->RemoveQueue(second));
    EXPECT_TRUE(d.RefreshPrinters());
    EXPECT_EQ(d.PrinterList(), QStringList{cups->Queue()});
    EXPECT_EQ(d.PrinterName(), cups->Queue());
}

// The whole way through the print setup: the print manager on the queue,
// A3 landscape chosen in its panel, the printer information, and a print
// that comes out of the queue on that paper.
TEST_F(CupsCatalogTest, PrintSetupPrintsThroughTheQueueOnThePaperChosen) {
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    Plan plan;
    plan.Add(writer::Rectangle({0, 0}, {3840, 1920}));
    Settings settings;
    settings.usePrinterManager = true;
    ScriptedPrompter prompter;
    QPrinter printer(QPrinter::HighResolution);
    QStringList info;
    PrintSetupEnv env;
    env.plan = &plan;
    env.settings = &settings;
    env.iniPath = dir.Path("krvvu.ini");
    env.printerIniPath = dir.Path("prt.ini");
    env.printer = &printer;
    env.prompter = &prompter;
    env.runPrintDialog = [](QPrinter&) { return true; };
    env.runPrinterInformation = [&](PrinterInfoForm& f) {
        for (int i = 0; i < f.List()->count(); ++i) info << f.List()->item(i)->text();
    };
    PrintSetupForm form(env);
    form.show();
    form.Activate();
    PrinterPanel* panel = form.ManagerPanel();
    ASSERT_TRUE(panel->Definition()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(panel->PrinterBox()->currentText(), cups->Queue());
    panel->PaperBox()->setCurrentIndex(panel->PaperBox()->findText(QStringLiteral("A3")));
    emit panel->PaperBox()->activated(panel->PaperBox()->currentIndex());
    form.LandscapeButton()->click();
    EXPECT_NEAR(form.Geometry().paperW, 420 / 25.4, 0.05);

    form.PrinterInformationAction()->trigger();
    ASSERT_FALSE(info.isEmpty());
    EXPECT_EQ(info[0], QStringLiteral("TECHNOLOGY: 2 (DT_RASPRINTER)"));

    form.PrintButton()->click();
    form.reject();
    EXPECT_TRUE(ReadPrinterChoices(dir.Path("prt.ini"), {}).settings.landscape);
    const QStringList pdfs = cups->WaitForPdfs();
    ASSERT_EQ(pdfs.size(), 1);
    // A3 is 297 by 420 mm: 1169 by 1654 pixels at 100 dpi. CUPS prints a
    // landscape page turned on the sheet, so the plan, twice as wide as
    // high, comes out twice as high as wide.
    const QImage page = test::RasterisePdf(pdfs.first(), 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 1169, 1);
    EXPECT_NEAR(page.height(), 1654, 1);
    const QRect ink = test::InkBox(page);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(double(ink.height()) / ink.width(), 2.0, 0.05);
}

TEST(LpoptionsText, DefaultLineMovesToTheChosenDestination) {
    const struct {
        const char* before;
        const char* name;
        const char* after;
    } cases[] = {
        {"", "pdf", "Default pdf\n"},
        {"Default a\nDest b sides=two-sided-long-edge\n", "b", "Dest a\nDefault b sides=two-sided-long-edge\n"},
        {"Dest a copies=2\n", "b", "Dest a copies=2\nDefault b\n"},
        {"Default a/draft media=A4\n", "c", "Dest a/draft media=A4\nDefault c\n"},
    };
    for (const auto& c : cases) {
        const QString after = WithDefaultDestination(QString::fromLatin1(c.before), QString::fromLatin1(c.name));
        EXPECT_EQ(after, QString::fromLatin1(c.after)) << c.before;
        EXPECT_EQ(DefaultDestinationIn(after), QString::fromLatin1(c.name));
    }
}

}  // namespace
}  // namespace krvvu
