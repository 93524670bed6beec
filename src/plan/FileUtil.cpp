/*
 * Splits paths at the later of the last slash and the last backslash, so Windows paths from plans
 * work here too; -1 means there is no separator.
 */
#include "plan/FileUtil.h"

#include <QFileInfo>

namespace krvvu {

namespace {
qsizetype LastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
}  // namespace

QString ChangeFileExt(const QString& path, const QString& ext) {
    const qsizetype sep = LastSeparator(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder name does not count: ChangeFileExt("a.d/b", ".bk") has sep 3 and dot
    // 1, so it gives "a.d/b.bk".
    if (dot > sep) return path.left(dot) + ext;
    return path + ext;
}

QString FileNameOf(const QString& path) { return path.mid(LastSeparator(path) + 1); }

QString FolderOf(const QString& path) {
    const qsizetype sep = LastSeparator(path);
    if (sep < 0) return QStringLiteral(".");
    // A file directly under the root keeps the root: FolderOf("/x") gives "/", not an empty
    // string.
    if (sep == 0) return path.left(1);
    return path.left(sep);
}

QString NormalizeSeparators(const QString& path) {
    QString r = path;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return r;
}

bool IsRegularFile(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

}  // namespace krvvu
