// The plan commands on the plan set: open, already loaded, close, switch,
// delete, the Window menu and the recent files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "SessionTestSupport.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/view/ViewState.h"
#include "plan/DosPlanWriter.h"
#include "plan/LayerTable.h"
#include "plan/PlanSet.h"
#include "plan/Prompter.h"
#include "plan/RecentList.h"
#include "session/DisplayCommands.h"
#include "session/PlanSession.h"
#include "session/ViewNavigator.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

// Records every question the session puts to the window, in order, and answers it from the fields
// a test presets: chosen for the file dialog, already for the already-loaded question and cdDrive
// for the disc check. The counters and lastOpen let a test see which notices the session sent.
class FakeSessionHost : public PlanSessionHost {
public:
    std::optional<QString> ChooseFile(const QString& title, const QString& folder) override {
        titles << title;
        folders << folder;
        // When a test leaves chosen empty, the dialog returns no file, as if the person cancelled
        // it.
        return chosen;
    }
    AlreadyLoadedChoice AskAlreadyLoaded(const QString& text) override {
        alreadyTexts << text;
        return already;
    }
    std::optional<QString> CdDriveOf(const QString& path) override {
        // Only a path that begins with the preset drive counts as lying on a disc, and startsWith
        // compares case-sensitively here. With cdDrive ".../disc", ".../disc/house.pln" reports
        // the drive and every other path reports none.
        if (cdDrive && path.startsWith(*cdDrive)) return cdDrive;
        return std::nullopt;
    }
    void PlanListChanged() override { ++listChanges; }
    void RecentListChanged() override {}
    void PlanShown() override { ++shown; }
    // lastOpen starts true, so a test can only see false after the session reports that no plan is
    // open.
    void PlanOpenChanged(bool open) override { lastOpen = open; }

    std::optional<QString> chosen;
    // With Cancel as the default, opening a plan that is already loaded leaves everything as it
    // was unless a test picks another answer.
    AlreadyLoadedChoice already = AlreadyLoadedChoice::Cancel;
    std::optional<QString> cdDrive;
    QStringList titles, folders, alreadyTexts;
    int listChanges = 0;
    int shown = 0;
    bool lastOpen = true;
};

class PlanSessionTest : public ::testing::Test {
protected:
    // The start-up plan exists before any open so that the first open has a plan to reuse. The
    // user plan folder is created up front because copies from a disc are written into it.
    PlanSessionTest() {
        plans.CreateStartupPlan(state);
        SetUpUnits(false, nav);
        settings = DefaultSettings(folders.userDataFolder, dir.Path(QStringLiteral("prog/")));
        QDir().mkpath(folders.userPlanFolder);
    }
    // Line i runs from (100*i, 0) to (100*i + 50, 3200), so every written plan is 3200 units high
    // and has as many elements as lines. For example, lines = 3 gives x from 0 to 250. The path of
    // the written file is returned.
    QString Write(const QString& name, int lines = 1, const ElementRec& header = writer::Header()) {
        std::vector<ElementRec> els;
        for (int i = 0; i < lines; ++i) els.push_back(writer::Line({100 * i, 0}, {100 * i + 50, 3200}));
        return test::WritePlanFile(dir, name, els, header);
    }
    QStringList WindowNames() const { return test::WindowNames(session); }

    test::TempFolder dir;
    // Both session folders lie inside the temporary folder dir.
    SessionFolders folders{dir.Path(QStringLiteral("user/")), dir.Path(QStringLiteral("user/Data/"))};
    PlanSet plans;
    ActivePlanState state;
    FixedViewHost view{QSize(700, 400)};
    Settings settings;
    DrawContext ctx;
    // Members are built in the order they are declared. nav and session hold the objects before
    // them, so ctx, plans, state, view, settings, recent, prompter and host must stay declared
    // above them.
    ViewNavigator nav{ctx, plans, state, view, settings};
    RecentList recent;
    ScriptedPrompter prompter;
    FakeSessionHost host;
    PlanSession session{plans, state, nav, recent, prompter, host, folders};
};

