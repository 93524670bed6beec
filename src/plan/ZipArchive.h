// A zip archive read with libzip, from a file or from memory: entry names,
// renaming an entry, reading one entry into memory and extracting entries into
// a folder, each within the caps of ZipLimits. Extraction never writes
// outside the folder: names that are absolute or climb out with ".." are
// refused, and so is a folder on the way that is a link leading elsewhere.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "plan/ZipLimits.h"

struct zip;

namespace krvvu {

class ZipArchive {
public:
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // nullptr when the file is not a readable zip archive; *error says why.
    static std::unique_ptr<ZipArchive> Open(const QString& path, QString* error = nullptr);
    // The same for an archive held in memory; it is never written.
    static std::unique_ptr<ZipArchive> OpenBytes(const QByteArray& bytes, QString* error = nullptr);

    int EntryCount() const;
    QString EntryName(int i) const;
    QStringList EntryNames() const;
    bool RenameEntry(int i, const QString& name);
    // Writes pending changes and closes the archive; false on failure.
    bool Save();

    // The entry's unpacked bytes, or nothing with *error saying why: it cannot
    // be read, or it is larger than the limits allow (by its stated size, its
    // packing ratio, or the bytes it really unpacks to).
    // *overLimits tells a refusal by the limits from an entry that cannot be read.
    std::optional<QByteArray> ReadEntry(int i, const ZipLimits& limits, QString* error = nullptr,
                                        bool* overLimits = nullptr) const;

    struct ExtractResult {
        int extracted = 0;
        QStringList refused;  // entry names that would have left the folder
        QStringList failed;   // entries that could not be read or written
        QString stopped;      // why extraction stopped early (a limit), else empty
    };
    // Extracts the file entries `wanted` accepts (every entry when it is
    // empty) into the folder, replacing existing files, within the limits:
    // an archive with more entries than allowed extracts nothing, and
    // extraction stops at the entry that would pass the total.
    ExtractResult ExtractAll(const QString& folder, const ZipLimits& limits = {},
                             const std::function<bool(const QString& relativePath)>& wanted = {});

    // The path below the folder an entry name stands for, with '/' separators,
    // or an empty string when the name is absolute, empty or leaves the folder.
    static QString SafeRelativePath(const QString& entryName);

private:
    explicit ZipArchive(zip* z) : z_(z) {}
    zip* z_ = nullptr;
    QByteArray bytes_;  // an archive opened from memory reads from here
};

}  // namespace krvvu
