// The flashing warning stops flashing after its time and leaves its text.
#include <gtest/gtest.h>

#include <QTest>

#include "viewer/FlashMessage.h"

namespace krvvu {
namespace {

TEST(FlashMessage, FlashesForItsTimeThenShowsTheTextInRed) {
    QWidget parent;
    FlashMessage flash(&parent);
    parent.show();
    flash.Flash(QStringLiteral("Active layer cannot be made invisible"), 50, 300);
    EXPECT_TRUE(flash.Flashing());
    EXPECT_TRUE(flash.isVisible());
    // The colours swap while it flashes.
    const QColor first = flash.palette().color(QPalette::WindowText);
    EXPECT_TRUE(QTest::qWaitFor([&] { return flash.palette().color(QPalette::WindowText) != first; }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !flash.Flashing(); }, 3000));
    // Then it rests: still shown, red text on the window colour, and it
    // stays so.
    EXPECT_TRUE(flash.isVisible());
    EXPECT_EQ(flash.text(), QStringLiteral("Active layer cannot be made invisible"));
    EXPECT_EQ(flash.palette().color(QPalette::WindowText), QColor(Qt::red));
    QTest::qWait(150);
    EXPECT_EQ(flash.palette().color(QPalette::WindowText), QColor(Qt::red));
    flash.Stop();
    EXPECT_FALSE(flash.isVisible());
}

TEST(FlashMessage, TheDefaultFlashEnds) {
    QWidget parent;
    FlashMessage flash(&parent);
    parent.show();
    flash.Flash(QStringLiteral("Active Layer Invisible"));
    EXPECT_TRUE(flash.Flashing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !flash.Flashing(); }, FlashMessage::kFlashForMs + 2000));
    EXPECT_TRUE(flash.isVisible());
}

}  // namespace
}  // namespace krvvu
