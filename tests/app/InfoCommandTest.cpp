/*
 * Runs the krvvu program as a separate process and checks its info, render and help behaviour.
 * Each test writes plans into a temporary folder with the plan writer, passes them on the command
 * line, then parses the JSON printed on standard output and compares it field by field. Failures
 * are checked by exit status and the exact standard-error text, with standard output left empty.
 * Some tests read files the build put beside the program: the startup sample plan, a DOS plan and
 * the shipped figure folder. main gives every run a temporary home and the offscreen platform
 * before any test starts.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "RunKrvvu.h"
#include "SamplePlan.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

namespace w = writer;
using test::TempFolder;

using test::Outcome;

Outcome Krvvu(const QStringList& args) { return test::RunKrvvu(args); }

// A parse error is reported as a test failure, showing the first 200 bytes of standard output. The
// object is still returned, so unparsable output gives an empty object and the field checks that
// follow fail as well.
QJsonObject Json(const Outcome& r) {
    QJsonParseError e{};
    const auto doc = QJsonDocument::fromJson(r.out, &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << e.errorString().toStdString() << r.out.left(200).toStdString();
    return doc.object();
}

TEST(InfoCommand, DescribesAPlan) {
    TempFolder dir;
    ElementRec text = w::MeasuredText({40, 50}, "Hall \"A\"", 10, 13, "Notes");
    ElementRec far = w::Line({100000001, 0}, {0, 0}, 0, 1, 0, "walls");
    const QString p = dir.Path("d.pln");
    // The header's zoom and origin come back under the same keys, and its third argument reads
    // back as restore 1.
    ASSERT_TRUE(w::WritePlan(p, w::Header(24, {10, 20}, true),
                             {w::Line({1, 2}, {3, 4}, 9, 2, 1, "Walls"), text, far,
                              w::FilledPolygon({{0, 0}, {10, 0}, {10, 10}}, 93, 4, 0, "b")}));
    const Outcome r = Krvvu({QStringLiteral("info"), p});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = Json(r);
    EXPECT_EQ(o[QStringLiteral("path")].toString(), p);
    // All four elements count as loaded, including the line whose start lies far out at x
    // 100000001.
    EXPECT_EQ(o[QStringLiteral("loaded")].toInt(), 4);
    EXPECT_EQ(o[QStringLiteral("zoom")].toInt(), 24);
    EXPECT_EQ(o[QStringLiteral("restore")].toInt(), 1);
    EXPECT_EQ(o[QStringLiteral("origin")].toArray(), (QJsonArray{10, 20}));

    const QJsonArray layers = o[QStringLiteral("layers")].toArray();
    ASSERT_EQ(layers.size(), 3);
    EXPECT_EQ(layers[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("b"));
    EXPECT_TRUE(layers[0].toObject()[QStringLiteral("active")].toBool());
    EXPECT_EQ(layers[2].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Walls"));
    EXPECT_FALSE(layers[2].toObject()[QStringLiteral("active")].toBool());
    EXPECT_TRUE(layers[2].toObject()[QStringLiteral("visible")].toBool());

    const QJsonArray els = o[QStringLiteral("elements")].toArray();
    ASSERT_EQ(els.size(), 4);
    const QJsonObject line = els[0].toObject();
    EXPECT_EQ(line[QStringLiteral("index")].toInt(), 0);
    EXPECT_EQ(line[QStringLiteral("name")].toString(), QStringLiteral("Line"));
    EXPECT_EQ(line[QStringLiteral("beg")].toArray(), (QJsonArray{1, 2}));
    EXPECT_EQ(line[QStringLiteral("color")].toInt(), 9);
    EXPECT_EQ(line[QStringLiteral("width")].toInt(), 2);
    EXPECT_EQ(line[QStringLiteral("style")].toInt(), 1);
    EXPECT_EQ(line[QStringLiteral("mode")].toInt(), 4);
    EXPECT_EQ(line[QStringLiteral("kind")].toInt(), 1);
    EXPECT_EQ(line[QStringLiteral("hex")].toString().size(), 646);
    // Keys appear only for elements they apply to: a line has no font, and a text has no pts.
    EXPECT_FALSE(line.contains(QStringLiteral("font")));

    const QJsonObject t = els[1].toObject();
    EXPECT_EQ(t[QStringLiteral("text")].toString(), QStringLiteral("Hall \"A\""));
    EXPECT_EQ(t[QStringLiteral("font")].toString(), QStringLiteral("Arial"));
    EXPECT_EQ(t[QStringLiteral("size")].toInt(), 10);
    EXPECT_EQ(t[QStringLiteral("fillColor")].toInt(), -13);
    EXPECT_EQ(t[QStringLiteral("fillIndex")].toInt(), 4744);
    EXPECT_FALSE(t.contains(QStringLiteral("pts")));

    // That far line is still listed in place. It reads back with task 16 and the name Undefined
    // rather than Line.
    EXPECT_EQ(els[2].toObject()[QStringLiteral("task")].toInt(), 16);
    EXPECT_EQ(els[2].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Undefined"));

    const QJsonObject poly = els[3].toObject();
    EXPECT_EQ(poly[QStringLiteral("numpts")].toInt(), 3);
    EXPECT_EQ(poly[QStringLiteral("pts")].toArray(), (QJsonArray{QJsonArray{0, 0}, QJsonArray{10, 0}, QJsonArray{10, 10}}));
    // The hex is the record as read: task byte first.
    EXPECT_TRUE(poly[QStringLiteral("hex")].toString().startsWith(QStringLiteral("09")));
}

TEST(InfoCommand, EmptyPlanStillPrintsItsJson) {
    TempFolder dir;
    ASSERT_TRUE(w::WritePlan(dir.Path("e.pln"), w::Header(), {}));
    const Outcome r = Krvvu({QStringLiteral("info"), dir.Path("e.pln")});
    ASSERT_EQ(r.code, 0);
    const QJsonObject o = Json(r);
    EXPECT_EQ(o[QStringLiteral("loaded")].toInt(), 0);
    EXPECT_TRUE(o[QStringLiteral("elements")].toArray().isEmpty());
    EXPECT_TRUE(o[QStringLiteral("layers")].toArray().isEmpty());
}

TEST(InfoCommand, ReportsTheExtentOfTheVisibleElements) {
    TempFolder dir;
    struct Case {
        const char* name;
        std::vector<ElementRec> elements;
        QJsonObject want;
    };
    // A polygon whose point reaches past the coordinate range: it is left out
    // of the extent but still listed as read.
    ElementRec far = w::Polygon({{90000000, 0}, {90000100, 10}});
    // The second point is replaced after construction, so its x of 2100000000 is the one that
    // reaches past the range.
    far.SetPt(1, {2100000000, 10});
    auto extent = [](int minX, int minY, int maxX, int maxY) {
        return QJsonObject{{QStringLiteral("minX"), minX},
                           {QStringLiteral("minY"), minY},
                           {QStringLiteral("maxX"), maxX},
                           {QStringLiteral("maxY"), maxY}};
    };
    // The expected values show how the extent starts: minimum at 2147483647 and maximum at 0, as
    // the empty case shows. That is why the case left of and above the origin still has a maximum
    // of (0, 0). For "lines", minX -40 comes from the second line, minY 50 from the first line's
    // end, and maxX 300 and maxY 200 from the first line.
    const std::vector<Case> cases = {
        {"lines", {w::Line({100, 200}, {300, 50}), w::Line({-40, 80}, {10, 90})}, extent(-40, 50, 300, 200)},
        {"left of and above the origin", {w::Line({-500, -300}, {-100, -200})}, extent(-500, -300, 0, 0)},
        {"nothing measurable", {}, extent(2147483647, 2147483647, 0, 0)},
        {"past the range", {w::Line({5, 6}, {7, 8}), far}, extent(5, 0, 7, 8)},
    };
    for (const Case& c : cases) {
        const QString p = dir.Path(QString::fromLatin1(c.name) + ".pln");
        ASSERT_TRUE(w::WritePlan(p, w::Header(), c.elements));
        const Outcome r = Krvvu({QStringLiteral("info"), p});
        ASSERT_EQ(r.code, 0) << c.name << r.err.toStdString();
        const QJsonObject o = Json(r);
        EXPECT_EQ(o[QStringLiteral("extent")].toObject(), c.want) << c.name;
        const QJsonArray els = o[QStringLiteral("elements")].toArray();
        // Every element is listed in the order written, with its task, including the polygon left
        // out of the extent.
        for (qsizetype i = 0; i < els.size(); ++i)
            EXPECT_EQ(els[i].toObject()[QStringLiteral("task")].toInt(), c.elements[size_t(i)].Task()) << c.name;
    }
    // The key comes last, after the elements.
    const Outcome r = Krvvu({QStringLiteral("info"), dir.Path("lines.pln")});
    // The output is compact JSON with extent as the object's last key, so the trimmed text must
    // end with it and the closing brace.
    EXPECT_TRUE(r.out.trimmed().endsWith("\"extent\":{\"minX\":-40,\"minY\":50,\"maxX\":300,\"maxY\":200}}"));
}

TEST(InfoCommand, FiguresReachAsFarAsTheirLibrariesSay) {
    // Library 4 holds one figure: a line 640 units long and 320 down.
    TempFolder dir;
    // Library 4 holds one figure of 640 by 320 units, made of a single line spanning exactly that
    // box.
    ASSERT_TRUE(dir.Write("lib.fg", w::FigureLibraryBytes(4, "Test", "Test",
                                                          {{"slant", 640, 320, {w::Line({0, 0}, {640, 320})}}})));
    const QString p = dir.Path("f.pln");
    // Figure 0 of library 4, placed at (1000, 2000).
    ASSERT_TRUE(w::WritePlan(p, w::Header(), {w::Figure({1000, 2000}, 4, 0)}));
    // --figures points at the temporary folder, where lib.fg was written.
    const Outcome r = Krvvu({QStringLiteral("info"), QStringLiteral("--figures"), dir.Root(), p});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject ext = Json(r)[QStringLiteral("extent")].toObject();
    // Where the figure sits around its point is the figure renderer's
    // business; its size is the member line's.
    EXPECT_EQ(ext[QStringLiteral("maxX")].toInt() - ext[QStringLiteral("minX")].toInt(), 640);
    EXPECT_EQ(ext[QStringLiteral("maxY")].toInt() - ext[QStringLiteral("minY")].toInt(), 320);

    // Without --figures the program's own figure folder serves, as in the
    // window: a figure of shipped library 1 has an extent.
    ASSERT_TRUE(w::WritePlan(p, w::Header(), {w::Figure({1000, 2000}, 1, 0)}));
    // No --figures here, so library 1 must come from the program's own figure folder. A non-empty
    // extent shows it was found.
    const Outcome shipped = Krvvu({QStringLiteral("info"), p});
    ASSERT_EQ(shipped.code, 0) << shipped.err.toStdString();
    const QJsonObject e = Json(shipped)[QStringLiteral("extent")].toObject();
    EXPECT_LT(e[QStringLiteral("minX")].toInt(), e[QStringLiteral("maxX")].toInt());
    EXPECT_LT(e[QStringLiteral("minY")].toInt(), e[QStringLiteral("maxY")].toInt());
}

TEST(InfoCommand, FailuresExitOneWithTheMessage) {
    TempFolder dir;
    ASSERT_TRUE(dir.Write("junk.pln", "no plan here"));
    // The first 40 bytes of a valid plan with no elements, so the read fails at the first record.
    ASSERT_TRUE(dir.Write("short.pln", w::PlanBytes(w::Header(), {}).left(40)));
    struct Case {
        QStringList args;
        QByteArray err;
    };
    // Each message is compared byte for byte, including the "krvvu: " prefix and the trailing
    // newline.
    const std::vector<Case> cases = {
        {{QStringLiteral("info"), dir.Path("missing.pln")},
         "krvvu: Trying to load " + dir.Path("missing.pln").toUtf8() + "\n\nFile doesn't exist.\n"},
        {{QStringLiteral("info"), dir.Path("junk.pln")}, "krvvu: Not a valid Korvane Viewer file\n"},
        {{QStringLiteral("info"), dir.Path("short.pln")}, "krvvu: 100:  error reading record# 0\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = Krvvu(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err, c.err);
        // Nothing reaches standard output on failure, so no partial JSON is printed.
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(InfoCommand, MissingPictureIsIgnoredUnlessAnsweredOtherwise) {
    TempFolder dir;
    ASSERT_TRUE(w::WritePlan(dir.Path("p.pln"), w::Header(), {w::Image({0, 0}, {9, 9}, "gone.bmp")}));
    // By default the command reports the link on standard error and carries on with status 0. The
    // image element keeps task 34.
    Outcome r = Krvvu({QStringLiteral("info"), dir.Path("p.pln")});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.startsWith("krvvu: This plan is linked to:\ngone.bmp\n"));
    EXPECT_EQ(Json(r)[QStringLiteral("elements")].toArray()[0].toObject()[QStringLiteral("task")].toInt(), 34);

    // Answering cancel still loads the plan, but the same element then reads back with task 16.
    r = Krvvu({QStringLiteral("info"), QStringLiteral("--answer"), QStringLiteral("cancel"), dir.Path("p.pln")});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Json(r)[QStringLiteral("elements")].toArray()[0].toObject()[QStringLiteral("task")].toInt(), 16);
}

TEST(InfoCommand, BundledSamplePlan) {
    // The sample plan made at build time beside the program.
    const QString sample = QFileInfo(QStringLiteral(KRVVU_BIN)).absolutePath() +
                           QStringLiteral("/../share/krvvu/Data/Startup.Pln");
    const Outcome r = Krvvu({QStringLiteral("info"), sample});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = Json(r);
    EXPECT_TRUE(o[QStringLiteral("path")].toString().endsWith(QStringLiteral("/Data/Startup.Pln")));
    // The shipped plan links its picture, which the build put in place: the
    // plan reads without a question.
    EXPECT_EQ(o[QStringLiteral("elements")].toArray().size(), int(sample::StartupPlanElements("tree.jpg").size()));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST(InfoCommand, BundledDosPlanIsConvertedOnlyWhenAnsweredYes) {
    TempFolder dir;
    const QString shipped =
        QFileInfo(QStringLiteral(KRVVU_BIN)).absolutePath() + QStringLiteral("/../share/krvvu/Data/DosHouse.Pln");
    const QString p = dir.Path("DosHouse.Pln");
    ASSERT_TRUE(QFile::copy(shipped, p));
    // Without an answer nothing is converted and nothing is written.
    Outcome r = Krvvu({QStringLiteral("info"), p});
    // With no answer, the DOS question counts as a refusal, and the command ends with status 1.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("krvvu: This plan appears to have been drawn by a Dos version of Korvane Viewer."));
    EXPECT_FALSE(dir.Exists("DosHouse.dos"));

    r = Krvvu({QStringLiteral("info"), QStringLiteral("--answer"), QStringLiteral("yes"), p});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = Json(r);
    // Once converted, the plan has more than 25 elements, and its first layer is named Base Layer.
    EXPECT_GT(o[QStringLiteral("elements")].toArray().size(), 25);
    EXPECT_EQ(o[QStringLiteral("layers")].toArray()[0].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("Base Layer"));
    // Moved so that what is drawn starts at (24, 24).
    EXPECT_EQ(o[QStringLiteral("extent")].toObject()[QStringLiteral("minX")].toInt(), 24);
    EXPECT_EQ(o[QStringLiteral("extent")].toObject()[QStringLiteral("minY")].toInt(), 24);
    // A command only reads: the backup copy is the window's.
    EXPECT_FALSE(dir.Exists("DosHouse.dos"));

    // render needs the same answer to convert the DOS plan before drawing it.
    r = Krvvu({QStringLiteral("render"), QStringLiteral("--answer"), QStringLiteral("yes"), p, QStringLiteral("-o"),
               dir.Path("dos.png")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QImage drawn(dir.Path("dos.png"));
    ASSERT_FALSE(drawn.isNull());
    // The plan shows: many pixels are neither white nor the empty view's grey.
    int ink = 0;
    // Every second pixel in each direction is sampled, a quarter of the picture. Pixels darker
    // than grey 160 count as ink.
    for (int y = 0; y < drawn.height(); y += 2)
        for (int x = 0; x < drawn.width(); x += 2) ink += qGray(drawn.pixel(x, y)) < 160;
    EXPECT_GT(ink, 1000);
}

TEST(InfoCommand, ReadOnlyPlansStayReadOnlyWhateverTheSetting) {
    // The read-only check belongs to the window's open, which may convert a
    // plan on disk; a command only reads.
    TempFolder dir;
    const QString plan = dir.Path("ro.pln");
    ASSERT_TRUE(w::WritePlan(plan, w::Header(), {w::Line({0, 0}, {5, 5})}));
    // off.ini turns the read-only check off. on.ini holds only a comment, so it leaves the default
    // in force.
    ASSERT_TRUE(dir.Write("off.ini", "[GENERAL PREFERENCES]\r\nCheck Readonly Attribute=0\r\n"));
    ASSERT_TRUE(dir.Write("on.ini", "; the default\r\n"));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup;

    // The plan is made read-only once, before the loop, and both runs must leave it without owner
    // write permission.
    QFile::setPermissions(plan, readOnly);
    for (const char* settings : {"off.ini", "on.ini"}) {
        Outcome r = Krvvu({QStringLiteral("info"), QStringLiteral("--settings"), dir.Path(settings), plan});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(QFile::permissions(plan) & QFileDevice::WriteOwner) << settings;
    }

    // A settings file that cannot be read is a failure with status 1 and an exact message, not a
    // fall-back to defaults.
    Outcome r = Krvvu({QStringLiteral("info"), QStringLiteral("--settings"), dir.Path("nope.ini"), plan});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "krvvu: cannot read settings file " + dir.Path("nope.ini").toUtf8() + "\n");
}

TEST(RenderCommand, FastAndSmallPngHoldTheSamePicture) {
    TempFolder dir;
    const QString plan = dir.Path("sample.pln");
    // The same sample plan is rendered twice, once normally and once with --small-png.
    ASSERT_TRUE(w::WritePlan(plan, sample::StartupPlanHeader(), sample::StartupPlanElements()));
    Outcome r = Krvvu({QStringLiteral("render"), plan, QStringLiteral("-o"), dir.Path("fast.png")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = Krvvu(
        {QStringLiteral("render"), plan, QStringLiteral("--small-png"), QStringLiteral("-o"), dir.Path("small.png")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage fast(dir.Path("fast.png")), small(dir.Path("small.png"));
    ASSERT_FALSE(fast.isNull());
    ASSERT_EQ(fast.size(), small.size());
    // Both pictures are converted to RGB32 before comparison, so only the pixels must match and
    // not the stored format.
    EXPECT_EQ(fast.convertToFormat(QImage::Format_RGB32), small.convertToFormat(QImage::Format_RGB32));
    // The harder compression is what it is for: a smaller file.
    EXPECT_LT(QFileInfo(dir.Path("small.png")).size(), QFileInfo(dir.Path("fast.png")).size());
}

TEST(InfoCommand, HelpAndVersion) {
    // --version is a top-level option. --help given after a subcommand prints that subcommand's
    // usage. Both go to standard output with status 0.
    Outcome r = Krvvu({QStringLiteral("--version")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith("krvvu "));
    r = Krvvu({QStringLiteral("info"), QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith("Usage: krvvu info PLAN"));
}

}  // namespace
}  // namespace krvvu

int main(int argc, char** argv) {
    // An application object exists before any test starts its child processes.
    QCoreApplication app(argc, argv);
    // The program reads the user's settings and folders: give it a home of its own.
    QTemporaryDir home;
    // These variables are set in this process before any test runs. Child processes inherit them
    // unless they are given an environment of their own.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
