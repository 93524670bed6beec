// The layers panel: its rows, activating, showing and hiding layers, one
// layer alone, renaming, and the Layers commands of the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "FormFixture.h"
#include "settings/IniFile.h"
#include "viewer/FlashMessage.h"
#include "viewer/LayerForm.h"

namespace krvvu {
namespace {

class LayerFormTest : public test::FormFixture {
protected:
    // Layers A, B and C, one line each, A active.
    std::unique_ptr<MainForm> MakeLayered() {
        auto form = MakeWithPlan({writer::Line({0, 0}, {3200, 0}, 0, 1, 0, "A"),
                                  writer::Line({0, 320}, {3200, 320}, 0, 1, 0, "B"),
                                  writer::Line({0, 640}, {3200, 640}, 0, 1, 0, "walls")});
        // Row 0 is made active before the panel first opens, so the panel's first build shows A as
        // the active (red, radio-checked) row.
        Layers(*form).SetActiveAt(0, true);
        // Triggering the show command creates and shows the panel; Panel() dereferences
        // LayerPanel() without a check, so every test depends on this step having run.
        form->Menus().showLayers->trigger();
        return form;
    }
    // Goes through Current(f) on each call, so it always reads the layer table of whichever plan
    // the form has current at that moment.
    LayerTable& Layers(MainForm& f) { return Current(f).Layers(); }
    LayerForm& Panel(MainForm& f) { return *f.LayerPanel(); }
    // Joins the row names with commas, for example "A,B,walls", so one string comparison checks
    // both the names and their order.
    QString Names(MainForm& f) {
        QStringList out;
        for (int i = 0; i < Panel(f).RowCount(); ++i) out << Panel(f).Name(i)->text();
        return out.join(QLatin1Char(','));
    }
    // Reads the WindowText colour of a row's name label. The tests below expect red for the active
    // layer, gray (0x808080) for a hidden one and black for the others.
    QColor NameColour(MainForm& f, int i) { return Panel(f).Name(i)->palette().color(QPalette::WindowText); }
};

TEST_F(LayerFormTest, RowsShowTheTable) {
    auto form = MakeLayered();
    LayerForm& p = Panel(*form);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Layers for: plan.pln"));
    EXPECT_EQ(Names(*form), QStringLiteral("A,B,walls"));
    EXPECT_TRUE(p.Radio(0)->isChecked());
    EXPECT_FALSE(p.Radio(1)->isChecked());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.Check(i)->isChecked());
    EXPECT_EQ(NameColour(*form, 0), QColor(Qt::red));
    EXPECT_EQ(NameColour(*form, 1), QColor(Qt::black));
    EXPECT_EQ(p.Radio(0)->x(), LayerForm::kRowLeft);
    // The check box column starts one mark width plus 20 pixels to the right of the radio column.
    // The next line checks that rows stack with no gap, each starting where the one above ends.
    EXPECT_EQ(p.Check(0)->x(), LayerForm::kRowLeft + LayerForm::kMarkWidth + 20);
    EXPECT_EQ(p.Radio(1)->y(), p.Radio(0)->y() + p.Radio(0)->height());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("Active Layer: A")));
}

TEST_F(LayerFormTest, ThePanelOpensBesideThePlanThenWhereItWasLeft) {
    auto form = MakeLayered();
    LayerForm& p = Panel(*form);
    // Global coordinates are used because the panel is a separate top-level window, placed on the
    // screen and not inside the image widget.
    const QRect area(form->Image()->mapToGlobal(QPoint(0, 0)), form->Image()->size());
    // First at the plan image's right edge, not over the menus.
    EXPECT_EQ(p.frameGeometry().right(), area.right());
    EXPECT_EQ(p.pos().y(), area.top());
    EXPECT_TRUE(area.contains(p.frameGeometry().topLeft()));
    // Moved by the reader, it comes back there in the next session.
    const QPoint left(area.left() + 10, area.top() + 20);
    p.move(left);
    // Destroying the form ends the session. The next MakeLayered uses the same fixture folders, so
    // the position it shows must have been stored when the first form went away.
    form.reset();
    auto again = MakeLayered();
    EXPECT_EQ(Panel(*again).pos(), left);
}

