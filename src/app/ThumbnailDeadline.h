// Limits of `krvvu thumbnail`. A file manager runs the thumbnailer on every
// plan it shows, unasked, so a hostile or merely huge plan must not hold it:
// past an input size or a time limit the thumbnailer writes a plain
// placeholder picture and ends as if it had drawn the plan.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace krvvu {

// Plans larger than this get the placeholder without being read: a
// thumbnail has a few thousand pixels, and reading a plan of this size
// already takes a good part of a second.
inline constexpr int64_t kMaxThumbnailInputBytes = 128LL * 1024 * 1024;
// After this long the drawing is asked to stop (the work budget's cancel
// flag, seen before each element) and the placeholder is written instead.
inline constexpr std::chrono::milliseconds kThumbnailSoftDeadline{5000};
// After this long, whatever the program is doing (reading, measuring or
// inside one element), the placeholder is written and the process ends.
inline constexpr std::chrono::milliseconds kThumbnailHardDeadline{10000};

// Writes bytes to a file from any thread, with plain system calls.
bool WriteBytes(const QString& path, const QByteArray& bytes);

// A watchdog thread for one thumbnail. It sets `Cancel()` at the soft
// deadline; at the hard deadline, unless Finish() was called, it writes the
// placeholder bytes to the output and ends the process with status 0.
class ThumbnailDeadline {
public:
    ThumbnailDeadline(QString output, QByteArray placeholder, std::chrono::milliseconds soft = kThumbnailSoftDeadline,
                      std::chrono::milliseconds hard = kThumbnailHardDeadline);
    ~ThumbnailDeadline();
    ThumbnailDeadline(const ThumbnailDeadline&) = delete;
    ThumbnailDeadline& operator=(const ThumbnailDeadline&) = delete;

    const std::atomic<bool>* Cancel() const { return &cancel_; }
    bool Cancelled() const { return cancel_.load(); }
    // From here on the caller writes the output itself; the watchdog stops.
    void Finish();

private:
    void Watch(std::chrono::milliseconds soft, std::chrono::milliseconds hard);

    QString output_;
    QByteArray placeholder_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace krvvu
