// The command line shared by every subcommand, run as a separate process:
// wrong usage is refused with exit 2 and one line, a mistyped subcommand is
// not taken for a plan, every subcommand has its --help and the common
// options; and the thumbnail subcommand's own results.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "RunKrvvu.h"
#include "app/CommandLine.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

namespace w = writer;
using test::Outcome;
using test::RunKrvvu;

// Kept in the same order as the runs in EverySubcommandHasItsHelpAndTakesTheCommonOptions, which
// pairs the two by index.
const QStringList kSubcommandNames = {QStringLiteral("info"), QStringLiteral("render"), QStringLiteral("export"),
                                      QStringLiteral("thumbnail")};

class CommandLine : public ::testing::Test {
protected:
    // Each test gets a plan of a single 6400-by-3200 rectangle, twice as wide as high, plus an
    // empty settings file and an empty figures folder for the common options.
    void SetUp() override {
        plan_ = dir_.Path("p.pln");
        ASSERT_TRUE(w::WritePlan(plan_, w::Header(), {w::Rectangle({0, 0}, {6400, 3200})}));
        ASSERT_TRUE(dir_.Write("empty.ini", {}));
        ASSERT_TRUE(QDir().mkpath(dir_.Path("figures")));
    }
    test::TempFolder dir_;
    QString plan_;
};

// The table covers the usage rules of all four subcommands: unknown options, missing or surplus
// plans, missing values and values out of range.
TEST_F(CommandLine, WrongUsageIsRefusedWithExitTwoAndOneLine) {
    const QString out = dir_.Path("out.png");
    const QString dxf = dir_.Path("out.dxf");
    struct Case {
        QStringList args;
        const char* line;  // the exact line, or nullptr where only its form is checked
    };
    const std::vector<Case> cases = {
        {{"info", "--bogus", plan_}, "krvvu: unknown option --bogus; see krvvu info --help"},
        {{"info", "-x", plan_}, "krvvu: unknown option -x; see krvvu info --help"},
        {{"info"}, "krvvu: info needs a plan file; see krvvu info --help"},
        {{"info", plan_, plan_}, "krvvu: info takes one plan"},
        {{"info", "--answer", "maybe", plan_}, "krvvu: --answer takes yes, no, cancel, ignore or retry"},
        {{"info", plan_, "--settings"}, "krvvu: missing value after '--settings'; see krvvu info --help"},
        {{"render", plan_, "-o"}, "krvvu: missing value after '-o'; see krvvu render --help"},
        {{"render", plan_}, "krvvu: render needs -o OUT.png"},
        {{"render", plan_, "-o", out, "--size", "0x5"}, "krvvu: --size takes WxH, each 1..20000"},
        {{"render", plan_, "-o", out, "--metric=yes"}, nullptr},
        {{"export", plan_, "-o", dxf, "--zoom", "3"}, "krvvu: unknown option --zoom; see krvvu export --help"},
        {{"export", plan_, "-o", out, "--layers", "each"}, "krvvu: --layers does not apply to .png files"},
        {{"thumbnail", plan_}, "krvvu: thumbnail takes a plan and a PNG file; see krvvu thumbnail --help"},
        {{"thumbnail", plan_, out, "--size", "0"}, "krvvu: --size takes a whole number of pixels, 1..4096"},
        {{"thumbnail", plan_, out, "--size", "big"}, "krvvu: --size takes a whole number of pixels, 1..4096"},
        {{"thumbnail", plan_, out, "--size"}, "krvvu: missing value after '--size'; see krvvu thumbnail --help"},
        {{"thumbnail", plan_, out, "--hide-layer", "Walls"}, nullptr},
    };
    // Every refusal must write nothing to standard output and exactly one newline-terminated line
    // to standard error, and must leave neither output file behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = RunKrvvu(c.args);
        EXPECT_EQ(r.code, kExitUsage);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("krvvu: "));
        EXPECT_EQ(r.err.count('\n'), 1);
        EXPECT_TRUE(r.err.endsWith('\n'));
        if (c.line) {
            EXPECT_EQ(r.err, QByteArray(c.line) + '\n');
        }
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_FALSE(QFileInfo::exists(dxf));
    }
}

