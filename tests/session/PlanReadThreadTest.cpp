// Opening a plan with the read on another thread: the same plan as a read
// here, the reader's questions answered on this thread, and this thread's
// event loop running meanwhile while the plans stay as they are.
#include <gtest/gtest.h>

#include <QDir>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "SessionTestSupport.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"
#include "plan/PlanSet.h"
#include "plan/Prompter.h"
#include "plan/RecentList.h"
#include "session/DisplayCommands.h"
#include "session/PlanReadThread.h"
#include "session/PlanSession.h"
#include "session/ViewNavigator.h"
#include "settings/Settings.h"
#include "support/Gate.h"

namespace krvvu {
namespace {

namespace w = writer;

// When threaded, RunPlanRead hands the read to ReadOnAnotherThread. The work there records the
// thread, may block on the gate, and runs the read with the answering object for that side.
// Otherwise the base class runs the read on this thread. The other overrides give neutral answers:
// no file chosen, Cancel when a plan is already loaded, and no CD drive.
class ReadHost : public PlanSessionHost {
public:
    std::optional<QString> ChooseFile(const QString&, const QString&) override { return std::nullopt; }
    AlreadyLoadedChoice AskAlreadyLoaded(const QString&) override { return AlreadyLoadedChoice::Cancel; }
    std::optional<QString> CdDriveOf(const QString&) override { return std::nullopt; }
    void PlanListChanged() override {}
    void RecentListChanged() override {}
    void PlanShown() override {}
    void PlanOpenChanged(bool) override {}
    void RunPlanRead(const QString& path, const ReadAnswering& answering, const PlanRead& read) override {
        if (!threaded) return PlanSessionHost::RunPlanRead(path, answering, read);
        ReadOnAnotherThread(answering, [&](const ReadAnswering& there) {
            readThread = QThread::currentThread();
            // A gate wait that fails only sets a flag for the test to check, and the read still
            // runs afterwards.
            if (gate && !gate->Wait()) gateTimedOut = true;
            read(there);
        });
    }

    bool threaded = false;
    test::Gate* gate = nullptr;
    // These two fields are written on the reading thread and read on the test thread, hence
    // atomics.
    std::atomic<QThread*> readThread = nullptr;
    std::atomic<bool> gateTimedOut = false;
};

// Answers from a script, noting the thread each question is asked on.
class ThreadNotingPrompter : public ScriptedPrompter {
public:
    using ScriptedPrompter::ScriptedPrompter;
    Button Ask(MsgKind kind, const QString& text, Buttons buttons) override {
        // The calling thread is noted before delegating, so tests can check that every question
        // arrives on the test's thread.
        threads.push_back(QThread::currentThread());
        return ScriptedPrompter::Ask(kind, text, buttons);
    }
    std::vector<QThread*> threads;
};

class NotingChooser : public PictureChooser {
public:
    std::optional<QString> ChoosePicture(const QString&, const QString& fileName) override {
        threads.push_back(QThread::currentThread());
        names << fileName;
        return chosen;
    }
    QString chosen;
    QStringList names;
    std::vector<QThread*> threads;
};

class NotingPreloader : public PicturePreloader {
public:
    int32_t Preload(const ElementRec& image) override {
        threads.push_back(QThread::currentThread());
        paths << QString::fromStdString(image.Txt());
        // The returned slot is the count of preloads plus 40, so the first preload gets 41 and the
        // second 42.
        return int32_t(paths.size()) + 40;
    }
    QStringList paths;
    std::vector<QThread*> threads;
};

// A session over plans of its own, reading here or on another thread.
struct World {
    // Members are built in declaration order, so every object that nav and session hold is
    // declared above them. The settings are assigned only after nav is built.
    explicit World(const test::TempFolder& dir, bool threaded)
        : folders{dir.Path(QStringLiteral("user/")), dir.Path(QStringLiteral("user/Data/"))} {
        plans.CreateStartupPlan(state);
        SetUpUnits(false, nav);
        settings = DefaultSettings(folders.userDataFolder, dir.Path(QStringLiteral("prog/")));
        host.threaded = threaded;
        session.SetReadServices(nullptr, &preloader, &chooser);
    }
    QStringList WindowNames() const { return test::WindowNames(session); }

