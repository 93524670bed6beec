/*
 * Exercises the plan collection and its helpers through their public calls: PlanSet's startup
 * plan, slot choice for opening, naming, lookup, closing and index checks; Plan revisions; the
 * shortening of long plan names to at most 50 characters; and the recent-files list with its
 * order, case folding, cap and file round trip. Each fixture test starts from a fresh PlanSet
 * whose startup plan already exists, paired with its own ActivePlanState, so nothing carries over
 * between tests.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "plan/Errors.h"
#include "plan/Plan.h"
#include "plan/PlanSet.h"
#include "plan/PlanWriter.h"
#include "plan/RecentList.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

class PlanSetTest : public ::testing::Test {
protected:
    // CreateStartupPlan runs before every test body, because each fixture test relies on one plan
    // already sitting at index 0.
    PlanSetTest() { set.CreateStartupPlan(state); }
    PlanSet set;
    // Kept apart from the set and handed into each call; PlanSet calls read and update its active
    // index and current file name.
    ActivePlanState state;
};

TEST_F(PlanSetTest, StartupPlanIsNamedWithCounterZeroAndIsPristine) {
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(set.PlanName(0), QStringLiteral("Unnamed Plan 0"));
    EXPECT_TRUE(state.currentFileName.isEmpty());
    EXPECT_TRUE(set.IsPristine());
    EXPECT_EQ(&set.ActivePlan(state), &set.At(0));
}

TEST_F(PlanSetTest, FirstOpenReusesTheStartupPlanLaterOnesAddPlans) {
    // While only the pristine startup plan exists, opening a file reuses slot 0 instead of adding
    // a plan.
    EXPECT_EQ(set.ChooseOpenSlot(state), 0);
    set.At(0).fileName = QStringLiteral("/p/a.pln");
    set.At(0).Add(writer::Line({0, 0}, {1, 1}));
    set.At(0).zoom = 16;
    state.currentFileName = QStringLiteral("/p/a.pln");
    // A file name, an element and a zoom make the plan no longer pristine, so the next open has to
    // take a new slot.
    EXPECT_FALSE(set.IsPristine());

    // ChooseOpenSlot both returns the new slot and makes it the active one, as the activeIndex
    // check shows.
    const int b = set.ChooseOpenSlot(state);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(state.activeIndex, 1);
    // The plan left behind is untouched; the new one is empty and active.
    EXPECT_EQ(set.At(0).zoom, 16);
    EXPECT_EQ(set.At(0).Count(), 1);
    EXPECT_EQ(set.At(1).Count(), 0);
    EXPECT_EQ(&set.ActivePlan(state), &set.At(1));
}

TEST_F(PlanSetTest, AddPlanWithoutANameTakesTheNextNumber) {
    // The name comes from the same counter that gave the startup plan 0, so this one gets 1, and
    // AddPlan also writes that name into state.currentFileName.
    set.AddPlan(state);
    EXPECT_EQ(set.PlanName(1), QStringLiteral("Unnamed Plan 1"));
    EXPECT_EQ(state.currentFileName, QStringLiteral("Unnamed Plan 1"));
    EXPECT_EQ(state.activeIndex, 0);  // AddPlan does not switch
}

TEST_F(PlanSetTest, FindPlanIgnoresCaseAndTakesTheLast) {
    // With a current file name set, each AddPlan names its plan after it, so plans 1 and 2 both
    // carry "/p/A.pln"; the lookup below matches despite the different case and returns the later
    // one, 2.
    state.currentFileName = QStringLiteral("/p/A.pln");
    set.AddPlan(state);
    set.AddPlan(state);
    EXPECT_EQ(set.FindPlan(QStringLiteral("/P/a.PLN")), 2);
    EXPECT_EQ(set.FindPlan(QStringLiteral("/p/b.pln")), -1);
}

TEST_F(PlanSetTest, ClosingTheOnlyPlanLeavesAFreshOne) {
    set.At(0).Add(writer::Line({0, 0}, {1, 1}));
    // Closing the only plan does not leave the set empty: position 0 is refilled with an empty
    // plan whose name is empty, unlike the numbered startup name.
    set.ClosePlan(0);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_TRUE(set.PlanName(0).isEmpty());
    EXPECT_EQ(set.At(0).Count(), 0);
    set.ClosePlan(5);  // not a position: nothing happens
    set.ClosePlan(-1);
    EXPECT_EQ(set.Count(), 1);
}

TEST_F(PlanSetTest, ActivePlanOutOfRangeRaises) {
    // Index 3 is past the single plan, so ActivePlan throws EPlanIndexError instead of returning a
    // reference; FAIL marks the test failed if no exception comes.
    state.activeIndex = 3;
    try {
        set.ActivePlan(state);
        FAIL();
    } catch (const EPlanIndexError& e) {
        EXPECT_EQ(e.Text(), QStringLiteral("error: 3 not valid"));
    }
}

// A revision tells a measurer whether what it measured is still the plan:
// reading leaves it, anything that could change elements or layers moves
// it, and no two plan objects share one (a plan moved into another object,
// as a growing list of plans does, included).
TEST(PlanRevision, ChangesWithEveryWayToChangeAPlan) {
    Plan plan;
    plan.Add(writer::Line({0, 0}, {10, 10}));
    // Calling through a const reference picks the read-only overloads of At and Layers, which must
    // leave the revision as it was.
    const Plan& reading = plan;
    const Plan::Revision start = plan.CurrentRevision();
    (void)reading.At(0).Rec().BegPt();
    (void)reading.Layers().Count();
    EXPECT_EQ(plan.CurrentRevision(), start);

    struct Way {
        const char* name;
        std::function<void(Plan&)> change;
    };
    // Each entry is one kind of write, checked on its own by the loop below.
    const Way ways[] = {
        {"an element reached for writing",
         [](Plan& p) {
             p.At(0).Rec().SetBegPt({5, 5});
         }},
        {"an element added",
         [](Plan& p) {
             p.Add(writer::Line({0, 0}, {1, 1}));
         }},
        {"the last element removed", [](Plan& p) { p.RemoveLast(); }},
        {"the elements cleared", [](Plan& p) { p.ClearElements(); }},
        {"every element reached for one change",
         [](Plan& p) {
             p.ElementsToChange()[0]->Rec().SetBegPt({6, 6});
         }},
        {"the layers reached for writing", [](Plan& p) { p.Layers().SetAllVisible(false); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        // Each way is compared with the revision just before it, not with start, so a way that
        // fails to move it is caught even after earlier ways moved it.
        const Plan::Revision before = plan.CurrentRevision();
        w.change(plan);
        EXPECT_NE(plan.CurrentRevision(), before);
        // An element is put back before the next way, so At(0), RemoveLast and
        // ElementsToChange()[0] have one to work on, for example after ClearElements emptied the
        // plan.
        plan.Add(writer::Line({0, 0}, {10, 10}));
    }

    const Plan::Revision beforeMove = plan.CurrentRevision();
    // The object moved into must get a plan identity of its own, so a measurer holding the old
    // revision sees a change even though the elements are the same.
    Plan moved(std::move(plan));
    EXPECT_NE(moved.CurrentRevision().plan, beforeMove.plan);
    Plan other;
    EXPECT_NE(other.CurrentRevision().plan, moved.CurrentRevision().plan);
}

TEST(ShortenPlanName, Rules) {
    const QString p60 = QStringLiteral("/home/user/Documents/krv/Viewer/Data/some-long-plan-name.pln");
    // The expected output for p60 below depends on this exact length.
    ASSERT_EQ(p60.size(), 60);
    struct Case {
        QString in, out;
    };
    // Inputs of 50 characters or fewer come back unchanged; 51 characters is the first length that
    // gets cut, to 47 characters plus "...".
    const std::vector<Case> cases = {
        {QStringLiteral("/short/a.pln"), QStringLiteral("/short/a.pln")},
        {QString(50, QLatin1Char('a')), QString(50, QLatin1Char('a'))},
        // No separator (f = l = 0): the first 47 characters and "...".
        {QString(51, QLatin1Char('b')), QString(47, QLatin1Char('b')) + QStringLiteral("...")},
        // g = 13 < l - f: the head, "..." and the whole last part.
        {p60, QStringLiteral("/home/user/Documents/kr.../some-long-plan-name.pln")},
        // The only separators near the start: first folder, "...", a piece from the last separator, "...".
        {QStringLiteral("C:\\d\\") + QString(60, QLatin1Char('n')),
         QStringLiteral("C:\\...\\") + QString(40, QLatin1Char('n')) + QStringLiteral("...")},
        {QStringLiteral("C:\\") + QString(60, QLatin1Char('n')),
         QStringLiteral("C:\\") + QString(44, QLatin1Char('n')) + QStringLiteral("...")},
    };
    for (const auto& c : cases) {
        const QString got = ShortenPlanName(c.in);
        EXPECT_EQ(got, c.out) << c.in.toStdString();
        // Whatever rule produced it, every result has to fit in 50 characters.
        EXPECT_LE(got.size(), 50);
    }
}

TEST(RecentList, OrderCaseAndLimit) {
    RecentList r;
    r.Add(QStringLiteral("/a.pln"));
    r.Add(QStringLiteral("/b.pln"));
    // Adding a name already present moves it to the front instead of listing it twice.
    r.Add(QStringLiteral("/a.pln"));
    EXPECT_EQ(r.Entries(), (QStringList{QStringLiteral("/a.pln"), QStringLiteral("/b.pln")}));
    // The match ignores case, and the newest spelling replaces the old one.
    r.Add(QStringLiteral("/B.PLN"));
    EXPECT_EQ(r.Entries(), (QStringList{QStringLiteral("/B.PLN"), QStringLiteral("/a.pln")}));
    // An empty name is not added.
    r.Add(QString());
    EXPECT_EQ(r.Entries().size(), 2);
    // Eleven more names push the list past its cap of 10, so the oldest drop off the end: /p10
    // ends up first and /p1 last, while /p0, /B.PLN and /a.pln are gone.
    for (int i = 0; i < 11; ++i) r.Add(QStringLiteral("/p%1.pln").arg(i));
    EXPECT_EQ(r.Entries().size(), 10);
    EXPECT_EQ(r.Entries().first(), QStringLiteral("/p10.pln"));
    EXPECT_EQ(r.Entries().last(), QStringLiteral("/p1.pln"));
}

TEST(RecentList, FileRoundTripAndMissingFile) {
    test::TempFolder dir;
    RecentList r;
    // Loading a file that does not exist yet leaves the list empty instead of failing.
    r.Load(dir.Path("MRUFILES.MRU"));
    EXPECT_TRUE(r.Entries().isEmpty());
    r.Add(QStringLiteral("/one.pln"));
    r.Add(QStringLiteral("/two.pln"));
    ASSERT_TRUE(r.Save(dir.Path("MRUFILES.MRU")));
    // Save writes the newest name first, one per line, with CRLF endings.
    EXPECT_EQ(dir.Read("MRUFILES.MRU"), QByteArray("/two.pln\r\n/one.pln\r\n"));
    // The file is made read-only for its owner before it is loaded back; the last check expects
    // the owner's write permission to be back after Load.
    QFile::setPermissions(dir.Path("MRUFILES.MRU"), QFileDevice::ReadOwner);
    RecentList back;
    back.Load(dir.Path("MRUFILES.MRU"));
    EXPECT_EQ(back.Entries(), r.Entries());
    EXPECT_TRUE(QFile::permissions(dir.Path("MRUFILES.MRU")) & QFileDevice::WriteOwner);
}

}  // namespace
}  // namespace krvvu
