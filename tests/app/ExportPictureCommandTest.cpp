// krvvu export to pictures, run as a separate process: the extension picks
// the format, --size or the size form's start size gives the picture's size,
// and the name given is the name written.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QProcess>

#include "RunKrvvu.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

namespace w = writer;

// Puts the export subcommand in front of args and runs the program as a child process. When err is
// given it receives the child's standard error, so a failed assertion can print it. The return
// value is the exit status.
int ExportPicture(const QStringList& args, QByteArray* err = nullptr) {
    const test::Outcome r = test::RunKrvvu(QStringList{QStringLiteral("export")} + args);
    if (err) *err = r.err;
    return r.code;
}

TEST(ExportPictureCommand, TheExtensionChoosesTheFormatAndTheNameIsKept) {
    test::TempFolder dir;
    const QString plan = dir.Path("wide.pln");
    // Twice as wide as high: without --size the picture is 800 x 400.
    ASSERT_TRUE(w::WritePlan(plan, w::Header(), {w::Line({0, 0}, {6400, 3200}, 0, 3)}));
    // Each row pairs a file name, and any size flags, with the picture size and format that
    // reading the written file back must give.
    struct Row {
        const char* name;
        QStringList extra;
        QSize size;
        const char* format;
    };
    // The gif and jpeg rows use the two spellings of --size: the value as its own argument, and
    // joined with '='. The bmp and png rows take the start size.
    const Row rows[] = {
        {"a.bmp", {}, {800, 400}, "bmp"},
        {"a.gif", {QStringLiteral("--size"), QStringLiteral("300x200")}, {300, 200}, "gif"},
        {"a.jpeg", {QStringLiteral("--size=120x90")}, {120, 90}, "jpeg"},
        {"a.png", {}, {800, 400}, "png"},
    };
    for (const Row& r : rows) {
        const QString out = dir.Path(QString::fromLatin1(r.name));
        QByteArray err;
        ASSERT_EQ(ExportPicture(QStringList{plan, QStringLiteral("-o"), out} + r.extra, &err), 0) << err.toStdString();
        // The reader's reported format has to match the extension, so each extension must pick its
        // own encoder.
        EXPECT_EQ(QImageReader(out).format(), QByteArray(r.format)) << r.name;
        EXPECT_EQ(QImage(out).size(), r.size) << r.name;
        // The success line goes to standard error and names the exact output path, so the name
        // given is the name written.
        EXPECT_TRUE(err.contains("Plan saved to: " + out.toLocal8Bit())) << err.toStdString();
    }
}

TEST(ExportPictureCommand, AnEmfNameWritesAnEnhancedMetafile) {
    test::TempFolder dir;
    const QString plan = dir.Path("m.pln");
    ASSERT_TRUE(w::WritePlan(plan, w::Header(), {w::Line({0, 0}, {640, 320})}));
    const QString out = dir.Path("m.emf");
    QByteArray err;
    ASSERT_EQ(ExportPicture({plan, QStringLiteral("-o"), out}, &err), 0) << err.toStdString();
    const QByteArray emf = dir.Read("m.emf");
    // The file must hold more than the 88-byte EMF header record, so that both reads below fall
    // inside it.
    ASSERT_GT(emf.size(), 88);
    EXPECT_EQ(emf.mid(0, 4), QByteArray("\x01\x00\x00\x00", 4));  // EMR_HEADER
    // Offset 40 of the EMF header is its signature field.
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
}

TEST(ExportPictureCommand, BadSizesAreUsageErrors) {
    test::TempFolder dir;
    const QString plan = dir.Path("p.pln");
    ASSERT_TRUE(w::WritePlan(plan, w::Header(), {w::Line({0, 0}, {640, 320})}));
    // The four strings are a zero width, a missing height, non-numbers and a negative width. Each
    // one is a usage error with status 2.
    for (const char* size : {"0x10", "10", "axb", "-5x5"}) {
        QByteArray err;
        EXPECT_EQ(ExportPicture({plan, QStringLiteral("-o"), dir.Path("p.png"), QStringLiteral("--size"),
                                 QString::fromLatin1(size)},
                                &err),
                  2)
            << size;
        EXPECT_TRUE(err.contains("--size takes WIDTHxHEIGHT")) << err.toStdString();
    }
    // A size too large to make is refused when writing.
    QByteArray err;
    // Status 1, not 2: the size parses as WIDTHxHEIGHT, but the picture is refused only when it is
    // written.
    EXPECT_EQ(ExportPicture({plan, QStringLiteral("-o"), dir.Path("p.png"), QStringLiteral("--size=30000x30000")}, &err),
              1);
    EXPECT_TRUE(err.contains("The picture size must be")) << err.toStdString();
}

}  // namespace
}  // namespace krvvu
