// The main window on the offscreen platform: start-up routes, menus, the
// wiring of its controls and the writes of its close.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "FormFixture.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/Prompter.h"
#include "session/DisplayCommands.h"
#include "session/SessionTestSupport.h"
#include "settings/Folders.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "viewer/LayerForm.h"
#include "viewer/MainForm.h"
#include "viewer/PlanImage.h"
#include "viewer/StatusPanel.h"
#include "viewer/ZoomBar.h"

namespace krvvu {
namespace {

class MainFormTest : public test::FormFixture {
protected:
    // Writes a square plan of the given size into the test folder and returns its path, ready to
    // pass as a command-line argument.
    QString PlanFile(const QString& name, int32_t size = 9600) {
        return test::WritePlanFile(dir, name, test::SquarePlan(size));
    }
    QString Ini(const QString& section, const QString& key) const {
        return IniReader(folders.settingsFile).ReadString(section, key, QStringLiteral("<none>"));
    }
    // Finds an action by its object name and returns nullptr if no action has that name; the menu
    // tests rely on this.
    QAction* Action(const MainForm& f, const char* name) const { return f.findChild<QAction*>(QLatin1String(name)); }
};

TEST_F(MainFormTest, PlansNamedOnTheCommandLineAreOpened) {
    const QString a = PlanFile(QStringLiteral("A.pln")), b = PlanFile(QStringLiteral("House.PLN"));
    // The second argument is wrapped in double quotes, so opening it proves that quotes around a
    // path are stripped.
    auto form = Make({a, QStringLiteral("\"") + b + QStringLiteral("\"")});
    EXPECT_EQ(form->Plans().Count(), 2);
    // The title shows the file opened last, written in lower case (House.PLN appears as
    // house.pln), followed by its active layer.
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" Korvane Viewer ver 1.2.3    house.pln") +
                                       QStringLiteral("          Active Layer: Base Layer"));
    const QList<QAction*> items = form->Menus().window->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_EQ(form->Status()->CountLabel()->text(), QStringLiteral("1 element"));
    // The recent list puts the most recently opened file first, so b comes before a.
    EXPECT_EQ(form->Recent().Entries(), (QStringList{b, a}));
    // The plan image shows the plan: not all one colour.
    const QImage shown = form->PlanBitmap();
    EXPECT_EQ(shown.size(), form->Image()->DeviceSize());
    bool drawn = false;
    // Samples every third pixel in each direction and stops at the first one that differs from the
    // corner pixel. One difference is enough to show the plan was drawn.
    for (int y = 0; y < shown.height() && !drawn; y += 3)
        for (int x = 0; x < shown.width() && !drawn; x += 3) drawn = shown.pixel(x, y) != shown.pixel(0, 0);
    EXPECT_TRUE(drawn);
}

TEST_F(MainFormTest, TheFirstRunShowsTheZoomBarAndOffersTheSample) {
    auto form = Make();
    EXPECT_TRUE(form->ZoomButtons()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Menus().recent->menuAction()->isVisible());
    // On a first run, with no stored settings, the last plan name is set to the sample plan in the
    // user's plan folder.
    EXPECT_EQ(form->UserSettings().lastPlanName, folders.userPlanFolder + QStringLiteral("Startup.Pln"));
    EXPECT_EQ(Ini(QStringLiteral("VIEW SETTINGS"), QStringLiteral("Zoom Buttons")), QStringLiteral("1"));
}

TEST_F(MainFormTest, TheRecentPlanOfTheFirstRunIsTheSampleAtStepFive) {
    // The sample plan is written where the first run's last plan name points, so choosing LastUsed
    // opens it.
    PlanFile(QStringLiteral("Documents/krv/Viewer/Data/Startup.Pln"), 960);
    dialogChoice = StartupDialogChoice::LastUsed;
    auto form = Make();
    EXPECT_EQ(form->State().currentFileName, folders.userPlanFolder + QStringLiteral("Startup.Pln"));
    // Step 5 gives divisor 32, while step 3 gives 8 in the test further below, so each step
    // doubles the divisor (8, 16, 32).
    EXPECT_EQ(form->Navigator().View().zoomDivisor, 32);
    EXPECT_EQ(form->ZoomButtons()->StepButton(5)->isChecked(), true);
}