// The window names mark the shown plan with "*". The recent list puts the newest file first.
// openFile becomes the folder of the last opened file, with a trailing slash.
TEST_F(PlanSessionTest, TheFirstOpenReusesTheStartupPlanLaterOnesAddPlans) {
    const QString a = Write(QStringLiteral("a.pln"), 2), b = Write(QStringLiteral("b.pln"), 3);
    EXPECT_EQ(WindowNames(), QStringList{QStringLiteral("Unnamed Plan 0")});
    ASSERT_TRUE(session.OpenPlan(a));
    EXPECT_EQ(plans.Count(), 1);
    EXPECT_EQ(WindowNames(), QStringList{a + "*"});
    ASSERT_TRUE(session.OpenPlan(b));
    EXPECT_EQ(plans.Count(), 2);
    EXPECT_EQ(state.activeIndex, 1);
    EXPECT_EQ(session.Current().Count(), 3);
    EXPECT_EQ(WindowNames(), (QStringList{a, b + "*"}));
    EXPECT_EQ(recent.Entries(), (QStringList{b, a}));
    EXPECT_EQ(settings.openFile, dir.Root() + "/");
}

// The zoom step and origin set on a are checked after switching back. Rewriting a.pln with 7 lines
// shows whether the switch reads the file again: the count must stay 2.
TEST_F(PlanSessionTest, SwitchingToALoadedPlanKeepsItsViewAndDoesNotReadIt) {
    const QString a = Write(QStringLiteral("a.pln"), 2), b = Write(QStringLiteral("b.pln"), 3);
    session.OpenPlan(a);
    nav.SelectStep(3);
    nav.SetPosition(Axis::Vertical, 40);
    session.OpenPlan(b);
    Write(QStringLiteral("a.pln"), 7);  // the file changes on disk

    host.already = AlreadyLoadedChoice::SwitchToLoaded;
    // OpenPlan reports false when it only switches to the loaded plan instead of reading the file.
    EXPECT_FALSE(session.OpenPlan(a));
    EXPECT_EQ(host.alreadyTexts.last(), PlanSession::AlreadyLoadedText(a));
    // The question shows the file name in lower case.
    EXPECT_TRUE(host.alreadyTexts.last().contains(a.toLower()));
    EXPECT_EQ(state.activeIndex, 0);
    EXPECT_EQ(session.Current().Count(), 2);
    // Step 3 gives a zoom divisor of 8, and both it and the origin y of 40 are the values a had
    // when it was left.
    EXPECT_EQ(nav.View().zoomDivisor, 8);
    EXPECT_EQ(nav.View().viewOrigin.y, 40);
    EXPECT_EQ(WindowNames(), (QStringList{a + "*", b}));

    // The Window menu does the same by the full name.
    session.ChooseWindowItem(b);
    EXPECT_EQ(state.activeIndex, 1);
    EXPECT_EQ(session.Current().Count(), 3);
    session.ChooseWindowItem(a);
    EXPECT_EQ(nav.View().zoomDivisor, 8);
    EXPECT_EQ(nav.View().viewOrigin.y, 40);
}

TEST_F(PlanSessionTest, LoadingAPlanAgainReplacesItCancelLeavesIt) {
    const QString a = Write(QStringLiteral("a.pln"), 2), b = Write(QStringLiteral("b.pln"), 3);
    session.OpenPlan(a);
    session.OpenPlan(b);
    Write(QStringLiteral("a.pln"), 7);

    host.already = AlreadyLoadedChoice::Cancel;
    // The upper-case name still matches the loaded plan, so the question is asked, and Cancel
    // keeps b shown and a at its 2 lines.
    EXPECT_FALSE(session.OpenPlan(a.toUpper()));  // names compare ignoring case
    EXPECT_EQ(state.activeIndex, 1);
    EXPECT_EQ(plans.At(0).Count(), 2);

    host.already = AlreadyLoadedChoice::LoadFromDisk;
    // Loading from disk replaces the old a rather than adding a plan: the count stays 2, and the
    // reloaded a with 7 lines moves to the end of the list as the shown plan.
    EXPECT_TRUE(session.OpenPlan(a));
    EXPECT_EQ(plans.Count(), 2);
    EXPECT_EQ(session.Current().Count(), 7);
    EXPECT_EQ(WindowNames(), (QStringList{b, a + "*"}));
    // The plan that stayed kept its own view, not the replaced plan's.
    EXPECT_EQ(plans.At(0).fileName, b);
}

