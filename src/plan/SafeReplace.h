// Writing a file that takes the place of another without ever following a
// link or leaving a half-written file under the final name: the bytes go to
// a new file of a name nobody else has (created exclusively in the same
// folder), which is then renamed onto the final name. A link standing there
// is replaced, not followed.
#pragma once

#include <QByteArray>
#include <QString>

namespace krvvu {

struct ReplaceResult {
    bool written = false;     // the new bytes are under `path`
    bool backedUp = false;    // the old file is under the backup name
    QString workFile;         // the work file's name, for messages
};

// Writes `bytes` under `path`, replacing what is there. `permissionsOf`, when
// it names a file, lends its permission bits to the new file.
ReplaceResult WriteFileReplacing(const QString& path, const QByteArray& bytes, const QString& permissionsOf = {});

// Replaces `path` by `bytes`, keeping the old file under `backup` (an
// existing file of that name is replaced). When the old file cannot be
// renamed, the new one still takes its place (backedUp false).
ReplaceResult ReplaceKeepingBackup(const QString& path, const QByteArray& bytes, const QString& backup);

}  // namespace krvvu
