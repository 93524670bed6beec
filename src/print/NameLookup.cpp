/*
 * Finds the list entry nearest a stored name. An exact case-insensitive match comes first; failing
 * that, each entry is scored on the common prefix and the first differing character.
 */
#include "print/NameLookup.h"

#include <cstdlib>
#include <limits>

namespace krvvu {

std::optional<int> LookUpName(const QString& name, const QStringList& list) {
    std::optional<int> exact;
    for (int i = 0; i < list.size(); ++i) {
        // There is no break, so with duplicates the last equal entry wins.
        if (list[i].compare(name, Qt::CaseInsensitive) == 0) exact = i;
    }
    if (exact) return exact;

    std::optional<int> chosen;
    int best = std::numeric_limits<int>::min();
    for (int i = 0; i < list.size(); ++i) {
        const QString a = list[i].toUpper();
        const QString b = name.toUpper();
        const int shorter = int(std::min(a.size(), b.size()));
        int j = 0;
        while (j < shorter && a[j] == b[j]) ++j;
        if (j == shorter) {
            // A full match of the compared characters wins over any earlier
            // partial one.
            chosen = i;
            best = shorter * 100;
            continue;
        }
        // j counts from 0 here, hence j + 1. "A4" against "A3" scores 200 - 1 = 199, and a later
        // "A4 Plus" would replace it as a full match scoring 200.
        const int score = (j + 1) * 100 - std::abs(int(a[j].unicode()) - int(b[j].unicode()));
        if (score > best) {
            best = score;
            chosen = i;
        }
    }
    return chosen;
}

}  // namespace krvvu
