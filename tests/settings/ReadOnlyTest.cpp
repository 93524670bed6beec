// Clearing the read-only state of the settings file.
#include <gtest/gtest.h>

#include <QFile>

#include "plan/Prompter.h"
#include "plan/TestFiles.h"
#include "settings/ReadOnly.h"

namespace krvvu {
namespace {

// The owner, group and other bits; Qt's "user" bits say what this process
// may do, which for the super-user is not what the file says.
QFile::Permissions ModeBits(const QString& path) {
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

TEST(ClearReadOnly, GivesTheOwnerWriteBackAndKeepsTheRest) {
    test::TempFolder dir;
    const QString path = dir.Path("s.ini");
    ASSERT_TRUE(dir.Write("s.ini", "[S]\n"));
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
    ASSERT_TRUE(IsReadOnly(path));

    ScriptedPrompter prompter;
    EXPECT_TRUE(ClearReadOnly(path, prompter));
    EXPECT_EQ(ModeBits(path), readOnly | QFile::WriteOwner);
    EXPECT_FALSE(IsReadOnly(path));
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST(ClearReadOnly, LeavesWritableAndMissingFilesAlone) {
    test::TempFolder dir;
    const QString path = dir.Path("s.ini");
    ASSERT_TRUE(dir.Write("s.ini", "[S]\n"));
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, perms));
    ScriptedPrompter prompter;
    EXPECT_TRUE(ClearReadOnly(path, prompter));
    EXPECT_EQ(ModeBits(path), perms);
    EXPECT_TRUE(ClearReadOnly(dir.Path("missing.ini"), prompter));
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST(ClearReadOnly, FailureShowsTheSystemText) {
    // A process's status file is read-only and refuses every mode change,
    // whoever asks, so it stands for a file we may not change.
    const QString path = "/proc/self/status";
    if (!IsReadOnly(path)) GTEST_SKIP() << "no read-only process status file here";
    ScriptedPrompter prompter;
    EXPECT_FALSE(ClearReadOnly(path, prompter));
    EXPECT_EQ(prompter.Texts(), QStringList{"Error Copying File: Operation not permitted"});
}

}  // namespace
}  // namespace krvvu