TEST_F(MainFormTest, ClosingWritesTheRecentFilesAndTheLastPlan) {
    const QString a = PlanFile(QStringLiteral("a.pln"));
    auto form = Make({a});
    form->Menus().zoomBar->trigger();  // hides it again: the view-panels group
    EXPECT_EQ(Ini(QStringLiteral("VIEW SETTINGS"), QStringLiteral("Zoom Buttons")), QStringLiteral("0"));
    form->close();
    // The recent-files file holds one path per line, with CRLF line ends, in the local 8-bit
    // encoding.
    EXPECT_EQ(dir.Read(QStringLiteral("Documents/krv/Viewer/MRUFILES.MRU")),
              (a + QStringLiteral("\r\n")).toLocal8Bit());
    EXPECT_EQ(Ini(QStringLiteral("GENERAL PREFERENCES"), QStringLiteral("Last Plan Name")), a);
    EXPECT_EQ(Ini(QStringLiteral("DRAWING OPTIONS"), QStringLiteral("Line Color")), QStringLiteral("0"));
    // A Width key under MainForm shows that closing also stored the window's geometry.
    EXPECT_NE(Ini(QStringLiteral("MainForm"), QStringLiteral("Width")), QStringLiteral("<none>"));
    EXPECT_FALSE(prompter.Texts().contains(QStringLiteral("error on close")));

    // The next start is no first run and lists the plan.
    auto again = Make();
    EXPECT_FALSE(again->ZoomButtons()->isVisibleTo(again.get()));
    EXPECT_TRUE(again->Menus().recent->menuAction()->isVisible());
    // Only as many history entries are shown as there are recent files: here one, so the second
    // entry stays hidden.
    EXPECT_TRUE(again->Menus().hist[0]->isVisible());
    EXPECT_FALSE(again->Menus().hist[1]->isVisible());
    EXPECT_EQ(again->Menus().hist[0]->text(), a);
}

TEST_F(MainFormTest, AFailingCloseWriteSaysErrorOnClose) {
    auto form = Make();
    // The recent-files file cannot be written where a folder stands.
    QDir().mkpath(folders.userDataFolder + QStringLiteral("MRUFILES.MRU"));
    form->close();
    EXPECT_TRUE(prompter.Texts().contains(QStringLiteral("error on close")));
    // The window still closes after the error has been reported.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, ShiftStartsWithoutAPlan) {
    shift = true;
    auto form = Make({PlanFile(QStringLiteral("a.pln"))});
    // Holding Shift skips opening the command-line plan. The form then keeps a single empty,
    // unnamed plan, and its plan commands are disabled.
    EXPECT_FALSE(form->Session().PlanOpen());
    EXPECT_EQ(form->Plans().Count(), 1);
    EXPECT_EQ(form->Plans().At(0).Count(), 0);
    for (const char* name :
         {"actionClose", "actionDelete", "actionFitPlan", "actionZoomIn", "actionHideText", "actionConvertDimensions"})
        EXPECT_FALSE(Action(*form, name)->isEnabled()) << name;
    EXPECT_TRUE(Action(*form, "actionOpen")->isEnabled());
    EXPECT_TRUE(Action(*form, "actionHidePictures")->isEnabled());
    EXPECT_FALSE(Action(*form, "actionCopyBitmap")->isEnabled());
    // The empty view shows the button face.
    EXPECT_EQ(form->PlanBitmap().pixel(5, 5) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral(" Korvane Viewer ver 1.2.3    Unnamed          Active Layer: Base Layer"));
}

