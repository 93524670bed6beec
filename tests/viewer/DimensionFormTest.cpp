// Reader dimensions in the window: the menu arms the tool, clicks on the
// plan image draw the dimension, the prompt bar guides, and a hidden active
// layer flashes a warning.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "FormFixture.h"
#include "viewer/FlashMessage.h"

namespace krvvu {
namespace {

// Adds nothing to the shared fixture: each test gets a window on the offscreen platform, a
// temporary folder and the scripted prompter, with a plan shown at 32 plan units per pixel and the
// view at the origin.
class DimensionFormTest : public test::FormFixture {};

TEST_F(DimensionFormTest, ArmDrawAndRemoveInTheWindow) {
    auto form = MakeWithPlan(test::SquarePlan(9600));
    Plan& plan = Current(*form);
    ASSERT_EQ(plan.Count(), 1);
    // Nothing has been drawn yet, so there is no dimension to remove.
    EXPECT_FALSE(form->Menus().removeLastDimension->isEnabled());
    form->Menus().drawDimension->trigger();
    EXPECT_EQ(form->PromptBar()->text(),
              QStringLiteral(" Click where you want the dimension to start Then click where you want it to stop."));
    EXPECT_EQ(form->PromptBar()->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(form->PromptBar()->palette().color(QPalette::WindowText), QColor(Qt::black));
    const QImage before = form->PlanBitmap();
    QTest::mouseClick(form->Image(), Qt::LeftButton, {}, QPoint(24, 24));
    QTest::mouseClick(form->Image(), Qt::LeftButton, {}, QPoint(120, 30));  // snapped level
    ASSERT_EQ(plan.Count(), 2);
    // At 32 units per pixel, 24 pixels give 768 and 120 give 3840. The second click's 30 pixels
    // would give 960, but the end keeps the start's 768.
    EXPECT_EQ(plan.At(1).Rec().BegPt(), (PlanPoint{768, 768}));
    EXPECT_EQ(plan.At(1).Rec().EndPt(), (PlanPoint{3840, 768}));
    EXPECT_NE(form->PlanBitmap(), before);
    // After the second click the tool ends, and the prompt bar returns to its idle text and
    // colour.
    EXPECT_EQ(form->PromptBar()->text(), QStringLiteral(" Korvane Viewer"));
    EXPECT_EQ(form->PromptBar()->palette().color(QPalette::Window), QColor(0x8C, 0xAA, 0xE6));
    EXPECT_EQ(Label(*form, "lblCount"), QStringLiteral("2 elements"));

    // The menu's entries are enabled when it is about to show. Emitting the signal brings them up
    // to date without opening the menu.
    emit form->Menus().tools->aboutToShow();
    EXPECT_TRUE(form->Menus().removeLastDimension->isEnabled());
    EXPECT_TRUE(form->Menus().removeAllDimensions->isEnabled());
    form->Menus().removeAllDimensions->trigger();
    EXPECT_EQ(plan.Count(), 1);
    // The picture after removal equals the one taken before drawing, so removal repaints.
    EXPECT_EQ(form->PlanBitmap(), before);
}

// Escape after only the first click clears the armed tool as well as the placed start.
TEST_F(DimensionFormTest, EscapeDisarmsAndEnterClicks) {
    auto form = MakeWithPlan(test::SquarePlan(9600));
    form->Menus().drawDimension->trigger();
    QTest::mouseClick(form->Image(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::keyClick(form->Image(), Qt::Key_Escape);
    EXPECT_FALSE(form->Dimensions().Armed());
    EXPECT_FALSE(form->Dimensions().FirstPlaced());
    EXPECT_EQ(form->PromptBar()->text(), QStringLiteral(" Korvane Viewer"));
    form->Menus().drawDimension->trigger();
    // Enter clicks where the mouse is.
    QCursor::setPos(form->Image()->mapToGlobal(QPoint(40, 40)));
    QTest::keyClick(form->Image(), Qt::Key_Return);
    EXPECT_TRUE(form->Dimensions().FirstPlaced());
    // The expected start equals the cursor's pixel position in the image, unlike the element's
    // points in the first test, which are in plan units.
    EXPECT_EQ(form->Dimensions().Start(), (PlanPoint{40, 40}));
}

TEST_F(DimensionFormTest, AHiddenActiveLayerFlashes) {
    auto form = MakeWithPlan(test::SquarePlan(9600));
    Plan& plan = Current(*form);
    plan.Layers().SetLayerVisible(plan.Layers().ActiveLayerName(), false);
    form->Menus().drawDimension->trigger();
    QTest::mouseClick(form->Image(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseClick(form->Image(), Qt::LeftButton, {}, QPoint(90, 30));
    // The count stays at one: with the active layer hidden, the second click adds no dimension and
    // flashes the warning instead.
    EXPECT_EQ(plan.Count(), 1);
    EXPECT_TRUE(form->Flash()->Flashing());
    EXPECT_EQ(form->Flash()->text(), QStringLiteral("Active Layer Invisible"));
}

}  // namespace
}  // namespace krvvu