TEST_F(CommandLine, AMistypedSubcommandIsRefusedWithTheUsageNotOpenedAsAPlan) {
    struct Case {
        QStringList args;
        QByteArray first;
    };
    // "Info" shows that subcommand names are matched case-sensitively, and "frobnicate" shows that
    // no suggestion is offered when no name is close.
    const std::vector<Case> cases = {
        {{"exprot", plan_}, "krvvu: unknown subcommand exprot (did you mean export?)"},
        {{"thumbnial", plan_, dir_.Path("t.png")}, "krvvu: unknown subcommand thumbnial (did you mean thumbnail?)"},
        {{"Info", plan_}, "krvvu: unknown subcommand Info (did you mean info?)"},
        {{"frobnicate"}, "krvvu: unknown subcommand frobnicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Taken for a plan name it would open the window, and the run would
        // not end by itself.
        const Outcome r = RunKrvvu(c.args);
        EXPECT_EQ(r.code, kExitUsage);
        // Only the first line is compared exactly; the usage that follows must list every
        // subcommand as "krvvu NAME ".
        EXPECT_EQ(r.err.left(r.err.indexOf('\n')), c.first);
        EXPECT_TRUE(r.err.contains("\nUsage: krvvu [PLAN ...]\n"));
        for (const QString& name : kSubcommandNames)
            EXPECT_TRUE(r.err.contains(QStringLiteral("krvvu %1 ").arg(name).toUtf8())) << name.toStdString();
    }
}

TEST_F(CommandLine, PlansAndWordsAreToldApart) {
    // A bare word that names an existing file is a plan; one that does not
    // is a subcommand; names with a dot or a folder, and options, never are.
    const QString cwd = QDir::currentPath();
    // Running in the temporary folder makes the bare word "house" name an existing file.
    ASSERT_TRUE(QDir::setCurrent(dir_.Root()));
    // An empty plan is enough, since only whether the name exists decides.
    ASSERT_TRUE(dir_.Write("house", w::PlanBytes(w::Header(), {})));
    struct Case {
        const char* arg;
        bool subcommand;
    };
    const Case cases[] = {
        {"exprot", true},       {"house", false},     {"house.pln", false},
        {"plans/house", false}, {"-platform", false}, {"", false},
    };
    // "exprot" names no file, so it is a subcommand; "house" exists, so it is a plan; the dotted,
    // foldered, option and empty words never count as subcommands.
    for (const Case& c : cases) EXPECT_EQ(LooksLikeSubcommand(QString::fromLatin1(c.arg)), c.subcommand) << c.arg;
    // Restores the working folder so later tests resolve paths as before.
    QDir::setCurrent(cwd);
    // A near miss is corrected to the closest name; a word far from all of them gives an empty
    // string.
    EXPECT_EQ(NearestSubcommand(QStringLiteral("rendr")), QStringLiteral("render"));
    EXPECT_EQ(NearestSubcommand(QStringLiteral("xyz")), QString());
}

TEST_F(CommandLine, EverySubcommandHasItsHelpAndTakesTheCommonOptions) {
    const Outcome top = RunKrvvu({"--help"});
    EXPECT_EQ(top.code, kExitSuccess);
    const QStringList common = {"--settings", dir_.Path("empty.ini"), "--answer", "ignore",
                                "--figures",  dir_.Path("figures")};
    const QList<QStringList> runs = {
        {"info", plan_},
        {"render", plan_, "-o", dir_.Path("r.png")},
        {"export", plan_, "-o", dir_.Path("e.dxf")},
        {"thumbnail", plan_, dir_.Path("t.png")},
    };
    ASSERT_EQ(runs.size(), kSubcommandNames.size());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QString& name = kSubcommandNames[i];
        SCOPED_TRACE(name.toStdString());
        // The top-level help lists each subcommand on its own indented line.
        EXPECT_TRUE(top.out.contains(QStringLiteral("\n  %1 ").arg(name).toUtf8()));
        const Outcome help = RunKrvvu({name, "--help"});
        EXPECT_EQ(help.code, kExitSuccess);
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: krvvu %1 ").arg(name).toUtf8()));
        for (const char* option : {"--settings", "--answer", "--figures", "--help"})
            EXPECT_TRUE(help.out.contains(option)) << option;
        EXPECT_TRUE(help.out.contains("Exit status:"));
        // The common options in the "--name=value" form, before the plan.
        QStringList args = {runs[i].first()};
        // common holds option and value pairs, so k steps by two; the info run becomes info
        // --settings=…/empty.ini --answer=ignore --figures=…/figures followed by the plan.
        for (qsizetype k = 0; k < common.size(); k += 2) args << common[k] + QLatin1Char('=') + common[k + 1];
        args += runs[i].mid(1);
        const Outcome r = RunKrvvu(args);
        // Passing means the subcommand accepted all three options in the joined form and finished
        // with success.
        EXPECT_EQ(r.code, kExitSuccess) << r.err.toStdString();
    }
}

TEST_F(CommandLine, AThumbnailIsThePlanFittedToTheSizeAsked) {
    // 256 is the default size, so that run passes no --size.
    for (const int size : {256, 64}) {
        const QString out = dir_.Path(QStringLiteral("t%1.png").arg(size));
        QStringList args = {"thumbnail", plan_, out};
        if (size != 256) args << "--size" << QString::number(size);
        const Outcome r = RunKrvvu(args);
        ASSERT_EQ(r.code, kExitSuccess) << r.err.toStdString();
        const QImage img(out);
        // Twice as wide as high.
        EXPECT_LE(img.width(), size);
        // The width may fall up to two pixels short of the size asked.
        EXPECT_GE(img.width(), size - 2);
        // The tolerance grows with the size, size/16 + 1: 17 pixels at 256 and 5 at 64.
        EXPECT_NEAR(img.height(), img.width() / 2, size / 16 + 1);
    }
}

TEST_F(CommandLine, AThumbnailOfAPlanThatCannotBeReadOrWrittenExitsOne) {
    // kExitFileError covers both a plan that cannot be read and an output that cannot be written.
    Outcome r = RunKrvvu({"thumbnail", dir_.Path("missing.pln"), dir_.Path("m.png")});
    EXPECT_EQ(r.code, kExitFileError);
    // The message has a blank line between the failure and its reason.
    EXPECT_EQ(r.err, "krvvu: Trying to load " + dir_.Path("missing.pln").toUtf8() + "\n\nFile doesn't exist.\n");
    r = RunKrvvu({"thumbnail", plan_, dir_.Path("no/such/folder/t.png")});
    EXPECT_EQ(r.code, kExitFileError);
    EXPECT_EQ(r.err, "krvvu: Unable to write " + dir_.Path("no/such/folder/t.png").toUtf8() + "\n");
    // A failed load must not leave an image behind.
    EXPECT_FALSE(dir_.Exists("m.png"));
}

}  // namespace
}  // namespace krvvu