TEST_F(LayerFormTest, TheActiveLayerCannotBeHidden) {
    auto form = MakeLayered();
    LayerForm& p = Panel(*form);
    // Clicking the active row's check box is refused three ways: the table keeps A visible, the
    // box stays checked, and a flash message explains why.
    QTest::mouseClick(p.Check(0), Qt::LeftButton);
    EXPECT_TRUE(Layers(*form).IsLayerVisible("A"));
    EXPECT_TRUE(p.Check(0)->isChecked());
    EXPECT_EQ(form->Flash()->text(), QStringLiteral("Active layer cannot be made invisible"));
    // Another layer hides and turns gray.
    QTest::mouseClick(p.Check(1), Qt::LeftButton);
    EXPECT_FALSE(Layers(*form).IsLayerVisible("B"));
    EXPECT_FALSE(p.Check(1)->isChecked());
    EXPECT_EQ(NameColour(*form, 1), QColor(0x80, 0x80, 0x80));
}

TEST_F(LayerFormTest, ActivatingAHiddenLayerShowsIt) {
    auto form = MakeLayered();
    LayerForm& p = Panel(*form);
    // B is hidden first, so the radio click below must both activate it and make it visible again.
    QTest::mouseClick(p.Check(1), Qt::LeftButton);
    ASSERT_FALSE(Layers(*form).IsLayerVisible("B"));
    QTest::mouseClick(p.Radio(1), Qt::LeftButton);
    EXPECT_EQ(Layers(*form).ActiveLayerName(), "B");
    EXPECT_TRUE(Layers(*form).IsLayerVisible("B"));
    EXPECT_FALSE(p.Radio(0)->isChecked());
    EXPECT_TRUE(p.Radio(1)->isChecked());
    EXPECT_EQ(NameColour(*form, 1), QColor(Qt::red));
    EXPECT_EQ(NameColour(*form, 0), QColor(Qt::black));
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("Active Layer: B")));
}

TEST_F(LayerFormTest, CtrlClickShowsOneLayerAlone) {
    auto form = MakeLayered();
    // The bitmap with all three layers drawn is kept, so the solo view can be compared against it.
    const QImage all = form->PlanBitmap();
    // Ctrl with a left click on a name, rather than a plain click on the radio, makes that layer
    // active and hides every other layer.
    QTest::mouseClick(Panel(*form).Name(2), Qt::LeftButton, Qt::ControlModifier);
    const LayerTable& t = Layers(*form);
    EXPECT_EQ(t.ActiveLayerName(), "walls");
    EXPECT_FALSE(t.IsLayerVisible("A"));
    EXPECT_FALSE(t.IsLayerVisible("B"));
    EXPECT_TRUE(t.IsLayerVisible("walls"));
    // Only the third line is drawn now: the plan image changed.
    EXPECT_NE(form->PlanBitmap(), all);
}

TEST_F(LayerFormTest, LayersMenuCommands) {
    auto form = MakeLayered();
    // Hides every layer except the active one, A, and the panel's check boxes follow the table.
    form->Menus().nonActiveInvisible->trigger();
    const LayerTable& t = Layers(*form);
    EXPECT_TRUE(t.IsLayerVisible("A"));
    EXPECT_FALSE(t.IsLayerVisible("B"));
    EXPECT_FALSE(t.IsLayerVisible("walls"));
    EXPECT_FALSE(Panel(*form).Check(2)->isChecked());
    form->Menus().allLayersVisible->trigger();
    for (const char* n : {"A", "B", "walls"}) EXPECT_TRUE(t.IsLayerVisible(n)) << n;
    // F12 again hides the panel; the Tasks entry does too.
    form->Menus().showLayers->trigger();
    EXPECT_FALSE(Panel(*form).isVisible());
    form->Menus().showLayers->trigger();
    Panel(*form).HideAction()->trigger();
    EXPECT_FALSE(Panel(*form).isVisible());
    // The Layers menu refreshes its entries when it is about to show. Emitting the signal by hand
    // runs that refresh, so the check mark reflects the hidden panel.
    emit form->Menus().layers->aboutToShow();
    EXPECT_FALSE(form->Menus().showLayers->isChecked());
    // A Width key under LayerForm shows that hiding the panel wrote its geometry to the settings
    // file.
    EXPECT_NE(IniReader(folders.settingsFile)
                  .ReadString(QStringLiteral("LayerForm"), QStringLiteral("Width"), QStringLiteral("<none>")),
              QStringLiteral("<none>"));
}

