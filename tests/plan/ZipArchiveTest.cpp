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
    ASSERT_TRUE(writer::WriteZip(dir.Path("z.zip"), {{QStringLiteral("a.txt"), "new"},
                                                     {QStringLiteral("sub/b.txt"), "bee"},
                                                     {QStringLiteral("../up.txt"), "no"},
                                                     {QStringLiteral("sub/../../up2.txt"), "no"}}));
    auto z = ZipArchive::Open(dir.Path("z.zip"));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->EntryCount(), 4);
    const auto res = z->ExtractAll(target);
    EXPECT_EQ(res.extracted, 2);
    EXPECT_EQ(res.refused, (QStringList{QStringLiteral("../up.txt"), QStringLiteral("sub/../../up2.txt")}));
    EXPECT_EQ(dir.Read("target/a.txt"), QByteArray("new"));
    EXPECT_EQ(dir.Read("target/sub/b.txt"), QByteArray("bee"));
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
    ASSERT_TRUE(QFile::link(dir.Path("elsewhere"), target + QStringLiteral("/out")));
    ASSERT_TRUE(writer::WriteZip(dir.Path("z.zip"), {{QStringLiteral("victim.txt"), "overwritten"},
                                                     {QStringLiteral("out/victim.txt"), "overwritten"}}));
    auto z = ZipArchive::Open(dir.Path("z.zip"));
    ASSERT_TRUE(z);
    const auto res = z->ExtractAll(target);
    EXPECT_EQ(dir.Read("elsewhere/victim.txt"), QByteArray("precious"));
    EXPECT_EQ(res.refused, QStringList{QStringLiteral("out/victim.txt")});
    // The link itself was replaced by a file.
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/victim.txt")).isSymLink());
    EXPECT_EQ(dir.Read("target/victim.txt"), QByteArray("overwritten"));
}

TEST(ZipArchive, RenameAndSave) {
    TempFolder dir;
    ASSERT_TRUE(writer::WriteZip(dir.Path("z.zip"), {{QStringLiteral("first.pln"), "1"}, {QStringLiteral("b"), "2"}}));
    {
        auto z = ZipArchive::Open(dir.Path("z.zip"));
        ASSERT_TRUE(z);
        ASSERT_TRUE(z->RenameEntry(0, QStringLiteral("house.pln")));
        ASSERT_TRUE(z->Save());
    }
    auto z = ZipArchive::Open(dir.Path("z.zip"));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->EntryNames(), (QStringList{QStringLiteral("house.pln"), QStringLiteral("b")}));
}

TEST(ZipArchive, NotAnArchive) {
    TempFolder dir;
    ASSERT_TRUE(dir.Write("x.zip", "PK\x03\x04 but nothing else"));
    QString err;
    EXPECT_FALSE(ZipArchive::Open(dir.Path("x.zip"), &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(ZipArchive::Open(dir.Path("missing.zip")));
}

}  // namespace
}  // namespace krvvu
