// The one table of the settings file's keys. Each entry binds a key to its
// member of Settings and names the write groups (SettingsGroups.h) that put
// it back: Load all reads the entries in the table's order, and each write
// group writes the entries that name it. Internal to the settings module.
#pragma once

#include <QString>
#include <array>
#include <span>
#include <variant>

#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"
#include "settings/SettingsKeys.h"

namespace krvvu {

// A member's value. Its type decides how the key reads: bool as non-zero,
// quint8 and quint16 keep the low 8 and 16 bits of the integer, qint32 is
// the integer, QString the text.
using SettingValue = std::variant<bool, quint8, quint16, qint32, QString>;

// Reads and sets one member of Settings.
struct SettingField {
    SettingValue (*get)(const Settings&) = nullptr;
    void (*set)(Settings&, const SettingValue&) = nullptr;

    explicit operator bool() const { return get != nullptr; }
};

// The write groups of several keys; keys written alone are named by SingleKey.
enum class WriteGroup {
    DimensionFormat,
    ViewPanels,
    BlackAndWhite,
    RulerOffset,
    Hairs,
    DrawingOptions,
    DoorOptions,
    WindowOptions,
    LineColour,
    LastPlan,
    Cursor,
    PrintedTextLimits,
    TextLimitForm,
    SupportSender,
    Paper,
};

using WriteGroupId = std::variant<std::monostate, WriteGroup, SingleKey>;

// A group that writes the key, and the key's place in that group's writes
// (1 first). The place decides the order in which keys new to the file are
// added to their section.
struct WriteSlot {
    WriteGroupId group;
    int place = 0;
};

struct SettingsKey {
    keys::Key key;
    SettingField field;
    std::array<WriteSlot, 2> writes{};  // empty slots: keys that are only read
    SettingField alsoReadInto{};        // a second member the same key is read into
};

// Every key of Settings, in the order Load all reads them.
std::span<const SettingsKey> SettingsKeyTable();

// Reads the entry's key into its member(s), the current value as default.
void ReadSettingsKey(const IniReader& r, const SettingsKey& entry, Settings& s);
// Writes the value of the entry's (first) member under its key.
void WriteSettingsKey(IniWriter& w, const SettingsKey& entry, const Settings& s);

// Reads every key of the table: Load all before its fix-ups.
void ReadSettingsKeys(const IniReader& r, Settings& s);
// Adds the writes of the group's keys, in their places, to the writer.
void WriteSettingsGroup(IniWriter& w, const WriteGroupId& group, const Settings& s);

}  // namespace krvvu
