#include "help/HelpLinks.h"

namespace krvvu {

LinkKind ClassifyLink(const QString& target) {
    const QString t = target.trimmed();
    if (t.startsWith(QLatin1Char('#'))) return LinkKind::InPage;
    if (t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return LinkKind::Web;
    if (t == QLatin1String("cmd_closewindow")) return LinkKind::CloseWindow;
    if (t == QLatin1String("cmd_copyerrorlog")) return LinkKind::CopyErrorLog;
    return LinkKind::Page;
}

QString LinkStatusText(const QString& target) {
    // An empty target gives an empty status line.
    if (target.isEmpty()) return {};
    switch (ClassifyLink(target)) {
    case LinkKind::CloseWindow:
        return QStringLiteral(" Close Popup Window");
    case LinkKind::CopyErrorLog:
        return QStringLiteral(" Copy the error log to the clipboard");
    default:
        // Any other link is shown as its target after a leading space, matching the two command
        // texts.
        return QLatin1Char(' ') + target;
    }
}

QString MissingPageText(const QString& path) {
    // This free program has no maker's telephone: the reader is sent to the
    // same place the support page names.
    return QStringLiteral("The file ") + path + QStringLiteral(" Doesn't exist") + QStringLiteral("\r\n\r\n") +
           QStringLiteral(
               "Please contact the krvvu developers through the project's issue tracker, or install the program "
               "again to restore its help pages.");
}

QString NoMatchText(const QString& searched) {
    return QStringLiteral("No further occurances of \"") + searched + QLatin1Char('"');
}

}  // namespace krvvu
