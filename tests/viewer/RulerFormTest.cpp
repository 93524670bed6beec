// The rulers in the window: the read-outs, the ruler zero offset, and
// cross-hairs and ruler hairs that never leave a trail.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "FormFixture.h"
#include "draw/view/LengthFormat.h"
#include "settings/IniFile.h"
#include "viewer/RulerImage.h"

namespace krvvu {
namespace {

using test::FormFixture;

// Uses FormFixture's window builders and ini folders unchanged.
class RulerFormTest : public FormFixture {};

// At zoomDivisor 32 each image pixel is 32 units, so x = 100 gives 100 inches; with the ruler zero
// at 24 the read-out is 100 - 24 = 76 inches, which is 6' 4" (76 = 6 * 12 + 4).
TEST_F(RulerFormTest, ReadoutsCountFromTheRulerZero) {
    auto form = MakeWithPlan(test::SquarePlan(9600));
    ASSERT_EQ(form->Navigator().View().zoomDivisor, 32);
    ASSERT_EQ(form->Navigator().View().viewOrigin, (PlanPoint{0, 0}));
    ASSERT_EQ(form->Navigator().View().rulerZero, (PlanPoint{24, 24}));  // "Offset Rulers" is on by default
    struct Row {
        // The expected inches at image x = 100, followed by its feet and inch split.
        int32_t inches;  // the read-out at image x = 100
        int64_t feet, inchRemainder;
    };
    // Offset on: 76 inches (6' 4"); then off: 100 inches (8' 4").
    const Row rows[] = {{76, 6, 4}, {100, 8, 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.inches);
        emit form->Image()->MouseMoved({100, 50}, Qt::NoModifier);
        EXPECT_EQ(Label(*form, "XMatrix"),
                  QString::fromStdString(" X = " + FormatLength(form->Navigator().View(), r.inches * 32, 0, 2)));
        const InchSplit split = SplitInches(r.inches * 32, 32);
        EXPECT_EQ(split.feet, r.feet);
        EXPECT_EQ(split.inchRemainder, r.inchRemainder);
        // Toggling at the end of each pass makes the second row run with the offset off, where the
        // read-out is the full 100 inches, 8' 4".
        form->Menus().offsetRuler->trigger();
    }
}

TEST_F(RulerFormTest, TheOffsetToggleMovesTheZeroAndIsWritten) {
    auto form = MakeWithPlan(test::SquarePlan(9600));
    ASSERT_FALSE(form->TopRulerMarks().labels.empty());
    EXPECT_EQ(form->TopRulerMarks().labels[0], (RulerMark{kLeftRulerWidth + 24, "0'"}));
    EXPECT_EQ(form->LeftRulerMarks().labels[0], (RulerMark{24, "0'"}));
    form->Menus().offsetRuler->trigger();
    EXPECT_EQ(form->Navigator().View().rulerZero, (PlanPoint{0, 0}));
    EXPECT_EQ(form->TopRulerMarks().labels[0], (RulerMark{kLeftRulerWidth, "0'"}));
    EXPECT_EQ(IniReader(folders.settingsFile)
                  .ReadString(QStringLiteral("RULERS"), QStringLiteral("Offset Rulers"), QStringLiteral("<none>")),
              QStringLiteral("0"));
    // A right-click on a ruler toggles it back.
    QTest::mouseClick(form->LeftRuler(), Qt::RightButton, {}, QPoint(5, 50));
    // A right-click on the left ruler toggles the offset back on, and the menu check follows the
    // view.
    EXPECT_EQ(form->Navigator().View().rulerZero, (PlanPoint{24, 24}));
    EXPECT_TRUE(form->Menus().offsetRuler->isChecked());
}

TEST_F(RulerFormTest, SwitchingTheModeRedrawsTheRulersInTheNewUnits) {
    auto form = MakeWithPlan(test::SquarePlan(9600));
    const RulerDrawing usaTop = form->TopRulerMarks(), usaLeft = form->LeftRulerMarks();
    ASSERT_FALSE(usaTop.labels.empty());
    ASSERT_EQ(usaTop.labels[0].text, "0'");
    // Each mode switch asks a question, and Yes lets it go ahead; the labels change in metric and
    // match the USA ones exactly after switching back.
    prompter.Push(BtnYes);
    form->Menus().metricMode->trigger();
    ASSERT_TRUE(form->Navigator().View().metricMode);
    EXPECT_NE(form->TopRulerMarks().labels, usaTop.labels);
    EXPECT_NE(form->LeftRulerMarks().labels, usaLeft.labels);
    // Back to USA units: the rulers read feet again without a scroll.
    prompter.Push(BtnYes);
    form->Menus().usaMode->trigger();
    ASSERT_FALSE(form->Navigator().View().metricMode);
    EXPECT_EQ(form->TopRulerMarks().labels, usaTop.labels);
    EXPECT_EQ(form->LeftRulerMarks().labels, usaLeft.labels);
}

// MoveView forces a repaint of the empty plan, so clean is the bitmap with no hairs at all.
TEST_F(RulerFormTest, CrossHairsInTheWindowNeverAccumulate) {
    auto form = MakeWithPlan({});
    form->Navigator().MoveView({0, 0}, false);  // a repaint
    const QImage clean = form->PlanBitmap();
    // Twice at one point: an erase that went missing would leave none.
    for (int i = 0; i < 2; ++i) emit form->Image()->MouseMoved({150, 120}, Qt::NoModifier);
    const QImage once = form->PlanBitmap();
    EXPECT_NE(once, clean);
    // The horizontal hair at y = 120 runs across x = 20; the alpha byte is masked off before the
    // colour is compared.
    EXPECT_EQ(once.pixel(20, 120) & 0xFFFFFF, 0xC800C8u);
    // F5 switches them off: the repaint removes the lines.
    form->Menus().crossHairs->trigger();
    // Switching the hairs off repaints without them, and later moves draw nothing; the setting is
    // written as "0".
    EXPECT_FALSE(form->Hairs().crossHairsOn);
    EXPECT_EQ(form->PlanBitmap(), clean);
    emit form->Image()->MouseMoved({90, 90}, Qt::NoModifier);
    EXPECT_EQ(form->PlanBitmap(), clean);
    EXPECT_EQ(IniReader(folders.settingsFile)
                  .ReadString(QStringLiteral("GENERAL PREFERENCES"), QStringLiteral("Use Cross Hairs"),
                              QStringLiteral("<none>")),
              QStringLiteral("0"));
}

// A move marks the top ruler; turning ruler hairs off redraws it back to the clean bitmap, and
// later moves leave it clean.
TEST_F(RulerFormTest, RulerHairsOffRedrawsTheRulersClean) {
    auto form = MakeWithPlan({});
    const QImage clean = form->TopRuler()->Bitmap();
    emit form->Image()->MouseMoved({100, 100}, Qt::NoModifier);
    EXPECT_NE(form->TopRuler()->Bitmap(), clean);
    form->Menus().rulerHairs->trigger();
    EXPECT_FALSE(form->Hairs().rulerHairsOn);
    EXPECT_EQ(form->TopRuler()->Bitmap(), clean);
    emit form->Image()->MouseMoved({120, 100}, Qt::NoModifier);
    EXPECT_EQ(form->TopRuler()->Bitmap(), clean);
}

}  // namespace
}  // namespace krvvu