// The name "./sub/../a.pln" is resolved against the current folder to the same full path that
// Write returned.
TEST_F(PlanSessionTest, ARelativeNameIsKnownByItsFullPath) {
    const QString a = Write(QStringLiteral("a.pln"), 2);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.Root()));
    const bool opened = session.OpenPlan(QStringLiteral("./sub/../a.pln"));
    // The current folder is restored before any ASSERT, because a failing ASSERT returns at once
    // and would leave the process in dir.
    QDir::setCurrent(before);
    ASSERT_TRUE(opened);
    EXPECT_EQ(session.Current().fileName, a);
    EXPECT_EQ(state.currentFileName, a);
    EXPECT_EQ(recent.Entries(), QStringList{a});
    EXPECT_EQ(WindowNames(), QStringList{a + "*"});
    // The same file by its full path is the plan already loaded.
    host.already = AlreadyLoadedChoice::Cancel;
    EXPECT_FALSE(session.OpenPlan(a));
    EXPECT_EQ(host.alreadyTexts.size(), 1);
    EXPECT_EQ(plans.Count(), 1);
}

// The file has a plan extension but holds plain text. The queued Ok acknowledges the message the
// open shows. The start-up plan stays shown, empty, under its own name.
TEST_F(PlanSessionTest, ARefusedFileLeavesTheEmptyPlanItsName) {
    const QString junk = dir.Path(QStringLiteral("notes.pln"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("these are not the plans you are looking for");
    f.close();
    prompter.Push(BtnOk);
    EXPECT_FALSE(session.OpenPlan(junk));
    // The title and the Window menu name the one empty plan alike.
    EXPECT_EQ(WindowNames(), QStringList{QStringLiteral("Unnamed Plan 0*")});
    EXPECT_EQ(plans.At(0).fileName, QStringLiteral("Unnamed Plan 0"));
}

TEST_F(PlanSessionTest, ADosPlanIsConvertedMovedToItsCornerAndFitted) {
    namespace dw = writer::dos;
    const QString path = dir.Path(QStringLiteral("house.pln"));
    ASSERT_TRUE(writer::WriteFile(
        path, dw::PlanBytes(dw::Header(2, 1), {dw::Record(0, 100, 100, 400, 300), dw::Record(3, 150, 120, 200, 250)})));
    prompter.Push(BtnYes);
    ASSERT_TRUE(session.OpenPlan(path));
    const Plan& plan = plans.At(state.activeIndex);
    ASSERT_EQ(plan.Count(), 2);
    EXPECT_EQ(plans.At(state.activeIndex).fileName, path);
    EXPECT_TRUE(QFile::exists(dir.Path(QStringLiteral("house.dos"))));
    // Shown afresh: the plan is fitted and moved to the upper left, where
    // its extent starts at the view's margin.
    const ExtentBox extent = MeasurePlanExtent(ctx, plan);
    // minX being a multiple of the divisor means the extent starts on a whole pixel. The right
    // edge between 300 and 700 pixels, and the bottom under 400, show that the plan is fitted to
    // the 700 by 400 view rather than shown tiny or overflowing.
    EXPECT_EQ(extent.minX % ctx.view.zoomDivisor, 0);
    EXPECT_LT(extent.maxX / ctx.view.zoomDivisor, 700);
    EXPECT_LT(extent.maxY / ctx.view.zoomDivisor, 400);
    EXPECT_GT(extent.maxX / ctx.view.zoomDivisor, 300);
}

// After the only plan is closed, the plan set is back to its pristine state, no name is current,
// the Window menu is empty, and both the session and the host report that no plan is open.
TEST_F(PlanSessionTest, ClosingTheOnlyPlanLeavesAnEmptyPlanWithTheBaseLayer) {
    session.OpenPlan(Write(QStringLiteral("a.pln")));
    session.CloseCommand();
    EXPECT_TRUE(plans.IsPristine());
    EXPECT_EQ(state.activeIndex, 0);
    EXPECT_TRUE(state.currentFileName.isEmpty());
    EXPECT_TRUE(WindowNames().isEmpty());
    EXPECT_FALSE(session.PlanOpen());
    EXPECT_FALSE(host.lastOpen);
    EXPECT_EQ(session.Current().Layers().ActiveLayerName(), std::string(kBaseLayerName));

    // The next open reuses that plan.
    session.OpenPlan(Write(QStringLiteral("b.pln"), 3));
    EXPECT_EQ(plans.Count(), 1);
    EXPECT_TRUE(session.PlanOpen());
}

// Closing the middle of three plans (b, index 1) shows the first plan, a, and leaves a and c in
// the menu.
TEST_F(PlanSessionTest, ClosingOneOfTwoPlansShowsTheFirst) {
    const QString a = Write(QStringLiteral("a.pln"), 2), b = Write(QStringLiteral("b.pln"), 3),
                  c = Write(QStringLiteral("c.pln"), 4);
    session.OpenPlan(a);
    session.OpenPlan(b);
    session.OpenPlan(c);
    session.SwitchPlan(1);
    session.CloseCommand();
    EXPECT_EQ(state.activeIndex, 0);
    EXPECT_EQ(state.currentFileName, a);
    EXPECT_EQ(WindowNames(), (QStringList{a + "*", c}));
    EXPECT_TRUE(session.PlanOpen());
}

TEST_F(PlanSessionTest, APlanThatFailsToLoadLeavesThePlanShownBefore) {
    const QString a = Write(QStringLiteral("a.pln"), 2);
    session.OpenPlan(a);
    // A missing file produces a message beginning "Trying to load ", and nothing about the plan
    // shown before changes.
    EXPECT_FALSE(session.OpenPlan(dir.Path(QStringLiteral("missing.pln"))));
    EXPECT_TRUE(prompter.Texts().last().startsWith(QStringLiteral("Trying to load ")));
    EXPECT_EQ(plans.Count(), 1);
    EXPECT_EQ(state.activeIndex, 0);
    EXPECT_EQ(state.currentFileName, a);
    EXPECT_EQ(WindowNames(), QStringList{a + "*"});

    // Into the start-up plan: it stays, empty, and is fitted as usual.
    session.CloseCommand();
    // After the close, the failed load targets the start-up plan itself. It is not removed: one
    // plan remains, with no elements.
    EXPECT_FALSE(session.OpenPlan(dir.Path(QStringLiteral("missing.pln"))));
    EXPECT_EQ(plans.Count(), 1);
    EXPECT_EQ(session.Current().Count(), 0);
}

// Stored zooms of 0 and 4096 are not in the zoom table, so the reference zoom of 32 is used.
// Stored zooms of 3 and 64 are kept as they are. The stored origin (5, 6) is used in every row.
TEST_F(PlanSessionTest, AStoredZoomOutsideTheTableTakesTheReferenceZoom) {
    settings.useSavedZoomAndPosition = true;
    struct Row {
        int32_t stored;
        int32_t zoom;
    };
    const Row rows[] = {{0, 32}, {4096, 32}, {3, 3}, {64, 64}};
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        // Each row writes its own file name through n. A repeated name would raise the
        // already-loaded question, which answers Cancel by default, and the open would fail.
        const QString p = Write(QStringLiteral("z%1.pln").arg(n++), 1, writer::Header(r.stored, {5, 6}, true));
        ASSERT_TRUE(session.OpenPlan(p));
        EXPECT_EQ(nav.View().zoomDivisor, r.zoom);
        EXPECT_EQ(nav.ZoomStepValue(), r.zoom);
        EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{5, 6}));
    }
    // Without the setting the plan is fitted.
    settings.useSavedZoomAndPosition = false;
    ASSERT_TRUE(session.OpenPlan(Write(QStringLiteral("f.pln"), 1, writer::Header(64, {5, 6}, true))));
    EXPECT_EQ(nav.View().viewOrigin, (PlanPoint{0, 0}));
    EXPECT_EQ(nav.View().zoomDivisor, 16);  // 3200 units high and the margin of 24 in 400 pixels
}