TEST_F(LayerFormTest, RenameChecksTheNewName) {
    auto form = MakeLayered();
    struct Row {
        std::optional<QString> answer;
        QString message;  // empty: none
        QString names;
    };
    // The rows are cases run in order on the same form. nullopt stands for Cancel. "WALLS" differs
    // from the current name only in case and leaves the name unchanged without a message. "b"
    // clashes with B ignoring case. "Partitions12" is cut to its first 10 characters,
    // "Partitions".
    const Row rows[] = {
        {std::nullopt, {}, QStringLiteral("A,B,walls")},
        {QStringLiteral(""), QStringLiteral("blank layer names are not allowed"), QStringLiteral("A,B,walls")},
        {QStringLiteral("WALLS"), {}, QStringLiteral("A,B,walls")},
        {QStringLiteral("b"), QStringLiteral("Duplicate layer names are not allowed"), QStringLiteral("A,B,walls")},
        {QStringLiteral("Partitions12"), {}, QStringLiteral("A,B,Partitions")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer.value_or(QStringLiteral("<cancel>")).toStdString());
        // The walls row is looked up afresh on each pass. The loop ends as soon as that row has
        // been renamed, so no pass searches for a name that is gone.
        const int index = Names(*form).split(QLatin1Char(',')).indexOf(QStringLiteral("walls"));
        ASSERT_GE(index, 0);
        // The number of messages shown so far is counted first, so only a message caused by this
        // click is compared.
        const auto shown = prompter.Texts().size();
        // Sets the fixture's scripted reply to the rename prompt that the right click below opens.
        layerAnswer = r.answer;
        QTest::mouseClick(Panel(*form).Name(index), Qt::RightButton);
        // Lets any work posted by the click finish before the prompt and the names are checked.
        QApplication::processEvents();
        EXPECT_EQ(askedPrompt, QStringLiteral("Enter New Layer Name  (10 characters max)"));
        EXPECT_EQ(askedCurrent, QStringLiteral("walls"));
        const QStringList texts = prompter.Texts();
        if (r.message.isEmpty())
            EXPECT_EQ(texts.size(), shown);
        else
            EXPECT_EQ(texts.value(shown), r.message);
        EXPECT_EQ(Names(*form), r.names);
        if (r.names.contains(QStringLiteral("Partitions"))) break;
    }
    // The element of the layer follows the new name.
    EXPECT_EQ(Current(*form).At(2).Rec().LayerName(), "Partitions");
}

TEST_F(LayerFormTest, NoPlanHidesThePanelAndDisablesTheCommands) {
    auto form = MakeLayered();
    // Closing the only plan leaves no plan open, which hides the panel.
    form->Menus().close->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Panel(*form).isVisible());
    // Runs the menu's refresh by hand, so the enabled states below reflect the form with no plan.
    emit form->Menus().layers->aboutToShow();
    EXPECT_FALSE(form->Menus().showLayers->isEnabled());
    EXPECT_FALSE(form->Menus().allLayersVisible->isEnabled());
    EXPECT_FALSE(form->Menus().nonActiveInvisible->isEnabled());
}

}  // namespace
}  // namespace krvvu
