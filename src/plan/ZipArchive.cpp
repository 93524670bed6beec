/*
 * Wraps a libzip handle for reading, renaming and unpacking archive entries. ReadEntry checks an
 * entry's stated sizes against ZipLimits before it opens the entry, then checks the bytes actually
 * read after every chunk. ExtractAll builds on it: each entry name is reduced by SafeRelativePath,
 * its folders are made one level at a time and checked to stay under the canonical root, and the
 * running total narrows each entry's cap. Bytes land in a temporary file that is renamed over the
 * target. Changes to names reach disk only through Save.
 */
#include "plan/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <zip.h>

namespace krvvu {

// Discarding drops any renames that Save did not write.
ZipArchive::~ZipArchive() {
    if (z_) zip_discard(z_);
}

namespace {

// Turns a libzip error code from zip_open into its message text.
QString ZipErrorText(int code) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    QString text = QString::fromUtf8(zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return text;
}

QString Megabytes(int64_t bytes) {
    // Integer division rounds down, so 256 MiB prints "256 MB".
    return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MB");
}

// A reason to refuse an entry by its unpacked and packed size, or nothing.
std::optional<QString> OverLimits(const QString& name, int64_t unpacked, int64_t packed, int64_t cap,
                                  const ZipLimits& limits) {
    if (unpacked > cap)
        return QStringLiteral("\"") + name + QStringLiteral("\" unpacks to more than ") + Megabytes(cap);
    // With the default limits, a 20 MB entry packed into 40 KB is refused, since 40 KB × 400 = 16
    // MB. A packed size of 0 counts as 1, so an empty stat cannot disable the test.
    if (unpacked > limits.ratioFreeBytes && unpacked > std::max<int64_t>(packed, 1) * limits.maxRatio)
        return QStringLiteral("\"") + name + QStringLiteral("\" unpacks to more than ") +
               QString::number(limits.maxRatio) + QStringLiteral(" times its packed size");
    return std::nullopt;
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(const QString& path, QString* error) {
    // Changes are written only by Save(); the destructor discards them, so a
    // damaged archive that was merely read is never rewritten.
    int err = 0;
    // Flags 0 open an existing archive for change without creating one.
    zip* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    if (!z) {
        if (error) *error = ZipErrorText(err);
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(z));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenBytes(const QByteArray& bytes, QString* error) {
    // The bytes are stored in the archive first so that the buffer source, which does not copy
    // them (freep 0), reads from memory that lives as long as the handle.
    std::unique_ptr<ZipArchive> archive(new ZipArchive(nullptr));
    archive->bytes_ = bytes;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(archive->bytes_.constData(), zip_uint64_t(archive->bytes_.size()), 0, &ze);
    zip* z = source ? zip_open_from_source(source, ZIP_RDONLY, &ze) : nullptr;
    if (!z) {
        // A source that failed to open stays the caller's to free; once opened, the archive owns
        // it.
        if (source) zip_source_free(source);
        if (error) *error = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_error_fini(&ze);
    archive->z_ = z;
    return archive;
}

std::optional<QByteArray> ZipArchive::ReadEntry(int i, const ZipLimits& limits, QString* error,
                                                bool* overLimits) const {
    if (overLimits) *overLimits = false;
    auto fail = [error](const QString& why) -> std::optional<QByteArray> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto refuse = [&fail, overLimits](const QString& why) {
        if (overLimits) *overLimits = true;
        return fail(why);
    };
    const QString name = EntryName(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z_, zip_uint64_t(i), 0, &st) != 0) return fail(QStringLiteral("cannot read \"") + name + QStringLiteral("\""));
    const int64_t cap = limits.maxEntryBytes;
    // Sizes missing from the stat count as 0, and huge unsigned values are clamped so that they
    // stay positive as int64_t.
    const int64_t stated = (st.valid & ZIP_STAT_SIZE) ? int64_t(std::min<zip_uint64_t>(st.size, INT64_MAX)) : 0;
    const int64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? int64_t(std::min<zip_uint64_t>(st.comp_size, INT64_MAX)) : 0;
    if (auto why = OverLimits(name, stated, packed, cap, limits)) return refuse(*why);
    zip_file_t* zf = zip_fopen_index(z_, zip_uint64_t(i), 0);
    if (!zf) return fail(QStringLiteral("cannot read \"") + name + QStringLiteral("\""));
    QByteArray out;
    // The reservation is bounded by the cap because the stated size has already passed OverLimits.
    out.reserve(qsizetype(stated));
    char buf[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
        // A read error, such as a bad CRC or damaged data, ends the entry as unreadable rather
        // than over the limits.
        if (n < 0) {
            zip_fclose(zf);
            return fail(QStringLiteral("cannot read \"") + name + QStringLiteral("\""));
        }
        if (n == 0) break;
        // The stated size may lie: what really comes out is held to the caps.
        if (auto why = OverLimits(name, int64_t(out.size()) + n, packed, cap, limits)) {
            zip_fclose(zf);
            return refuse(*why);
        }
        out.append(buf, qsizetype(n));
    }
    zip_fclose(zf);
    return out;
}

int ZipArchive::EntryCount() const {
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    // A negative count (an error) reads as zero entries; the clamp keeps the count within int.
    return n < 0 ? 0 : int(std::min<zip_int64_t>(n, 1 << 30));
}

QString ZipArchive::EntryName(int i) const {
    // ZIP_FL_ENC_GUESS lets libzip decide between UTF-8 and the legacy code page for names without
    // the UTF-8 flag.
    const char* name = zip_get_name(z_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

QStringList ZipArchive::EntryNames() const {
    QStringList r;
    for (int i = 0; i < EntryCount(); ++i) r << EntryName(i);
    return r;
}

bool ZipArchive::RenameEntry(int i, const QString& name) {
    return zip_file_rename(z_, zip_uint64_t(i), name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) == 0;
}

bool ZipArchive::Save() {
    if (!z_) return false;
    const bool ok = zip_close(z_) == 0;
    // Only a successful close clears the handle; after a failure the destructor still discards it.
    if (ok) z_ = nullptr;
    return ok;
}

// "a\\b/./c" gives "a/b/c" and "pics/" keeps its slash. "/x", "C:x", "a/../b" and "./" give an
// empty string, because no part may climb and no part may be absent.
QString ZipArchive::SafeRelativePath(const QString& entryName) {
    QString n = entryName;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.isEmpty() || n.startsWith(QLatin1Char('/'))) return {};
    if (n.size() >= 2 && n[1] == QLatin1Char(':')) return {};  // drive letter
    QStringList parts;
    for (const QString& p : n.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".")) continue;
        if (p == QLatin1String("..")) return {};
        parts << p;
    }
    if (parts.isEmpty()) return {};
    QString r = parts.join(QLatin1Char('/'));
    if (n.endsWith(QLatin1Char('/'))) r += QLatin1Char('/');
    return r;
}

namespace {

bool IsInside(const QString& canonicalFolder, const QString& canonicalPath) {
    // The added '/' keeps "/root2/x" from counting as inside "/root".
    return canonicalPath == canonicalFolder ||
           canonicalPath.startsWith(canonicalFolder.endsWith(QLatin1Char('/')) ? canonicalFolder
                                                                               : canonicalFolder + QLatin1Char('/'));
}

enum class FolderMade { Ok, Refused, Failed };

// Makes the folders of `relFolder` below the root one level at a time, each
// checked before the next is made: a folder on the way that already exists
// must lie inside the root (it may be a link that points elsewhere), so that
// nothing is ever made outside it.
FolderMade MakeFoldersInside(const QString& root, const QString& relFolder) {
    QString path = root;
    for (const QString& part : relFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QFileInfo fi(path);
        // A link whose target is missing does not exist, so isSymLink catches it. Its empty
        // canonical path then fails IsInside and the entry is refused.
        if (fi.exists() || fi.isSymLink()) {
            if (!fi.isDir()) return FolderMade::Failed;
            if (!IsInside(root, fi.canonicalFilePath())) return FolderMade::Refused;
            continue;
        }
        if (!QDir().mkdir(path)) return FolderMade::Failed;
    }
    return FolderMade::Ok;
}

}  // namespace

ZipArchive::ExtractResult ZipArchive::ExtractAll(const QString& folder, const ZipLimits& limits,
                                                 const std::function<bool(const QString&)>& wanted) {
    ExtractResult result;
    // A missing folder gives an empty canonical path, and every entry is then listed as failed.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) {
        result.failed = EntryNames();
        return result;
    }
    if (EntryCount() > limits.maxEntries) {
        result.stopped = QStringLiteral("the archive holds more than ") + QString::number(limits.maxEntries) +
                         QStringLiteral(" entries");
        return result;
    }
    int64_t total = 0;
    for (int i = 0; i < EntryCount(); ++i) {
        const QString name = EntryName(i);
        const QString rel = SafeRelativePath(name);
        if (rel.isEmpty()) {
            result.refused << name;
            continue;
        }
        // The filter sees the cleaned relative path, not the raw entry name.
        if (wanted && !wanted(rel)) continue;
        const bool isFolder = rel.endsWith(QLatin1Char('/'));
        // A folder entry makes itself; a file entry "a/b.png" makes "a" only.
        const FolderMade made = MakeFoldersInside(root, isFolder ? rel : QFileInfo(rel).path());
        if (made == FolderMade::Refused) {
            result.refused << name;
            continue;
        }
        if (made == FolderMade::Failed) {
            result.failed << name;
            continue;
        }
        if (isFolder) continue;
        const QString target = root + QLatin1Char('/') + rel;
        const QString parent = QFileInfo(target).path();
        ZipLimits entryLimits = limits;
        const int64_t left = limits.maxTotalBytes - total;
        // After 400 MB of a 512 MB total, the next entry may unpack at most 112 MB, not the 256 MB
        // per-entry cap.
        entryLimits.maxEntryBytes = std::min(limits.maxEntryBytes, left);
        QString why;
        bool overLimits = false;
        const std::optional<QByteArray> bytes = ReadEntry(i, entryLimits, &why, &overLimits);
        if (!bytes) {
            if (overLimits) {
                // When the narrowed cap was the total's share and the ratio did not trigger, the
                // message names the archive-wide total instead of the entry.
                result.stopped = left < limits.maxEntryBytes && !why.contains(QLatin1String(" times "))
                                     ? QStringLiteral("the archive unpacks to more than ") + Megabytes(limits.maxTotalBytes)
                                     : why;
                return result;
            }
            result.failed << name;
            continue;
        }
        total += bytes->size();
        // Write beside the target and rename over it, so that an existing link
        // of that name is replaced rather than followed.
        QTemporaryFile tmp(parent + QLatin1String("/.krvvu-unzip-XXXXXX"));
        tmp.setAutoRemove(true);
        bool ok = tmp.open() && tmp.write(*bytes) == bytes->size();
        if (ok) ok = tmp.flush();
        if (ok) {
            // The new file gets 0644 whatever the entry recorded.
            tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::ReadOther);
            const QByteArray from = QFile::encodeName(tmp.fileName());
            const QByteArray to = QFile::encodeName(target);
            // rename replaces the target name itself, so a link standing there is swapped out, not
            // written through.
            ok = std::rename(from.constData(), to.constData()) == 0;
            if (ok) tmp.setAutoRemove(false);
        }
        if (ok)
            ++result.extracted;
        else
            result.failed << name;
    }
    return result;
}

}  // namespace krvvu