TEST_F(MainFormTest, ClosingTheStartupDialogEndsTheProgram) {
    dialogChoice = StartupDialogChoice::Closed;
    auto form = Make();
    // Lets the close that follows the dismissed dialog take effect before visibility is checked.
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, MenuEntriesCaptionsAndShortcuts) {
    auto form = Make();
    struct Row {
        const char* name;
        const char* caption;
        QKeySequence key;
        bool enabled;  // with a plan open
    };
    // Each row gives an action's object name, its exact caption with & accelerators, its shortcut
    // (empty for none) and its enabled state.
    const Row rows[] = {
        {"actionOpen", "&Open", {}, true},
        {"actionConvertDimensions", "&Convert Dimensions between Metric and USA", QKeySequence(Qt::Key_F9), true},
        {"actionZoomBar", "&Zoom bar Buttons   (Ctrl-Q)", QKeySequence(Qt::CTRL | Qt::Key_Q), true},
        {"actionFitPlan", "Make Drawing &Fit Screen", QKeySequence(Qt::CTRL | Qt::Key_S), true},
        {"actionMovePlanUpperLeft", "Mo&ve Plan to upper left", QKeySequence(Qt::CTRL | Qt::Key_U), true},
        {"actionZoomOut", "Zoom Out   (plan gets smaller)", {}, true},
        {"actionZoomIn", "Zoom In     (plan gets bigger)", {}, true},
        {"actionCrossHairs", "&CrossHairs", QKeySequence(Qt::Key_F5), true},
        {"actionDrawDimension", "Draw a Dimension on the Plan", QKeySequence(Qt::CTRL | Qt::Key_D), true},
        {"actionShowLayers", "&Show Layer Dialog", QKeySequence(Qt::Key_F12), true},
        {"actionPrintPlan", "&Print Current Plan", {}, true},
        {"actionExportDxf", "Export to D&XF File", {}, true},
        {"actionExportEmf", "Export to &EMF File", {}, true},
        {"actionExportJpg", "Export to &JPG file", {}, true},
        {"actionCalculator", "Calcula&tor", {}, true},
        {"actionRevertTextScaling", "&Revert All Text Scaling Settings to Their Default Settings", {}, true},
        {"actionAbout", "&About Korvane Viewer", {}, false},
        {"actionExit", "E&xit", {}, true},
    };
    for (const Row& r : rows) {
        QAction* a = Action(*form, r.name);
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(r.caption));
        EXPECT_EQ(a->shortcut(), r.key) << r.name;
        EXPECT_EQ(a->isEnabled(), r.enabled) << r.name;
    }
    // The history actions are named actionRecentFile0 up to kRecentItems-1, and each must be the
    // same object as the hist entry with that index.
    for (int i = 0; i < kRecentItems; ++i) {
        const QByteArray name = "actionRecentFile" + QByteArray::number(i);
        EXPECT_EQ(Action(*form, name.constData()), form->Menus().hist[size_t(i)]) << name.constData();
    }
    // The Window menu title includes two trailing spaces, and the comparison is exact.
    EXPECT_EQ(form->Menus().window->title(), QStringLiteral("&Window  "));
}

// Code and tests find menus and their entries by name: in the window and in
// the layer dialog (a child of the window), each has a name of its own,
// menuWhat for a menu and actionWhat for an entry.
TEST_F(MainFormTest, EveryMenuAndEntryHasANameOfItsOwn) {
    // Two plans are opened so the Window menu has per-plan entries, which are walked and
    // name-checked along with the rest.
    auto form = Make({PlanFile(QStringLiteral("a.pln")), PlanFile(QStringLiteral("b.pln"))});
    form->Menus().showLayers->trigger();
    ASSERT_NE(form->LayerPanel(), nullptr);
    ASSERT_EQ(form->Menus().window->actions().size(), 2);  // one entry per open plan
    const QRegularExpression menuName(QStringLiteral("^menu[A-Z][A-Za-z]*$"));
    const QRegularExpression actionName(QStringLiteral("^action[A-Z][A-Za-z0-9]*$"));
    QStringList names;
    // Declared as a std::function so the lambda can call itself for nested submenus. It collects
    // every name it checks, for the duplicate test at the end.
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        EXPECT_TRUE(menuName.match(menu->objectName()).hasMatch()) << menu->title().toStdString();
        names << menu->objectName();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            if (a->menu()) {
                walk(a->menu());
                continue;
            }
            EXPECT_TRUE(actionName.match(a->objectName()).hasMatch())
                << menu->title().toStdString() << ": " << a->text().toStdString();
            names << a->objectName();
        }
    };
    // Walks the window's menu bar and the layer panel's own bar, so names must be unique across
    // both.
    for (const QMenuBar* bar : {form->menuBar(), form->LayerPanel()->findChild<QMenuBar*>()}) {
        ASSERT_NE(bar, nullptr);
        for (QAction* top : bar->actions()) {
            if (top->menu()) {
                walk(top->menu());
                continue;
            }
            // A command right on the bar (a dialog's Help) is named like a menu entry.
            EXPECT_TRUE(actionName.match(top->objectName()).hasMatch()) << top->text().toStdString();
            names << top->objectName();
        }
    }
    names.sort();
    // After sorting, equal names sit next to each other, so comparing each name with the one
    // before it finds any duplicate.
    for (qsizetype i = 1; i < names.size(); ++i) EXPECT_NE(names[i].toStdString(), names[i - 1].toStdString());
}

