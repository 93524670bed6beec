// krvvu print run as a program: the printed PDF, read back with pdftoppm,
// measures true at the chosen scale, lands at the margins, and is refused
// when the scale would not fit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>

#include "CupsServer.h"
#include "PdfMeasure.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"
#include "support/RequireTool.h"

namespace krvvu {
namespace {

namespace w = writer;

struct Outcome {
    int code = -1;
    QString out, err;
};

Outcome RunPrint(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KRVVU_BIN), QStringList{QStringLiteral("print")} + args);
    Outcome r;
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A settings file that says which measuring mode the plan is drawn in.
QString Settings(const test::TempFolder& dir, bool metric) {
    const QString path = dir.Path(metric ? "metric.ini" : "usa.ini");
    w::WriteFile(path, metric ? "[DIMENSIONS]\r\nMetric Mode=1\r\n" : "[DIMENSIONS]\r\nMetric Mode=0\r\n");
    return path;
}

TEST(PrintCommand, AWallPrintsToItsTrueLength) {
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    test::TempFolder dir;
    struct Row {
        const char* what;
        bool metric;
        int32_t length;  // plan units: 1/32 inch, or millimetres
        int32_t referenceZoom;
        const char* scale;
        int dpi;         // rasterised at
        int expectedPx;  // the wall's length on the page
        const char* stdoutScale;
    };
    // The ink also holds the outline's pen (1/600 inch) and the rasteriser's
    // snapping of edges to whole pixels, so one pixel is the tolerance.
    const Row rows[] = {
        // 10 feet at 1/4 inch per foot: 2.5 inches.
        {"10 ft at 1:48", false, 3840, 32, "48", 200, 500, "scale: 1/4\" per Foot"},
        // 10 m at 1:100: 100 mm, 1000 pixels at 254 dpi.
        {"10 m at 1:100", true, 10000, 25, "100", 254, 1000, "scale: 1:100"},
    };
    for (const Row& r : rows) {
        const QString plan = dir.Path(QStringLiteral("wall%1.pln").arg(r.length));
        ASSERT_TRUE(w::WritePlan(plan, w::Header(), {w::Wall({0, 0}, {r.length, 0}, 6, 0, 0, r.referenceZoom)}));
        const QString pdf = dir.Path(QStringLiteral("wall%1.pdf").arg(r.length));
        const Outcome o = RunPrint({plan, QStringLiteral("-o"), pdf, QStringLiteral("--scale"),
                                    QString::fromLatin1(r.scale), QStringLiteral("--paper"), QStringLiteral("Letter"),
                                    QStringLiteral("--settings"), Settings(dir, r.metric)});
        ASSERT_EQ(o.code, 0) << r.what << ": " << o.err.toStdString();
        EXPECT_TRUE(o.out.contains(QString::fromLatin1(r.stdoutScale))) << o.out.toStdString();
        const QImage page = test::RasterisePdf(pdf, r.dpi);
        ASSERT_FALSE(page.isNull()) << r.what;
        EXPECT_EQ(page.size(), QSize(int(std::lround(8.5 * r.dpi)), int(std::lround(11.0 * r.dpi)))) << r.what;
        const QRect ink = test::InkBox(page);
        EXPECT_NEAR(ink.width(), r.expectedPx, 1) << r.what;
    }
}

TEST(PrintCommand, PlacementPaperAndOrientation) {
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    test::TempFolder dir;
    const QString plan = dir.Path("room.pln");
    // A 20 by 10 foot rectangle: 5 by 2.5 inches at 1:48.
    ASSERT_TRUE(w::WritePlan(plan, w::Header(), {w::Rectangle({0, 0}, {7680, 3840})}));
    const QString settings = Settings(dir, false);
    struct Row {
        const char* what;
        QStringList extra;
        QSize page;  // at 100 dpi
        QRect ink;   // at 100 dpi, within a pixel
    };
    const Row rows[] = {
        // At the margins, measured from the sheet's edge (a PDF has no border).
        {"top-left",
         {QStringLiteral("--no-center"), QStringLiteral("--paper"), QStringLiteral("Letter")},
         {850, 1100},
         {80, 80, 500, 250}},
        {"other margins",
         {QStringLiteral("--no-center"), QStringLiteral("--margins"), QStringLiteral("1,2,0.5,0.5"),
          QStringLiteral("--paper"), QStringLiteral("Letter")},
         {850, 1100},
         {200, 100, 500, 250}},
        // Centred in the room inside the margins.
        {"centred",
         {QStringLiteral("--center"), QStringLiteral("--paper"), QStringLiteral("Letter")},
         {850, 1100},
         {175, 425, 500, 250}},
        {"landscape A4",
         {QStringLiteral("--no-center"), QStringLiteral("--paper"), QStringLiteral("A4"),
          QStringLiteral("--orientation"), QStringLiteral("landscape")},
         {1169, 827},
         {80, 80, 500, 250}},
    };
    for (const Row& r : rows) {
        const QString pdf = dir.Path(QStringLiteral("room.pdf"));
        const Outcome o = RunPrint(QStringList{plan, QStringLiteral("-o"), pdf, QStringLiteral("--scale"),
                                               QStringLiteral("48"), QStringLiteral("--settings"), settings} +
                                   r.extra);
        ASSERT_EQ(o.code, 0) << r.what << ": " << o.err.toStdString();
        EXPECT_TRUE(o.out.contains(QStringLiteral("printed size: 5.00\" x 2.50\""))) << o.out.toStdString();
        const QImage page = test::RasterisePdf(pdf, 100);
        ASSERT_FALSE(page.isNull()) << r.what;
        EXPECT_NEAR(page.width(), r.page.width(), 1) << r.what;
        EXPECT_NEAR(page.height(), r.page.height(), 1) << r.what;
        const QRect ink = test::InkBox(page);
        EXPECT_NEAR(ink.left(), r.ink.left(), 1) << r.what;
        EXPECT_NEAR(ink.top(), r.ink.top(), 1) << r.what;
        EXPECT_NEAR(ink.width(), r.ink.width(), 1) << r.what;
        EXPECT_NEAR(ink.height(), r.ink.height(), 1) << r.what;
    }
}

TEST(PrintCommand, FillScaleAndRefusedScales) {
    test::TempFolder dir;
    const QString plan = dir.Path("big.pln");
    // 40 by 20 feet: 10 inches wide at 1:48, more than Letter's 6.9 inches of room.
    ASSERT_TRUE(w::WritePlan(plan, w::Header(), {w::Rectangle({0, 0}, {15360, 7680})}));
    const QString settings = Settings(dir, false);
    const QString pdf = dir.Path("big.pdf");
    const QStringList base{plan,
                           QStringLiteral("-o"),
                           pdf,
                           QStringLiteral("--paper"),
                           QStringLiteral("Letter"),
                           QStringLiteral("--settings"),
                           settings};
    // Filling the paper: 480 in of plan in 6.9 in of room is 1:69.6, rounded to 1:70.
    Outcome o = RunPrint(base);
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("scale: 1\" : 70\""))) << o.out.toStdString();
    o = RunPrint(base + QStringList{QStringLiteral("--scale"), QStringLiteral("48")});
    EXPECT_EQ(o.code, 2);
    EXPECT_TRUE(o.err.contains(QStringLiteral("smallest ratio that fits is 1:70"))) << o.err.toStdString();
    o = RunPrint(base + QStringList{QStringLiteral("--scale"), QStringLiteral("70")});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    struct Bad {
        QStringList args;
    };
    const Bad bad[] = {
        {{QStringLiteral("--scale"), QStringLiteral("9")}},
        {{QStringLiteral("--scale"), QStringLiteral("abc")}},
        {{QStringLiteral("--margins"), QStringLiteral("1,2,3")}},
        {{QStringLiteral("--margins"), QStringLiteral("1,-2,3,4")}},
        {{QStringLiteral("--orientation"), QStringLiteral("sideways")}},
        {{QStringLiteral("--center"), QStringLiteral("--no-center")}},
        {{QStringLiteral("--printer"), QStringLiteral("x")}},  // with -o as well
    };
    for (const Bad& b : bad) EXPECT_EQ(RunPrint(base + b.args).code, 2) << b.args.join(' ').toStdString();
    EXPECT_EQ(RunPrint(QStringList{plan, QStringLiteral("--settings"), settings}).code, 2);
    EXPECT_EQ(RunPrint({plan, QStringLiteral("-o"), pdf, QStringLiteral("--paper"), QStringLiteral("Napkin")}).code, 1);
    EXPECT_EQ(RunPrint({dir.Path("missing.pln"), QStringLiteral("-o"), pdf}).code, 1);
}

