/*
 * Checks how ReadPlan fills a Plan from a file. A PlanReadEnv supplies the prompter for questions
 * and messages, a font measurer, a picture chooser and preloader, and flags that govern changes on
 * disk and read-only files. Each test writes a file into a temporary folder with the writer
 * helpers, reads it back, and checks elements, repaired fields, layers, the saved view and the
 * questions asked. Further cases cover older and DOS plans, zip-packed plans and their pictures,
 * refusals that give one message each, and ReadPlanRecords giving the same plan from bytes in
 * memory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <set>

#include "SamplePlan.h"
#include "plan/DosPlan.h"
#include "plan/Errors.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

namespace w = writer;
using test::TempFolder;

// Line break the reader puts between the lines of every prompter text.
const QString kCrLf = QStringLiteral("\r\n");

// A font measurer that reports a fixed height and counts its calls.
class FixedFonts : public FontMeasurer {
public:
    // Always reports 17 pixels, so a measured text gets fill colour -17. The counters show how
    // often it was asked and for which size.
    int CharHeightPixels(const FontQuery& f) const override {
        ++calls;
        lastSize = f.size;
        return 17;
    }
    mutable int calls = 0;
    mutable int lastSize = 0;
};

class ListChooser : public PictureChooser {
public:
    // Records each file name it is asked for and returns the preset answer, which is empty while
    // answer is unset.
    std::optional<QString> ChoosePicture(const QString&, const QString& fileName) override {
        asked << fileName;
        return answer;
    }
    std::optional<QString> answer;
    QStringList asked;
};

class ReaderTest : public ::testing::Test {
protected:
    // Points the environment at the fixture's own objects, so each test can see what the reader
    // wrote back through them.
    ReaderTest() {
        env.prompter = &prompter;
        env.fonts = &fonts;
        env.currentFileName = &current;
        env.viewOrigin = &viewOrigin;
    }
    // Every read goes into the same plan, so a second read shows replacement rather than addition.
    bool Read(const QString& path) { return ReadPlan(plan, path, env); }

    TempFolder dir;
    ScriptedPrompter prompter;
    FixedFonts fonts;
    QString current = QStringLiteral("current.pln");
    PlanPoint viewOrigin{-1, -1};
    PlanReadEnv env;
    Plan plan;
};

TEST_F(ReaderTest, HeaderOnlyPlanIsEmptyWithItsSavedView) {
    const QString p = dir.Path("h.pln");
    // The header holds zoom 16, view origin (120, -40) and the restore flag. The origin comes back
    // both in the plan and through env.viewOrigin.
    ASSERT_TRUE(w::WritePlan(p, w::Header(16, {120, -40}, true), {}));
    ASSERT_TRUE(Read(p));
    EXPECT_EQ(plan.Count(), 0);
    EXPECT_EQ(plan.loadedCount, 0);
    EXPECT_EQ(plan.zoom, 16);
    EXPECT_EQ(plan.restoreFlag, 1);
    EXPECT_EQ(plan.viewOrigin, (PlanPoint{120, -40}));
    EXPECT_EQ(viewOrigin, (PlanPoint{120, -40}));
    EXPECT_EQ(plan.Layers().Count(), 0);
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(ReaderTest, ElementsLayersAndActiveLayer) {
    const QString p = dir.Path("e.pln");
    // The four layer names are b, A, c and B. B equals b ignoring case, so three entries result,
    // sorted A, b, c, with A active.
    ASSERT_TRUE(w::WritePlan(p, w::Header(),
                             {w::Line({0, 0}, {10, 0}, 0, 1, 0, "b"), w::Line({0, 0}, {10, 5}, 0, 1, 0, "A"),
                              w::Line({0, 0}, {5, 5}, 0, 1, 0, "c"), w::Line({0, 0}, {5, 9}, 0, 1, 0, "B")}));
    // Reading replaces what the plan held.
    plan.Add(w::Line({1, 1}, {2, 2}));
    plan.Layers().AddLayer("old");
    ASSERT_TRUE(Read(p));
    ASSERT_EQ(plan.Count(), 4);
    EXPECT_EQ(plan.loadedCount, 4);
    EXPECT_EQ(plan.At(1).Rec().EndPt(), (PlanPoint{10, 5}));
    ASSERT_EQ(plan.Layers().Count(), 3);
    EXPECT_EQ(plan.Layers().Entry(0).name, "A");
    EXPECT_EQ(plan.Layers().Entry(1).name, "b");
    EXPECT_EQ(plan.Layers().Entry(2).name, "c");
    EXPECT_EQ(plan.Layers().ActiveLayerName(), "A");
    EXPECT_EQ(plan.Layers().HiddenCount(), 0);
}

TEST_F(ReaderTest, UndrawnKindsAreKeptAndCounted) {
    ElementRec clone = w::Line({0, 0}, {3, 3}, 0, 1, 0, "tools");
    // Clone and quick-text elements are not drawn, but they are kept as read and their layer still
    // enters the table.
    clone.SetTask(TaskClone);
    ElementRec quick = w::Text({5, 5}, "q", 10, 0, 0, "Arial", "tools");
    quick.SetTask(TaskQuickText);
    const QString p = dir.Path("u.pln");
    ASSERT_TRUE(w::WritePlan(p, w::Header(), {clone, quick}));
    ASSERT_TRUE(Read(p));
    ASSERT_EQ(plan.Count(), 2);
    EXPECT_EQ(plan.At(0).Rec().Task(), TaskClone);
    EXPECT_EQ(plan.At(1).Rec().Task(), TaskQuickText);
    EXPECT_EQ(plan.Layers().FindLayer("TOOLS"), 0);
}

TEST_F(ReaderTest, TrailingPartialRecordIsIgnored) {
    QByteArray bytes = w::PlanBytes(w::Header(), {w::Line({0, 0}, {1, 1}), w::Line({0, 0}, {2, 2})});
    // The 100 extra bytes are less than one record, so they are dropped without an error.
    bytes.append(QByteArray(100, '\x07'));
    ASSERT_TRUE(dir.Write("t.pln", bytes));
    ASSERT_TRUE(Read(dir.Path("t.pln")));
    EXPECT_EQ(plan.Count(), 2);
}

TEST_F(ReaderTest, CoordinatesOutOfRangeBecomeUndefined) {
    struct Case {
        PlanPoint beg, end;
        bool valid;
    };
    // The limit is ±100000000 inclusive on each coordinate of either point. One past it, or
    // INT32_MIN, makes the task undefined, but the element is still kept and counted.
    const std::vector<Case> cases = {
        {{100000000, 0}, {0, 0}, true},   {{100000001, 0}, {0, 0}, false}, {{-100000000, 0}, {0, -100000000}, true},
        {{0, -100000001}, {0, 0}, false}, {{0, 0}, {0, 100000001}, false}, {{0, 0}, {INT32_MIN, 0}, false},
    };
    std::vector<ElementRec> els;
    for (const auto& c : cases) els.push_back(w::Line(c.beg, c.end, 0, 1, 0, "far"));
    ASSERT_TRUE(w::WritePlan(dir.Path("r.pln"), w::Header(), els));
    ASSERT_TRUE(Read(dir.Path("r.pln")));
    ASSERT_EQ(plan.Count(), int(cases.size()));
    EXPECT_EQ(plan.loadedCount, int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const ElementRec& r = plan.At(int(i)).Rec();
        EXPECT_EQ(r.Task(), cases[i].valid ? TaskLine : TaskUndefined) << i;
        EXPECT_EQ(r.BegPt(), cases[i].beg) << i;  // the points stay as they were
    }
    EXPECT_EQ(plan.Layers().FindLayer("far"), 0);
}

TEST_F(ReaderTest, WallThicknessInPlanUnitsIsRepairedOutside3To4999) {
    struct Case {
        int32_t units, want;
    };
    // 6 inches at R = 32 gives 192.
    const std::vector<Case> cases = {{3, 3},         {4999, 4999}, {2, 192},     {5000, 192},     {-3, -3},
                                     {-4999, -4999}, {0, 192},     {-5000, 192}, {INT32_MIN, 192}};
    // Magnitudes from 3 to 4999 keep their value and sign. 0, 2, ±5000 and INT32_MIN are replaced
    // by six inches in plan units.
    std::vector<ElementRec> els;
    for (const auto& c : cases) {
        ElementRec r = w::Wall({0, 0}, {1000, 0}, 6, 1);
        r.SetI32(rec::WallUnits, c.units);
        els.push_back(r);
    }
    ASSERT_TRUE(w::WritePlan(dir.Path("w.pln"), w::Header(), els));
    ASSERT_TRUE(Read(dir.Path("w.pln")));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(plan.At(int(i)).Rec().I32(rec::WallUnits), cases[i].want) << cases[i].units;

    // Metric mode multiplies by 25.
    env.referenceZoom = 25;
    ASSERT_TRUE(Read(dir.Path("w.pln")));
    // Element 2 held 2, which is out of range, so it gets 6 × 25 = 150.
    EXPECT_EQ(plan.At(2).Rec().I32(rec::WallUnits), 150);
}

TEST_F(ReaderTest, TextHeightIsMeasuredOnlyWithoutTheMarker) {
    // This text already carries the height marker with height 99, so the reader keeps -99 and does
    // not measure it.
    ElementRec marked = w::MeasuredText({10, 10}, "kept", 12, 99);
    ElementRec plain = w::Text({10, 20}, "measured", 0);
    ElementRec other = w::Text({10, 30}, "measured too", 14);
    // A fill index that is not the marker makes the stored -5 get replaced by a new measurement.
    other.SetFillIndex(4743);
    other.SetFillColour(-5);
    ASSERT_TRUE(w::WritePlan(dir.Path("x.pln"), w::Header(), {marked, plain, other}));
    ASSERT_TRUE(Read(dir.Path("x.pln")));
    EXPECT_EQ(plan.At(0).Rec().FillColour(), -99);
    EXPECT_EQ(plan.At(0).Rec().FillIndex(), kTextHeightMarker);
    EXPECT_EQ(plan.At(1).Rec().FillColour(), -17);
    EXPECT_EQ(plan.At(1).Rec().FillIndex(), kTextHeightMarker);
    EXPECT_EQ(plan.At(2).Rec().FillColour(), -17);
    // Only two texts are measured: the plain one and the one with the other fill index.
    EXPECT_EQ(fonts.calls, 2);
    EXPECT_EQ(fonts.lastSize, 14);  // size 0 was measured as 8, then 14
}

TEST_F(ReaderTest, NominalMeasurerIsUsedWithoutAScreen) {
    // With no measurer the reader computes the height from points at 96 dpi: 12 × 96 / 72 = 16
    // pixels.
    env.fonts = nullptr;
    ASSERT_TRUE(w::WritePlan(dir.Path("n.pln"), w::Header(), {w::Text({0, 0}, "x", 12), w::Text({0, 0}, "y", 0)}));
    ASSERT_TRUE(Read(dir.Path("n.pln")));
    EXPECT_EQ(plan.At(0).Rec().FillColour(), -16);  // 12 pt at 96 dpi
    EXPECT_EQ(plan.At(1).Rec().FillColour(), -11);  // 8 pt: 10.67 rounds to 11
}

TEST_F(ReaderTest, MissingFile) {
    const QString p = dir.Path("none.pln");
    // The read fails with one message naming the path.
    EXPECT_FALSE(Read(p));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Trying to load ") + p + kCrLf + kCrLf +
                                            QStringLiteral("File doesn't exist.")});
    EXPECT_EQ(PlanFileKind(p), PlanKindCurrent);
}

TEST_F(ReaderTest, NotAPlan) {
    ASSERT_TRUE(dir.Write("junk.pln", QByteArray("this is not a plan at all, just text\n")));
    // A file without the plan signature fails with one message, clears the current file name, and
    // is classed as other.
    EXPECT_FALSE(Read(dir.Path("junk.pln")));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Not a valid Korvane Viewer file")});
    EXPECT_TRUE(current.isEmpty());
    EXPECT_EQ(PlanFileKind(dir.Path("junk.pln")), PlanKindOther);
}

TEST_F(ReaderTest, ShortFileWithTheSignatureFailsOnRecordZero) {
    // The first 100 bytes hold the signature but not a whole first record. ReadPlan throws here
    // instead of returning false, and the text starts with the byte count.
    QByteArray bytes = w::PlanBytes(w::Header(), {}).left(100);
    ASSERT_TRUE(dir.Write("s.pln", bytes));
    try {
        Read(dir.Path("s.pln"));
        FAIL() << "no exception";
    } catch (const EReadRecord0Error& e) {
        EXPECT_EQ(e.Text(), QStringLiteral("100:  error reading record# 0"));
    }
}

// Returns the permission bits of a path, or 0 when stat fails. Used to see whether the reader
// changed the file mode.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST_F(ReaderTest, ReadOnlyPlanStaysReadOnlyUnlessTheWindowsReaderAgrees) {
    // Only the window's open (convertOnDisk) may change a plan file, and it
    // asks first; the answer No reads the plan as it is.
    struct Case {
        bool window;
        bool checkSetting;
        Button answer;
        mode_t after;
        int questions;
    };
    // Each case gives: window open, setting on, answer given, expected mode afterwards, and number
    // of questions asked.
    const Case cases[] = {
        {true, true, BtnYes, 0644, 1},   // only the owner's write bit is added
        {true, true, BtnNo, 0444, 1},    // read as it is
        {true, false, BtnYes, 0444, 0},  // the setting off: not asked
        {false, true, BtnYes, 0444, 0},  // a command: never changed, never asked
    };
    const QString p = dir.Path("ro.pln");
    ASSERT_TRUE(w::WritePlan(p, w::Header(), {w::Line({0, 0}, {1, 1})}));
    for (const Case& c : cases) {
        // Each case starts from a read-only file, so no case depends on the one before it.
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0444), 0);
        // A new prompter for each case makes the question count per case.
        ScriptedPrompter asked;
        asked.Push(c.answer);
        env.prompter = &asked;
        env.convertOnDisk = c.window;
        env.checkReadonly = c.checkSetting;
        ASSERT_TRUE(Read(p));
        EXPECT_EQ(plan.Count(), 1);
        EXPECT_EQ(ModeOf(p), c.after) << c.window << c.checkSetting << c.answer;
        EXPECT_EQ(int(asked.Log().size()), c.questions) << c.window << c.checkSetting << c.answer;
    }
}

TEST_F(ReaderTest, DosPlanIsRecognisedAndAskedAbout) {
    // Three 83-byte blocks of zeros, with two bytes set so that the DOS checks accept the file.
    QByteArray dos(83 * 3, '\0');
    dos[0] = char(12);  // scale numerator 2
    dos[5] = char(4);   // divisor 4
    ASSERT_TRUE(dir.Write("old.PLN", dos));
    const QString p = dir.Path("old.PLN");
    EXPECT_TRUE(IsDosPlan(p));
    const QString question =
        QStringLiteral("This plan appears to have been drawn by a Dos version of Korvane Viewer.") + kCrLf +
        QStringLiteral("If loaded, a backup will be saved as : old.dos") + kCrLf + kCrLf +
        QStringLiteral("Load  old.PLN?") + kCrLf;

    // Cancel refuses the load. The read fails, the current file name stays, and no .dos backup is
    // written.
    prompter.Push(BtnCancel);
    EXPECT_FALSE(Read(p));
    ASSERT_EQ(prompter.Log().size(), 1u);
    EXPECT_EQ(prompter.Log()[0].text, question);
    EXPECT_EQ(prompter.Log()[0].buttons, unsigned(BtnYes | BtnCancel));
    EXPECT_EQ(current, QStringLiteral("current.pln"));

    EXPECT_FALSE(dir.Exists("old.dos"));
}

TEST(DosPlan, RecognitionRules) {
    TempFolder dir;
    struct Case {
        const char* name;
        int type;
        int x2;
        int size;
        bool dos;
    };
    // Columns are: name, first byte, 16-bit value at bytes 5 and 6, size, expected result. First
    // bytes 11 and 50 pass and 10 and 51 fail. A value of 32 passes and 33 or 0x8000 fail. Size 83
    // passes and 82 fails. A name ending .pln, or holding .PLN before .bak, passes, and .txt
    // fails.
    const std::vector<Case> cases = {
        {"a.pln", 11, 0, 83, true},  {"a.pln", 50, 32, 83, true},    {"a.pln", 10, 0, 83, false},
        {"a.pln", 51, 0, 83, false}, {"a.pln", 20, 33, 83, false},   {"a.pln", 20, 0, 82, false},
        {"a.txt", 20, 0, 83, false}, {"x.PLN.bak", 20, 0, 83, true}, {"a.pln", 20, 0x8000, 83, false},
    };
    for (const auto& c : cases) {
        QByteArray b(c.size, '\0');
        b[0] = char(c.type);
        // The value is stored low byte first.
        if (c.size > 6) {
            b[5] = char(c.x2 & 0xFF);
            b[6] = char(c.x2 >> 8);
        }
        ASSERT_TRUE(dir.Write(QString::fromLatin1(c.name), b));
        EXPECT_EQ(IsDosPlan(dir.Path(QString::fromLatin1(c.name))), c.dos) << c.name << " " << c.type << " " << c.x2;
    }
}

TEST_F(ReaderTest, OlderPlanIsConvertedInPlaceWithABackup) {
    // Only with convertOnDisk does the reader rewrite an older plan in place.
    env.convertOnDisk = true;
    ElementRec text = w::Text({300, 400}, "Old text", 12, 900, 3, "Arial", "Notes");
    text.SetFontStyle(true, true, false, true);
    ElementRec poly = w::FilledPolygon({{10, 10}, {50, 10}, {50, 60}}, 20, 5, 2, "Shapes");
    poly.SetLnBkColour(244);
    const std::vector<ElementRec> els = {w::Line({1, 2}, {3, 4}, 12, 2, 1, "Lines"), text, poly};
    const QString p = dir.Path("older.pln");
    const QByteArray old = w::OlderPlanBytes(els);
    ASSERT_TRUE(dir.Write("older.pln", old));
    // This stale backup has to be replaced by the original bytes of the older file.
    ASSERT_TRUE(dir.Write("older.bk", "stale backup"));
    EXPECT_EQ(PlanFileKind(p), PlanKindOlder);

    ASSERT_TRUE(Read(p));
    EXPECT_TRUE(prompter.Log().empty());
    EXPECT_EQ(dir.Read("older.bk"), old);
    EXPECT_FALSE(dir.Exists("older.~~"));
    EXPECT_EQ(PlanFileKind(p), PlanKindCurrent);
    // The rewritten file is four 323-byte records: the header and the three elements.
    EXPECT_EQ(dir.Read("older.pln").size(), 4 * 323);

    ASSERT_EQ(plan.Count(), 3);
    const ElementRec& l = plan.At(0).Rec();
    EXPECT_EQ(l.Task(), TaskLine);
    EXPECT_EQ(l.BegPt(), (PlanPoint{1, 2}));
    EXPECT_EQ(l.EndPt(), (PlanPoint{3, 4}));
    EXPECT_EQ(l.LnColour(), 12);
    EXPECT_EQ(l.LnWidth(), 2);
    EXPECT_EQ(l.LnStyle(), 1);
    EXPECT_EQ(l.LnMode(), 4);
    EXPECT_EQ(l.LayerName(), "Lines");
    EXPECT_EQ(l.Kind(), 0);  // not carried over

    const ElementRec& t = plan.At(1).Rec();
    EXPECT_EQ(t.Txt(), "Old text");
    EXPECT_EQ(t.FontName(), "Arial");
    EXPECT_EQ(t.FontSize(), 12);
    EXPECT_EQ(t.FontDeg(), 900);
    EXPECT_EQ(t.FontColour(), 3);
    EXPECT_TRUE(t.FontBold());
    EXPECT_TRUE(t.FontItalic());
    EXPECT_FALSE(t.FontUnderline());
    EXPECT_TRUE(t.FontStrikeout());
    EXPECT_EQ(t.FillIndex(), kTextHeightMarker);  // measured on reading

    const ElementRec& f = plan.At(2).Rec();
    EXPECT_EQ(f.NumPts(), 3);
    // Point 2 was written as (50, 60) and reads (40, 50) after conversion.
    EXPECT_EQ(f.Pt(2), (PlanPoint{40, 50}));
    EXPECT_EQ(f.FillIndex(), 20);
    EXPECT_EQ(f.FillColour(), 5);
    EXPECT_EQ(f.LnBkColour(), 244);
    // The saved view of an older plan is not carried over.
    EXPECT_EQ(plan.zoom, 0);
}

TEST(OlderRecord, ColourIndexesWidenWithoutSignAndPointsPast16StayZero) {
    // Builds a 196-byte older record. Colour bytes with the top bit set must read as 240, 129 and
    // 255. Bytes 56 to 191 hold 136 / 8 = 17 points, numbered 0 to 16, so point 17 reads as zero
    // even though the count byte says 17.
    std::vector<uint8_t> old(196, 0);
    old[0] = TaskPolygon;
    old[26] = 0xF0;
    old[27] = 0x81;
    old[44] = 0xFF;
    for (int i = 56; i < 192; ++i) old[size_t(i)] = 0x5A;
    old[192] = 17;
    const ElementRec r = ConvertOlderRecord(old.data());
    EXPECT_EQ(r.LnColour(), 0xF0);
    EXPECT_EQ(r.LnBkColour(), 0x81);
    EXPECT_EQ(r.FillColour(), 0xFF);
    EXPECT_EQ(r.Pt(16), (PlanPoint{0x5A5A5A5A, 0x5A5A5A5A}));
    EXPECT_EQ(r.Pt(17), (PlanPoint{0, 0}));
    EXPECT_EQ(r.NumPts(), 17);
    EXPECT_EQ(r.Kind(), 0);
}

TEST_F(ReaderTest, OlderPlanReadByACommandIsConvertedInMemoryAndLeftAsItIs) {
    // Without convertOnDisk the conversion happens in memory only. The plan file, the unrelated
    // .bk and the folder listing stay as they were.
    const QByteArray old = w::OlderPlanBytes({w::Line({1, 2}, {3, 4}, 12, 2, 1, "Lines")});
    ASSERT_TRUE(dir.Write("older.pln", old));
    ASSERT_TRUE(dir.Write("older.bk", "an unrelated file"));
    const QStringList before = QDir(dir.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ASSERT_TRUE(Read(dir.Path("older.pln")));
    ASSERT_EQ(plan.Count(), 1);
    EXPECT_EQ(plan.At(0).Rec().EndPt(), (PlanPoint{3, 4}));
    EXPECT_EQ(plan.At(0).Rec().LayerName(), "Lines");
    EXPECT_EQ(dir.Read("older.pln"), old);
    EXPECT_EQ(dir.Read("older.bk"), QByteArray("an unrelated file"));
    EXPECT_EQ(QDir(dir.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

TEST_F(ReaderTest, OlderPlanConversionFollowsNoLinkOfTheOldWorkName) {
    // The conversion once wrote to "NAME.~~" and followed a link of that name.
    env.convertOnDisk = true;
    // Both the work name and the backup name are links to other files. Neither target may change.
    ASSERT_TRUE(dir.Write("victim.txt", "precious"));
    ASSERT_TRUE(dir.Write("bk-victim.txt", "precious too"));
    ASSERT_TRUE(QFile::link(dir.Path("victim.txt"), dir.Path("linked.~~")));
    ASSERT_TRUE(QFile::link(dir.Path("bk-victim.txt"), dir.Path("linked.bk")));
    const QByteArray old = w::OlderPlanBytes({w::Line({0, 0}, {1, 1})});
    ASSERT_TRUE(dir.Write("linked.pln", old));
    ASSERT_TRUE(Read(dir.Path("linked.pln")));
    EXPECT_EQ(dir.Read("victim.txt"), QByteArray("precious"));
    EXPECT_EQ(dir.Read("bk-victim.txt"), QByteArray("precious too"));
    // The backup replaced the link itself.
    EXPECT_FALSE(QFileInfo(dir.Path("linked.bk")).isSymLink());
    EXPECT_EQ(dir.Read("linked.bk"), old);
    EXPECT_EQ(PlanFileKind(dir.Path("linked.pln")), PlanKindCurrent);
    // No work file is left behind.
    const QStringList left = QDir(dir.Root()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // linked.~~ is still listed because the link itself is left in place.
    EXPECT_EQ(left, (QStringList{QStringLiteral("bk-victim.txt"), QStringLiteral("linked.bk"),
                                 QStringLiteral("linked.pln"), QStringLiteral("linked.~~"),
                                 QStringLiteral("victim.txt")}));
}

TEST_F(ReaderTest, MissingPicturesAreAskedAboutOneByOne) {
    // One path in Windows form and one in Unix form; neither file exists.
    const std::vector<ElementRec> els = {w::Image({0, 0}, {100, 100}, "C:\\Pictures\\gone1.bmp"),
                                         w::Image({0, 0}, {100, 100}, "/nowhere/gone2.jpg")};
    ASSERT_TRUE(w::WritePlan(dir.Path("pics.pln"), w::Header(), els));
    // Cancel on the first picture makes its element undefined, though the element is still
    // counted. Ignore on the second keeps it as an image.
    prompter.Push(BtnCancel);
    prompter.Push(BtnIgnore);
    ASSERT_TRUE(Read(dir.Path("pics.pln")));
    ASSERT_EQ(prompter.Log().size(), 2u);
    EXPECT_EQ(prompter.Log()[0].text,
              QStringLiteral("This plan is linked to:") + kCrLf + QStringLiteral("C:\\Pictures\\gone1.bmp") + kCrLf +
                  QStringLiteral("That file is not found.") + kCrLf + kCrLf +
                  QStringLiteral("Press  Yes  to browse for:gone1.bmp?") + kCrLf +
                  QStringLiteral("Press  Cancel  to delete the element with the missing picture") + kCrLf +
                  QStringLiteral("Press  Ignore  To skip loading this picture this time") + kCrLf);
    EXPECT_EQ(prompter.Log()[0].buttons, unsigned(BtnYes | BtnCancel | BtnIgnore));
    EXPECT_EQ(plan.At(0).Rec().Task(), TaskUndefined);
    EXPECT_EQ(plan.At(1).Rec().Task(), TaskImage);
    EXPECT_EQ(plan.Count(), 2);
}

TEST_F(ReaderTest, PictureOfTheSameNameInThePlanFolder) {
    // This file's name differs from the stored name only in case and folder.
    ASSERT_TRUE(dir.Write("Photo.BMP", "BM"));
    ElementRec img = w::Image({0, 0}, {100, 100}, "D:\\old place\\photo.bmp");
    ASSERT_TRUE(w::WritePlan(dir.Path("p.pln"), w::Header(), {img, img}));
    prompter.Push(BtnYes);     // first: use the one in the plan folder
    prompter.Push(BtnIgnore);  // second: not that one...
    prompter.Push(BtnIgnore);  // ...and skip it this time
    ASSERT_TRUE(Read(dir.Path("p.pln")));
    // Three questions: the folder offer for each element, plus the missing-picture question for
    // the second, which declined the offer.
    ASSERT_EQ(prompter.Log().size(), 3u);
    EXPECT_EQ(
        prompter.Log()[0].text,
        QStringLiteral(" This plan is linked to:") + kCrLf + QStringLiteral("D:\\old place\\photo.bmp") + kCrLf +
            kCrLf + QStringLiteral("That file is not found.") + kCrLf +
            QStringLiteral("An image file of the same name is in the plan folder. Do you want to use it instead?") +
            kCrLf);
    EXPECT_EQ(prompter.Log()[0].buttons, unsigned(BtnYes | BtnIgnore));
    EXPECT_EQ(QString::fromStdString(plan.At(0).Rec().Txt()), dir.Path("Photo.BMP"));
    EXPECT_EQ(plan.At(1).Rec().Txt(), "D:\\old place\\photo.bmp");
}

TEST_F(ReaderTest, PicturePathsLoseCharactersOutside32To122AndExistingPicturesAskNothing) {
    ASSERT_TRUE(dir.Write("pic.gif", "GIF89a"));
    // Bytes 0x01 and 0x7F, '~' (126) and '{' (123) all fall outside 32 to 122. All four are
    // dropped, so the path matches the real file.
    const std::string stored = dir.Path("pic.gif").toStdString() + "\x01\x7F~{";
    ASSERT_TRUE(w::WritePlan(dir.Path("c.pln"), w::Header(), {w::Image({0, 0}, {5, 5}, stored)}));
    ASSERT_TRUE(Read(dir.Path("c.pln")));
    EXPECT_TRUE(prompter.Log().empty());
    EXPECT_EQ(QString::fromStdString(plan.At(0).Rec().Txt()), dir.Path("pic.gif"));
}

TEST_F(ReaderTest, BrowsingForAMissingPicture) {
    ListChooser chooser;
    chooser.answer = QStringLiteral("/chosen/picture.jpg");
    env.chooser = &chooser;
    ASSERT_TRUE(w::WritePlan(dir.Path("b.pln"), w::Header(),
                             {w::Image({0, 0}, {5, 5}, "gone.jpg"), w::Image({0, 0}, {5, 5}, "gone2.jpg")}));
    // Yes on both questions sends each missing file name to the chooser, and the element takes the
    // path the chooser returns.
    prompter.Push(BtnYes);
    prompter.Push(BtnYes);
    chooser.answer = QStringLiteral("/chosen/picture.jpg");
    ASSERT_TRUE(Read(dir.Path("b.pln")));
    EXPECT_EQ(chooser.asked, (QStringList{QStringLiteral("gone.jpg"), QStringLiteral("gone2.jpg")}));
    EXPECT_EQ(plan.At(0).Rec().Txt(), "/chosen/picture.jpg");
}

TEST_F(ReaderTest, PicturesArePreloadedWhenKeptInMemory) {
    struct Loader : PicturePreloader {
        // Returns the number of pictures preloaded so far plus 6, so the single picture gets slot
        // 7.
        int32_t Preload(const ElementRec& r) override {
            paths << QString::fromStdString(r.Txt());
            return int32_t(paths.size()) + 6;
        }
        QStringList paths;
    } loader;
    env.preloader = &loader;
    ASSERT_TRUE(dir.Write("a.bmp", "BM"));
    ElementRec img = w::Image({0, 0}, {5, 5}, dir.Path("a.bmp").toStdString());
    img.SetI32(rec::ImageSlot, 1234);  // means nothing in a file
    ASSERT_TRUE(w::WritePlan(dir.Path("k.pln"), w::Header(), {w::Line({0, 0}, {1, 1}), img}));
    ASSERT_TRUE(Read(dir.Path("k.pln")));
    EXPECT_EQ(loader.paths.size(), 1);
    EXPECT_EQ(plan.At(1).Rec().I32(rec::ImageSlot), 7);

    // With images not kept in memory nothing is preloaded, and the stored slot value stays.
    env.keepImagesInMemory = false;
    ASSERT_TRUE(Read(dir.Path("k.pln")));
    EXPECT_EQ(loader.paths.size(), 1);
    EXPECT_EQ(plan.At(1).Rec().I32(rec::ImageSlot), 1234);
}

// Lists every entry of a folder, hidden and system ones included, to show that the reader created
// nothing there.
QStringList FolderListing(const QString& root) {
    return QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

TEST_F(ReaderTest, CompressedPlanIsReadInMemoryAndNothingIsWrittenBesideIt) {
    const QByteArray inner = w::PlanBytes(w::Header(8, {3, 4}, true), {w::Line({0, 0}, {7, 7}, 0, 1, 0, "Z")});
    ASSERT_TRUE(dir.Write("victim.txt", "precious"));
    // The plan is found under an entry name unlike the archive's name. The other entries,
    // including ones with folders or a parent step, do not appear in the folder, and victim.txt
    // keeps its bytes.
    ASSERT_TRUE(w::WriteZip(dir.Path("house.pln"), {{QStringLiteral("Other Name.PLN"), inner},
                                                    {QStringLiteral(".bashrc"), "echo owned"},
                                                    {QStringLiteral(".config/autostart/evil.desktop"), "x"},
                                                    {QStringLiteral("victim.txt"), "replaced"},
                                                    {QStringLiteral("../escaped.txt"), "x"}}));
    const QByteArray packed = dir.Read("house.pln");
    const QStringList before = FolderListing(dir.Root());
    // With and without convertOnDisk the archive is read from memory and left as it was.
    for (const bool window : {false, true}) {
        env.convertOnDisk = window;
        ASSERT_TRUE(Read(dir.Path("house.pln")));
        ASSERT_EQ(plan.Count(), 1);
        EXPECT_EQ(plan.zoom, 8);
        EXPECT_EQ(plan.Layers().Entry(0).name, "Z");
        EXPECT_EQ(FolderListing(dir.Root()), before);
        EXPECT_EQ(dir.Read("house.pln"), packed);
        EXPECT_EQ(dir.Read("victim.txt"), QByteArray("precious"));
    }
}

TEST_F(ReaderTest, PicturesPackedWithAPlanAreFoundInTheCacheOnly) {
    TempFolder cache;
    // Pictures unpacked from an archive go only under this cache folder.
    env.packedPictureCache = cache.Root();
    const QByteArray picture("BM-not-really-a-bitmap");
    const QByteArray inner =
        w::PlanBytes(w::Header(), {w::Image({0, 0}, {100, 100}, "C:\\Photos\\Porch.bmp")});
    // Only porch.BMP at the top level matches the stored name ignoring case. The same name under
    // sub/ and the unrelated picture are not unpacked.
    ASSERT_TRUE(w::WriteZip(dir.Path("p.pln"), {{QStringLiteral("p.pln"), inner},
                                                {QStringLiteral("porch.BMP"), picture},
                                                {QStringLiteral("unrelated.bmp"), "x"},
                                                {QStringLiteral("sub/porch.bmp"), "x"}}));
    const QStringList before = FolderListing(dir.Root());
    prompter.Push(BtnYes);  // use the picture of that name
    ASSERT_TRUE(Read(dir.Path("p.pln")));
    EXPECT_EQ(FolderListing(dir.Root()), before);
    const QString used = QString::fromStdString(plan.At(0).Rec().Txt());
    EXPECT_TRUE(used.startsWith(cache.Root() + QLatin1Char('/'))) << used.toStdString();
    EXPECT_TRUE(used.endsWith(QStringLiteral("/porch.BMP"))) << used.toStdString();
    QFile f(used);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), picture);
    // Only the picture the plan names was unpacked, in one folder.
    const QStringList folders = QDir(cache.Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(QDir(cache.Path(folders[0])).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("porch.BMP")});
}

TEST_F(ReaderTest, PackedPlansPastTheCapsOrDamagedAreRefusedWithAMessage) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Zeros pack about a thousand to one: far past what a plan packs to.
    const QByteArray bomb = w::PlanBytes(w::Header(), {}) + QByteArray(40 * 1024 * 1024, '\0');
    TempFolder make;
    ASSERT_TRUE(w::WriteZip(make.Path("bomb.zip"), {{QStringLiteral("b.pln"), bomb}}));
    // An archive of no entry: its end record alone.
    const QByteArray emptyArchive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    ASSERT_TRUE(w::WriteZip(make.Path("nested.zip"), {{QStringLiteral("n.pln"), make.Read("bomb.zip")}}));
    // A local-file signature followed by zeros, two records long: it looks packed but cannot be
    // unpacked.
    QByteArray damaged("PK\x03\x04\x14", 5);
    damaged.append(QByteArray(323 * 2 - 5, '\0'));
    const Case cases[] = {
        {"bomb.pln", make.Read("bomb.zip"), "times its packed size"},
        {"empty.pln", emptyArchive, "the archive holds no plan"},
        {"nested.pln", make.Read("nested.zip"), "Not a valid Korvane Viewer file"},
        {"damaged.pln", damaged, "Unable to unpack"},
    };
    // Each case fails with exactly one message holding the given text, and the file keeps every
    // byte.
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        ASSERT_TRUE(dir.Write(name, c.bytes));
        ScriptedPrompter said;
        env.prompter = &said;
        EXPECT_FALSE(Read(dir.Path(name))) << c.name;
        ASSERT_EQ(said.Texts().size(), 1) << c.name;
        EXPECT_TRUE(said.Texts()[0].contains(QLatin1String(c.says))) << c.name << ": " << said.Texts()[0].toStdString();
        EXPECT_EQ(dir.Read(name), c.bytes) << c.name;
    }
}

TEST_F(ReaderTest, SamplePlanReadsWithItsLayers) {
    // The sample plan gives five layers, uses each task number listed below, and reads without any
    // question.
    ASSERT_TRUE(w::WritePlan(dir.Path("Startup.Pln"), sample::StartupPlanHeader(), sample::StartupPlanElements()));
    ASSERT_TRUE(Read(dir.Path("Startup.Pln")));
    EXPECT_EQ(plan.Count(), int(sample::StartupPlanElements().size()));
    EXPECT_EQ(plan.Layers().Count(), 5);
    // The first layer by name is the active one.
    EXPECT_EQ(plan.Layers().ActiveLayerName(), "Furniture");
    std::set<int> tasks;
    for (int i = 0; i < plan.Count(); ++i) tasks.insert(plan.At(i).Rec().Task());
    for (int t : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 35}) EXPECT_TRUE(tasks.count(t)) << t;
    EXPECT_TRUE(prompter.Log().empty());
}

// The plan read from memory is the plan read from its file: same view, same
// repaired elements, same layer table.
TEST_F(ReaderTest, PlanFromMemoryIsThePlanFromItsFile) {
    std::vector<ElementRec> els = sample::StartupPlanElements();
    els.push_back(w::Line({kMaxCoordinate + 1, 0}, {0, 0}));  // repaired to undefined
    QByteArray bytes = w::PlanBytes(w::Header(16, {7, -9}, true), els);
    // The trailing bytes are shorter than a record, so both ways of reading ignore them.
    bytes.append("part of a record");
    ASSERT_TRUE(dir.Write("m.pln", bytes));
    ASSERT_TRUE(Read(dir.Path("m.pln")));
    Plan fromMemory;
    // The same bytes, trailing part included, are handed over as a span, along with the file's
    // path.
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    ASSERT_TRUE(ReadPlanRecords(fromMemory, view, dir.Path("m.pln"), env));
    EXPECT_EQ(fromMemory.zoom, plan.zoom);
    EXPECT_EQ(fromMemory.viewOrigin, plan.viewOrigin);
    ASSERT_EQ(fromMemory.Count(), int(els.size()));
    ASSERT_EQ(fromMemory.Count(), plan.Count());
    EXPECT_EQ(fromMemory.loadedCount, plan.loadedCount);
    // Records are compared byte for byte, so repairs and text measurements have to match too.
    for (int i = 0; i < plan.Count(); ++i) EXPECT_EQ(fromMemory.At(i).Rec().bytes, plan.At(i).Rec().bytes) << i;
    EXPECT_EQ(fromMemory.At(int(els.size()) - 1).Rec().Task(), TaskUndefined);
    ASSERT_EQ(fromMemory.Layers().Count(), plan.Layers().Count());
    for (int i = 0; i < plan.Layers().Count(); ++i)
        EXPECT_EQ(fromMemory.Layers().Entry(i).name, plan.Layers().Entry(i).name) << i;
    EXPECT_EQ(fromMemory.Layers().ActiveLayerName(), plan.Layers().ActiveLayerName());

    // Less than a header is the same read error as a short file.
    EXPECT_THROW(ReadPlanRecords(fromMemory, view.first(rec::kSize - 1), dir.Path("m.pln"), env), EReadRecord0Error);
}

}  // namespace
}  // namespace krvvu
