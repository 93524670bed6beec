/*
 * Replaces placeholder words in plan texts with the user's name, dates, times, the file name, an
 * area text or the print scale, all taken from a MacroContext. LiveMacroContext fills that context
 * from the clock, the user account and the file system. HoldsMacroWord screens each text cheaply
 * first; ExpandMacros then walks the word table in order, finds each word in an upper-cased copy
 * and splices its replacement into a working text. Words tied to the saved file need the file's
 * modification time, looked up at most once per call, and print-only words are skipped unless
 * printing.
 */
#include "plan/Macros.h"

#include <pwd.h>
#include <unistd.h>
#include <QFileInfo>
#include <QLocale>
#include <array>
#include <vector>

#include "plan/AnsiText.h"

namespace krvvu {

namespace {

// Always words expand everywhere; SavedFile words need the plan file's modification time;
// PrintingOnly words expand only while printing.
enum class Source { Always, SavedFile, PrintingOnly };

struct Macro {
    std::string_view word;
    // How many characters a match replaces: FIXEDDATE is 9 long but removes 11, so the two
    // characters after it go too, within the text's end.
    size_t removed;
    Source source;
};

// ExpandMacros handles the words in this order, so replacements run in this order.
constexpr Macro kMacros[] = {
    {"BYLINE", 6, Source::Always},          {"FIXEDDATE", 11, Source::Always},
    {"CURRENTDATE", 11, Source::Always},    {"CURRENTTIME", 11, Source::Always},
    {"LASTAREA", 8, Source::Always},        {"FILENAME", 8, Source::Always},
    {"LASTSAVED", 9, Source::SavedFile},    {"DATE_TIME_SAVED", 15, Source::SavedFile},
    {"DATE_SAVED", 10, Source::SavedFile},  {"PRINTDATE", 9, Source::PrintingOnly},
    {"PRINTTIME", 9, Source::PrintingOnly}, {"PRINTSCALE", 10, Source::PrintingOnly},
};

std::string Latin1(const QString& s) {
    return QStringToAnsi(s);
}

// Appending keeps GCC 12's -Wrestrict false positive on `"literal" + string` away.
std::string Cat(std::string_view a, std::string_view b) {
    std::string r;
    r.reserve(a.size() + b.size());
    r.append(a);
    r.append(b);
    return r;
}

}  // namespace

// Long month name in the current locale, the day without a leading zero, a comma, the year padded
// to four digits, then a trailing space.
std::string FormatMacroDate(const QDateTime& t) {
    const QDate d = t.date();
    const QString month = QLocale().monthName(d.month(), QLocale::LongFormat);
    std::string r = Latin1(month);
    r += ' ';
    r += std::to_string(d.day());
    r += ", ";
    r += Latin1(QString::number(d.year()).rightJustified(4, QLatin1Char('0')));
    r += ' ';
    return r;
}

std::string FormatMacroTime(const QDateTime& t) {
    const QTime tm = t.time();
    // 12-hour clock: hour 0 shows as 12 am and hour 13 as 01 pm; the result ends with a space.
    int h = tm.hour() % 12;
    if (h == 0) h = 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d %s ", h, tm.minute(), tm.second(), tm.hour() < 12 ? "am" : "pm");
    return buf;
}

bool HoldsMacroWord(std::string_view text) {
    // Which characters, in either case, begin some word: most characters of
    // a text begin none and are passed over with one look.
    static const std::array<bool, 256> kBegins = [] {
        // Built once, on the first call; a char begins a word when its upper-case form equals some
        // word's first letter.
        std::array<bool, 256> begins{};
        for (int c = 0; c < 256; ++c)
            for (const Macro& m : kMacros)
                if (AnsiUpperChar(char(c)) == m.word[0]) begins[size_t(c)] = true;
        return begins;
    }();
    for (size_t i = 0; i < text.size(); ++i) {
        if (!kBegins[static_cast<unsigned char>(text[i])]) continue;
        const char first = AnsiUpperChar(text[i]);
        for (const Macro& m : kMacros) {
            // text.size() - i is the room left, so a longer word is skipped and text[i + k] stays
            // in range.
            if (m.word[0] != first || text.size() - i < m.word.size()) continue;
            size_t k = 1;
            while (k < m.word.size() && AnsiUpperChar(text[i + k]) == m.word[k]) ++k;
            if (k == m.word.size()) return true;
        }
    }
    return false;
}

std::string ExpandMacros(std::string_view text, const MacroContext& ctx) {
    // Most texts hold no word at all.
    if (!HoldsMacroWord(text)) return std::string(text);
    std::string working(text);
    std::string result(text);
    // The words are found in capitals; the capitals change only when a word
    // is replaced. Every text of a plan is looked at on every measure and
    // most hold no word at all.
    std::string upper = AnsiUpper(working);
    // The outer optional tells whether the lookup was made; the inner one whether the file gave a
    // time.
    std::optional<std::optional<QDateTime>> saved;  // looked up once, when first needed
    for (const Macro& m : kMacros) {
        if (m.source == Source::PrintingOnly && !ctx.printing) continue;
        // Only the first occurrence of each word is replaced.
        const size_t at = upper.find(m.word);
        if (at == std::string::npos) continue;
        std::string replacement;
        if (m.source == Source::SavedFile) {
            if (!saved) {
                saved.emplace();
                // With no file name or no lookup function, the inner optional stays empty.
                if (!ctx.planFileName.isEmpty() && ctx.fileModified) *saved = ctx.fileModified(ctx.planFileName);
            }
            if (!saved->has_value()) {
                // No file to take the date from: the word stays and nothing shows,
                // unless a later macro is replaced.
                result.clear();
                continue;
            }
        }
        // Only saved-file words reach a set inner time; every other word reads the clock's time
        // here without using it.
        const QDateTime& savedTime = (saved && saved->has_value()) ? **saved : ctx.now;
        if (m.word == "BYLINE")
            replacement = Cat("Plan By: ", ctx.userName);
        else if (m.word == "FIXEDDATE")
            replacement = Cat(" ", FormatMacroDate(ctx.now));
        else if (m.word == "CURRENTDATE")
            replacement = FormatMacroDate(ctx.now);
        else if (m.word == "CURRENTTIME")
            replacement = Cat("time: ", FormatMacroTime(ctx.now));
        else if (m.word == "LASTAREA")
            replacement = Cat("Total area: 0.00", ctx.metricMode ? " m" : " sq ft");
        else if (m.word == "FILENAME")
            replacement = ctx.planFileName.isEmpty() ? std::string(" Unnamed Plan ") : Latin1(ctx.planFileName);
        else if (m.word == "LASTSAVED" || m.word == "DATE_SAVED")
            replacement = FormatMacroDate(savedTime);
        else if (m.word == "DATE_TIME_SAVED")
            replacement = Cat(FormatMacroDate(savedTime), FormatMacroTime(savedTime));
        else if (m.word == "PRINTDATE")
            replacement = FormatMacroDate(ctx.now);
        else if (m.word == "PRINTTIME")
            replacement = FormatMacroTime(ctx.now);
        else if (m.word == "PRINTSCALE")
            replacement = ctx.printScaleText;
        // The span is cut at the text's end because removed may reach past it.
        working.replace(at, std::min(m.removed, working.size() - at), replacement);
        result = working;
        // Replacements change lengths, so the capitals are rebuilt to keep their positions
        // matching working for the next find.
        upper = AnsiUpper(working);
    }
    return result;
}

std::string CurrentUserName() {
    const uid_t uid = ::geteuid();
    std::string login;
    // The reentrant look-up: two drawings on two threads expand macros at
    // once, and getpwuid hands both the same static record.
    passwd entry{};
    passwd* pw = nullptr;
    // When 16384 bytes are too small, getpwuid_r fails and the $USER fallback below is used.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &pw) == 0 && pw) {
        if (pw->pw_gecos) {
            std::string full(pw->pw_gecos);
            // The part of the GECOS field before its first comma; with no comma find gives npos
            // and the whole field is kept.
            full = full.substr(0, full.find(','));
            if (!full.empty()) return full;
        }
        if (pw->pw_name) login = pw->pw_name;
    }
    if (login.empty()) {
        // Used only when the account look-up gave no login name.
        if (const char* env = ::getenv("USER")) login = env;
    }
    return login;
}

MacroContext LiveMacroContext(const QString& planFileName, bool metricMode, bool printing,
                              const std::string& printScaleText) {
    MacroContext c;
    c.planFileName = planFileName;
    c.now = QDateTime::currentDateTime();
    c.metricMode = metricMode;
    c.printing = printing;
    c.printScaleText = printScaleText;
    c.userName = CurrentUserName();
    // Only an existing regular file gives a time; otherwise saved-file words are not expanded.
    c.fileModified = [](const QString& path) -> std::optional<QDateTime> {
        const QFileInfo fi(path);
        if (!fi.exists() || !fi.isFile()) return std::nullopt;
        return fi.lastModified();
    };
    return c;
}

}  // namespace krvvu
