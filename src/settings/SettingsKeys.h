// Section names of the settings file and typed read and write helpers for
// its keys. The keys themselves are in the settings table
// (SettingsTable.cpp), the paper-margin and identity keys with their write
// groups (SettingsGroups.cpp). Internal to the settings module.
#pragma once

#include <QString>

#include "settings/IniFile.h"

namespace krvvu::keys {

struct Key {
    const char* section;
    const char* name;
};

inline constexpr char kDimensions[] = "DIMENSIONS";
inline constexpr char kViewSettings[] = "VIEW SETTINGS";
inline constexpr char kGeneral[] = "GENERAL PREFERENCES";
inline constexpr char kRulers[] = "RULERS";
inline constexpr char kCursors[] = "CURSORS";
inline constexpr char kDrawingOptions[] = "DRAWING OPTIONS";
inline constexpr char kWindowSettings[] = "WINDOW SETTINGS";
inline constexpr char kWallSettings[] = "WALL SETTINGS";
inline constexpr char kPrinting[] = "PRINTING";
inline constexpr char kLayers[] = "LAYERS";
inline constexpr char kOptions[] = "OPTIONS";
inline constexpr char kDirectories[] = "DIRECTORIES";
inline constexpr char kUserPaper[] = "USER PAPER";
inline constexpr char kSupportEmail[] = "SUPPORT EMAIL PREFERENCES";
inline constexpr char kRegistryPath[] = "REGISTRY PATH";
inline constexpr char kScaledPatterns[] = "SCALED PATTERNS";
inline constexpr char kPaperMargins[] = "PAPER MARGINS";
inline constexpr char kId[] = "ID";
// The print manager's own file, prt.ini.
inline constexpr char kPrintInfo[] = "PRINTINFO";

// Each read takes the variable's current value as its default.
inline void Read(const IniReader& r, const Key& k, bool& v) {
    v = r.ReadBool(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}
inline void Read(const IniReader& r, const Key& k, qint32& v) {
    v = r.ReadInteger(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}
inline void Read(const IniReader& r, const Key& k, quint8& v) {
    v = r.ReadByte(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}
// A 16-bit variable keeps the low 16 bits of the integer read.
inline void Read(const IniReader& r, const Key& k, quint16& v) {
    v = quint16(r.ReadInteger(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v) & 0xFFFF);
}
inline void Read(const IniReader& r, const Key& k, QString& v) {
    v = r.ReadString(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}

inline void Write(IniWriter& w, const Key& k, bool v) {
    w.WriteBool(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}
inline void Write(IniWriter& w, const Key& k, qint32 v) {
    w.WriteInteger(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}
inline void Write(IniWriter& w, const Key& k, quint8 v) {
    Write(w, k, qint32(v));
}
inline void Write(IniWriter& w, const Key& k, quint16 v) {
    Write(w, k, qint32(v));
}
inline void Write(IniWriter& w, const Key& k, const QString& v) {
    w.WriteString(QString::fromLatin1(k.section), QString::fromLatin1(k.name), v);
}

}  // namespace krvvu::keys