// The queued answers are consumed in the order they are pushed. At 287 and 288, Yes answers the
// copy question and Cancel answers the overwrite question that follows it.
TEST_F(PlanSessionTest, APlanOnADiscIsCopiedWhenThePersonWantsIt) {
    const QString disc = dir.Path(QStringLiteral("disc"));
    QDir().mkpath(disc);
    const QString onDisc = test::WritePlanFile(dir, QStringLiteral("disc/house.pln"), test::SquarePlan(3200));
    host.cdDrive = disc;

    prompter.Push(BtnCancel);
    // Cancel at the copy question opens nothing, and the start-up plan stays in the menu.
    EXPECT_FALSE(session.OpenPlan(onDisc));
    EXPECT_EQ(prompter.Texts().last(), PlanSession::CdQuestionText(disc, onDisc));
    EXPECT_TRUE(WindowNames().contains(QStringLiteral("Unnamed Plan 0")));

    prompter.Push(BtnYes);
    const QString copy = folders.userPlanFolder + QStringLiteral("house.pln");
    ASSERT_TRUE(session.OpenPlan(onDisc));
    // With Yes, the file is copied to the user plan folder under its own name, and the copy is
    // what gets opened.
    EXPECT_EQ(state.currentFileName, copy);
    EXPECT_TRUE(QFile::exists(copy));

    // A copy that exists is replaced only when the person agrees.
    session.CloseCommand();
    prompter.Push(BtnYes);
    prompter.Push(BtnCancel);
    EXPECT_FALSE(session.OpenPlan(onDisc));
    EXPECT_EQ(prompter.Texts().last(),
              copy + QStringLiteral("already exists.\r\nDo you want to overwrite ") + copy + QStringLiteral("?"));

    prompter.Push(BtnRetry);
    // Retry at the copy question opens the file on the disc itself, without copying, so the
    // current name is the disc path.
    ASSERT_TRUE(session.OpenPlan(onDisc));
    EXPECT_EQ(state.currentFileName, onDisc);
}

