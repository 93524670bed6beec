// Tips of the day: the state file's name, stepping with wrap, the first
// showing, a read-only state file, the window's buttons and check box, and
// the 27 pictures the build draws.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "HelpFixture.h"
#include "help/TipWindow.h"
#include "help/TipWiz.h"
#include "settings/IniFile.h"
#include "settings/ReadOnly.h"

namespace krvvu {
namespace {

// KRVVU_DATA_DIR is defined by the build; the tip pictures live in its Tips folder.
const QString kTips = QStringLiteral(KRVVU_DATA_DIR "/Tips");

TEST(TipStateTest, FileIsNamedAfterTheProgram) {
    // The cases show the name lowercased with ".exe" in any case replaced by ".tip", and ".tip"
    // added when there is no extension.
    const struct {
        const char* program;
        const char* state;
    } cases[] = {{"Krvvu.exe", "krvvu.tip"}, {"krvvu", "krvvu.tip"}, {"KRV_DR.EXE", "krv_dr.tip"}};
    for (const auto& c : cases)
        EXPECT_EQ(TipStateFileName(QString::fromLatin1(c.program)), QString::fromLatin1(c.state)) << c.program;
}

TEST(TipStateTest, NextAndPreviousWrapAround) {
    test::TempFolder folder;
    ScriptedPrompter prompter;
    TipWiz tips(folder.Root(), QStringLiteral("krvvu"), prompter);
    // A new state starts at 0, and Previous from 0 wraps to kLastTip. kLastTip calls to Next from
    // 0 land on 26, so kLastTip is 26 and there are 27 tips. One more Next wraps to 0.
    EXPECT_EQ(tips.Current(), 0);
    tips.Previous();
    EXPECT_EQ(tips.Current(), TipWiz::kLastTip);
    tips.Next();
    EXPECT_EQ(tips.Current(), 0);
    for (int i = 0; i < TipWiz::kLastTip; ++i) tips.Next();
    EXPECT_EQ(tips.Current(), 26);
    tips.Next();
    EXPECT_EQ(tips.Current(), 0);
}

TEST(TipStateTest, NoUserFolderKeepsNoState) {
    ScriptedPrompter prompter;
    // With no user folder there is no state path, and Next and Save post no message.
    TipWiz tips(QStringLiteral("/nonexistent/krvvu-folder"), QStringLiteral("krvvu"), prompter);
    EXPECT_TRUE(tips.StatePath().isEmpty());
    tips.Next();
    tips.Save();
    EXPECT_TRUE(prompter.Log().empty());
}

class TipWindowTest : public ::testing::Test, public test::HelpFixture {
protected:
    // The tips pictures the build made, copied where the desk looks for them.
    void SetUp() override {
        // All 27 pictures, TIP0.bmp to TIP26.bmp, are copied into a Tips subfolder of the
        // fixture's folder, where the desk looks for them.
        ASSERT_TRUE(QDir(folder.Root()).mkpath(QStringLiteral("Tips")));
        for (int i = 0; i <= TipWiz::kLastTip; ++i) {
            const QString name = QStringLiteral("TIP%1.bmp").arg(i);
            ASSERT_TRUE(QFile::copy(kTips + QLatin1Char('/') + name, folder.Path(QStringLiteral("Tips/") + name)));
        }
    }
    QString StatePath() { return folder.Path(QStringLiteral("krvvu.tip")); }
    int StoredIndex() {
        // The default of -1 tells a missing key apart from a stored 0.
        return IniReader(StatePath()).ReadInteger(QStringLiteral("TIP"), QStringLiteral("Tip Index"), -1);
    }
    // The shown picture holds the tip's picture one pixel in from the left.
    bool ShowsTip(int index) {
        // Both images are converted to RGB32 so the comparison is pixel by pixel. A missing tip
        // picture counts as not shown.
        const QImage shown = Desk().Tips()->Shown().convertToFormat(QImage::Format_RGB32);
        const QImage tip = TipPicture(folder.Path(QStringLiteral("Tips")), index).convertToFormat(QImage::Format_RGB32);
        return !tip.isNull() && shown.copy(1, 0, tip.width(), tip.height()) == tip;
    }
};

TEST_F(TipWindowTest, FirstShowingWithoutStateIsTipOneAndCloseKeepsTheState) {
    ASSERT_FALSE(folder.Exists(QStringLiteral("krvvu.tip")));
    Desk().ShowTips();
    TipWindow* w = Desk().Tips();
    ASSERT_NE(w, nullptr);
    // With no state file the first showing advances from 0 to tip 1.
    EXPECT_EQ(Desk().TipState().Current(), 1);
    EXPECT_TRUE(ShowsTip(1));
    EXPECT_FALSE(ShowsTip(0));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Korvane Viewer Tip of the Day"));

    // Two Prev clicks go from 1 to 0 and then wrap to kLastTip; Next wraps back to 0.
    w->findChild<QPushButton*>(QStringLiteral("tipPrev"))->click();
    w->findChild<QPushButton*>(QStringLiteral("tipPrev"))->click();
    EXPECT_EQ(Desk().TipState().Current(), TipWiz::kLastTip);
    EXPECT_TRUE(ShowsTip(TipWiz::kLastTip));
    w->findChild<QPushButton*>(QStringLiteral("tipNext"))->click();
    EXPECT_EQ(Desk().TipState().Current(), 0);
    EXPECT_TRUE(ShowsTip(0));

    w->ShowOnStartupBox()->setChecked(true);
    w->findChild<QPushButton*>(QStringLiteral("tipClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Desk().Tips(), nullptr);
    // Close stores the current index, 0, and the check box's value as Show Tips, which
    // TipsOnStartup then reports.
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_TRUE(IniReader(StatePath()).ReadBool(QStringLiteral("TIP"), QStringLiteral("Show Tips"), false));
    EXPECT_TRUE(Desk().TipsOnStartup());
    // The Options menu's toggle saves at once.
    Desk().ToggleTipsOnStartup();
    // The default of true means false can only come from the written file.
    EXPECT_FALSE(IniReader(StatePath()).ReadBool(QStringLiteral("TIP"), QStringLiteral("Show Tips"), true));

    // Escape closes the window too, keeping the check box and the tip.
    Desk().ShowTips();
    ASSERT_NE(Desk().Tips(), nullptr);
    Desk().Tips()->ShowOnStartupBox()->setChecked(true);
    QTest::keyClick(Desk().Tips(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Desk().Tips(), nullptr);
    // Reopening advanced from 0 to 1, and Escape stored that index and the checked box just as
    // Close does.
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_TRUE(IniReader(StatePath()).ReadBool(QStringLiteral("TIP"), QStringLiteral("Show Tips"), false));
}

TEST_F(TipWindowTest, ReadOnlyStateFileStillAdvancesAcrossRuns) {
    // The run starts at index 25 with tips wanted, and the file is made read-only.
    folder.Write(QStringLiteral("krvvu.tip"), "[TIP]\r\nTip Index=25\r\nShow Tips=1\r\n");
    QFile::setPermissions(StatePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(IsReadOnly(StatePath()));
    // Three runs of the program, each showing the tips once and closing them.
    for (int expected : {26, 0, 1}) {
        ScriptedPrompter runPrompter;
        TipWiz tips(folder.Root(), QStringLiteral("krvvu"), runPrompter);
        EXPECT_FALSE(IsReadOnly(StatePath()));
        EXPECT_TRUE(tips.ShowOnStartup());
        tips.Next();
        tips.Save();
        EXPECT_EQ(StoredIndex(), expected);
        EXPECT_TRUE(runPrompter.Log().empty());
        QFile::setPermissions(StatePath(), QFile::ReadOwner);
    }
}

TEST(TipPicturesTest, TheBuildDrawsTwentySevenSixteenColourTips) {
    QImage previous;
    for (int i = 0; i <= TipWiz::kLastTip; ++i) {
        const QImage tip = TipPicture(kTips, i);
        ASSERT_FALSE(tip.isNull()) << i;
        // Every picture is 303 by 118 with between 1 and 16 colours, and differs from the one
        // before it. Index 27, one past kLastTip, gives a null image.
        EXPECT_EQ(tip.size(), QSize(303, 118)) << i;
        EXPECT_LE(tip.colorCount(), 16) << i;
        EXPECT_GT(tip.colorCount(), 0) << i;
        EXPECT_NE(tip, previous) << i;  // each tip says something of its own
        previous = tip;
    }
    EXPECT_TRUE(TipPicture(kTips, TipWiz::kLastTip + 1).isNull());
}

}  // namespace
}  // namespace krvvu
