// A gate one thread waits at until another opens it: holds a read on its
// thread until the test, on the window's thread, has looked at the window.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace krvvu::test {

class Gate {
public:
    void Open() {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }
    // False when nobody opened it within a minute: the other thread was not
    // answering (a test fails instead of hanging).
    bool Wait() {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, std::chrono::minutes(1), [this] { return open_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

}  // namespace krvvu::test
