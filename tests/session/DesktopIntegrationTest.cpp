// Launchers and the plan file type in the user's folders, read back by the
// desktop's own tools (desktop-file-validate, xdg-mime) in the temporary
// home the test program runs in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "plan/TestFiles.h"
#include "session/DesktopIntegration.h"
#include "support/RequireTool.h"

namespace krvvu {
namespace {

// This runs a program, waits up to a minute and returns its output and error text joined and
// trimmed. It also passes back the exit code when a pointer is given. A timeout records a failed
// expectation, but the output read so far is still returned.
QString RunTool(const QString& program, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    if (code) *code = p.exitCode();
    // Joining both streams lets a validator's complaint show in the failure message whichever
    // stream it uses. An empty result then means the tool said nothing at all.
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// Each test gets places inside a temporary folder and a real, empty, owner-executable program file
// whose path holds blanks and a percent sign.
class DesktopIntegrationTest : public ::testing::Test {
protected:
    DesktopIntegrationTest() {
        // The desktop folder name carries a blank as well, so launcher paths with blanks are
        // exercised there too.
        places.desktop = dir.Path(QStringLiteral("Desk top"));
        places.applications = dir.Path(QStringLiteral("data/applications"));
        places.autostart = dir.Path(QStringLiteral("config/autostart"));
        // dataHome is the parent of the applications folder set just above.
        places.dataHome = dir.Path(QStringLiteral("data"));
        // A path with a blank and a percent sign shows the Exec line's quoting.
        program.programPath = dir.Path(QStringLiteral("my programs/100% krvvu"));
        program.programFileName = QStringLiteral("krvvu");
        program.title = QStringLiteral("Korvane Viewer");
        // The parent folder is made first because opening a file for writing does not create
        // missing folders.
        QDir().mkpath(dir.Path(QStringLiteral("my programs")));
        QFile exe(program.programPath);
        EXPECT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.close();
        // The permission is added to the existing ones, so the file stays readable and writable
        // and also becomes executable by its owner.
        QFile::setPermissions(program.programPath, QFile::permissions(program.programPath) | QFileDevice::ExeOwner);
    }
    test::TempFolder dir;
    DesktopPlaces places;
    ProgramIdentity program;
};

TEST_F(DesktopIntegrationTest, LaunchersAreValidMadeOnceAndRemoved) {
    KRVVU_REQUIRE_TOOL("desktop-file-validate", "desktop-file-utils");
    for (ShortcutPlace place : {ShortcutPlace::Desktop, ShortcutPlace::StartMenu, ShortcutPlace::StartupFolder}) {
        const QString folder = FolderOf(places, place);
        ASSERT_TRUE(CreateShortcut(places, place, program));
        // Creating a second time must succeed and still leave a single file, which the next check
        // confirms by listing the folder.
        ASSERT_TRUE(CreateShortcut(places, place, program)) << "creating twice";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("krvvu.desktop")});
        const QString entry = QDir(folder).filePath(QStringLiteral("krvvu.desktop"));
        int code = -1;
        const QString report = RunTool(QStringLiteral("desktop-file-validate"), {entry}, &code);
        EXPECT_EQ(code, 0) << report.toStdString();
        EXPECT_TRUE(report.isEmpty()) << report.toStdString();
        // Only the desktop launcher is marked executable; the start menu and startup entries are
        // not.
        EXPECT_EQ(QFileInfo(entry).isExecutable(), place == ShortcutPlace::Desktop);
        ASSERT_TRUE(RemoveShortcut(places, place, program));
        EXPECT_FALSE(QFileInfo::exists(entry));
        // Removing when the file is already gone still counts as success.
        EXPECT_TRUE(RemoveShortcut(places, place, program)) << "nothing left to remove";
    }
    const QString text = DesktopEntryText(program);
    // The program path is quoted and each percent sign is doubled, then the file field code
    // follows. For example, "100% krvvu" appears as "100%% krvvu" inside the quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + dir.Path(QStringLiteral("my programs/100%% krvvu")) +
                              QStringLiteral("\" %f\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MimeType=application/x-krvvu-plan;\n")));

    // With the desktop path cleared, both creating and removing on the desktop report failure
    // instead of writing elsewhere.
    DesktopPlaces unknown = places;
    unknown.desktop.clear();
    EXPECT_FALSE(CreateShortcut(unknown, ShortcutPlace::Desktop, program));
    EXPECT_FALSE(RemoveShortcut(unknown, ShortcutPlace::Desktop, program));
}

