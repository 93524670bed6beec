// krvvu export, run as a separate process (the home folder main() of
// InfoCommandTest.cpp sets up). What the DXF holds is tested in
// tests/export; here: the options reach the export, the exit codes and the
// messages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include "export/DxfCheck.h"
#include "RunKrvvu.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"
#include "support/HostileElements.h"

namespace krvvu {
namespace {

namespace w = writer;
using test::TempFolder;

using test::Outcome;

// Every call runs the export subcommand, so the argument lists below begin with the plan or an
// option.
Outcome Export(QStringList args) {
    args.prepend(QStringLiteral("export"));
    return test::RunKrvvu(args);
}

// The names of the LAYER table's entries, in order, and the layer of every
// entity, read from the group codes.
struct DxfLayers {
    QStringList declared;
    // Without duplicates, in the order the layers first appear among the entities.
    QStringList used;
};

// A DXF file is made of pairs of lines, a group code and then its value; the loop walks them two
// at a time and ignores a final unpaired line.
DxfLayers LayersOf(const QByteArray& dxf) {
    const QList<QByteArray> lines = dxf.split('\n');
    DxfLayers out;
    QByteArray type, section;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        const QByteArray value = lines[i + 1].trimmed();
        // Code 0 starts an object, so type names the current entity or table entry.
        if (code == 0) type = value;
        // A code 2 right after SECTION names the section, which stays current until the next
        // SECTION; the LAYER table's own code 2 comes under type TABLE and is not counted.
        if (code == 2 && type == "SECTION") section = value;
        if (code == 2 && type == "LAYER") out.declared << QString::fromLatin1(value);
        // Code 8 is an entity's layer, counted only inside ENTITIES.
        if (code == 8 && section == "ENTITIES") out.used << QString::fromLatin1(value);
    }
    out.used.removeDuplicates();
    return out;
}

// Every file the command writes passes ezdxf's audit (when ezdxf is there;
// tests/export holds the tests that insist on it).
void ExpectAuditClean(const QString& path) {
    // Without python3 and ezdxf the check is skipped, and it fails only when the tools are
    // required.
    const QString python = test::PythonWithEzdxf();
    if (python.isEmpty()) {
        if (test::ToolsRequired()) ADD_FAILURE() << "python3 with ezdxf is not installed";
        return;
    }
    const QJsonObject report = test::EzdxfReport(python, path);
    // A file passes when the report has no read error and both its error list and its repair list
    // are empty.
    EXPECT_FALSE(report.contains(QStringLiteral("read_error"))) << path.toStdString();
    EXPECT_EQ(report[QStringLiteral("errors")].toArray().size(), 0) << path.toStdString();
    EXPECT_EQ(report[QStringLiteral("fixes")].toArray().size(), 0) << path.toStdString();
}

class ExportCommand : public ::testing::Test {
protected:
    // Three elements on three layers, Walls, Notes and Extra, with the text Kitchen on Notes, so
    // the tests can see which layers and which text reach the file.
    ExportCommand() {
        plan_ = dir_.Path("p.pln");
        EXPECT_TRUE(w::WritePlan(
            plan_, w::Header(),
            {w::Line({0, 0}, {3840, 0}, 0, 1, 0, "Walls"), w::Text({320, 640}, "Kitchen", 10, 0, 0, "Arial", "Notes"),
             w::Line({0, 960}, {320, 960}, 0, 1, 0, "Extra")}));
    }
    TempFolder dir_;
    QString plan_;
};

TEST_F(ExportCommand, WritesADxfOfVersion2000OnOneLayer) {
    const QString out = dir_.Path("p.dxf");
    const Outcome r = Export({plan_, QStringLiteral("-o"), out});
    // Success is reported on standard error, not on standard output.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "krvvu: Plan saved to: " + out.toUtf8() + "\n");
    const QByteArray dxf = dir_.Read("p.dxf");
    // AC1015 is the $ACADVER of DXF 2000, and $INSUNITS 1 means inches.
    EXPECT_TRUE(dxf.contains("$ACADVER\n  1\nAC1015\n"));
    EXPECT_TRUE(dxf.contains("$INSUNITS\n 70\n1\n"));
    // The first layer of the (sorted) table holds the entire plan.
    const DxfLayers layers = LayersOf(dxf);
    // In one-layer mode the table holds layer 0 and the plan layer whose name sorts first, Extra,
    // and every entity lands there.
    EXPECT_EQ(layers.declared, (QStringList{"0", "Extra"}));
    EXPECT_EQ(layers.used, (QStringList{"Extra"}));
    EXPECT_TRUE(dxf.contains("Kitchen}"));
    ExpectAuditClean(out);
}

TEST_F(ExportCommand, VersionFourteenEachVisibleLayer) {
    // Also shows the joined --output= form, and that --hide-layer matches notes to Notes
    // regardless of case.
    const Outcome r = Export({plan_, QStringLiteral("--output=") + dir_.Path("e.dxf"), QStringLiteral("--dxf-version"),
                              QStringLiteral("14"), QStringLiteral("--layers"), QStringLiteral("each"),
                              QStringLiteral("--hide-layer"), QStringLiteral("notes")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray dxf = dir_.Read("e.dxf");
    EXPECT_TRUE(dxf.contains("$ACADVER\n  1\nAC1014\n"));
    const DxfLayers layers = LayersOf(dxf);
    // Declared from the last plan layer to the first; the hidden one empty.
    EXPECT_EQ(layers.declared, (QStringList{"0", "Walls", "Notes", "Extra"}));
    EXPECT_EQ(layers.used, (QStringList{"Walls", "Extra"}));
    ExpectAuditClean(dir_.Path("e.dxf"));

    // --layers=all keeps a hidden layer's entities, unlike each.
    const Outcome all = Export({plan_, QStringLiteral("-o"), dir_.Path("a.dxf"), QStringLiteral("--layers=all"),
                                QStringLiteral("--hide-layer"), QStringLiteral("Notes")});
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    EXPECT_EQ(LayersOf(dir_.Read("a.dxf")).used, (QStringList{"Walls", "Notes", "Extra"}));
    ExpectAuditClean(dir_.Path("a.dxf"));
}

TEST_F(ExportCommand, HiddenTextsOnlyWhenAskedFor) {
    // --hide text leaves the text out of the file.
    ASSERT_EQ(
        Export({plan_, QStringLiteral("-o"), dir_.Path("h.dxf"), QStringLiteral("--hide"), QStringLiteral("text")})
            .code,
        0);
    EXPECT_FALSE(dir_.Read("h.dxf").contains("Kitchen"));
    ExpectAuditClean(dir_.Path("h.dxf"));
    // --export-hidden-text writes the hidden text anyway.
    ASSERT_EQ(Export({plan_, QStringLiteral("-o"), dir_.Path("t.dxf"), QStringLiteral("--hide"), QStringLiteral("text"),
                      QStringLiteral("--export-hidden-text")})
                  .code,
              0);
    EXPECT_TRUE(dir_.Read("t.dxf").contains("Kitchen"));
    ExpectAuditClean(dir_.Path("t.dxf"));
}

TEST_F(ExportCommand, WrongUsageExitsTwo) {
    struct Case {
        QStringList args;
        QByteArray err;
    };
    const QString out = dir_.Path("x.dxf");
    // Each case must exit 2 with exactly its one line: an unknown format by extension or by
    // --format, a folder without --format, a missing output or plan, several plans into one file,
    // and option values out of range.
    const std::vector<Case> cases = {
        {{plan_, QStringLiteral("-o"), dir_.Path("x.svgz")},
         "krvvu: cannot export to " + dir_.Path("x.svgz").toUtf8() +
             ": the format is one of dxf, emf, svg, pdf, bmp, gif, jpg, png\n"},
        {{plan_, QStringLiteral("-o"), dir_.Root(), QStringLiteral("--format"), QStringLiteral("tiff")},
         "krvvu: cannot export to tiff: the format is one of dxf, emf, svg, pdf, bmp, gif, jpg, png\n"},
        {{plan_, QStringLiteral("-o"), dir_.Root()},
         "krvvu: exporting into the folder " + dir_.Root().toUtf8() + " needs --format EXT\n"},
        {{plan_}, "krvvu: export needs -o OUT.dxf or -o FOLDER --format EXT\n"},
        {{QStringLiteral("-o"), out}, "krvvu: export needs a plan file; see krvvu export --help\n"},
        {{plan_, plan_, QStringLiteral("-o"), out}, "krvvu: several plans need -o FOLDER, an existing folder\n"},
        {{plan_, QStringLiteral("-o"), out, QStringLiteral("--bogus")},
         "krvvu: unknown option --bogus; see krvvu export --help\n"},
        {{plan_, QStringLiteral("-o"), out, QStringLiteral("--dxf-version"), QStringLiteral("12")},
         "krvvu: --dxf-version takes 2000 or 14\n"},
        {{plan_, QStringLiteral("-o"), out, QStringLiteral("--layers"), QStringLiteral("some")},
         "krvvu: --layers takes one, each or all\n"},
        {{plan_, QStringLiteral("-o"), out, QStringLiteral("--hide"), QStringLiteral("walls")},
         "krvvu: --hide takes text, dimensions and pictures\n"},
        {{plan_, QStringLiteral("-o")}, "krvvu: missing value after '-o'; see krvvu export --help\n"},
        {{plan_, QStringLiteral("-o"), out, QStringLiteral("--size"), QStringLiteral("10x10")},
         "krvvu: --size does not apply to .dxf files\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = Export(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err, c.err) << c.args.join(' ').toStdString();
    }
    // None of the runs may create the output file.
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ExportCommand, UnreadablePlanOrUnwritableFileExitsOne) {
    // A missing plan and an unwritable file both exit 1; only the start of the write message is
    // fixed, since the rest is the reason.
    Outcome r = Export({dir_.Path("missing.pln"), QStringLiteral("-o"), dir_.Path("m.dxf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "krvvu: Trying to load " + dir_.Path("missing.pln").toUtf8() + "\n\nFile doesn't exist.\n");
    r = Export({plan_, QStringLiteral("-o"), dir_.Path("no/such/folder/m.dxf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("krvvu: cannot write " + dir_.Path("no/such/folder/m.dxf").toUtf8() + ": "))
        << r.err.toStdString();
}

TEST_F(ExportCommand, Help) {
    const Outcome r = Export({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    // Help goes to standard output with exit 0.
    EXPECT_TRUE(r.out.startsWith("Usage: krvvu export PLAN -o OUT.EXT"));
}

// Several plans into one folder, each as its own name with the format's
// extension: a plan that cannot be read, or whose name another plan has
// already written, is reported and the rest are still written; exit 1.
TEST_F(ExportCommand, SeveralPlansIntoAFolder) {
    // other/p.pln shares the base name of the fixture's p.pln, so both would be written as p in
    // the output folder.
    ASSERT_TRUE(QDir(dir_.Root()).mkpath("out"));
    ASSERT_TRUE(QDir(dir_.Root()).mkpath("other"));
    const QString second = dir_.Path("q.pln"), sameName = dir_.Path("other/p.pln");
    ASSERT_TRUE(w::WritePlan(second, w::Header(), {w::Line({0, 0}, {640, 640})}));
    ASSERT_TRUE(QFile::copy(second, sameName));
    const QString out = dir_.Path("out");

    Outcome r = Export({plan_, second, QStringLiteral("-o"), out, QStringLiteral("--format"), QStringLiteral("svg")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Each plan is reported in the order given.
    EXPECT_EQ(r.err, "krvvu: Plan saved to: " + (out + "/p.svg").toUtf8() + "\nkrvvu: Plan saved to: " +
                         (out + "/q.svg").toUtf8() + "\n");
    EXPECT_TRUE(dir_.Read("out/p.svg").contains("<svg"));
    EXPECT_TRUE(dir_.Read("out/q.svg").contains("<svg"));

    // The missing plan is reported, p.pln writes out/p.dxf, other/p.pln is refused because that
    // name is taken, and q.pln is still written.
    r = Export({dir_.Path("missing.pln"), plan_, sameName, second, QStringLiteral("-o"), out,
                QStringLiteral("--format=dxf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("File doesn't exist.")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("krvvu: cannot export " + sameName.toUtf8() + ": " + (out + "/p.dxf").toUtf8() +
                               " is written from " + plan_.toUtf8() + "\n"))
        << r.err.toStdString();
    // The clash must not overwrite the first plan's file, which alone holds the Kitchen text.
    EXPECT_TRUE(dir_.Read("out/p.dxf").contains("Kitchen")) << "the first p.pln was overwritten";
    ExpectAuditClean(dir_.Path("out/q.dxf"));
}

// A single plan to .svg and .pdf: the extension chooses, or --format overrides it.
TEST_F(ExportCommand, VectorFormatsByExtensionOrFormat) {
    Outcome r = Export({plan_, QStringLiteral("-o"), dir_.Path("a.pdf")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(dir_.Read("a.pdf").startsWith("%PDF-"));
    // An unknown extension is accepted when --format names the format, and that name is matched
    // regardless of case.
    r = Export({plan_, QStringLiteral("-o"), dir_.Path("a.drawing"), QStringLiteral("--format"), QStringLiteral("SVG")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(dir_.Read("a.drawing").contains("<svg"));
}

// A plan of one framed wall across the largest plan with members every inch
// (646 bytes) asks a vector file for millions of strokes: the file is written
// with the wall cut short, a warning says so, and the status is 0.
TEST_F(ExportCommand, AHostilePlanIsWrittenCutShortWithAWarning) {
    const QString hostile = dir_.Path("hostile.pln");
    // The size is pinned at 646 bytes, so a change in how the hostile record is written shows up
    // here.
    ASSERT_TRUE(w::WritePlan(hostile, w::Header(), {test::HostileElements()[1].rec}));
    ASSERT_EQ(QFileInfo(hostile).size(), 646);
    // Only the vector formats are run; each must succeed, print the warning before its saved line,
    // and stay under the size bound.
    for (const char* extension : {"dxf", "emf", "svg", "pdf"}) {
        const QString out = dir_.Path(QStringLiteral("hostile.") + QLatin1String(extension));
        const Outcome r = Export({hostile, QStringLiteral("-o"), out});
        ASSERT_EQ(r.code, 0) << extension << ": " << r.err.toStdString();
        EXPECT_EQ(r.err, "krvvu: Some elements were cut short: too many strokes\nkrvvu: Plan saved to: " +
                             out.toUtf8() + "\n");
        // A million strokes at most, under 400 bytes each in any format.
        EXPECT_GT(QFileInfo(out).size(), 0) << extension;
        // Under 400 bytes for each of at most a million strokes gives the 400 million byte bound.
        EXPECT_LT(QFileInfo(out).size(), 400LL * 1000 * 1000) << extension;
    }
}

}  // namespace
}  // namespace krvvu
