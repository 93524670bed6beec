// Start-up and shutdown without a window: the start-up choice, the single
// instance mark, the help pages check, the error log and the last writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "SessionTestSupport.h"
#include "plan/Prompter.h"
#include "plan/RecentList.h"
#include "session/ErrorLog.h"
#include "session/HelpPages.h"
#include "session/Lifecycle.h"
#include "session/SingleInstance.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

// Each row gives ChooseStartup a Shift state, the arguments and a file test. Shift wins over any
// argument. A path in quotes with a trailing space is still found. Paths that do not exist are
// dropped, and so is an existing file that is not a plan file, while a.PLN shows that the
// extension is matched in either case. When no usable path is left, the choice is to ask the
// person.
TEST(StartupChoice, CommandLineShiftAndDialog) {
    test::TempFolder dir;
    const QString a = test::WritePlanFile(dir, QStringLiteral("a.PLN"), test::SquarePlan(100));
    const QString b = test::WritePlanFile(dir, QStringLiteral("b plan.pln"), test::SquarePlan(100));
    dir.Write(QStringLiteral("notes.txt"), "x");
    // The file test is passed in as a lambda, and here it checks the real temporary folder.
    auto isFile = [](const QString& p) { return QFile::exists(p); };
    struct Row {
        bool shift;
        QStringList args;
        StartupChoice::Kind kind;
        QStringList paths;
    };
    const Row rows[] = {
        {true, {a}, StartupChoice::StartEmpty, {}},
        {false, {a}, StartupChoice::OpenFiles, {a}},
        {false, {QStringLiteral("\"") + b + QStringLiteral("\" ")}, StartupChoice::OpenFiles, {b}},
        {false, {a, dir.Path(QStringLiteral("missing.pln")), b}, StartupChoice::OpenFiles, {a, b}},
        {false, {dir.Path(QStringLiteral("missing.pln"))}, StartupChoice::AskPerson, {}},
        {false, {dir.Path(QStringLiteral("notes.txt"))}, StartupChoice::AskPerson, {}},
        {false, {}, StartupChoice::AskPerson, {}},
    };
    // Kept paths stay in argument order with the missing one skipped, so {a, missing, b} gives {a,
    // b}.
    for (const Row& r : rows) {
        const StartupChoice c = ChooseStartup(r.shift, r.args, isFile);
        EXPECT_EQ(c.kind, r.kind) << r.args.join(',').toStdString();
        EXPECT_EQ(c.paths, r.paths);
    }
}

TEST(StartupChoice, UpdateNoteAndLastPlanCaption) {
    // The note needs "updated" followed by a version. A lone "UPDATED" with no version gives no
    // note, and neither do arguments that start with a file name.
    EXPECT_EQ(UpdateNote({QStringLiteral("updated"), QStringLiteral("2.1")}, QStringLiteral("Korvane Viewer")),
              QStringLiteral("Korvane Viewer has been updated to version 2.1\r\n"));
    EXPECT_TRUE(UpdateNote({QStringLiteral("UPDATED")}, QStringLiteral("T")).isEmpty());
    EXPECT_TRUE(UpdateNote({QStringLiteral("a.pln"), QStringLiteral("2")}, QStringLiteral("T")).isEmpty());
    // The caption keeps only the file name, lowercases it and quotes it after "Open:" and two
    // spaces.
    EXPECT_EQ(LastPlanCaption(QStringLiteral("/home/u/Plans/My House.PLN")), QStringLiteral("Open:  \"my house.pln\""));
}

// The mark is kept in the given folder under the given name. A second object with the same name
// sees it, one with another name does not, and once the first object is destroyed the mark is
// gone.
TEST(SingleInstance, ASecondMarkFindsTheFirst) {
    test::TempFolder dir;
    auto first = std::make_unique<SingleInstance>(dir.Root(), QStringLiteral("krvvu"));
    EXPECT_FALSE(first->AnotherIsRunning());
    first->MarkRunning();
    SingleInstance second(dir.Root(), QStringLiteral("krvvu"));
    EXPECT_TRUE(second.AnotherIsRunning());
    SingleInstance other(dir.Root(), QStringLiteral("krv_dr"));
    EXPECT_FALSE(other.AnotherIsRunning());
    first.reset();
    SingleInstance third(dir.Root(), QStringLiteral("krvvu"));
    EXPECT_FALSE(third.AnotherIsRunning());
    // The question text breaks its lines with bare \r, not \r\n.
    EXPECT_EQ(AlreadyRunningText(QStringLiteral("krvvu")),
              QStringLiteral("krvvu is already running.\r\rDo you want to start a second instance?"));
}

// "123456789" is the usual check input for CRC-16/XMODEM and gives 0x31C3, and empty input gives
// 0.
TEST(HelpPages, Crc16Xmodem) {
    EXPECT_EQ(Crc16Xmodem(QByteArrayView("123456789")), 0x31C3);
    EXPECT_EQ(Crc16Xmodem(QByteArrayView("")), 0);
    EXPECT_EQ(Crc16Xmodem(QByteArrayView("A")), 0x58E5);
}

