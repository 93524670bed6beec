// The print manager's printer on a fake printing system: choosing a
// printer, paper, source and quality by name, the use-driver-defaults mask,
// the reader's own paper in millimetres, and prt.ini remembered across runs.
#include <gtest/gtest.h>

#include <QPrinter>
#include <cmath>

#include "plan/TestFiles.h"
#include "print/PrinterDefinition.h"
#include "support/FakeCatalog.h"

namespace krvvu {
namespace {

// Each case builds a PrinterDefinition over the fake catalog and this one high-resolution printer,
// which writes PDF into the temporary folder, so the tests can check what reaches the QPrinter as
// well as the definition's own settings.
class PrinterDefinitionTest : public ::testing::Test {
protected:
    PrinterDefinitionTest() {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.Path("out.pdf"));
    }
    test::TempFolder dir;
    test::FakeCatalog catalog;
    QPrinter printer{QPrinter::HighResolution};
};

// A preferred name the catalog lists is taken as is. An unknown one such as "Gone" falls back to
// "Office Laser", and an empty catalog makes Start fail.
TEST_F(PrinterDefinitionTest, StartsOnThePreferredPrinterElseTheDefault) {
    PrinterDefinition a(catalog, printer);
    ASSERT_TRUE(a.Start(QStringLiteral("Plotter")));
    EXPECT_EQ(a.PrinterName(), QStringLiteral("Plotter"));
    EXPECT_EQ(a.Settings().paperName, QStringLiteral("A1"));

    PrinterDefinition b(catalog, printer);
    ASSERT_TRUE(b.Start(QStringLiteral("Gone")));
    EXPECT_EQ(b.PrinterName(), QStringLiteral("Office Laser"));
    EXPECT_EQ(b.Settings().paperName, QStringLiteral("Letter"));
    // The four named qualities come first, then one text for each of the printer's resolutions.
    EXPECT_EQ(b.QualityTexts(),
              (QStringList{"Draft", "Low", "Medium", "High", "300 x 300 dpi", "600 x 600 dpi", "1200 x 600 dpi"}));

    test::FakeCatalog none;
    none.printers.clear();
    PrinterDefinition c(none, printer);
    EXPECT_FALSE(c.Start(QString()));
}

TEST_F(PrinterDefinitionTest, PaperByNameReachesThePrinter) {
    PrinterDefinition d(catalog, printer);
    ASSERT_TRUE(d.Start(QString()));
    // Lower-case "a4" still finds "A4", and the choice reaches both the mode's paper code and the
    // printer's page size.
    d.SetPaperName(QStringLiteral("a4"));
    EXPECT_EQ(d.Settings().paperName, QStringLiteral("A4"));
    EXPECT_EQ(d.Mode().paperCode, PaperCodeOf(QPageSize::A4));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    // A name the printer does not list takes the closest.
    d.SetPaperName(QStringLiteral("Legal Extra"));
    EXPECT_EQ(d.Settings().paperName, QStringLiteral("Legal"));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Legal);
}

TEST_F(PrinterDefinitionTest, UserPaperInMillimetresBecomesTenths) {
    PrinterDefinition d(catalog, printer);
    ASSERT_TRUE(d.Start(QString()));
    // Not taken while another paper is chosen.
    d.SetUserPaperMm(500, 700);
    EXPECT_EQ(d.Mode().paperWidth, 0);
    d.SetPaperName(QStringLiteral("User-defined size"));
    // Millimetres are stored in tenths: 210 by 297 mm becomes 2100 by 2970, and the printer gets
    // an A4-sized page.
    d.SetUserPaperMm(210, 297);
    EXPECT_EQ(d.Mode().paperCode, kUserPaperCode);
    EXPECT_EQ(d.Mode().paperWidth, 2100);
    EXPECT_EQ(d.Mode().paperLength, 2970);
    const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), 210, 0.5);
    EXPECT_NEAR(mm.height(), 297, 0.5);
    // The driver's own paper when the mask says so.
    d.SetDriverDefaults(kDriverPaper);
    EXPECT_EQ(d.Mode().paperCode, PaperCodeOf(QPageSize::Letter));
    EXPECT_EQ(d.Mode().paperWidth, 0);
}

TEST_F(PrinterDefinitionTest, MaskTakesEachValueFromTheDriver) {
    PrinterDefinition d(catalog, printer);
    ASSERT_TRUE(d.Start(QString()));
    // The tray "manual" has code 2, and the 300 dpi quality also sets the printer's resolution.
    d.SetSourceName(QStringLiteral("manual"));
    d.SetQualityText(QStringLiteral("300 x 300 dpi"));
    d.SetDuplex(0);
    EXPECT_EQ(d.Mode().sourceCode, 2);
    EXPECT_EQ(d.Mode().quality, 300);
    EXPECT_EQ(d.Mode().duplex, 1);
    EXPECT_EQ(printer.resolution(), 300);

    // Each masked value comes from the driver instead: tray 1, 600 dpi, duplex 2. The definition's
    // own duplex setting is left as it was.
    d.SetDriverDefaults(kDriverSource | kDriverQuality | kDriverDuplex);
    EXPECT_EQ(d.Mode().sourceCode, 1);
    EXPECT_EQ(d.Mode().quality, 600);
    EXPECT_EQ(d.Mode().duplex, 2);
    EXPECT_EQ(d.Settings().duplex, 1);

    d.SetDriverDefaults(0);
    EXPECT_EQ(d.Mode().sourceCode, 2);  // the chosen tray again
}

