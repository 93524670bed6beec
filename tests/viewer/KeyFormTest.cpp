// The main window hands keys to the key handler before its controls see
// them: format, scrolling and zoom keys work wherever the focus is.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "FormFixture.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

class KeyFormTest : public test::FormFixture {};

TEST_F(KeyFormTest, TheWindowSeesKeysBeforeItsControls) {
    auto form = MakeWithPlan(test::SquarePlan(96000));
    const quint8 before = form->UserSettings().dim.usaType;
    QTest::keyClick(form->HorBar(), Qt::Key_F7);
    EXPECT_EQ(form->UserSettings().dim.usaType, quint8((before + 1) % 4));
    // Page Down scrolls the view, not the focused scroll bar alone.
    const int32_t y = form->Navigator().View().viewOrigin.y;
    QTest::keyClick(form->HorBar(), Qt::Key_PageDown);
    EXPECT_GT(form->Navigator().View().viewOrigin.y, y);
    // Z then numpad + zooms in one step.
    const int32_t z = form->Navigator().View().zoomDivisor;
    QTest::keyClick(form->Image(), Qt::Key_Z);
    QTest::keyClick(form->Image(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_LT(form->Navigator().View().zoomDivisor, z);
}

}  // namespace
}  // namespace krvvu
