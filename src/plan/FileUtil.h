// Small path helpers with the semantics plans rely on: the extension is the
// part of the file name from its last dot, and backslashes count as folder
// separators (plans made on Windows carry such paths).
#pragma once

#include <QString>

namespace krvvu {

// Path with its extension replaced (or added): ChangeFileExt("a/b.pln", ".bk") = "a/b.bk".
QString ChangeFileExt(const QString& path, const QString& ext);
// The file name without its folder.
QString FileNameOf(const QString& path);
// The folder part of a path, without the trailing separator.
QString FolderOf(const QString& path);
// Backslashes turned into forward slashes.
QString NormalizeSeparators(const QString& path);
// True for an existing regular file (links followed).
bool IsRegularFile(const QString& path);

}  // namespace krvvu
