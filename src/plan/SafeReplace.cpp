#include "plan/SafeReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "plan/FileUtil.h"

namespace krvvu {

namespace {

bool Rename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A new file holding the bytes in the folder of `path`, or nothing.
bool WriteWorkFile(QTemporaryFile& work, const QString& path, const QByteArray& bytes, const QString& permissionsOf) {
    work.setFileTemplate(FolderOf(path) + QStringLiteral("/.") + FileNameOf(path) + QStringLiteral(".XXXXXX"));
    work.setAutoRemove(true);
    if (!work.open()) return false;
    if (work.write(bytes) != bytes.size() || !work.flush()) return false;
    const QFileInfo model(permissionsOf);
    if (!permissionsOf.isEmpty() && model.exists()) work.setPermissions(model.permissions());
    return true;
}

// Writes the work file, renames the old file to `backup` when one is named,
// and renames the work file onto `path`.
ReplaceResult Replace(const QString& path, const QByteArray& bytes, const QString& backup,
                      const QString& permissionsOf) {
    ReplaceResult r;
    QTemporaryFile work;
    const bool ok = WriteWorkFile(work, path, bytes, permissionsOf);
    r.workFile = work.fileName().isEmpty() ? work.fileTemplate() : work.fileName();
    if (!ok) return r;
    work.close();
    // rename() replaces an existing backup (a link of that name included)
    // in one step.
    if (!backup.isEmpty()) r.backedUp = Rename(path, backup);
    if (!Rename(work.fileName(), path)) return r;
    work.setAutoRemove(false);
    r.written = true;
    return r;
}

}  // namespace

ReplaceResult WriteFileReplacing(const QString& path, const QByteArray& bytes, const QString& permissionsOf) {
    return Replace(path, bytes, QString(), permissionsOf);
}

ReplaceResult ReplaceKeepingBackup(const QString& path, const QByteArray& bytes, const QString& backup) {
    return Replace(path, bytes, backup, path);
}

}  // namespace krvvu
