/*
 * A tool window with a gridded month calendar that opens on today. Its Today button selects the
 * current date again and scrolls the calendar to it.
 */
#include "help/CalendarWindow.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>
#include <QVBoxLayout>

namespace krvvu {

CalendarWindow::CalendarWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("CalendarForm"));
    // The window deletes itself on close, so HelpDesk's guarded pointer to it becomes null and the
    // next ShowCalendar builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Calendar"));
    auto* column = new QVBoxLayout(this);
    calendar_ = new QCalendarWidget;
    calendar_->setGridVisible(true);
    calendar_->setSelectedDate(QDate::currentDate());
    column->addWidget(calendar_);
    auto* today = new QPushButton(QStringLiteral("&Today"));
    connect(today, &QPushButton::clicked, this, [this] {
        calendar_->setSelectedDate(QDate::currentDate());
        calendar_->showSelectedDate();
    });
    column->addWidget(today);
}

}  // namespace krvvu
