// What a link of a help page does, what the status line says about it and
// the texts the help window shows; plain functions, so the rules are tested
// without a window.
#pragma once

#include <QString>

namespace krvvu {

enum class LinkKind {
    InPage,        // "#name": the view jumps inside the page
    Web,           // "http://...": the desktop's web browser
    CloseWindow,   // "cmd_closewindow"
    CopyErrorLog,  // "cmd_copyerrorlog": the error log onto the clipboard
    Page,          // another page, relative to the shown one
};

LinkKind ClassifyLink(const QString& target);

// The status line while the pointer is over a link.
QString LinkStatusText(const QString& target);

// The message for a help page whose file is not there.
QString MissingPageText(const QString& path);

// The message when a search finds nothing more.
QString NoMatchText(const QString& searched);

// A selection this long or longer is copied only after a warning.
inline constexpr int kLongSelection = 32001;
inline constexpr const char* kLongSelectionText = "Selection exceeds buffer size and may be truncated";

inline constexpr const char* kHelpCaption = "KORVANE PRO PLAN VIEWER Help";

}  // namespace krvvu
