/*
 * Checks the folder table built from the documents folder, the program folder and the program
 * path, and the preparation that fills those folders on first start. PrepareFolders creates the
 * user folders and copies sample plans only into an empty plan folder. It copies the help archive
 * without replacing one the user already has, and creates the program-side picture and figure
 * folders. It throws KrvvuError when a user folder cannot be made. Each test works in its own
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "plan/Errors.h"
#include "plan/TestFiles.h"
#include "settings/Folders.h"

namespace krvvu {
namespace {

using test::TempFolder;

TEST(Folders, TableFromDocumentsAndProgramFolder) {
    const FolderTable t = MakeFolderTable(QStringLiteral("/home/u/Documents"), QStringLiteral("/opt/k/share/krvvu"),
                                          QStringLiteral("/opt/k/bin/krvvu"));
    // User folders hang off the documents folder and program folders off the program folder, each
    // with a trailing slash. The settings file name comes from the program path.
    EXPECT_EQ(t.userDataFolder, QStringLiteral("/home/u/Documents/krv/Viewer/"));
    EXPECT_EQ(t.userPlanFolder, QStringLiteral("/home/u/Documents/krv/Viewer/Data/"));
    EXPECT_EQ(t.helpFolder, QStringLiteral("/home/u/Documents/krv/Viewer/HtmlDocs/"));
    EXPECT_EQ(t.programFolder, QStringLiteral("/opt/k/share/krvvu/"));
    EXPECT_EQ(t.pictureFolder, QStringLiteral("/opt/k/share/krvvu/BitmapImages/"));
    EXPECT_EQ(t.figureFolder, QStringLiteral("/opt/k/share/krvvu/Figures/"));
    EXPECT_EQ(t.settingsFile, QStringLiteral("/home/u/Documents/krv/Viewer/krvvu.ini"));
}

TEST(Folders, SettingsFileNameKeepsCaseAndReplacesTheExtension) {
    EXPECT_EQ(SettingsFileName(QStringLiteral("/x/Krvvu.exe")), QStringLiteral("Krvvu.ini"));
    EXPECT_EQ(SettingsFileName(QStringLiteral("/usr/bin/krvvu")), QStringLiteral("krvvu.ini"));
    // Only the last extension is replaced: a name without one gains .ini, and a dotted name loses
    // just its last part.
    EXPECT_EQ(SettingsFileName(QStringLiteral("krvvu-dev.1")), QStringLiteral("krvvu-dev.ini"));
    EXPECT_EQ(InstalledProgramFolder(QStringLiteral("/opt/k/bin")), QStringLiteral("/opt/k/share/krvvu"));
}

class PrepareFoldersTest : public ::testing::Test {
protected:
    PrepareFoldersTest() {
        // The samples differ in the case of their extension, and a subfolder sits among them that
        // must not be copied.
        QDir().mkpath(tmp.Path("program/Data"));
        tmp.Write("program/Data/Startup.Pln", "sample one");
        tmp.Write("program/Data/Other.pln", "sample two");
        QDir().mkpath(tmp.Path("program/Data/not-a-file"));
        tmp.Write("program/html.gde", "help archive");
        table = MakeFolderTable(tmp.Path("Documents"), tmp.Path("program"), QStringLiteral("krvvu"));
    }
    TempFolder tmp;
    FolderTable table;
};

TEST_F(PrepareFoldersTest, FirstStartMakesTheFoldersAndCopiesSamplesAndHelp) {
    std::vector<bool> busy;
    const PrepareResult r = PrepareFolders(table, [&](bool on) { busy.push_back(on); });
    EXPECT_TRUE(r.copiedSamples);
    EXPECT_TRUE(r.copiedHelpArchive);
    // The busy callback is told true before the copying and false after it.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(tmp.Read("Documents/krv/Viewer/Data/Startup.Pln"), QByteArray("sample one"));
    EXPECT_EQ(tmp.Read("Documents/krv/Viewer/Data/Other.pln"), QByteArray("sample two"));
    EXPECT_FALSE(tmp.Exists("Documents/krv/Viewer/Data/not-a-file"));
    EXPECT_TRUE(QFileInfo(tmp.Path("Documents/krv/Viewer/HtmlDocs")).isDir());
    EXPECT_EQ(tmp.Read("Documents/krv/Viewer/html.gde"), QByteArray("help archive"));
    EXPECT_TRUE(QFileInfo(tmp.Path("program/Figures")).isDir());
    for (const QString& sub : PictureSubfolders())
        EXPECT_TRUE(QFileInfo(tmp.Path("program/BitmapImages/" + sub)).isDir()) << sub.toStdString();
    EXPECT_EQ(PictureSubfolders().size(), 15);
}

TEST_F(PrepareFoldersTest, SamplesAreCopiedAgainOnlyWhenThePlanFolderIsEmpty) {
    PrepareFolders(table);
    tmp.Write("Documents/krv/Viewer/Data/Startup.Pln", "edited by the reader");
    QFile::remove(tmp.Path("Documents/krv/Viewer/Data/Other.pln"));
    // A help archive of the user's own must survive the next start.
    tmp.Write("Documents/krv/Viewer/html.gde", "user's own");
    PrepareResult r = PrepareFolders(table);
    EXPECT_FALSE(r.copiedSamples);
    EXPECT_FALSE(r.copiedHelpArchive);
    EXPECT_EQ(tmp.Read("Documents/krv/Viewer/Data/Startup.Pln"), QByteArray("edited by the reader"));
    EXPECT_EQ(tmp.Read("Documents/krv/Viewer/html.gde"), QByteArray("user's own"));

    // Once the plan folder holds no files, the samples are copied again.
    QFile::remove(tmp.Path("Documents/krv/Viewer/Data/Startup.Pln"));
    r = PrepareFolders(table);
    EXPECT_TRUE(r.copiedSamples);
    EXPECT_EQ(tmp.Read("Documents/krv/Viewer/Data/Other.pln"), QByteArray("sample two"));
}

TEST_F(PrepareFoldersTest, AUserFolderThatCannotBeMadeStopsTheStart) {
    // A plain file named Documents blocks the user folder.
    tmp.Write("Documents", "a file where the folder should be");
    EXPECT_THROW(PrepareFolders(table), KrvvuError);
}

}  // namespace
}  // namespace krvvu
