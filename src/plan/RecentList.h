// The last ten plans opened, most recent first, kept in "MRUFILES.MRU".
#pragma once

#include <QString>
#include <QStringList>

namespace krvvu {

class Prompter;

inline constexpr int kRecentMax = 10;
inline constexpr const char* kRecentFileName = "MRUFILES.MRU";

class RecentList {
public:
    // Reads the file (clearing its read-only mark first); a missing or
    // unreadable file gives an empty list.
    void Load(const QString& path, Prompter* prompter = nullptr);
    // Writes the list, one path per line ended by CR LF; false on failure.
    bool Save(const QString& path) const;
    void Add(const QString& path);
    const QStringList& Entries() const { return entries_; }

private:
    QStringList entries_;
};

}  // namespace krvvu
