/*
 * Tags windows with help page names as properties, looks a widget's page up through its parents,
 * and sends a custom help-request event synchronously from a widget.
 */
#include "viewer/HelpServices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace krvvu {

void SetHelpPage(QWidget* window, const QString& fileName) {
    window->setProperty(kHelpPageProperty, fileName);
}

QString HelpPageOf(const QWidget* widget) {
    // The nearest non-empty page wins, so a dialog's own page hides its parent window's.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant page = w->property(kHelpPageProperty);
        if (page.isValid() && !page.toString().isEmpty()) return page.toString();
    }
    return {};
}

int HelpRequestEventType() {
    // Registered on the first call only; later calls return the same type number.
    static const int type = QEvent::registerEventType();
    return type;
}

void RequestHelp(QWidget* from) {
    QEvent request{static_cast<QEvent::Type>(HelpRequestEventType())};
    QCoreApplication::sendEvent(from, &request);
}

}  // namespace krvvu
