/*
 * Writes settings back to the INI file one named group at a time. It also reads and writes the
 * paper-margin and identity keys that are not in the settings table. Each group writer opens an
 * IniWriter on the path and lets WriteSettingsGroup add the keys whose table entries name that
 * group, in their place order, then commits once, so the group's keys go out together. The margin
 * and identity keys are driven by small local lists of key and member pointer, so reading and
 * writing loop over the same keys. Margins are whole hundredths of an inch in the file and inches
 * in memory.
 */
#include "settings/SettingsGroups.h"

#include <cmath>
#include <limits>

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsTable.h"

namespace krvvu {

using namespace keys;

namespace {

// One read-modify-write of the file with the group's keys.
void WriteGroupToFile(const QString& iniPath, const WriteGroupId& group, const Settings& s) {
    IniWriter w(iniPath);
    WriteSettingsGroup(w, group, s);
    // The commit comes after every key of the group has been added to the same writer, so one
    // commit covers the whole group.
    w.Commit();
}

// Inches to hundredths, rounding half to even; a value beyond the integer
// range (only a broken caller makes one) is held at the range's end.
qint32 Hundredths(double inches) {
    // For 0.8 inches the product is just above 80 and nearbyint gives 80. For 0.125 the product is
    // exactly 12.5, and rounding to even gives 12.
    const double v = std::nearbyint(inches * 100.0);
    // nearbyint passes a NaN through, and converting NaN to qint32 would be undefined, so it
    // becomes 0 here.
    if (std::isnan(v)) return 0;
    // The limits are compared as doubles because converting an out-of-range double to qint32 is
    // undefined; infinities end up at these bounds too.
    if (v <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
    if (v >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    return qint32(v);
}

// Pairs a file key with the PaperMargins member it holds, so reading and writing share one list.
struct MarginKey {
    Key key;
    double PaperMargins::*member;
};

// Listed left, top, right, bottom, which is also the order WritePaper adds them to the writer.
constexpr MarginKey kMarginKeys[] = {
    {{kPaperMargins, "Left"}, &PaperMargins::left},
    {{kPaperMargins, "Top"}, &PaperMargins::top},
    {{kPaperMargins, "Right"}, &PaperMargins::right},
    {{kPaperMargins, "Bottom"}, &PaperMargins::bottom},
};

struct IdentityKey {
    Key key;
    QString IdentityInfo::*member;
};

// The three ID keys, in the order WriteIdentity writes them.
constexpr IdentityKey kIdentityKeys[] = {
    {{kId, "System"}, &IdentityInfo::system},
    {{kId, "Ver"}, &IdentityInfo::ver},
    {{kId, "MSName"}, &IdentityInfo::msName},
};

}  // namespace

void WriteDimensionFormat(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::DimensionFormat, s);
}

void WriteViewPanels(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::ViewPanels, s);
}

void WriteBlackAndWhite(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::BlackAndWhite, s);
}

void WriteRulerOffset(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::RulerOffset, s);
}

void WriteHairs(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::Hairs, s);
}

void WriteDrawingOptions(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::DrawingOptions, s);
}

void WriteDoorOptions(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::DoorOptions, s);
}

void WriteWindowOptions(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::WindowOptions, s);
}

void WriteLineColour(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::LineColour, s);
}

void WriteLastPlan(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::LastPlan, s);
}

void WriteCursor(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::Cursor, s);
}

void WritePrintedTextLimits(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::PrintedTextLimits, s);
}

void WriteTextLimitForm(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::TextLimitForm, s);
}

void WriteSupportSender(const QString& iniPath, const Settings& s) {
    WriteGroupToFile(iniPath, WriteGroup::SupportSender, s);
}

void WriteSingleKey(const QString& iniPath, const Settings& s, SingleKey key) {
    // SingleKey converts to the WriteGroupId variant, so the group is the single table entry whose
    // slot was made with Alone for that key.
    WriteGroupToFile(iniPath, key, s);
}

PaperMargins ReadPaperMargins(const QString& iniPath, const PaperMargins& current) {
    const IniReader r(iniPath);
    // m starts at the struct's defaults, but the loop overwrites all four members because
    // kMarginKeys names each one once.
    PaperMargins m;
    for (const MarginKey& k : kMarginKeys) {
        // The current value, in hundredths, is the default, so a key missing from the file keeps
        // that member rounded to hundredths: a current left of 1.234 with no Left key comes back
        // as 123 * 0.01 = 1.23.
        qint32 v = Hundredths(current.*k.member);
        Read(r, k.key, v);
        m.*k.member = v * 0.01;
    }
    return m;
}

void WritePaper(const QString& iniPath, const Settings& s, const PaperMargins& margins) {
    IniWriter w(iniPath);
    // The Paper group's two USER PAPER keys are added first, then the four margins as whole
    // hundredths, all under one commit.
    WriteSettingsGroup(w, WriteGroup::Paper, s);
    for (const MarginKey& k : kMarginKeys) Write(w, k.key, Hundredths(margins.*k.member));
    w.Commit();
}

void WriteIdentity(const QString& iniPath, const IdentityInfo& id) {
    IniWriter w(iniPath);
    // Takes nothing from Settings; the three ID keys come straight from id.
    for (const IdentityKey& k : kIdentityKeys) Write(w, k.key, id.*k.member);
    w.Commit();
}

}  // namespace krvvu
