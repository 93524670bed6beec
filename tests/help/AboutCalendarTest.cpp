// The about window names the program, its version, its licence and the
// libraries it uses; the calendar opens on today.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDate>
#include <QLabel>

#include "help/AboutWindow.h"
#include "help/CalendarWindow.h"

namespace krvvu {
namespace {

TEST(AboutWindowTest, NamesProgramVersionLicenceAndLibraries) {
    AboutWindow about(QStringLiteral("Korvane Viewer"), QStringLiteral("4.5.6"));
    const QLabel* text = about.findChild<QLabel*>(QStringLiteral("aboutText"));
    ASSERT_NE(text, nullptr);
    for (const QString& part :
         {QStringLiteral("Korvane Viewer"), QStringLiteral("4.5.6"), QStringLiteral("GNU General Public Licence"),
          QStringLiteral("Qt ") + qVersion(), QStringLiteral("libzip"), QStringLiteral("giflib")})
        EXPECT_TRUE(text->text().contains(part)) << part.toStdString();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Korvane Viewer"));
}

TEST(CalendarWindowTest, OpensOnToday) {
    CalendarWindow calendar;
    EXPECT_EQ(calendar.Calendar()->selectedDate(), QDate::currentDate());
    EXPECT_EQ(calendar.Calendar()->monthShown(), QDate::currentDate().month());
}

}  // namespace
}  // namespace krvvu
