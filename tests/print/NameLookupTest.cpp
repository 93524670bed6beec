// The match of a stored name to the closest name a printer lists.
#include <gtest/gtest.h>

#include "print/NameLookup.h"

namespace krvvu {
namespace {

TEST(NameLookup, Table) {
    const struct {
        const char* name;
        QStringList list;
        std::optional<int> expected;
    } cases[] = {
        // Case is ignored for an equal name.
        {"a4", {"Letter", "A4", "A3"}, 1},
        // The last of several equal entries.
        {"A4", {"a4", "Letter", "A4"}, 2},
        // Every compared character of Letter agrees: a full match of the
        // shorter length is taken over the later Legal.
        {"Letter Small", {"Letter", "Legal"}, 0},
        // ... and a later full match replaces an earlier one.
        {"Letter Small", {"Letter", "Let"}, 1},
        // The entry that agrees longest wins; among equal lengths the
        // nearest differing character.
        {"A5 Extra", {"A4", "B5", "A5 Rotated"}, 2},
        {"A6", {"A3", "A7"}, 1},
        {"A6", {"A7", "A3"}, 0},
        // An empty name is a full match of zero characters: the last entry.
        {"", {"Letter", "Legal"}, 1},
        {"Anything", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookUpName(QString::fromLatin1(c.name), c.list), c.expected)
            << c.name << " in " << c.list.join(QLatin1Char(',')).toStdString();
    }
}

}  // namespace
}  // namespace krvvu