// The printed text sizes given on the command line: the factor, the largest
// and the smallest size, read back as the height of the printed letters.
TEST(PrintCommand, PrintedTextSizesFromTheCommandLine) {
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    test::TempFolder dir;
    const QString plan = dir.Path("text.pln");
    ASSERT_TRUE(w::WritePlan(plan, w::Header(), {w::MeasuredText({320, 320}, "HHHH", 40, 53)}));
    // Texts print at their point size, not scaled with the plan.
    const QString settings = dir.Path("text.ini");
    w::WriteFile(settings, "[DIMENSIONS]\r\nMetric Mode=0\r\n[GENERAL PREFERENCES]\r\nText Scaling=1\r\n");
    auto inkHeight = [&](const QStringList& extra) {
        const QString pdf = dir.Path("text.pdf");
        QFile::remove(pdf);
        const Outcome o = RunPrint(QStringList{plan, QStringLiteral("-o"), pdf, QStringLiteral("--paper"),
                                               QStringLiteral("Letter"), QStringLiteral("--settings"), settings} +
                                   extra);
        EXPECT_EQ(o.code, 0) << extra.join(' ').toStdString() << ": " << o.err.toStdString();
        return test::InkBox(test::RasterisePdf(pdf, 300)).height();
    };
    const int plain = inkHeight({});
    ASSERT_GT(plain, 50);  // 40 pt capitals: about a third of an inch
    struct Row {
        QStringList args;
        double ratio;  // to the plain print
    };
    const Row rows[] = {
        {{QStringLiteral("--max-text"), QStringLiteral("20")}, 0.5},
        {{QStringLiteral("--text-factor"), QStringLiteral("150")}, 1.5},
        {{QStringLiteral("--min-text"), QStringLiteral("80")}, 2.0},
        {{QStringLiteral("--max-text"), QStringLiteral("0")}, 1.0},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(inkHeight(r.args) / double(plain), r.ratio, 0.06) << r.args.join(' ').toStdString();
    for (const char* bad : {"--text-factor=0", "--max-text=-1", "--min-text=x"})
        EXPECT_EQ(RunPrint({plan, QStringLiteral("-o"), dir.Path("bad.pdf"), QString::fromLatin1(bad)}).code, 2) << bad;
}

// A snapshot fits a picture of the whole plan to one page, turned by the
// plan's shape: twice as wide as high prints landscape, the picture's shape
// kept on the page.
TEST(PrintCommand, SnapshotTurnsThePageByThePlansShape) {
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    KRVVU_REQUIRE_TOOL("pdfinfo", "poppler-utils");
    test::TempFolder dir;
    const QString settings = Settings(dir, false);
    struct Row {
        const char* name;
        PlanPoint corner;  // of a rectangle from (0, 0)
        const char* picture;
        bool landscape;
    };
    const Row rows[] = {
        {"wide", {12800, 6400}, "snapshot: 1210 x 610 pixels, landscape", true},
        {"tall", {6400, 12800}, "snapshot: 1210 x 2410 pixels, portrait", false},
    };
    for (const Row& r : rows) {
        const QString plan = dir.Path(QStringLiteral("%1.pln").arg(QLatin1String(r.name)));
        ASSERT_TRUE(w::WritePlan(plan, w::Header(), {w::Rectangle({0, 0}, r.corner)}));
        const QString pdf = dir.Path(QStringLiteral("%1.pdf").arg(QLatin1String(r.name)));
        const Outcome o =
            RunPrint({plan, QStringLiteral("-o"), pdf, QStringLiteral("--snapshot"), QStringLiteral("--paper"),
                      QStringLiteral("Letter"), QStringLiteral("--settings"), settings});
        ASSERT_EQ(o.code, 0) << r.name << ": " << o.err.toStdString();
        EXPECT_TRUE(o.out.contains(QString::fromLatin1(r.picture))) << o.out.toStdString();
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(60000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << text.toStdString();
        const QImage page = test::RasterisePdf(pdf, 50);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.width() > page.height(), r.landscape) << r.name;
        // The rectangle's outline keeps the plan's shape on the page.
        const QRect ink = test::InkBox(page);
        ASSERT_FALSE(ink.isEmpty());
        const double shape = r.landscape ? double(ink.width()) / ink.height() : double(ink.height()) / ink.width();
        EXPECT_GT(shape, 1.6) << r.name;
        EXPECT_LT(shape, 2.2) << r.name;
    }
    const QString empty = dir.Path("empty.pln");
    ASSERT_TRUE(w::WritePlan(empty, w::Header(), {}));
    const Outcome o = RunPrint({empty, QStringLiteral("-o"), dir.Path("empty.pdf"), QStringLiteral("--snapshot")});
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains(QStringLiteral("no drawing elements to print"))) << o.err.toStdString();
}

