// Macro words in plan texts (dates, times, the plan's file name, the print
// scale) replaced by live values each time a text is drawn. The stored text
// never changes.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace krvvu {

// What the expansion reads; every source is injected so that tests can fix them.
struct MacroContext {
    QString planFileName;  // as the plan set holds it; empty when there is none
    QDateTime now;
    bool metricMode = false;
    bool printing = false;
    std::string printScaleText;  // e.g. "1/4 inch per foot" or "1:50"
    std::string userName;
    // The plan file's modification time; nothing when the file does not exist.
    std::function<std::optional<QDateTime>(const QString&)> fileModified;
};

std::string ExpandMacros(std::string_view text, const MacroContext& ctx);

// Whether the text holds a macro word in any case: a text that holds none
// reads as stored, whatever the context. Cheaper than expanding it.
bool HoldsMacroWord(std::string_view text);

// "mmmm d, yyyy " with month names of the locale.
std::string FormatMacroDate(const QDateTime& t);
// "HH:MM:SS am/pm " on the 12-hour clock.
std::string FormatMacroTime(const QDateTime& t);

// The login's full name, else the login name.
std::string CurrentUserName();
// The context for drawing now: the clock, the user, the file's modification time.
MacroContext LiveMacroContext(const QString& planFileName, bool metricMode, bool printing,
                              const std::string& printScaleText);

}  // namespace krvvu
