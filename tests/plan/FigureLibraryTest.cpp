/*
 * Tests figure-library loading. A single .fg file of fixed records, or a .fgz zip holding one, is
 * read into 24 figure slots. Loading converts the older 196-byte layout, either on disk or in
 * memory only. FigureLibraries loads a whole folder, the archive helpers extract files, and
 * FigureRegistry loads once per folder across reentrant and concurrent calls. Each test builds its
 * files in a TempFolder with the writer helpers. A ScriptedPrompter collects the messages, so
 * tests compare their exact text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <thread>

#include "FigureLibraries.h"
#include "plan/FigureArchive.h"
#include "plan/FigureLibrary.h"
#include "plan/FigureRegistry.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

namespace w = writer;
using test::TempFolder;

// A figure whose single line starts at x = tag, so tests can tell figures apart.
w::FigureSpec Tagged(int tag, int elements = 1) {
    // Figure `tag` has lines from (tag, i) to (tag+10, i) and a box of 100+tag by 50+tag.
    // Tagged(1, 2) gives (1,0)-(11,0) and (1,1)-(11,1) in a 101 by 51 box.
    w::FigureSpec f;
    f.name = "fig " + std::to_string(tag);
    f.width = 100 + tag;
    f.height = 50 + tag;
    // Each line carries the layer name "stored". Loading replaces it with the library's layer.
    for (int i = 0; i < elements; ++i) f.elements.push_back(w::Line({tag, i}, {tag + 10, i}, 3, 1, 0, "stored"));
    return f;
}

std::vector<w::FigureSpec> TaggedFigures(int count) {
    std::vector<w::FigureSpec> figs;
    // Figure i gets tag i, so slot i's first line begins at x = i.
    for (int i = 0; i < count; ++i) figs.push_back(Tagged(i));
    return figs;
}

// The records in the older 196-byte layout.
QByteArray OlderLayout(const std::vector<ElementRec>& recs) {
    QByteArray older;
    for (const auto& r : recs) {
        // Re-encodes one current record in the older layout. The results are concatenated in
        // order.
        const auto o = w::OlderRecord(r);
        older.append(reinterpret_cast<const char*>(o.data()), qsizetype(o.size()));
    }
    return older;
}

QByteArray Library(int32_t number, int figures = 2, std::string_view layer = "Furniture") {
    // The title is "Library N" and the figures are tagged 0..figures-1.
    return w::FigureLibraryBytes(number, "Library " + std::to_string(number), layer, TaggedFigures(figures));
}

// Number, title and layer come from the file. Every element takes the library's layer name instead
// of its own. Slots with no figure stay empty, and Figure returns nullptr for indexes outside
// 0..23.
TEST(FigureLibrary, ReadsFiguresWithTheLibraryLayer) {
    TempFolder dir;
    std::vector<w::FigureSpec> figs = {Tagged(0, 3), Tagged(1, 2)};
    ASSERT_TRUE(dir.Write("a.fg", w::FigureLibraryBytes(7, "Chairs", "Furniture", figs)));
    FigureLibrary lib;
    ScriptedPrompter p;
    ASSERT_TRUE(LoadLibrary(dir.Path("a.fg"), lib, &p));
    // A successful read shows no message.
    EXPECT_TRUE(p.Texts().isEmpty());
    EXPECT_EQ(lib.number, 7);
    EXPECT_EQ(lib.title, "Chairs");
    EXPECT_EQ(lib.layerName, "Furniture");
    ASSERT_EQ(lib.figs[0].elements.size(), 3u);
    ASSERT_EQ(lib.figs[1].elements.size(), 2u);
    EXPECT_EQ(lib.figs[0].name, "fig 0");
    EXPECT_EQ(lib.figs[1].width, 101);
    EXPECT_EQ(lib.figs[1].height, 51);
    EXPECT_EQ(lib.figs[1].elements[1].Rec().BegPt(), (PlanPoint{1, 1}));
    for (const auto& f : lib.figs)
        for (const auto& e : f.elements) EXPECT_EQ(e.Rec().LayerName(), "Furniture");
    EXPECT_TRUE(lib.figs[2].elements.empty());
    EXPECT_EQ(lib.Figure(24), nullptr);
    EXPECT_EQ(lib.Figure(-1), nullptr);
}

// 30 figures are written but only kFiguresPerLibrary slots are filled. Slot i holds figure i, so
// the first 24 are kept in file order.
TEST(FigureLibrary, OffersOnlyTheFirst24Figures) {
    TempFolder dir;
    ASSERT_TRUE(dir.Write("big.fg", Library(1, 30)));
    FigureLibrary lib;
    // A null prompter is accepted.
    ASSERT_TRUE(LoadLibrary(dir.Path("big.fg"), lib, nullptr));
    for (int i = 0; i < kFiguresPerLibrary; ++i) {
        ASSERT_EQ(lib.figs[size_t(i)].elements.size(), 1u) << i;
        EXPECT_EQ(lib.figs[size_t(i)].elements[0].Rec().BegPt().x, i);
        EXPECT_EQ(lib.figs[size_t(i)].name, "fig " + std::to_string(i));
    }
}

TEST(FigureLibrary, EndMarkersAndTheLastRecord) {
    TempFolder dir;
    // A figure ending in a Task 16 record that is the file's last record:
    // it stays an element of the figure (and ends it when drawn).
    std::vector<ElementRec> recs = w::FigureLibraryRecords(3, "t", "L", {Tagged(0), Tagged(1)});
    // A header record appended after figure 1 becomes a second element of that figure, with task
    // TaskUndefined, rather than opening figure 2.
    recs.push_back(w::FigureHeader("end", 0, 0, "L"));
    ASSERT_TRUE(dir.Write("a.fg", w::RecordBytes(recs)));
    FigureLibrary lib;
    ASSERT_TRUE(LoadLibrary(dir.Path("a.fg"), lib, nullptr));
    ASSERT_EQ(lib.figs[1].elements.size(), 2u);
    EXPECT_EQ(lib.figs[1].elements[1].Rec().Task(), TaskUndefined);
    EXPECT_TRUE(lib.figs[2].elements.empty());

    // The element that follows a header is kept even when it is the last record.
    recs = w::FigureLibraryRecords(3, "t", "L", {Tagged(0), Tagged(1)});
    ASSERT_TRUE(dir.Write("b.fg", w::RecordBytes(recs)));
    ASSERT_TRUE(LoadLibrary(dir.Path("b.fg"), lib, nullptr));
    ASSERT_EQ(lib.figs[1].elements.size(), 1u);
    EXPECT_EQ(lib.figs[1].elements[0].Rec().BegPt().x, 1);

    // A trailing piece shorter than a record is ignored.
    ASSERT_TRUE(dir.Write("c.fg", w::RecordBytes(recs) + QByteArray(100, '\x10')));
    ASSERT_TRUE(LoadLibrary(dir.Path("c.fg"), lib, nullptr));
    EXPECT_EQ(lib.figs[1].elements.size(), 1u);
}

// Each failing read returns false and shows exactly one message. Archive failures append the path
// directly to "Unable to extract", with no space in between.
TEST(FigureLibrary, UnreadableFilesAreRefusedWithTheirMessages) {
    TempFolder dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    const std::vector<Case> cases = {
        // Too short for one record.
        {"short.fg", QByteArray(100, 'x'), QStringLiteral("Not a valid Figure File")},
        // Empty: a multiple of 196, so first converted, then found empty.
        {"empty.fg", QByteArray(), QStringLiteral("Not a valid Figure File")},
        {"bad.fgz", QByteArray("PK not a zip"), QStringLiteral("Unable to extract") + dir.Path("bad.fgz")},
        {"nopk.fgz", QByteArray(400, 'x'), QStringLiteral("Unable to extract") + dir.Path("nopk.fgz")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dir.Write(c.name, c.bytes));
        FigureLibrary lib;
        ScriptedPrompter p;
        EXPECT_FALSE(LoadLibrary(dir.Path(c.name), lib, &p)) << c.name;
        EXPECT_EQ(p.Texts(), QStringList{c.message}) << c.name;
    }
    ScriptedPrompter p;
    FigureLibrary lib;
    // A missing file gives "Unable to Open " followed by its path.
    EXPECT_FALSE(LoadLibrary(dir.Path("missing.fg"), lib, &p));
    EXPECT_EQ(p.Texts(), QStringList{QStringLiteral("Unable to Open ") + dir.Path("missing.fg")});
}

TEST(FigureLibrary, AnArchiveWithoutItsLibraryIsNotRead) {
    TempFolder dir;
    // The archive holds other.fg but not a.fg, the name taken from the archive's base name.
    ASSERT_TRUE(w::WriteZip(dir.Path("a.fgz"), {{QStringLiteral("other.fg"), Library(1)}}));
    FigureLibrary lib;
    ScriptedPrompter p;
    EXPECT_FALSE(LoadLibrary(dir.Path("a.fgz"), lib, &p));
    // The message names the expected .fg file, not the archive, and the archive is left in place.
    EXPECT_EQ(p.Texts(), QStringList{QStringLiteral("Unable to Open ") + dir.Path("a.fg")});
    EXPECT_TRUE(dir.Exists("a.fgz"));
}

// With the last argument true, an older file is converted on disk. The old bytes are kept as
// old.bk and old.fg is rewritten at rec::kSize per record. The temporary old.~~ is gone
// afterwards.
TEST(FigureLibrary, OlderLibrariesAreConvertedInPlace) {
    TempFolder dir;
    const auto recs = w::FigureLibraryRecords(12, "Old", "Site", {Tagged(0, 2), Tagged(1)});
    const QByteArray older = OlderLayout(recs);
    ASSERT_TRUE(dir.Write("old.fg", older));
    FigureLibrary lib;
    ScriptedPrompter p;
    ASSERT_TRUE(LoadLibrary(dir.Path("old.fg"), lib, &p, true));
    EXPECT_TRUE(p.Texts().isEmpty());
    EXPECT_EQ(lib.number, 12);
    EXPECT_EQ(lib.title, "Old");
    EXPECT_EQ(lib.layerName, "Site");
    EXPECT_EQ(lib.figs[0].elements.size(), 2u);
    EXPECT_EQ(lib.figs[1].elements[0].Rec().BegPt().x, 1);
    EXPECT_EQ(dir.Read("old.bk"), older);
    EXPECT_EQ(dir.Read("old.fg").size(), qsizetype(recs.size()) * rec::kSize);
    EXPECT_FALSE(dir.Exists("old.~~"));
}

// Without that argument the conversion happens in memory only. old.fg keeps its older bytes.
TEST(FigureLibrary, OlderLibrariesReadByACommandAreConvertedInMemoryOnly) {
    TempFolder dir;
    const auto recs = w::FigureLibraryRecords(12, "Old", "Site", {Tagged(0, 2), Tagged(1)});
    const QByteArray older = OlderLayout(recs);
    ASSERT_TRUE(dir.Write("old.fg", older));
    // A link sits at the temporary name old.~~ and points at a path that does not exist.
    ASSERT_TRUE(QFile::link(dir.Path("victim"), dir.Path("old.~~")));
    FigureLibrary lib;
    ASSERT_TRUE(LoadLibrary(dir.Path("old.fg"), lib, nullptr));
    EXPECT_EQ(lib.number, 12);
    EXPECT_EQ(lib.figs[1].elements[0].Rec().BegPt().x, 1);
    EXPECT_EQ(dir.Read("old.fg"), older);
    // Hidden and system entries are listed too, so any backup or temporary file would appear here.
    // Only the file and the link remain.
    EXPECT_EQ(QDir(dir.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("old.fg"), QStringLiteral("old.~~")}));
    // The link's target was never created, so nothing was written through the temporary name.
    EXPECT_FALSE(dir.Exists("victim"));
}

// A current library whose size happens to be a multiple of 196 must not be taken for an older one.
// For window and command loads alike, no .bk appears and the file keeps its bytes.
TEST(FigureLibrary, CurrentLibrariesWhoseSizeIsAMultipleOf196StayAsTheyAre) {
    // Sizes that are multiples of 196: 196 records (also a multiple of 323),
    // and a library with a trailing part record.
    std::vector<w::FigureSpec> full = {Tagged(0, 194)};
    // A library header, a figure header and 194 lines make 196 records.
    const QByteArray exact = w::FigureLibraryBytes(1, "Chairs and tables", "Furniture", full);
    QByteArray partial = w::FigureLibraryBytes(2, "Doors", "Tags", {Tagged(0, 3)});
    // Pads the file up to the next multiple of 196 with zeros. That tail is shorter than a record
    // and is dropped when read.
    partial.append(QByteArray(196 - partial.size() % 196, '\0'));
    for (const bool window : {false, true}) {
        for (const QByteArray& bytes : {exact, partial}) {
            ASSERT_EQ(bytes.size() % 196, 0);
            EXPECT_FALSE(IsOlderLibrary(bytes));
            TempFolder dir;
            ASSERT_TRUE(dir.Write("a.fg", bytes));
            FigureLibrary lib;
            ASSERT_TRUE(LoadLibrary(dir.Path("a.fg"), lib, nullptr, window));
            EXPECT_FALSE(dir.Exists("a.bk"));
            EXPECT_EQ(dir.Read("a.fg"), bytes);
            // Figure 0's first line ends at x = 0+10, which is only read back if the records were
            // parsed in the current layout.
            EXPECT_EQ(lib.figs[0].elements[0].Rec().EndPt().x, 10);
        }
    }
}

// For each shipped library, IsOlderLibrary must accept its older-layout bytes and reject its
// current bytes.
TEST(FigureLibrary, EveryShippedLibraryInTheOlderLayoutIsTakenForOne) {
    // The signature test must not take an older library with short names for
    // a current one: each shipped library, written in the older layout.
    for (const auto& shipped : figures::ShippedLibraries()) {
        const auto recs = w::FigureLibraryRecords(shipped.number, shipped.title, shipped.layer, shipped.figures);
        const QByteArray older = OlderLayout(recs);
        EXPECT_TRUE(IsOlderLibrary(older)) << shipped.title;
        EXPECT_FALSE(IsOlderLibrary(figures::LibraryBytes(shipped))) << shipped.title;
    }
}

TEST(FigureLibrary, ExtensionChoiceAndListingOrder) {
    TempFolder dir;
    EXPECT_EQ(ChooseLibraryExtension(dir.Root()), QStringLiteral(".fg"));
    ASSERT_TRUE(dir.Write("b.fgz", "x"));
    EXPECT_EQ(ChooseLibraryExtension(dir.Root()), QStringLiteral(".fgz"));
    ASSERT_TRUE(dir.Write("a.fg", "x"));
    EXPECT_EQ(ChooseLibraryExtension(dir.Root()), QStringLiteral(".fg"));
    ASSERT_TRUE(dir.Write("C.FG", "x"));
    ASSERT_TRUE(dir.Write("x.fgx", "x"));
    ASSERT_TRUE(dir.Write("fg", "x"));
    // ListLibraryFiles matches the extension in any case and skips .fgx and a file named just
    // "fg". The result is sorted ignoring case: a byte-order sort would put C.FG before a.fg.
    EXPECT_EQ(ListLibraryFiles(dir.Root(), QStringLiteral(".fg")), (QStringList{dir.Path("a.fg"), dir.Path("C.FG")}));
    // An empty folder path gives an empty list.
    EXPECT_TRUE(ListLibraryFiles(QString(), QStringLiteral(".fg")).isEmpty());
}

// Fixture for whole-folder loads. panel records each text sent to the status callback, and
// prompter records the messages.
class LoadAll : public ::testing::Test {
protected:
    TempFolder dir;
    ScriptedPrompter prompter;
    QStringList panel;
    FigureLibraries master;

    // Copied into convertOnDisk.
    bool onDisk = true;  // the window's own figure folder

    // The environment is rebuilt on every call, so a change to onDisk before Load takes effect.
    bool Load() {
        FigureLoadEnv env;
        env.convertOnDisk = onDisk;
        env.prompter = &prompter;
        env.panel = [this](const QString& t) { panel << t; };
        return master.LoadAllLibraries(dir.Root(), env);
    }
    std::vector<int32_t> Numbers() const {
        // Library numbers in the order they sit in the master list.
        std::vector<int32_t> n;
        for (int i = 0; i < master.Count(); ++i) n.push_back(master.At(i).number);
        return n;
    }
};

// With one .fg and one .fgz, only the unpacked library is read and the archive stays packed. The
// panel shows "Loading Figures..." and is then cleared with an empty text.
TEST_F(LoadAll, OneOfEachLoadsTheUnpackedLibrary) {
    ASSERT_TRUE(dir.Write("a.fg", Library(1)));
    ASSERT_TRUE(w::WriteZip(dir.Path("b.fgz"), {{QStringLiteral("b.fg"), Library(2)}}));
    EXPECT_TRUE(Load());
    EXPECT_TRUE(master.Loaded());
    EXPECT_EQ(Numbers(), std::vector<int32_t>{1});
    EXPECT_TRUE(dir.Exists("b.fgz"));
    EXPECT_FALSE(dir.Exists("b.fg"));
    EXPECT_EQ(panel, (QStringList{QStringLiteral("Loading Figures..."), QString()}));
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

// With more archives than .fg files (2 against 1), the archives are loaded and each is replaced by
// its unpacked .fg. a.fg is not read this time.
TEST_F(LoadAll, MoreArchivesLoadTheArchivesAndUnpackThem) {
    ASSERT_TRUE(dir.Write("a.fg", Library(1)));
    ASSERT_TRUE(w::WriteZip(dir.Path("b.fgz"), {{QStringLiteral("b.fg"), Library(2)}}));
    ASSERT_TRUE(w::WriteZip(dir.Path("c.fgz"), {{QStringLiteral("c.fg"), Library(3)}}));
    EXPECT_TRUE(Load());
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(dir.Exists("b.fg"));
    EXPECT_TRUE(dir.Exists("c.fg"));
    EXPECT_FALSE(dir.Exists("b.fgz"));
    EXPECT_FALSE(dir.Exists("c.fgz"));
    EXPECT_EQ(master.At(0).figs[1].elements.size(), 1u);
    // The next start finds three unpacked libraries.
    EXPECT_TRUE(Load());
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2, 3}));
}

// With onDisk off, archives are read in memory and the folder is left untouched.
TEST_F(LoadAll, ACommandReadsArchivesInMemoryAndWritesNothing) {
    onDisk = false;
    // The entry is named B.FG in upper case, yet b.fgz still yields library 2.
    ASSERT_TRUE(w::WriteZip(dir.Path("b.fgz"), {{QStringLiteral("B.FG"), Library(2)}}));
    ASSERT_TRUE(w::WriteZip(dir.Path("c.fgz"), {{QStringLiteral("c.fg"), Library(3)}}));
    const QByteArray b = dir.Read("b.fgz");
    EXPECT_TRUE(Load());
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(QDir(dir.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("b.fgz"), QStringLiteral("c.fgz")}));
    EXPECT_EQ(dir.Read("b.fgz"), b);
}

// An empty folder returns false, leaves Loaded off and shows the message. Because the flag is not
// set, a later Load reads the new file.
TEST_F(LoadAll, NoLibraryLeavesTheFlagOffUntilOneAppears) {
    EXPECT_FALSE(Load());
    EXPECT_FALSE(master.Loaded());
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("no figure files (extension: .fg found)")});
    EXPECT_EQ(panel, (QStringList{QStringLiteral("Loading Figures..."), QString()}));
    ASSERT_TRUE(dir.Write("a.fg", Library(4)));
    EXPECT_TRUE(Load());
    EXPECT_EQ(Numbers(), std::vector<int32_t>{4});
}

// An invalid library that comes first in name order stops the whole load with nothing kept.
TEST_F(LoadAll, AFailingFirstLibraryStopsTheLoadALaterOneIsSkipped) {
    ASSERT_TRUE(dir.Write("a.fg", QByteArray(10, 'x')));
    ASSERT_TRUE(dir.Write("b.fg", Library(2)));
    EXPECT_FALSE(Load());
    EXPECT_EQ(master.Count(), 0);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Not a valid Figure File")});

    // Renamed to z.fg it comes last, and the load then succeeds with library 2 alone.
    ASSERT_TRUE(QFile::rename(dir.Path("a.fg"), dir.Path("z.fg")));
    EXPECT_TRUE(Load());
    EXPECT_EQ(Numbers(), std::vector<int32_t>{2});
}

// Library 5 appears twice. FindLibrary returns the index of the first one and -1 when the number
// is absent, and Library returns a pointer into the master list or nullptr.
TEST_F(LoadAll, FindLibraryTakesTheFirstOfANumber) {
    ASSERT_TRUE(dir.Write("a.fg", Library(5, 1)));
    ASSERT_TRUE(dir.Write("b.fg", Library(6, 1)));
    ASSERT_TRUE(dir.Write("c.fg", Library(5, 2)));
    ASSERT_TRUE(Load());
    EXPECT_EQ(master.FindLibrary(5), 0);
    EXPECT_EQ(master.FindLibrary(6), 1);
    EXPECT_EQ(master.FindLibrary(7), -1);
    EXPECT_EQ(master.Library(5), &master.At(0));
    EXPECT_EQ(master.Library(7), nullptr);
}

// UnzipAll overwrites an existing file. An entry with a ../ path is not written outside the target
// folder.
TEST(FigureArchive, UnzipAllExtractsInsideTheFolderOnly) {
    TempFolder dir;
    ASSERT_TRUE(QDir().mkpath(dir.Path("in")));
    ASSERT_TRUE(dir.Write("in/x.fg", "old"));
    ASSERT_TRUE(w::WriteZip(dir.Path("a.zip"), {{QStringLiteral("x.fg"), "new"}, {QStringLiteral("../up.fg"), "no"}}));
    EXPECT_TRUE(UnzipAll(dir.Path("a.zip"), dir.Path("in")));
    EXPECT_EQ(dir.Read("in/x.fg"), QByteArray("new"));
    EXPECT_FALSE(dir.Exists("up.fg"));

    // An archive whose only entry would land outside the folder counts as a failure, as do a
    // non-archive and a missing file.
    ASSERT_TRUE(w::WriteZip(dir.Path("b.zip"), {{QStringLiteral("../only.fg"), "no"}}));
    EXPECT_FALSE(UnzipAll(dir.Path("b.zip"), dir.Path("in")));
    EXPECT_FALSE(dir.Exists("only.fg"));
    ASSERT_TRUE(dir.Write("c.zip", "not an archive"));
    EXPECT_FALSE(UnzipAll(dir.Path("c.zip"), dir.Path("in")));
    EXPECT_FALSE(UnzipAll(dir.Path("none.zip"), dir.Path("in")));
}

// html.gde in the user folder is unpacked into the help folder. A folder without it gives false.
TEST(FigureArchive, HelpArchiveGoesToTheHelpFolder) {
    TempFolder dir;
    ASSERT_TRUE(QDir().mkpath(dir.Path("user/HtmlDocs")));
    ASSERT_TRUE(w::WriteZip(dir.Path("user/html.gde"), {{QStringLiteral("index.htm"), "<html>"}}));
    EXPECT_TRUE(ExtractHelpArchive(dir.Path("user/"), dir.Path("user/HtmlDocs/")));
    EXPECT_EQ(dir.Read("user/HtmlDocs/index.htm"), QByteArray("<html>"));
    EXPECT_FALSE(ExtractHelpArchive(dir.Path("nobody/"), dir.Path("user/HtmlDocs/")));
}

// EnsureLoaded reads a folder once. Removing its files afterwards does not unload anything.
// SetFolder drops the libraries at once, and the next EnsureLoaded reads the new folder.
TEST(FigureRegistry, LoadsOnceAndAgainAfterTheFolderChanges) {
    TempFolder a, b;
    ASSERT_TRUE(a.Write("x.fg", Library(1)));
    ASSERT_TRUE(b.Write("y.fg", Library(2)));
    ScriptedPrompter p;
    FigureRegistry figures;
    figures.SetMessages(&p);
    figures.SetFolder(a.Root());
    EXPECT_TRUE(figures.EnsureLoaded());
    EXPECT_EQ(figures.Libraries().FindLibrary(1), 0);
    EXPECT_NE(figures.Library(1), nullptr);
    // Loaded libraries stay, even when the folder's files go away.
    ASSERT_TRUE(QFile::remove(a.Path("x.fg")));
    EXPECT_TRUE(figures.EnsureLoaded());
    EXPECT_EQ(figures.Libraries().Count(), 1);
    figures.SetFolder(b.Root());
    EXPECT_EQ(figures.Libraries().Count(), 0);
    EXPECT_TRUE(figures.EnsureLoaded());
    EXPECT_EQ(figures.Libraries().FindLibrary(2), 0);
    EXPECT_TRUE(p.Texts().isEmpty());
}

// The panel callback calls EnsureLoaded while the load is under way. The inner call returns false
// instead of starting a second load.
TEST(FigureRegistry, ALoadIsNotStartedAgainFromItsOwnPanel) {
    TempFolder a;
    ASSERT_TRUE(a.Write("x.fg", Library(1)));
    std::vector<bool> inner;
    FigureRegistry figures;
    figures.SetMessages(nullptr, [&inner, &figures](const QString& text) {
        // A repaint while the panel shows would meet figures.
        if (!text.isEmpty()) inner.push_back(figures.EnsureLoaded());
    });
    figures.SetFolder(a.Root());
    EXPECT_TRUE(figures.EnsureLoaded());
    EXPECT_EQ(inner, std::vector<bool>{false});
    EXPECT_EQ(figures.Libraries().Count(), 1);
}

// Both calls return true and the master list holds one library.
TEST(FigureRegistry, AnotherThreadWaitsForTheLoadUnderWay) {
    // Two drawings on two threads meet their first figure at once: both see
    // the libraries loaded, and the folder is read once (a second read would
    // append its libraries again).
    TempFolder a;
    ASSERT_TRUE(a.Write("x.fg", Library(1)));
    FigureRegistry figures;
    figures.SetFolder(a.Root());
    bool first = false, second = false;
    std::thread other([&] { second = figures.EnsureLoaded(); });
    first = figures.EnsureLoaded();
    other.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(figures.Libraries().Count(), 1);
}

// Where a member reaches: its reference point, and the corners or radii of
// the kinds that have them.
std::vector<PlanPoint> Reach(const ElementRec& e) {
    // Every record contributes its begin point.
    std::vector<PlanPoint> pts = {e.BegPt()};
    const PlanPoint b = e.BegPt();
    switch (e.Task()) {
    case TaskRectangle:
    case TaskPolygon:
    case TaskFilledPolygon:
        // Rectangle and polygon points are offsets from the begin point.
        for (int i = 0; i < e.UsedPointCount(); ++i) pts.push_back({b.x + e.Pt(i).x, b.y + e.Pt(i).y});
        break;
    case TaskEllipse:
        // Pt(0) is taken as offsets either side of the begin point, giving two opposite corners.
        pts.push_back({b.x - e.Pt(0).x, b.y - e.Pt(0).y});
        pts.push_back({b.x + e.Pt(0).x, b.y + e.Pt(0).y});
        break;
    case TaskLine:
        // A line's end point is absolute.
        pts.push_back(e.EndPt());
        break;
    default:
        break;
    }
    return pts;
}

// The libraries the viewer ships load as they are meant to, their members
// inside their figures' boxes (within an inch).
TEST(ShippedFigures, EveryLibraryLoadsWithFiguresInsideTheirBoxes) {
    TempFolder dir;
    QString error;
    ASSERT_TRUE(figures::WriteShippedLibraries(dir.Root(), &error)) << error.toStdString();
    // Allowed margin beyond each figure's box, in record coordinate units.
    constexpr int32_t kInch = 32;
    for (const auto& shipped : figures::ShippedLibraries()) {
        SCOPED_TRACE(shipped.fileName.toStdString());
        const QString file = shipped.fileName + (shipped.compressed ? QStringLiteral(".fgz") : QStringLiteral(".fg"));
        FigureLibrary lib;
        ScriptedPrompter p;
        // Compressed libraries are read from their .fgz file, the rest from .fg.
        ASSERT_TRUE(LoadLibrary(dir.Path(file), lib, &p));
        EXPECT_TRUE(p.Texts().isEmpty());
        // The .fg size must not be a multiple of 196, so the older-layout size check cannot match
        // it.
        EXPECT_NE(QFileInfo(dir.Path(shipped.fileName + QStringLiteral(".fg"))).size() % 196, 0);
        EXPECT_EQ(lib.number, shipped.number);
        EXPECT_EQ(lib.layerName, shipped.layer);
        ASSERT_LE(shipped.figures.size(), size_t(kFiguresPerLibrary));
        for (size_t f = 0; f < shipped.figures.size(); ++f) {
            const LibraryFigure& fig = lib.figs[f];
            EXPECT_EQ(fig.name, shipped.figures[f].name);
            ASSERT_EQ(fig.elements.size(), shipped.figures[f].elements.size()) << fig.name;
            for (const PlanElement& o : fig.elements) {
                // No shipped figure contains an end-marker record.
                EXPECT_NE(o.Rec().Task(), TaskUndefined) << fig.name;
                for (const PlanPoint q : Reach(o.Rec())) {
                    EXPECT_TRUE(q.x >= -kInch && q.y >= -kInch && q.x <= fig.width + kInch && q.y <= fig.height + kInch)
                        << fig.name << " kind " << int(o.Rec().Task()) << " at " << q.x << "," << q.y;
                }
            }
        }
    }
    // At least six libraries are shipped.
    EXPECT_GE(figures::ShippedLibraries().size(), 6u);
}

// The viewer loads the whole shipped folder: every shipped library is in
// the master list afterwards, none skipped for its form.
TEST_F(LoadAll, ShippedFolderLoadsEveryLibrary) {
    QString error;
    ASSERT_TRUE(figures::WriteShippedLibraries(dir.Root(), &error)) << error.toStdString();
    ASSERT_TRUE(Load());
    EXPECT_TRUE(prompter.Texts().isEmpty());
    for (const auto& shipped : figures::ShippedLibraries())
        EXPECT_GE(master.FindLibrary(shipped.number), 0) << shipped.fileName.toStdString();
}

}  // namespace
}  // namespace krvvu
