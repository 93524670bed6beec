// prt.ini: what is written reads back the same, keys absent keep the
// caller's values, and only an upper-case "L" reads as landscape.
#include <gtest/gtest.h>

#include "plan/TestFiles.h"
#include "settings/PrinterSettings.h"

namespace krvvu {
namespace {

TEST(PrinterChoicesFile, RoundTripKeepsEveryKey) {
    test::TempFolder dir;
    PrinterChoices c;
    c.printerName = QStringLiteral("Office Laser");
    c.settings.paperName = QStringLiteral("A3");
    c.settings.sourceName = QStringLiteral("tray-2");
    c.settings.landscape = true;
    c.settings.quality = 600;
    c.settings.duplex = 2;
    c.settings.copies = 3;
    // The flag mask is stored as one decimal number under WinDefault; for these two flags the test
    // expects 10.
    c.driverDefaults = kDriverSource | kDriverDuplex;
    WritePrinterChoices(dir.Path("prt.ini"), c);

    const QByteArray text = dir.Read("prt.ini");
    EXPECT_TRUE(text.contains("[PRINTINFO]"));
    EXPECT_TRUE(text.contains("Orientation=LandScape"));
    EXPECT_TRUE(text.contains("WinDefault=10"));

    // An empty PrinterChoices as the current values means each field checked below must come from
    // the file.
    const PrinterChoices back = ReadPrinterChoices(dir.Path("prt.ini"), PrinterChoices{});
    EXPECT_EQ(back.printerName, c.printerName);
    EXPECT_EQ(back.settings.paperName, c.settings.paperName);
    EXPECT_EQ(back.settings.sourceName, c.settings.sourceName);
    EXPECT_TRUE(back.settings.landscape);
    EXPECT_EQ(back.settings.quality, 600);
    EXPECT_EQ(back.settings.duplex, 2);
    EXPECT_EQ(back.settings.copies, 3);
    EXPECT_EQ(back.driverDefaults, c.driverDefaults);
}

TEST(PrinterChoicesFile, MissingKeysKeepTheCurrentValues) {
    test::TempFolder dir;
    // CR LF file with only PaperSize; the key name differs from the paperName member it fills.
    ASSERT_TRUE(dir.Write("prt.ini", "[PRINTINFO]\r\nPaperSize=a4\r\n"));
    PrinterChoices now;
    now.printerName = QStringLiteral("pdf");
    now.settings.quality = -2;
    now.settings.landscape = true;
    now.driverDefaults = 4;
    // Each missing key keeps the value passed in, including an odd quality of -2.
    const PrinterChoices read = ReadPrinterChoices(dir.Path("prt.ini"), now);
    EXPECT_EQ(read.settings.paperName, QStringLiteral("a4"));
    EXPECT_EQ(read.printerName, QStringLiteral("pdf"));
    EXPECT_EQ(read.settings.quality, -2);
    EXPECT_TRUE(read.settings.landscape);
    EXPECT_EQ(read.driverDefaults, 4);
}

TEST(PrinterChoicesFile, OnlyAnUpperCaseLIsLandscape) {
    const struct {
        const char* stored;
        bool landscape;
    } cases[] = {{"LandScape", true}, {"L", true}, {"landscape", false}, {"Portrait", false}, {"", false}};
    for (const auto& c : cases) {
        test::TempFolder dir;
        ASSERT_TRUE(dir.Write("prt.ini", QByteArray("[PRINTINFO]\nOrientation=") + c.stored + "\n"));
        PrinterChoices now;
        // Each case starts from the opposite of the expected result, so a read that ignored the
        // key would fail.
        now.settings.landscape = !c.landscape;
        EXPECT_EQ(ReadPrinterChoices(dir.Path("prt.ini"), now).settings.landscape, c.landscape) << c.stored;
    }
}

TEST(PrinterChoicesFile, CopiesBelowOneReadAsOne) {
    test::TempFolder dir;
    ASSERT_TRUE(dir.Write("prt.ini", "[PRINTINFO]\nCopies=0\n"));
    // 0 is below the floor and comes back as 1.
    EXPECT_EQ(ReadPrinterChoices(dir.Path("prt.ini"), PrinterChoices{}).settings.copies, 1);
}

}  // namespace
}  // namespace krvvu
