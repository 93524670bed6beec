// The calendar of the Tools menu: a month calendar that opens on today.
#pragma once

#include <QWidget>

class QCalendarWidget;

namespace krvvu {

class CalendarWindow : public QWidget {
    Q_OBJECT
public:
    explicit CalendarWindow(QWidget* parent = nullptr);
    QCalendarWidget* Calendar() const { return calendar_; }

private:
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace krvvu