TEST_F(MainFormTest, ZoomControlsScrollBarsAndDroppedPlans) {
    const QString a = PlanFile(QStringLiteral("a.pln"), 64000);
    auto form = Make({a});
    QTest::mouseClick(form->ZoomButtons()->StepButton(3), Qt::LeftButton);
    EXPECT_EQ(form->Navigator().View().zoomDivisor, 8);
    EXPECT_TRUE(form->ZoomButtons()->StepButton(3)->isChecked());
    // At divisor 8 in USA mode, the status bar reads a quarter inch per pixel.
    EXPECT_EQ(form->Status()->PerPixelLabel()->text(), QStringLiteral("  1/4\" per pixel"));
    QTest::mouseClick(form->ZoomButtons()->ZoomOutButton(), Qt::LeftButton);
    EXPECT_EQ(form->Navigator().View().zoomDivisor, 16);

    // A bar dragged by the person moves the view.
    form->HorBar()->setValue(200);
    // The bar's value maps one to one onto the view's x origin and onto the navigator's stored bar
    // position, so both read 200.
    EXPECT_EQ(form->Navigator().View().viewOrigin.x, 200);
    EXPECT_EQ(form->Navigator().Bar(Axis::Horizontal).position, 200);
    // Its arrow at the end grows its range.
    form->HorBar()->setValue(form->HorBar()->maximum());
    const int max = form->HorBar()->maximum();
    form->HorBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A single step past the end of the bar adds 36 to its maximum and moves the value and the
    // view origin along with it, instead of stopping at the old limit.
    EXPECT_EQ(form->HorBar()->maximum(), max + 36);
    EXPECT_EQ(form->HorBar()->value(), max + 36);
    EXPECT_EQ(form->Navigator().View().viewOrigin.x, max + 36);

    const PlanPoint beg = form->Plans().At(0).At(0).Rec().BegPt();
    QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("verNegativeCMD")), Qt::LeftButton);
    // The move scales with the current divisor: at divisor 16, 36 × 16 = 576 plan units are added
    // to the element's y, and x stays the same.
    EXPECT_EQ(form->Plans().At(0).At(0).Rec().BegPt(), (PlanPoint{beg.x, beg.y + 36 * 16}));

    form->Menus().fit->trigger();
    // Fitting the plan puts the view origin back at 0,0 after the scrolling above.
    EXPECT_EQ(form->Navigator().View().viewOrigin, (PlanPoint{0, 0}));

    // Dropping plan files opens them.
    const QString b = PlanFile(QStringLiteral("b.pln"));
    QMimeData mime;
    // A plan file and a non-plan file are dropped together; only b opens, which makes the count 2
    // and b the current file.
    mime.setUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(dir.Path(QStringLiteral("notes.txt")))});
    // A drop reaches the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The drag-enter event must be accepted by the form before the drop is sent to it.
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    QTest::qWait(20);  // the plans open once the drop has ended
    EXPECT_EQ(form->Plans().Count(), 2);
    EXPECT_EQ(form->State().currentFileName, b);
}

TEST_F(MainFormTest, ModeSwitchAndViewToggles) {
    auto form = Make({PlanFile(QStringLiteral("a.pln"))});
    // Queues a No reply for the question asked when switching to USA mode; the switch still
    // happens.
    prompter.Push(BtnNo);
    QTest::mouseClick(form->Status()->ModeLabel(), Qt::LeftButton);
    EXPECT_FALSE(form->Navigator().View().metricMode);
    EXPECT_EQ(form->Status()->ModeLabel()->text(), QStringLiteral("USA Mode"));
    prompter.Push(BtnYes);
    QTest::mouseClick(form->Status()->ModeLabel(), Qt::LeftButton);
    EXPECT_TRUE(form->Navigator().View().metricMode);
    // Switching to metric with a Yes reply sets divisor 25. The new mode is saved to the settings
    // at once, and the step tooltips change to millimetres.
    EXPECT_EQ(form->Navigator().View().zoomDivisor, 25);
    EXPECT_EQ(form->Status()->ModeLabel()->text(), QStringLiteral("Metric Mode"));
    EXPECT_EQ(Ini(QStringLiteral("DIMENSIONS"), QStringLiteral("Metric Mode")), QStringLiteral("1"));
    EXPECT_EQ(form->ZoomButtons()->StepButton(10)->toolTip(), QStringLiteral("Min cursor moves:250 mm"));

    // Each view toggle both flips the navigator's drawing option and updates its menu check state.
    // Black and white and the status bar are also written to the settings immediately.
    form->Menus().hideText->trigger();
    EXPECT_TRUE(form->Navigator().Drawing().hideText);
    EXPECT_TRUE(form->Menus().hideText->isChecked());
    form->Menus().blackAndWhite->trigger();
    EXPECT_TRUE(form->Navigator().Drawing().blackAndWhite);
    EXPECT_EQ(Ini(QStringLiteral("VIEW SETTINGS"), QStringLiteral("Black and White")), QStringLiteral("1"));
    form->Menus().statusBar->trigger();
    EXPECT_FALSE(form->Status()->isVisibleTo(form.get()));
    EXPECT_EQ(Ini(QStringLiteral("VIEW SETTINGS"), QStringLiteral("Status Bar")), QStringLiteral("0"));
}

}  // namespace
}  // namespace krvvu
