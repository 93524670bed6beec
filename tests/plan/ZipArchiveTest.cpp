/*
 * Checks ZipArchive against archives built by writer::WriteZip in a per-test temporary folder. The
 * tests cover turning entry names into relative paths and extracting into a target folder while
 * refusing entries that would land outside it, whether directly, through links or through folders
 * made on the way. They also cover stopping on caps for entry count, total size and packing ratio,
 * reading one entry into memory under a size cap, renaming then saving, and rejecting files that
 * are not archives. ExtractAll reports how many files it wrote, which names it refused and, when a
 * cap stopped it, a reason text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"
#include "plan/ZipArchive.h"

namespace krvvu {
namespace {

using test::TempFolder;

TEST(ZipArchive, SafeRelativePaths) {
    // Backslashes become slashes and "." parts drop out; a name that climbs above the root with
    // "..", starts at a root or drive, or is empty after this maps to an empty string.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"plan.pln", "plan.pln"},
        {"sub/plan.pln", "sub/plan.pln"},
        {"sub\\plan.pln", "sub/plan.pln"},
        {"./a/./b.txt", "a/b.txt"},
        {"folder/", "folder/"},
        {"../x", ""},
        {"a/../../x", ""},
        {"a\\..\\x", ""},
        {"/etc/passwd", ""},
        {"\\server\\x", ""},
        {"C:\\x.txt", ""},
        {"", ""},
        {"./", ""},
    };
    for (auto [in, want] : cases)
        EXPECT_EQ(ZipArchive::SafeRelativePath(QString::fromUtf8(in)), QString::fromUtf8(want)) << in;
}

TEST(ZipArchive, ExtractsReplacingFilesAndRefusesEscapes) {
    TempFolder dir;
    const QString target = dir.Path("target");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(dir.Write("target/a.txt", "old"));
    // Two of the four entries climb out of the target, one directly and one after first stepping
    // into sub.
    ASSERT_TRUE(writer::WriteZip(dir.Path("z.zip"), {{QStringLiteral("a.txt"), "new"},
                                                     {QStringLiteral("sub/b.txt"), "bee"},
                                                     {QStringLiteral("../up.txt"), "no"},
                                                     {QStringLiteral("sub/../../up2.txt"), "no"}}));
    auto z = ZipArchive::Open(dir.Path("z.zip"));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->EntryCount(), 4);
    const auto res = z->ExtractAll(target);
    // A refusal does not stop the rest: both entries inside the target are written, and a.txt
    // replaces the file already there.
    EXPECT_EQ(res.extracted, 2);
    EXPECT_EQ(res.refused, (QStringList{QStringLiteral("../up.txt"), QStringLiteral("sub/../../up2.txt")}));
    EXPECT_EQ(dir.Read("target/a.txt"), QByteArray("new"));
    EXPECT_EQ(dir.Read("target/sub/b.txt"), QByteArray("bee"));
    // The refused names must not appear in the folder above the target either.
    EXPECT_FALSE(dir.Exists("up.txt"));
    EXPECT_FALSE(dir.Exists("up2.txt"));
}

TEST(ZipArchive, LinksInTheTargetAreNotFollowed) {
    TempFolder dir;
    const QString target = dir.Path("target");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QDir().mkpath(dir.Path("elsewhere")));
    ASSERT_TRUE(dir.Write("elsewhere/victim.txt", "precious"));
    // A file link and a folder link inside the target, pointing out of it.
    ASSERT_TRUE(QFile::link(dir.Path("elsewhere/victim.txt"), target + QStringLiteral("/victim.txt")));
    // The out link leads to a folder outside the target, so an entry through it has to be refused.
    ASSERT_TRUE(QFile::link(dir.Path("elsewhere"), target + QStringLiteral("/out")));
    ASSERT_TRUE(writer::WriteZip(dir.Path("z.zip"), {{QStringLiteral("victim.txt"), "overwritten"},
                                                     {QStringLiteral("out/victim.txt"), "overwritten"}}));
    auto z = ZipArchive::Open(dir.Path("z.zip"));
    ASSERT_TRUE(z);
    const auto res = z->ExtractAll(target);
    // The file link is replaced rather than written through, so the outside file keeps its
    // contents while that entry is not refused.
    EXPECT_EQ(dir.Read("elsewhere/victim.txt"), QByteArray("precious"));
    EXPECT_EQ(res.refused, QStringList{QStringLiteral("out/victim.txt")});
    // The link itself was replaced by a file.
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/victim.txt")).isSymLink());
    EXPECT_EQ(dir.Read("target/victim.txt"), QByteArray("overwritten"));
}

TEST(ZipArchive, FoldersOnTheWayAreCheckedBeforeTheyAreMade) {
    TempFolder dir;
    const QString target = dir.Path("target");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QDir().mkpath(dir.Path("elsewhere")));
    ASSERT_TRUE(QFile::link(dir.Path("elsewhere"), target + QStringLiteral("/out")));
    // Both entries under out would need folders made beyond the link, while the in/side entry
    // needs folders made inside the target.
    ASSERT_TRUE(writer::WriteZip(dir.Path("z.zip"), {{QStringLiteral("out/new/deep/x.txt"), "x"},
                                                     {QStringLiteral("out/made/"), ""},
                                                     {QStringLiteral("in/side/y.txt"), "y"}}));
    auto z = ZipArchive::Open(dir.Path("z.zip"));
    ASSERT_TRUE(z);
    const auto res = z->ExtractAll(target);
    EXPECT_EQ(res.refused, (QStringList{QStringLiteral("out/new/deep/x.txt"), QStringLiteral("out/made/")}));
    // An empty elsewhere shows that no folder was made through the link before the entries were
    // refused.
    EXPECT_TRUE(QDir(dir.Path("elsewhere")).isEmpty());
    EXPECT_EQ(dir.Read("target/in/side/y.txt"), QByteArray("y"));
}

TEST(ZipArchive, CapsOnEntriesSizeAndRatioStopUnpackingWithAReason) {
    TempFolder dir;
    QByteArray noise;
    for (int i = 0; i < 4096; ++i) noise.append(char((i * 7919) >> 3));
    ASSERT_TRUE(writer::WriteZip(dir.Path("many.zip"), {{QStringLiteral("a"), "1"},
                                                        {QStringLiteral("b"), "2"},
                                                        {QStringLiteral("c"), "3"}}));
    ASSERT_TRUE(writer::WriteZip(dir.Path("big.zip"), {{QStringLiteral("a"), noise}, {QStringLiteral("b"), noise}}));
    ASSERT_TRUE(writer::WriteZip(dir.Path("zeros.zip"), {{QStringLiteral("a"), QByteArray(1 << 20, '\0')}}));
    struct Case {
        const char* archive;
        ZipLimits limits;
        int extracted;
        const char* reason;
    };
    ZipLimits fewEntries;
    fewEntries.maxEntries = 2;
    ZipLimits smallTotal;
    smallTotal.maxTotalBytes = 6000;  // the first entry fits, the second not
    ZipLimits lowRatio;
    lowRatio.maxRatio = 50;
    lowRatio.ratioFreeBytes = 1024;
    // An empty reason means extraction must finish without a stop text. For big.zip, the first
    // 4096-byte entry stays under 6000, but a second would bring the total to 8192, so only one
    // file is written.
    const Case cases[] = {
        {"many.zip", fewEntries, 0, "more than 2 entries"},
        {"big.zip", smallTotal, 1, "unpacks to more than"},
        {"zeros.zip", lowRatio, 0, "50 times its packed size"},
        {"zeros.zip", ZipLimits{}, 1, ""},
    };
    for (const Case& c : cases) {
        TempFolder out;
        auto z = ZipArchive::Open(dir.Path(QString::fromLatin1(c.archive)));
        ASSERT_TRUE(z);
        const auto res = z->ExtractAll(out.Root(), c.limits);
        EXPECT_EQ(res.extracted, c.extracted) << c.archive;
        EXPECT_TRUE(res.stopped.contains(QLatin1String(c.reason))) << c.archive << ": " << res.stopped.toStdString();
        // Because contains("") is true for any text, this line is what checks that a full run
        // leaves stopped empty and a stopped run does not.
        EXPECT_EQ(res.stopped.isEmpty(), *c.reason == 0) << c.archive;
        // Counting files on disk checks that a stopped run leaves behind no file beyond those it
        // reports as extracted.
        EXPECT_EQ(int(QDir(out.Root()).entryList(QDir::Files | QDir::Hidden).size()), c.extracted) << c.archive;
    }
}

TEST(ZipArchive, AnEntryIsReadInMemoryOnlyWithinItsCap) {
    TempFolder dir;
    const QByteArray bytes(3000, 'q');
    ASSERT_TRUE(writer::WriteZip(dir.Path("z.zip"), {{QStringLiteral("a"), bytes}}));
    QFile f(dir.Path("z.zip"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // OpenBytes opens the archive from memory instead of from a path.
    auto z = ZipArchive::OpenBytes(f.readAll());
    ASSERT_TRUE(z);
    EXPECT_EQ(z->ReadEntry(0, ZipLimits{}), bytes);
    ZipLimits tight;
    // One byte below the entry's 3000 makes ReadEntry fail, set over and give a reason naming the
    // entry.
    tight.maxEntryBytes = 2999;
    QString why;
    bool over = false;
    EXPECT_FALSE(z->ReadEntry(0, tight, &why, &over));
    EXPECT_TRUE(over);
    EXPECT_TRUE(why.contains(QLatin1String("\"a\" unpacks to more than"))) << why.toStdString();
    // An index past the only entry also fails, but over stays false, telling the caller the cap
    // was not the cause.
    EXPECT_FALSE(z->ReadEntry(5, ZipLimits{}, &why, &over));
    EXPECT_FALSE(over);
    QString err;
    // A local header signature followed by junk is not enough to open an archive.
    EXPECT_FALSE(ZipArchive::OpenBytes(QByteArray("PK\x03\x04 nothing"), &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST(ZipArchive, RenameAndSave) {
    TempFolder dir;
    ASSERT_TRUE(writer::WriteZip(dir.Path("z.zip"), {{QStringLiteral("first.pln"), "1"}, {QStringLiteral("b"), "2"}}));
    {
        // The first archive object is gone before reopening, so the second read sees only what
        // Save put on disk.
        auto z = ZipArchive::Open(dir.Path("z.zip"));
        ASSERT_TRUE(z);
        ASSERT_TRUE(z->RenameEntry(0, QStringLiteral("house.pln")));
        ASSERT_TRUE(z->Save());
    }
    auto z = ZipArchive::Open(dir.Path("z.zip"));
    ASSERT_TRUE(z);
    // Renaming keeps the entry in its position and leaves the other names as they were.
    EXPECT_EQ(z->EntryNames(), (QStringList{QStringLiteral("house.pln"), QStringLiteral("b")}));
}

TEST(ZipArchive, NotAnArchive) {
    TempFolder dir;
    ASSERT_TRUE(dir.Write("x.zip", "PK\x03\x04 but nothing else"));
    QString err;
    EXPECT_FALSE(ZipArchive::Open(dir.Path("x.zip"), &err));
    EXPECT_FALSE(err.isEmpty());
    // A missing file also fails to open, and the error text argument may be left out.
    EXPECT_FALSE(ZipArchive::Open(dir.Path("missing.zip")));
}

}  // namespace
}  // namespace krvvu
