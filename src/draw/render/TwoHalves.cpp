#include "draw/render/TwoHalves.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "draw/canvas/RasterCanvas.h"

namespace krvvu {

namespace {

// The kept thread and its one job at a time. It is never stopped: it waits
// between jobs and ends with the process, so no measure ever waits for it to
// start or finds it gone while the application shuts down.
class SecondHalfThread {
public:
    static SecondHalfThread* Instance() {
        // Made once, on first use; left for the process's end on purpose.
        static SecondHalfThread* const instance = Make();
        return instance;
    }

    unsigned long long Start(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        if (job_ || running_) return 0;
        job_ = std::move(job);
        ticket_ = ++lastTicket_;
        wake_.notify_one();
        return ticket_;
    }

    void Wait(unsigned long long ticket) {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [&] { return done_ >= ticket; });
    }

private:
    static SecondHalfThread* Make() {
        if (std::thread::hardware_concurrency() < 2) return nullptr;
        auto* t = new SecondHalfThread;
        try {
            std::thread([t] { t->Run(); }).detach();
        } catch (const std::system_error&) {
            delete t;
            return nullptr;
        }
        return t;
    }

    void Run() {
        for (;;) {
            std::function<void()> job;
            unsigned long long ticket;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return bool(job_); });
                job = std::move(job_);
                job_ = nullptr;
                ticket = ticket_;
                running_ = true;
            }
            // The jobs catch what their work throws (see InTwoHalves).
            job();
            {
                std::lock_guard lock(mutex_);
                running_ = false;
                done_ = ticket;
            }
            ended_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, ended_;
    std::function<void()> job_;
    bool running_ = false;
    unsigned long long ticket_ = 0, lastTicket_ = 0, done_ = 0;
};

}  // namespace

namespace halves {

bool Available() {
    return SecondHalfThread::Instance() != nullptr;
}

unsigned long long Start(std::function<void()> job) {
    SecondHalfThread* t = SecondHalfThread::Instance();
    return t ? t->Start(std::move(job)) : 0;
}

void Wait(unsigned long long ticket) {
    if (SecondHalfThread* t = SecondHalfThread::Instance()) t->Wait(ticket);
}

}  // namespace halves

void PrepareSecondHalfThread() {
    // A job like any other: when the thread is busy, it has started already.
    const unsigned long long ticket = halves::Start([] {
        RasterCanvas warm(1, 1);
        warm.TextExtent("H");
    });
    (void)ticket;
}

}  // namespace krvvu
