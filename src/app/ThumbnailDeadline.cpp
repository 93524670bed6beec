/*
 * A watchdog thread, started by the constructor, waits on a condition variable for Finish. At the
 * soft deadline it raises the atomic cancel flag. At the hard deadline it writes the placeholder
 * with WriteBytes and ends the process with _exit. The mutex guards finished_ and stays held
 * during that write, so a Finish racing with it waits.
 */
#include "app/ThumbnailDeadline.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace krvvu {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    // O_TRUNC replaces any earlier content of the output.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // Short writes are resumed from done; an error or a zero-byte write closes the file and
        // fails, and close's own result is returned last.
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += n;
    }
    return ::close(fd) == 0;
}

ThumbnailDeadline::ThumbnailDeadline(QString output, QByteArray placeholder, std::chrono::milliseconds soft,
                                     std::chrono::milliseconds hard)
    : output_(std::move(output)), placeholder_(std::move(placeholder)) {
    // Members are initialised before the body, so the thread sees output_ and placeholder_ already
    // set.
    thread_ = std::thread([this, soft, hard] { Watch(soft, hard); });
}

ThumbnailDeadline::~ThumbnailDeadline() {
    // Finish wakes Watch early, so join returns at once rather than after the deadlines.
    Finish();
    thread_.join();
}

void ThumbnailDeadline::Finish() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    wake_.notify_all();
}

void ThumbnailDeadline::Watch(std::chrono::milliseconds soft, std::chrono::milliseconds hard) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    // The predicate form returns true only if finished_ was set before the time ran out, so a
    // spurious wake-up cannot end the wait early.
    if (wake_.wait_until(lock, start + soft, [this] { return finished_; })) return;
    cancel_.store(true);
    if (wake_.wait_until(lock, start + hard, [this] { return finished_; })) return;
    // The lock is held: the caller cannot start writing the output now.
    const bool ok = WriteBytes(output_, placeholder_);
    ::_exit(ok ? 0 : 1);
}

}  // namespace krvvu
