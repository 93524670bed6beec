#include "draw/render/TwoHalves.h"

#include <QCoreApplication>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "draw/canvas/RasterCanvas.h"

namespace krvvu {

namespace {

// The kept thread and its one job at a time. It waits between jobs until
// the application object goes: then it is stopped and joined, before the
// process's exit frees what Qt allocated on it (its font engines' data),
// and later measures do both halves on their own thread.
class SecondHalfThread {
public:
    static SecondHalfThread* Instance() {
        // Made once, on first use; the object itself is kept to the end.
        static SecondHalfThread* const instance = Make();
        return instance;
    }

    bool Running() {
        std::lock_guard lock(mutex_);
        return !stopping_;
    }

    unsigned long long Start(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        if (stopping_ || job_ || running_) return 0;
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
            t->thread_ = std::thread([t] { t->Run(); });
        } catch (const std::system_error&) {
            delete t;
            return nullptr;
        }
        qAddPostRoutine(&StopInstance);
        return t;
    }

    static void StopInstance() {
        if (SecondHalfThread* t = Instance()) t->Stop();
    }

    // Lets a job that runs end, then ends the thread.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    }

    void Run() {
        for (;;) {
            std::function<void()> job;
            unsigned long long ticket;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return bool(job_) || stopping_; });
                if (!job_) return;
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
    bool stopping_ = false;
    std::thread thread_;
    unsigned long long ticket_ = 0, lastTicket_ = 0, done_ = 0;
};

}  // namespace

namespace halves {

bool Available() {
    SecondHalfThread* t = SecondHalfThread::Instance();
    return t && t->Running();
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
    // A job like any other, not waited for: when the thread is busy, it has
    // started already.
    halves::Start([] {
        RasterCanvas warm(1, 1);
        warm.TextExtent("H");
    });
}

}  // namespace krvvu
