#include "plan/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <zip.h>

namespace krvvu {

ZipArchive::~ZipArchive() {
    if (z_) zip_discard(z_);
}

std::unique_ptr<ZipArchive> ZipArchive::Open(const QString& path, QString* error) {
    // Changes are written only by Save(); the destructor discards them, so a
    // damaged archive that was merely read is never rewritten.
    int err = 0;
    zip* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    if (!z) {
        if (error) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, err);
            *error = QString::fromUtf8(zip_error_strerror(&ze));
            zip_error_fini(&ze);
        }
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(z));
}

int ZipArchive::EntryCount() const {
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    return n < 0 ? 0 : int(std::min<zip_int64_t>(n, 1 << 30));
}

QString ZipArchive::EntryName(int i) const {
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
    if (ok) z_ = nullptr;
    return ok;
}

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
    return canonicalPath == canonicalFolder ||
           canonicalPath.startsWith(canonicalFolder.endsWith(QLatin1Char('/')) ? canonicalFolder
                                                                               : canonicalFolder + QLatin1Char('/'));
}

}  // namespace

ZipArchive::ExtractResult ZipArchive::ExtractAll(const QString& folder) {
    ExtractResult result;
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) {
        result.failed = EntryNames();
        return result;
    }
    QDir rootDir(root);
    for (int i = 0; i < EntryCount(); ++i) {
        const QString name = EntryName(i);
        const QString rel = SafeRelativePath(name);
        if (rel.isEmpty()) {
            result.refused << name;
            continue;
        }
        if (rel.endsWith(QLatin1Char('/'))) {
            // A folder entry: make it, inside the target.
            if (!rootDir.mkpath(rel)) result.failed << name;
            continue;
        }
        const QString target = rootDir.filePath(rel);
        const QString parent = QFileInfo(target).path();
        if (!rootDir.mkpath(QFileInfo(rel).path())) {
            result.failed << name;
            continue;
        }
        // A folder on the way may be a link that points elsewhere.
        if (!IsInside(root, QFileInfo(parent).canonicalFilePath())) {
            result.refused << name;
            continue;
        }
        zip_file_t* zf = zip_fopen_index(z_, zip_uint64_t(i), 0);
        if (!zf) {
            result.failed << name;
            continue;
        }
        // Write beside the target and rename over it, so that an existing link
        // of that name is replaced rather than followed.
        QTemporaryFile tmp(parent + QLatin1String("/.krvvu-unzip-XXXXXX"));
        tmp.setAutoRemove(true);
        bool ok = tmp.open();
        char buf[65536];
        while (ok) {
            const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
            if (n < 0) ok = false;
            if (n <= 0) break;
            if (tmp.write(buf, n) != n) ok = false;
        }
        zip_fclose(zf);
        if (ok) ok = tmp.flush();
        if (ok) {
            tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::ReadOther);
            const QByteArray from = QFile::encodeName(tmp.fileName());
            const QByteArray to = QFile::encodeName(target);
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
