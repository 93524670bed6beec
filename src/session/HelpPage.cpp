/*
 * Stores a window's help-page file name as a dynamic Qt property, looks it up through the parent
 * chain, and sends a custom event that asks for help.
 */
#include "session/HelpPage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QVariant>

namespace krvvu {

void SetHelpPage(QObject* window, const QString& fileName) {
    window->setProperty(kHelpPageProperty, fileName);
}

QString HelpPageOf(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent()) {
        const QVariant page = o->property(kHelpPageProperty);
        // A property that is missing or holds an empty string counts as no page, and the search
        // goes on up the chain.
        if (page.isValid() && !page.toString().isEmpty()) return page.toString();
    }
    return {};
}

int HelpRequestEventType() {
    // Registered once, on the first call, so every caller gets the same event type.
    static const int type = QEvent::registerEventType();
    return type;
}

void RequestHelp(QObject* from) {
    QEvent request{static_cast<QEvent::Type>(HelpRequestEventType())};
    QCoreApplication::sendEvent(from, &request);
}

}  // namespace krvvu
