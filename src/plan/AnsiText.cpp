/*
 * Upper-cases single bytes by Latin-1 rules, and builds case-blind comparison and Latin-1
 * conversion on that.
 */
#include "plan/AnsiText.h"

#include <algorithm>

namespace krvvu {

char AnsiUpperChar(char c) {
    // Unsigned, so bytes above 127 count as 128..255 rather than as negative values.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return char(u - 32);
    // Latin-1 lower-case letters à..þ map 32 below, except the division sign.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return char(u - 32);
    return c;
}

std::string AnsiUpper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = AnsiUpperChar(c);
    return r;
}

int AnsiCompareText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AnsiUpperChar(a[i]));
        const auto cb = static_cast<unsigned char>(AnsiUpperChar(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With an equal common part, the shorter text sorts first: "ab" before "abc".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

QString AnsiToQString(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

std::string QStringToAnsi(const QString& s) {
    std::string r;
    r.reserve(size_t(s.size()));
    // Each QChar becomes exactly one byte, and those above U+00FF become '?'.
    for (QChar c : s) r.push_back(c.unicode() < 256 ? char(c.unicode()) : '?');
    return r;
}

}  // namespace krvvu