// The desktop folder is the one the user's desktop names, in their language.
TEST_F(DesktopIntegrationTest, TheDesktopFolderIsTheUsersOwn) {
    KRVVU_REQUIRE_TOOL("xdg-user-dir", "xdg-user-dirs");
    // The config folder comes from the environment the test program runs in, and user-dirs.dirs is
    // written there for the lookup to find.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(QDir().mkpath(config));
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // The $HOME in the file is expected to come back expanded to the home path, as the check below
    // shows.
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    dirs.close();
    const DesktopPlaces p = DesktopPlaces::FromEnvironment();
    // The file is removed before the checks, so later tests in the same home see the desktop
    // folder unchanged.
    dirs.remove();
    EXPECT_EQ(p.desktop, QDir::homePath() + QStringLiteral("/Schreibtisch"));
    EXPECT_EQ(p.applications, qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications"));
    EXPECT_EQ(p.autostart, config + QStringLiteral("/autostart"));
}

// After registering, the desktop's own tools say a .pln file is a plan and
// the viewer opens it. GIO answers for the file type, as file managers ask
// it: xdg-mime without a desktop session falls back to a reader that lets
// the system's older *.pln type win whatever the weights say.
TEST_F(DesktopIntegrationTest, PlanFilesOpenWithTheViewerAfterRegistering) {
    KRVVU_REQUIRE_TOOL("xdg-mime", "xdg-utils");
    KRVVU_REQUIRE_TOOL("gio", "libglib2.0-bin");
    KRVVU_REQUIRE_TOOL("update-mime-database", "shared-mime-info");
    const DesktopPlaces home = DesktopPlaces::FromEnvironment();
    // Registration uses the places read from the real environment, and any error text comes back
    // in the optional.
    const auto error = RegisterPlanFileType(home, program);
    ASSERT_FALSE(error.has_value()) << error->toStdString();
    // The file name uses an upper-case extension and its body is 400 zero bytes. The content-type
    // check below expects the plan type for it all the same.
    ASSERT_TRUE(dir.Write(QStringLiteral("House.PLN"), QByteArray(400, '\0')));
    // endsWith is used because gio prints header lines before the attribute line.
    EXPECT_TRUE(RunTool(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"),
                                                QStringLiteral("standard::content-type"),
                                                dir.Path(QStringLiteral("House.PLN"))})
                    .endsWith(QStringLiteral("standard::content-type: application/x-krvvu-plan")));
    // xdg-mime answers with the desktop entry's file name, which must match the launcher written
    // into the applications folder.
    EXPECT_EQ(RunTool(QStringLiteral("xdg-mime"),
                      {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/x-krvvu-plan")}),
              QStringLiteral("krvvu.desktop"));
    EXPECT_TRUE(QFileInfo::exists(home.applications + QStringLiteral("/krvvu.desktop")));
}

// These are plain text functions with no fixture. The startup question names the program file
// name, while the association message names the title.
TEST(DesktopMessages, TextsOfTheStartUpTab) {
    ProgramIdentity p{QStringLiteral("/usr/bin/krvvu"), QStringLiteral("krvvu"), QStringLiteral("Korvane Viewer")};
    EXPECT_EQ(StartupShortcutQuestion(p), QStringLiteral("If you put a shortcut in the Startup Folder, krvvu will be "
                                                         "run each time you boot your computer.\r\n\r\nIs this what "
                                                         "you want?"));
    EXPECT_EQ(AssociatedMessage(p), QStringLiteral("Plan files are associated with Korvane Viewer.\r\nDouble click on "
                                                   "a plan file to start Korvane Viewer and load the file"));
    EXPECT_EQ(ShortcutCreatedMessage(ShortcutPlace::StartupFolder), QStringLiteral("Icon created in the Startup folder"));
    EXPECT_EQ(ShortcutRemovedMessage(ShortcutPlace::StartMenu), QStringLiteral("Icon removed from the Start Menu"));
}

}  // namespace
}  // namespace krvvu
