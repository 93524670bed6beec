// Which help page a window opens with F1 and with its Help menu. The page is
// kept as a property of the window, so any dialog, whichever module makes
// it, names its page with one call, and the help module finds it from the
// focused widget through the window's parents.
#pragma once

#include <QString>

class QObject;

namespace krvvu {

inline constexpr const char* kHelpPageProperty = "krvvuHelpPage";
void SetHelpPage(QObject* window, const QString& fileName);
// The page of the object's window, or of its nearest parent that has one.
QString HelpPageOf(const QObject* object);

// A dialog's Help menu asks for its page with this event, sent to the
// dialog; the help module, watching every event of the program, opens the
// page. Without a help module nothing happens.
int HelpRequestEventType();
void RequestHelp(QObject* from);

}  // namespace krvvu