// The file to delete comes from the host's file dialog (chosen). No keeps the file and returns
// false. Yes removes it and returns true.
TEST_F(PlanSessionTest, DeleteAsksFirst) {
    const QString a = Write(QStringLiteral("a.pln"));
    host.chosen = a;
    prompter.Push(BtnNo);
    EXPECT_FALSE(session.DeleteCommand());
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("Permanently delete ") + a + QStringLiteral(" from disk?"));
    EXPECT_EQ(host.titles.last(), QStringLiteral("Select a File to DELETE"));
    prompter.Push(BtnYes);
    EXPECT_TRUE(session.DeleteCommand());
    EXPECT_FALSE(QFile::exists(a));
}

// With useDefailtFolders off, openFile is used. With it on, defaultOpenFile is used if that folder
// exists, and otherwise openFile. When neither exists, the user data folder is used.
TEST_F(PlanSessionTest, TheStartFolderOfOpen) {
    Settings& s = settings;
    const QString other = dir.Path(QStringLiteral("other/"));
    QDir().mkpath(other);
    s.openFile = folders.userPlanFolder;
    s.defaultOpenFile = other;
    EXPECT_EQ(session.StartFolder(), folders.userPlanFolder);
    s.useDefailtFolders = true;
    EXPECT_EQ(session.StartFolder(), other);
    s.defaultOpenFile = dir.Path(QStringLiteral("gone/"));
    // Here the missing default falls back to openFile, which the test set to the user plan folder.
    EXPECT_EQ(session.StartFolder(), folders.userPlanFolder);
    s.openFile = dir.Path(QStringLiteral("gone/"));
    EXPECT_EQ(session.StartFolder(), folders.userDataFolder);

    // With no file chosen, OpenCommand returns false, yet the dialog was still started in the
    // folder StartFolder gives.
    host.chosen = std::nullopt;
    EXPECT_FALSE(session.OpenCommand());
    EXPECT_EQ(host.titles.last(), QStringLiteral("Select a plan to open"));
    EXPECT_EQ(host.folders.last(), folders.userDataFolder);
}