    SessionFolders folders;
    PlanSet plans;
    ActivePlanState state;
    FixedViewHost view{QSize(700, 400)};
    Settings settings;
    DrawContext ctx;
    ViewNavigator nav{ctx, plans, state, view, settings};
    RecentList recent;
    ThreadNotingPrompter prompter;
    NotingChooser chooser;
    NotingPreloader preloader;
    ReadHost host;
    PlanSession session{plans, state, nav, recent, prompter, host, folders};
};

class PlanReadThreadTest : public ::testing::Test {
protected:
    QString WritePlan(const QString& name, int lines, PlanPoint origin = {}) {
        std::vector<ElementRec> els;
        // Each plan holds the given number of lines plus one text element, so n lines give n + 1
        // elements.
        for (int i = 0; i < lines; ++i) els.push_back(w::Line({100 * i, 7 * i}, {100 * i + 50, 3200}, i % 5));
        els.push_back(w::Text({40, 90}, "Kitchen", 12, 0, 3, "Arial", "Notes"));
        return test::WritePlanFile(dir, name, els, w::Header(8, origin, true));
    }
    static QByteArray Bytes(const Plan& plan) {
        // The raw records are joined in plan order, so equal bytes mean the same elements in the
        // same order.
        QByteArray all;
        for (int i = 0; i < plan.Count(); ++i) {
            const auto& b = plan.At(i).Rec().bytes;
            all.append(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        }
        return all;
    }

    test::TempFolder dir;
};

TEST_F(PlanReadThreadTest, APlanReadOnAnotherThreadIsThePlanReadHere) {
    const QString a = WritePlan(QStringLiteral("a.pln"), 30, {3, 4});
    const QString b = WritePlan(QStringLiteral("b.pln"), 12, {40, 50});
    // The same opens run in a world that reads here and in one that reads on another thread.
    World here(dir, false), there(dir, true);
    for (World* world : {&here, &there}) {
        ASSERT_TRUE(world->session.OpenPlan(a));
        ASSERT_TRUE(world->session.OpenPlan(b));
        // A failed read leaves the plan shown before, as it was.
        EXPECT_FALSE(world->session.OpenPlan(dir.Path(QStringLiteral("missing.pln"))));
        EXPECT_FALSE(world->session.Reading());
    }
    EXPECT_EQ(there.host.readThread.load() != nullptr, true);
    EXPECT_NE(there.host.readThread.load(), QThread::currentThread());
    ASSERT_EQ(there.plans.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const Plan& p = here.plans.At(i);
        const Plan& q = there.plans.At(i);
        EXPECT_EQ(q.Count(), p.Count());
        EXPECT_EQ(Bytes(q), Bytes(p));
        EXPECT_EQ(q.fileName, p.fileName);
        EXPECT_EQ(q.Layers().Count(), p.Layers().Count());
    }
    // b was written with 12 lines, so it holds 12 + 1 text element = 13.
    EXPECT_EQ(there.plans.At(1).Count(), 13);
    EXPECT_EQ(there.state.activeIndex, 1);
    EXPECT_EQ(there.state.currentFileName, b);
    EXPECT_EQ(there.WindowNames(), (QStringList{a, b + "*"}));
    EXPECT_EQ(there.recent.Entries(), (QStringList{b, a}));
    EXPECT_EQ(there.nav.View().viewOrigin, here.nav.View().viewOrigin);
    EXPECT_EQ(there.prompter.Texts(), here.prompter.Texts());
    // Exactly one question was asked during these opens, and it was asked on the test's thread.
    ASSERT_EQ(there.prompter.threads.size(), 1u);
    EXPECT_EQ(there.prompter.threads[0], QThread::currentThread());
}

TEST_F(PlanReadThreadTest, TheReadersQuestionsAreAnsweredOnThisThreadAndReachTheReader) {
    // Two pictures whose files are gone and one that is there.
    ASSERT_TRUE(dir.Write(QStringLiteral("found.bmp"), "BM"));
    const std::string found = dir.Path(QStringLiteral("found.bmp")).toStdString();
    const QString path =
        test::WritePlanFile(dir, QStringLiteral("pics.pln"),
                            {w::Image({0, 0}, {100, 100}, "/nowhere/gone1.bmp"), w::Line({0, 0}, {50, 50}),
                             w::Image({0, 0}, {100, 100}, "/nowhere/gone2.bmp"), w::Image({0, 0}, {100, 100}, found)});
    World there(dir, true);
    // The answers are used in order: Cancel for gone1 and Yes for gone2. found.bmp exists, so it
    // raises no question.
    there.prompter.Push(BtnCancel);  // gone1: the element is deleted
    there.prompter.Push(BtnYes);     // gone2: browse for it
    there.chooser.chosen = dir.Path(QStringLiteral("chosen.bmp"));
    ASSERT_TRUE(there.session.OpenPlan(path));

    QThread* const self = QThread::currentThread();
    ASSERT_NE(there.host.readThread.load(), self);
    ASSERT_EQ(there.prompter.threads.size(), 2u);
    for (QThread* t : there.prompter.threads) EXPECT_EQ(t, self);
    ASSERT_EQ(there.chooser.threads.size(), 1u);
    EXPECT_EQ(there.chooser.threads[0], self);
    // The chooser gets only the missing file's name, without its folder.
    EXPECT_EQ(there.chooser.names, QStringList{QStringLiteral("gone2.bmp")});
    ASSERT_EQ(there.preloader.threads.size(), 2u);
    for (QThread* t : there.preloader.threads) EXPECT_EQ(t, self);

    const Plan& plan = there.session.Current();
    ASSERT_EQ(plan.Count(), 4);
    // The cancelled picture stays in the plan as an undefined element, which is why the count is
    // still 4.
    EXPECT_EQ(plan.At(0).Rec().Task(), TaskUndefined);
    EXPECT_EQ(QString::fromStdString(plan.At(2).Rec().Txt()), there.chooser.chosen);
    // Preloads run in plan order: the chosen replacement first, then the found picture, so they
    // get slots 41 and 42.
    EXPECT_EQ(there.preloader.paths, (QStringList{there.chooser.chosen, QString::fromStdString(found)}));
    // The slots the cache gave reach the records.
    EXPECT_EQ(plan.At(2).Rec().I32(rec::ImageSlot), 41);
    EXPECT_EQ(plan.At(3).Rec().I32(rec::ImageSlot), 42);
}

// The gate holds the read of b open. The zero-delay timer fires only if this thread's event loop
// runs while OpenPlan(b) waits.
TEST_F(PlanReadThreadTest, WhileTheReadRunsThisThreadAnswersAndThePlansStayAsTheyAre) {
    const QString a = WritePlan(QStringLiteral("a.pln"), 5);
    const QString b = WritePlan(QStringLiteral("b.pln"), 9);
    const QString c = WritePlan(QStringLiteral("c.pln"), 2);
    World there(dir, true);
    ASSERT_TRUE(there.session.OpenPlan(a));
    test::Gate gate;
    there.host.gate = &gate;
    bool ran = false;
    // Runs only if this thread's event loop runs while the read waits.
    QTimer::singleShot(0, [&] {
        ran = true;
        EXPECT_TRUE(there.session.Reading());
        // During the read, opening another plan or a recent one is refused. Close and switch leave
        // the plans as they were.
        EXPECT_FALSE(there.session.OpenPlan(c));
        EXPECT_FALSE(there.session.OpenRecent(0));
        there.session.CloseCommand();
        there.session.SwitchPlan(0);
        // b already has its place as the second plan and the active one, while a still holds its 5
        // + 1 elements.
        EXPECT_EQ(there.plans.Count(), 2);
        EXPECT_EQ(there.state.activeIndex, 1);
        EXPECT_EQ(there.plans.At(0).Count(), 6);
        gate.Open();
    });
    ASSERT_TRUE(there.session.OpenPlan(b));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(there.host.gateTimedOut);
    EXPECT_FALSE(there.session.Reading());
    EXPECT_EQ(there.WindowNames(), (QStringList{a, b + "*"}));
    // b was written with 9 lines, so it holds 9 + 1 = 10 elements.
    EXPECT_EQ(there.session.Current().Count(), 10);
    // Once it is done, the plans open and close again.
    EXPECT_TRUE(there.session.OpenPlan(c));
    EXPECT_EQ(there.plans.Count(), 3);
}

}  // namespace
}  // namespace krvvu
