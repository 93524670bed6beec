/*
 * Gives each test its own temporary folder, removed with the TempFolder, plus helpers that build
 * paths in it and write, read or test files by relative name.
 */
#include "plan/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace krvvu::test {

TempFolder::TempFolder() : dir_(QDir::tempPath() + QStringLiteral("/krvvu-test-XXXXXX")) {}

QString TempFolder::Path(const QString& name) const { return dir_.filePath(name); }

bool TempFolder::Write(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // A short write counts as failure.
    return f.write(bytes) == bytes.size();
}

QByteArray TempFolder::Read(const QString& name) const {
    QFile f(Path(name));
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool TempFolder::Exists(const QString& name) const { return QFileInfo::exists(Path(name)); }

}  // namespace krvvu::test