// Negative codes -1 to -4 name the four qualities, while -5 and 0 have no text. Positive codes
// take the nearest resolution: 449 is nearer 300 and 451 nearer 600. Anything above the largest,
// such as 1201, has no text.
TEST_F(PrinterDefinitionTest, QualityTexts) {
    const std::vector<Resolution> r{{300, 300}, {600, 600}, {1200, 600}};
    const struct {
        int code;
        const char* text;
    } cases[] = {{-1, "Draft"},
                 {-2, "Low"},
                 {-3, "Medium"},
                 {-4, "High"},
                 {-5, ""},
                 {0, ""},
                 {1, "300 x 300 dpi"},
                 {449, "300 x 300 dpi"},
                 {451, "600 x 600 dpi"},
                 {1201, ""},
                 {1200, "1200 x 600 dpi"}};
    for (const auto& c : cases) EXPECT_EQ(QualityText(c.code, r), QString::fromLatin1(c.text)) << c.code;
    // With no resolutions listed, a positive code has no text.
    EXPECT_EQ(QualityText(600, {}), QString());
}

TEST_F(PrinterDefinitionTest, ChoicesSurviveARestartThroughPrtIni) {
    const QString ini = dir.Path("prt.ini");
    {
        PrinterDefinition d(catalog, printer);
        ASSERT_TRUE(d.Start(QString()));
        // Save and Load both work under a profile name, so one is set on each side.
        d.SetProfile(QStringLiteral("Korvane Viewer"));
        ASSERT_TRUE(d.SetPrinterName(QStringLiteral("Plotter")));
        d.SetPaperName(QStringLiteral("A0"));
        d.SetLandscape(true);
        d.SetCopies(2);
        d.Save(ini);
    }
    // A second printer proves that the loaded choices are applied to whichever QPrinter the
    // definition drives.
    QPrinter other{QPrinter::HighResolution};
    other.setOutputFormat(QPrinter::PdfFormat);
    PrinterDefinition d(catalog, other);
    ASSERT_TRUE(d.Start(QString()));
    d.SetProfile(QStringLiteral("Korvane Viewer"));
    ASSERT_TRUE(d.Load(ini));
    EXPECT_EQ(d.PrinterName(), QStringLiteral("Plotter"));
    EXPECT_EQ(d.Settings().paperName, QStringLiteral("A0"));
    EXPECT_TRUE(d.Settings().landscape);
    EXPECT_EQ(d.Settings().copies, 2);
    EXPECT_EQ(other.pageLayout().pageSize().id(), QPageSize::A0);
    EXPECT_EQ(other.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(other.copyCount(), 2);
}

TEST_F(PrinterDefinitionTest, StoredNamesMatchTheClosestDriverNames) {
    // The stored names differ in case from the driver's; Load matches each one to the closest
    // driver name.
    ASSERT_TRUE(dir.Write("prt.ini",
                          "[PRINTINFO]\nPrinterName=Office Laser\nPaperSize=a4\nBinSource=TRAY-2\n"
                          "Orientation=landscape\nPrintQuality=1200\n"));
    PrinterDefinition d(catalog, printer);
    ASSERT_TRUE(d.Start(QString()));
    d.SetProfile(QStringLiteral("Korvane Viewer"));
    d.SetLandscape(true);
    ASSERT_TRUE(d.Load(dir.Path("prt.ini")));
    EXPECT_EQ(d.Settings().paperName, QStringLiteral("A4"));
    EXPECT_EQ(d.Settings().sourceName, QStringLiteral("tray-2"));
    // After Load the orientation is portrait, even though landscape was set before and the file
    // says "landscape".
    EXPECT_FALSE(d.Settings().landscape);
    EXPECT_EQ(d.QualityTexts()[d.QualityIndex()], QStringLiteral("1200 x 600 dpi"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PrinterDefinitionTest, NoProfileNoFile) {
    PrinterDefinition d(catalog, printer);
    ASSERT_TRUE(d.Start(QString()));
    // A profile of only a space counts as none, so Save writes no file and Load returns false.
    d.SetProfile(QStringLiteral(" "));
    d.Save(dir.Path("prt.ini"));
    EXPECT_FALSE(dir.Exists("prt.ini"));
    EXPECT_FALSE(d.Load(dir.Path("prt.ini")));
}

TEST_F(PrinterDefinitionTest, APrinterAddedOrRemovedRefillsTheList) {
    PrinterDefinition d(catalog, printer);
    ASSERT_TRUE(d.Start(QStringLiteral("Plotter")));
    // With an unchanged list the refresh reports false.
    EXPECT_FALSE(d.RefreshPrinters());
    catalog.printers.emplace(QStringLiteral("Zebra"), test::Plotter());
    EXPECT_TRUE(d.RefreshPrinters());
    EXPECT_TRUE(d.PrinterList().contains(QStringLiteral("Zebra")));
    // The current printer stays chosen while it is still listed.
    EXPECT_EQ(d.PrinterName(), QStringLiteral("Plotter"));
    catalog.printers.erase(QStringLiteral("Plotter"));
    EXPECT_TRUE(d.RefreshPrinters());
    // Once the chosen printer is gone, the definition falls back to the default printer.
    EXPECT_EQ(d.PrinterName(), QStringLiteral("Office Laser"));
}

}  // namespace
}  // namespace krvvu