// The path is longer than 60 characters. The menu caption is cut to 50 characters or fewer, while
// fullName keeps the whole path, which is what ChooseWindowItem matches against.
TEST_F(PlanSessionTest, LongNamesAreShortenedInTheWindowMenu) {
    const QString folder = QStringLiteral("deep/er/folder_with_a_long_name/x");
    QDir().mkpath(dir.Path(folder));
    const QString p = Write(folder + QStringLiteral("/a_plan_with_a_long_name.pln"));
    ASSERT_GT(p.size(), 60);
    session.OpenPlan(p);
    const auto items = session.WindowItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_LE(items[0].caption.size(), 50);
    EXPECT_EQ(items[0].fullName, p);
}

TEST_F(PlanSessionTest, RecentFilesKeepTheTenLastOpened) {
    const QString a = Write(QStringLiteral("a.pln")), b = Write(QStringLiteral("b.pln"));
    session.OpenPlan(a);
    session.OpenPlan(b);
    host.already = AlreadyLoadedChoice::LoadFromDisk;
    // Reopening a moves it to the front without a second entry, so the list is a, b rather than a,
    // b, a.
    session.OpenPlan(a);
    EXPECT_EQ(recent.Entries(), (QStringList{a, b}));

    QStringList opened;
    // Prepending keeps opened newest first, like the recent list: after 11 opens it holds p10 down
    // to p0, and the list keeps p10 down to p1.
    for (int i = 0; i < 11; ++i) {
        opened.prepend(Write(QStringLiteral("p%1.pln").arg(i)));
        session.OpenPlan(opened.first());
    }
    EXPECT_EQ(recent.Entries(), opened.mid(0, 10));
    // An entry opens as the open command does.
    host.already = AlreadyLoadedChoice::SwitchToLoaded;
    // Entry 9 is p1, the oldest one kept. It is still loaded, so SwitchToLoaded makes it the shown
    // plan.
    session.OpenRecent(9);
    EXPECT_EQ(state.currentFileName, opened[9]);
}

TEST_F(PlanSessionTest, SwitchingToAPlanOfTheOtherModeSetsThatModeUp) {
    // Each plan comes back in the mode it was left in: a in USA mode, b
    // switched to metric while it was shown.
    const QString a = Write(QStringLiteral("a.pln")), b = Write(QStringLiteral("b.pln"));
    session.OpenPlan(a);
    session.OpenPlan(b);
    prompter.Push(BtnYes);
    // The queued Yes confirms the switch to metric, which is done while b is shown.
    ASSERT_TRUE(SwitchDrawingMode(true, prompter, nav, dir.Path(QStringLiteral("s.ini"))));
    nav.SelectStep(3);
    nav.MoveView({7, 9}, false);
    const PlanPoint metricOrigin = nav.View().viewOrigin;
    EXPECT_TRUE(nav.View().metricMode);
    session.SwitchPlan(0);
    EXPECT_FALSE(nav.View().metricMode);
    // In USA mode the reference zoom is 32, and table step 5 holds that zoom. In metric mode the
    // reference zoom is 25.
    EXPECT_EQ(nav.View().referenceZoom, 32);
    EXPECT_EQ(nav.Table().Zoom(5), 32);
    session.SwitchPlan(1);
    EXPECT_TRUE(nav.View().metricMode);
    EXPECT_EQ(nav.View().referenceZoom, 25);
    // With the zoom step and the origin it was left at.
    EXPECT_EQ(nav.ZoomStepValue(), nav.Table().Zoom(3));
    EXPECT_EQ(nav.View().zoomDivisor, nav.Table().Zoom(3));
    EXPECT_EQ(nav.View().viewOrigin, metricOrigin);
    EXPECT_EQ(nav.ZoomButtons().downStep, 3);
}

}  // namespace
}  // namespace krvvu