TEST(HelpPages, TheArchiveIsUnpackedWhenTheSumDiffers) {
    test::TempFolder dir;
    const QString user = dir.Path(QStringLiteral("user/"));
    const QString help = dir.Path(QStringLiteral("user/HtmlDocs/"));
    QDir().mkpath(help);
    ScriptedPrompter prompter;
    const QByteArray page1 = "<html>one</html>", page2 = "<html>two</html>";
    // The archive is a zip named html.gde in the user folder. Only the .html pages count toward
    // the sum, whatever the case of their extension, while logo.gif is unpacked but not summed.
    ASSERT_TRUE(writer::WriteZip(user + QStringLiteral("html.gde"), {{QStringLiteral("index.html"), page1},
                                                                     {QStringLiteral("Two.HTML"), page2},
                                                                     {QStringLiteral("logo.gif"), "GIF89a"}}));
    // The sum adds each page's 16-bit CRC in int64_t, so many pages cannot overflow it.
    const int64_t sum = int64_t(Crc16Xmodem(page1)) + Crc16Xmodem(page2);

    // No pages and no check file yet.
    EXPECT_TRUE(CheckHelpPages(user, help, prompter));
    EXPECT_EQ(HelpPagesSum(help), sum);
    // The unpacked sum is stored in hlp.crc in the user folder, and a later check compares against
    // it.
    EXPECT_EQ(ReadStoredHelpSum(user + QStringLiteral("hlp.crc")), sum);
    EXPECT_TRUE(QFile::exists(help + QStringLiteral("logo.gif")));

    // Pages as unpacked: nothing to do.
    EXPECT_FALSE(CheckHelpPages(user, help, prompter));
    // A page changed: unpacked again.
    QFile f(help + QStringLiteral("index.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("changed");
    f.close();
    // Editing index.html changes the sum, so the archive is unpacked again and the original page
    // comes back.
    EXPECT_TRUE(CheckHelpPages(user, help, prompter));
    EXPECT_EQ(HelpPagesSum(help), sum);

    // A check file that holds no number counts as -1.
    QFile crc(user + QStringLiteral("hlp.crc"));
    ASSERT_TRUE(crc.open(QIODevice::WriteOnly));
    crc.write("junk\r\n");
    crc.close();
    // Junk and a missing file both read as -1, and no real sum of non-negative CRCs can equal
    // that.
    EXPECT_EQ(ReadStoredHelpSum(user + QStringLiteral("hlp.crc")), -1);
    EXPECT_EQ(ReadStoredHelpSum(user + QStringLiteral("none.crc")), -1);
}

TEST(HelpPages, WithoutPagesOrArchiveTheSumZeroIsWritten) {
    test::TempFolder dir;
    ScriptedPrompter prompter;
    // With neither a help folder nor an archive, the sum over no pages is 0. That 0 is written to
    // hlp.crc in the given root, and the call reports no unpacking.
    EXPECT_FALSE(CheckHelpPages(dir.Root(), dir.Path(QStringLiteral("help")), prompter));
    EXPECT_EQ(ReadStoredHelpSum(dir.Path(QStringLiteral("hlp.crc"))), 0);
    // A file that is no zip archive is not unpacked.
    dir.Write(QStringLiteral("html.gde"), "not a zip");
    // An html.gde that is not a zip is left alone, so the call still returns false.
    EXPECT_FALSE(CheckHelpPages(dir.Root(), dir.Path(QStringLiteral("help")), prompter));
}

TEST(ErrorLog, RecordsOnlyWhenSwitchedOnAndIsTrimmedPastTheLimit) {
    test::TempFolder dir;
    ErrorLog log;
    log.SetPath(dir.Path(QStringLiteral("errorlog.log")));
    log.SetSubject(QStringLiteral("KRV_VIEWER:"));
    log.SetExtraLines({QStringLiteral("MS User Name:        me")});
    // While the log is off, Record returns false and creates no file.
    EXPECT_FALSE(log.Record(QStringLiteral("first")));
    EXPECT_FALSE(dir.Exists(QStringLiteral("errorlog.log")));
    log.SetEnabled(true);
    EXPECT_TRUE(log.Record(QStringLiteral("second")));
    const QByteArray text = dir.Read(QStringLiteral("errorlog.log"));
    EXPECT_TRUE(text.startsWith("KRV_VIEWER:"));
    // The file starts with the subject, and the extra lines come before the message, each ending
    // in \n.
    EXPECT_TRUE(text.contains("MS User Name:        me\nsecond\n"));

    dir.Write(QStringLiteral("small.log"), QByteArray(kErrorLogLimit, 'x'));
    dir.Write(QStringLiteral("big.log"), QByteArray(kErrorLogLimit + 1, 'x'));
    // A file of exactly kErrorLogLimit bytes is kept. One byte more makes TrimErrorLog delete it
    // and return true.
    EXPECT_FALSE(TrimErrorLog(dir.Path(QStringLiteral("small.log"))));
    EXPECT_TRUE(TrimErrorLog(dir.Path(QStringLiteral("big.log"))));
    EXPECT_TRUE(dir.Exists(QStringLiteral("small.log")));
    EXPECT_FALSE(dir.Exists(QStringLiteral("big.log")));
}

class ShutdownWrites : public ::testing::Test {
protected:
    QString Ini(const QString& section, const QString& key) const {
        return IniReader(dir.Path(QStringLiteral("krvvu.ini"))).ReadString(section, key, QStringLiteral("<none>"));
    }
    test::TempFolder dir;
    Settings settings;
};

TEST_F(ShutdownWrites, RecentFilesLastPlanAndLineColour) {
    RecentList recent;
    recent.Add(QStringLiteral("/p/b.pln"));
    recent.Add(QStringLiteral("/p/a.pln"));
    Settings& s = settings;
    s.lineColour = 255;
    ASSERT_TRUE(WriteLastSettings(dir.Path(QStringLiteral("krvvu.ini")), dir.Path(QStringLiteral("MRUFILES.MRU")),
                                  recent, QStringLiteral("/p/a.pln"), s));
    // Each Add puts the newest entry first, so adding b then a writes a then b, each ending in
    // \r\n. Line colour 255 is stored as decimal text.
    EXPECT_EQ(dir.Read(QStringLiteral("MRUFILES.MRU")), QByteArray("/p/a.pln\r\n/p/b.pln\r\n"));
    EXPECT_EQ(Ini(QStringLiteral("GENERAL PREFERENCES"), QStringLiteral("Last Plan Name")), QStringLiteral("/p/a.pln"));
    EXPECT_EQ(Ini(QStringLiteral("DRAWING OPTIONS"), QStringLiteral("Line Color")), QStringLiteral("255"));
}

TEST_F(ShutdownWrites, AnUnnamedPlanLeavesTheLastPlanName) {
    Settings& s = settings;
    s.lastPlanName = QStringLiteral("/p/kept.pln");
    // Neither an "Unnamed Plan" name nor an empty name replaces the stored last plan name.
    for (const QString& current : {QStringLiteral("Unnamed Plan 3"), QString()}) {
        ASSERT_TRUE(WriteLastSettings(dir.Path(QStringLiteral("krvvu.ini")), dir.Path(QStringLiteral("MRUFILES.MRU")),
                                      RecentList{}, current, s));
        EXPECT_EQ(Ini(QStringLiteral("GENERAL PREFERENCES"), QStringLiteral("Last Plan Name")),
                  QStringLiteral("/p/kept.pln"));
    }
    // With an empty recent list the recent-files file reads back empty.
    EXPECT_EQ(dir.Read(QStringLiteral("MRUFILES.MRU")), QByteArray());
}

TEST_F(ShutdownWrites, AFailingWriteIsReportedAndTheOthersStillHappen) {
    RecentList recent;
    recent.Add(QStringLiteral("/p/a.pln"));
    // The recent-files path is a folder: that write fails.
    QDir().mkpath(dir.Path(QStringLiteral("MRUFILES.MRU")));
    EXPECT_FALSE(WriteLastSettings(dir.Path(QStringLiteral("krvvu.ini")), dir.Path(QStringLiteral("MRUFILES.MRU")),
                                   recent, QStringLiteral("/p/a.pln"), settings));
    // WriteLastSettings returns false for the failed write but has still written the ini.
    EXPECT_EQ(Ini(QStringLiteral("GENERAL PREFERENCES"), QStringLiteral("Last Plan Name")), QStringLiteral("/p/a.pln"));
}

TEST_F(ShutdownWrites, FirstRunShowsTheZoomBarAndOffersTheSample) {
    // A run counts as the first while MRUFILES.MRU is missing, and even an empty file ends that.
    EXPECT_TRUE(IsFirstRun(dir.Path(QStringLiteral("MRUFILES.MRU"))));
    Settings& s = settings;
    ApplyFirstRun(s, dir.Path(QStringLiteral("Data/")), dir.Path(QStringLiteral("krvvu.ini")));
    // The sample plan is Startup.Pln inside the given data folder. The zoom buttons are turned on
    // both in the settings and in the ini.
    EXPECT_EQ(s.lastPlanName, dir.Path(QStringLiteral("Data/Startup.Pln")));
    EXPECT_TRUE(s.zoomButtons);
    EXPECT_EQ(Ini(QStringLiteral("VIEW SETTINGS"), QStringLiteral("Zoom Buttons")), QStringLiteral("1"));
    dir.Write(QStringLiteral("MRUFILES.MRU"), "");
    EXPECT_FALSE(IsFirstRun(dir.Path(QStringLiteral("MRUFILES.MRU"))));
}

}  // namespace
}  // namespace krvvu
