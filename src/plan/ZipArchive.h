// A zip archive on disk, read with libzip: entry names, renaming an entry and
// extracting every entry into a folder. Extraction never writes outside the
// folder: names that are absolute or climb out with ".." are refused.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

struct zip;

namespace krvvu {

class ZipArchive {
public:
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // nullptr when the file is not a readable zip archive; *error says why.
    static std::unique_ptr<ZipArchive> Open(const QString& path, QString* error = nullptr);

    int EntryCount() const;
    QString EntryName(int i) const;
    QStringList EntryNames() const;
    bool RenameEntry(int i, const QString& name);
    // Writes pending changes and closes the archive; false on failure.
    bool Save();

    struct ExtractResult {
        int extracted = 0;
        QStringList refused;  // entry names that would have left the folder
        QStringList failed;   // entries that could not be read or written
    };
    // Extracts every file entry into the folder, replacing existing files.
    ExtractResult ExtractAll(const QString& folder);

    // The path below the folder an entry name stands for, with '/' separators,
    // or an empty string when the name is absolute, empty or leaves the folder.
    static QString SafeRelativePath(const QString& entryName);

private:
    explicit ZipArchive(zip* z) : z_(z) {}
    zip* z_ = nullptr;
};

}  // namespace krvvu
