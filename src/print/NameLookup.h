// Matching a stored name (paper, source, quality) to the closest name a
// printer lists, so that a choice made on one printer or under an older
// driver still finds its nearest equal.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace krvvu {

// The index of the entry of `list` that best matches `name`:
// 1. an entry equal to it ignoring case (the last such one);
// 2. else each entry is compared with it over the shorter of the two
//    lengths, L: when all L characters agree ignoring case (or L is 0) the
//    entry is taken at once with score L x 100, replacing any earlier
//    choice; otherwise the score is j x 100 - |difference of the character
//    codes| at the first position j (from 1) where they differ, and the
//    entry is taken when it beats the best score so far.
// Nothing when no entry is taken (an empty list).
std::optional<int> LookUpName(const QString& name, const QStringList& list);

}  // namespace krvvu
