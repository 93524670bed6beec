// The main window with its help module: the shipped archive unpacked at
// start-up, each Help entry and the layers panel's Help opening their page,
// the tips at start-up and the Options entries of the tips.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QTextBrowser>
#include <QToolButton>

#include "FormFixture.h"
#include "help/HelpDesk.h"
#include "settings/IniFile.h"
#include "viewer/LayerForm.h"
#include "viewer/StatusPanel.h"
#include "viewer/ZoomBar.h"

namespace krvvu {
namespace {

class MainWindowHelpTest : public test::FormFixture {
protected:
    MainWindowHelpTest() {
        // The shipped html.gde archive is placed in the user data folder before Make, so the form
        // has pages to unpack at start-up.
        QFile::copy(QStringLiteral(KRVVU_DATA_DIR "/html.gde"), folders.userDataFolder + QStringLiteral("html.gde"));
        // The form builds its desk through this factory and owns it. The raw pointer lets tests
        // look at that desk, with a default window environment.
        help = [this](const HelpEnv& env) {
            auto d = std::make_unique<HelpDesk>(env, HelpWindowEnv{});
            desk = d.get();
            return d;
        };
        dialogChoice = StartupDialogChoice::LastUsed;
    }
    QAction* Action(MainForm& f, const char* name) { return f.findChild<QAction*>(QLatin1String(name)); }
    QString Shown() {
        // A placeholder instead of a null dereference, so a missing desk or window fails the
        // comparison instead of crashing.
        if (!desk || !desk->Window()) return QStringLiteral("<no window>");
        return desk->Window()->View()->source().fileName();
    }
    HelpDesk* desk = nullptr;
};

TEST_F(MainWindowHelpTest, EveryHelpEntryOpensItsPage) {
    auto form = Make();
    ASSERT_NE(desk, nullptr);
    const struct {
        const char* action;
        const char* page;
    } cases[] = {
        {"actionHelpOverview", "overview.html"}, {"actionHelpQuestions", "qanda.html"},
        {"actionHelpAboutCad", "aboutcad.html"}, {"actionSupport", "support.html"},
        {"actionLayerHelp", "layers.html"},
    };
    for (const auto& c : cases) {
        QAction* a = Action(*form, c.action);
        ASSERT_NE(a, nullptr) << c.action;
        // Each entry must exist, be enabled, and open a page that has a non-empty title.
        EXPECT_TRUE(a->isEnabled()) << c.action;
        a->trigger();
        EXPECT_EQ(Shown(), QString::fromLatin1(c.page)) << c.action;
        EXPECT_FALSE(desk->Window()->View()->documentTitle().isEmpty()) << c.action;
    }
    // None of the entries may have reported a missing page.
    for (const QString& text : prompter.Texts())
        EXPECT_FALSE(text.contains(QStringLiteral("Doesn't exist"))) << text.toStdString();
}

TEST_F(MainWindowHelpTest, RightClickOnTheZoomButtonsExplainsThem) {
    auto form = Make();
    const QList<QAbstractButton*> buttons = {
        form->ZoomButtons()->StepButton(3), form->ZoomButtons()->ZoomInButton(),
        form->Status()->findChild<QAbstractButton*>(QStringLiteral("UpperLeftCMD"))};
    for (QAbstractButton* b : buttons) {
        ASSERT_NE(b, nullptr);
        // Any window left from the last button is closed and destroyed, so each button has to open
        // zoom.html itself.
        if (desk->Window()) desk->Window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Emitting customContextMenuRequested stands for a right click on the button.
        emit b->customContextMenuRequested(QPoint(2, 2));
        EXPECT_EQ(Shown(), QStringLiteral("zoom.html")) << b->objectName().toStdString();
    }
}

TEST_F(MainWindowHelpTest, TipsComeUpAtStartUpWhenAskedFor) {
    for (bool wanted : {false, true}) {
        // The tip state is written before the form starts: Show Tips set to the case's value, and
        // index 4.
        IniWriter ini(folders.userDataFolder + QStringLiteral("krvvu.tip"));
        ini.WriteBool(QStringLiteral("TIP"), QStringLiteral("Show Tips"), wanted);
        ini.WriteInteger(QStringLiteral("TIP"), QStringLiteral("Tip Index"), 4);
        ini.Commit();
        auto form = Make();
        // The window shows the tips once the start-up choice has run.
        QApplication::processEvents();
        ASSERT_NE(desk, nullptr);
        EXPECT_EQ(desk->Tips() != nullptr, wanted);
        // Showing the tips at start-up advances the index from 4 to 5; without them it stays 4.
        // Tips Now advances it once more, to 6 or 5.
        EXPECT_EQ(desk->TipState().Current(), wanted ? 5 : 4);
        EXPECT_EQ(form->Menus().tipsOnStartup->isChecked(), wanted);
        // The Options entry turns it the other way and keeps that at once.
        form->Menus().tipsOnStartup->trigger();
        EXPECT_EQ(form->Menus().tipsOnStartup->isChecked(), !wanted);
        EXPECT_EQ(IniReader(folders.userDataFolder + QStringLiteral("krvvu.tip"))
                      .ReadBool(QStringLiteral("TIP"), QStringLiteral("Show Tips"), wanted),
                  !wanted);
        form->Menus().tipsNow->trigger();
        EXPECT_NE(desk->Tips(), nullptr);
        EXPECT_EQ(desk->TipState().Current(), wanted ? 6 : 5);
        // The desk belonged to the form, so its pointer is cleared along with the form.
        form.reset();
        desk = nullptr;
    }
}

}  // namespace
}  // namespace krvvu
