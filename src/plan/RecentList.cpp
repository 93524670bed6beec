/*
 * Keeps the most-recent list in memory and moves it to and from its file. Load replaces the list
 * with the file's first non-empty lines. Add moves a path to the front. Save writes every entry
 * back atomically.
 */
#include "plan/RecentList.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "plan/Prompter.h"

namespace krvvu {

void RecentList::Load(const QString& path, Prompter* prompter) {
    entries_.clear();
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    // When the owner-write bit is missing it is added, and the other mode bits are kept. A failure
    // is only reported, and reading goes on.
    if (::stat(p.constData(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) {
        if (::chmod(p.constData(), (st.st_mode & 07777) | S_IWUSR) != 0 && prompter)
            prompter->Show(QStringLiteral("Error Copying File: ") + QString::fromLocal8Bit(std::strerror(errno)));
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    // A list file is a few lines; a huge one is not ours and is not read whole.
    const QByteArray bytes = f.read(64 * 1024);
    for (QByteArray line : bytes.split('\n')) {
        // The CR is stripped so that files written by Save, which end lines with CR LF, read back
        // unchanged.
        if (line.endsWith('\r')) line.chop(1);
        if (!line.isEmpty()) entries_ << QString::fromLocal8Bit(line);
        // Reading stops once the list is full, so an eleventh line is never read.
        if (entries_.size() >= kRecentMax) break;
    }
}

bool RecentList::Save(const QString& path) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    for (const QString& e : entries_) {
        f.write(e.toLocal8Bit());
        f.write("\r\n");
    }
    // QSaveFile replaces the file only on commit; a failed write leaves the old list in place.
    return f.commit();
}

void RecentList::Add(const QString& path) {
    if (path.isEmpty()) return;
    // The loop runs back to front so that removeAt leaves the unvisited indices valid. Matches
    // differing only in case are also removed.
    for (qsizetype i = entries_.size() - 1; i >= 0; --i)
        if (entries_[i].compare(path, Qt::CaseInsensitive) == 0) entries_.removeAt(i);
    entries_.prepend(path);
    while (entries_.size() > kRecentMax) entries_.removeLast();
}

}  // namespace krvvu
