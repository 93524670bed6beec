// The settings table itself: every key written and loaded again gives its
// value back, every entry owns its member, no key is listed twice, and each
// write group's places give one order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "plan/TestFiles.h"
#include "settings/IniFile.h"
#include "settings/SettingsTable.h"

namespace krvvu {
namespace {

// "Section / name" label for failure messages.
QString Name(const SettingsKey& e) {
    return QString::fromLatin1(e.key.section) + " / " + QString::fromLatin1(e.key.name);
}

// A value of the same type that differs from `v` and reaches the edges the
// file must carry: a byte's and a word's high bit, negative integers, text
// with Latin-1 letters, "=" and ";".
struct Other {
    // Each alternative changes its value in a way that reaches a sensitive bit pattern.
    SettingValue operator()(bool v) const { return !v; }
    // XOR with 0xA5 flips the high bit: 0 becomes 165.
    SettingValue operator()(quint8 v) const { return quint8(v ^ 0xA5); }
    // Flips the word's high bit: 0 becomes 42405.
    SettingValue operator()(quint16 v) const { return quint16(v ^ 0xA5A5); }
    // Bitwise NOT turns 0 into -1, so a non-negative default becomes negative.
    SettingValue operator()(qint32 v) const { return qint32(~v); }
    // The non-empty prefix makes the text differ even when v is empty, and it puts a non-ASCII
    // letter, "=" and ";" into the stored value.
    SettingValue operator()(const QString& v) const { return QStringLiteral("C:\\Pl\u00E4ne=1;x") + v; }
};

// The keys whose members differ between the two, for failure messages.
QString Differences(const Settings& a, const Settings& b) {
    QString out;
    for (const SettingsKey& e : SettingsKeyTable()) {
        // An entry with alsoReadInto fills two members from one key, so both are compared.
        if (!(e.field.get(a) == e.field.get(b)) ||
            (e.alsoReadInto && !(e.alsoReadInto.get(a) == e.alsoReadInto.get(b))))
            out += Name(e) + "; ";
    }
    return out;
}

// Number used in failure messages: -1 for the empty alternative, otherwise the group enumerator's
// value.
int GroupNumber(const WriteGroupId& group) {
    return std::visit(
        [](auto g) {
            if constexpr (std::is_same_v<decltype(g), std::monostate>) {
                return -1;
            } else {
                return int(g);
            }
        },
        group);
}

// One value is set into both members of the entry, matching what loading that key leaves.
Settings WithOtherValue(const SettingsKey& e, Settings s) {
    // std::visit calls the Other overload for the member's current type, so the new value keeps
    // that type.
    const SettingValue v = std::visit(Other{}, e.field.get(s));
    e.field.set(s, v);
    if (e.alsoReadInto) e.alsoReadInto.set(s, v);
    return s;
}

class SettingsTable : public ::testing::Test {
protected:
    Settings Defaults() const { return DefaultSettings("/home/jo/Documents/krv/Viewer/", "/opt/krvvu/share/krvvu"); }
    test::TempFolder dir;
};

TEST_F(SettingsTable, EveryKeyWrittenAndLoadedGivesItsValueBack) {
    const Settings defaults = Defaults();
    int n = 0;
    for (const SettingsKey& e : SettingsKeyTable()) {
        const Settings changed = WithOtherValue(e, defaults);
        // Guards against an Other result that does not change the Settings, which would let the
        // round trip pass trivially.
        ASSERT_FALSE(changed == defaults) << qPrintable(Name(e));

        // A separate file for each key, so keys cannot hide each other's errors.
        const QString path = dir.Path(QStringLiteral("key%1.ini").arg(n++));
        IniWriter w(path);
        WriteSettingsKey(w, e, changed);
        w.Commit();

        // Loading starts from the defaults, so only the written key should differ.
        Settings loaded = defaults;
        ReadSettingsKeys(IniReader(path), loaded);
        EXPECT_TRUE(loaded == changed) << qPrintable(Name(e)) << " differs in "
                                       << qPrintable(Differences(loaded, changed));
    }
}

TEST_F(SettingsTable, AllKeysInOneFileLoadTogether) {
    Settings changed = Defaults();
    // Every key gets changed on the same Settings, so all of them differ from the defaults at
    // once.
    for (const SettingsKey& e : SettingsKeyTable()) changed = WithOtherValue(e, changed);
    const QString path = dir.Path("all.ini");
    IniWriter w(path);
    // All entries go through one writer and one Commit, so keys that share a section must not
    // disturb each other.
    for (const SettingsKey& e : SettingsKeyTable()) WriteSettingsKey(w, e, changed);
    w.Commit();

    Settings loaded = Defaults();
    ReadSettingsKeys(IniReader(path), loaded);
    EXPECT_TRUE(loaded == changed) << qPrintable(Differences(loaded, changed));
}

TEST_F(SettingsTable, EachEntryOwnsItsMember) {
    const Settings defaults = Defaults();
    // The table is taken once, so the address comparison below is between elements of the same
    // container.
    const auto table = SettingsKeyTable();
    for (const SettingsKey& e : table) {
        const Settings changed = WithOtherValue(e, defaults);
        for (const SettingsKey& other : table) {
            // Skips the entry itself by address.
            if (&other == &e) continue;
            EXPECT_TRUE(other.field.get(changed) == other.field.get(defaults))
                << qPrintable(Name(e)) << " also changes " << qPrintable(Name(other));
        }
    }
}

TEST(SettingsTableKeys, NoTwoEntriesShareASectionAndName) {
    // The file compares names ignoring case and surrounding blanks.
    std::map<std::pair<QString, QString>, QString> seen;
    for (const SettingsKey& e : SettingsKeyTable()) {
        const QString section = QString::fromLatin1(e.key.section);
        const QString name = QString::fromLatin1(e.key.name);
        EXPECT_EQ(section, section.trimmed()) << qPrintable(Name(e));
        EXPECT_EQ(name, name.trimmed()) << qPrintable(Name(e));
        // Case-folded names give the same equality the file uses. On a repeat, emplace returns the
        // earlier entry, which names the clash.
        const auto [at, added] = seen.emplace(std::pair{section.toCaseFolded(), name.toCaseFolded()}, Name(e));
        EXPECT_TRUE(added) << qPrintable(Name(e)) << " repeats " << qPrintable(at->second);
    }
}

TEST(SettingsTableKeys, EachGroupsPlacesCountFromOneWithoutGapsOrRepeats) {
    std::vector<std::pair<WriteGroupId, std::vector<int>>> places;
    for (const SettingsKey& e : SettingsKeyTable()) {
        for (const WriteSlot& slot : e.writes) {
            // A slot with no group is not ordered against anything.
            if (std::holds_alternative<std::monostate>(slot.group)) continue;
            // Groups are looked up with == alone, in first-seen order.
            auto it = std::find_if(places.begin(), places.end(), [&](const auto& p) { return p.first == slot.group; });
            if (it == places.end()) it = places.insert(places.end(), {slot.group, {}});
            it->second.push_back(slot.place);
        }
    }
    EXPECT_FALSE(places.empty());
    for (auto& [group, list] : places) {
        // After sorting, the places must read 1, 2, …, n. {2, 1, 3} passes, while {1, 3} and {1,
        // 1} fail.
        std::sort(list.begin(), list.end());
        std::vector<int> expected(list.size());
        for (size_t i = 0; i < expected.size(); ++i) expected[i] = int(i) + 1;
        EXPECT_EQ(list, expected) << "group kind " << group.index() << ", number " << GroupNumber(group);
    }
}

}  // namespace
}  // namespace krvvu