TEST(PrintCommand, ThroughACupsQueueOnTheChosenPaper) {
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    if (const QString missing = test::MissingCupsPart(); !missing.isEmpty()) {
        if (test::ToolsRequired()) GTEST_FAIL() << missing.toStdString();
        GTEST_SKIP() << missing.toStdString();
    }
    test::CupsServer cups(QStringLiteral("krvvu_test_%1").arg(QCoreApplication::applicationPid()));
    if (!cups.Ready()) {
        if (test::ToolsRequired()) GTEST_FAIL() << cups.Why().toStdString();
        GTEST_SKIP() << cups.Why().toStdString();
    }
    test::TempFolder dir;
    const QString plan = dir.Path("wall.pln");
    ASSERT_TRUE(w::WritePlan(plan, w::Header(), {w::Wall({0, 0}, {3840, 0}, 6, 0)}));
    const Outcome o =
        RunPrint({plan, QStringLiteral("--printer"), cups.Queue(), QStringLiteral("--paper"), QStringLiteral("A4"),
                  QStringLiteral("--scale"), QStringLiteral("48"), QStringLiteral("--settings"), Settings(dir, false)},
                 cups.Environment());
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QStringList pdfs = cups.WaitForPdfs();
    ASSERT_EQ(pdfs.size(), 1);
    // A4 is 210 by 297 mm: 827 by 1169 pixels at 100 dpi.
    const QImage page = test::RasterisePdf(pdfs.first(), 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 827, 1);
    EXPECT_NEAR(page.height(), 1169, 1);
    // The wall measures true through the queue too: 2.5 inches.
    EXPECT_NEAR(test::InkBox(page).width(), 250, 1);
    EXPECT_EQ(RunPrint({plan, QStringLiteral("--printer"), QStringLiteral("no_such_queue")}, cups.Environment()).code,
              1);
}

}  // namespace
}  // namespace krvvu
