/*
 * Tests InTwoHalves, which runs a callback over the indices [0, n) either once on the caller or as
 * two halves, with the second half allowed on another thread, and returns how many halves ran.
 * SplitRun counts the visits to each index and the halves that ran off the calling thread, and
 * Split feeds it through InTwoHalves. Expectations branch on halves::Available(), since without a
 * second-half thread every call runs as one half on the caller.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "draw/canvas/RasterCanvas.h"
#include "draw/render/TwoHalves.h"

namespace krvvu {
namespace {

// Each index's visits, and which halves ran on another thread than the caller.
struct SplitRun {
    // The counters are atomic because both halves may increment them at once; atomics cannot be
    // copied or moved, so the vector is sized once in the constructor and never grows.
    std::vector<std::atomic<int>> visits;
    std::atomic<int> elsewhere{0};
    // Holds InTwoHalves' return value; only the caller writes it, after the call returns.
    int halves = 0;
    explicit SplitRun(int n) : visits(size_t(n)) {}
    // False if any index was skipped or visited twice; with n = 0 there is nothing to check, so it
    // is true.
    bool EachOnce() const {
        for (const auto& v : visits)
            if (v.load() != 1) return false;
        return true;
    }
};

void Split(SplitRun& run, std::chrono::microseconds perHalf = {}) {
    const std::thread::id caller = std::this_thread::get_id();
    // The check inside makes half 0 start at index 0 and no later half start there.
    run.halves = InTwoHalves(int(run.visits.size()), [&](int begin, int end, int half) {
        if (std::this_thread::get_id() != caller) ++run.elsewhere;
        EXPECT_EQ(half == 0, begin == 0);
        for (int i = begin; i < end; ++i) ++run.visits[size_t(i)];
        // A nonzero perHalf keeps each half busy long enough for concurrent callers to overlap;
        // the default of zero does not sleep.
        std::this_thread::sleep_for(perHalf);
    });
}

TEST(TwoHalves, EveryItemOnceAndTheSecondHalfOnAnotherThread) {
    // The sizes sit on both sides of the split threshold, plus the empty and single-item ranges.
    const int sizes[] = {0, 1, kSplitElementsFrom - 1, kSplitElementsFrom, kSplitElementsFrom + 7};
    for (int n : sizes) {
        SplitRun run(n);
        Split(run);
        EXPECT_TRUE(run.EachOnce()) << n;
        if (n < kSplitElementsFrom || !halves::Available()) {
            EXPECT_EQ(run.halves, 1) << n;
            EXPECT_EQ(run.elsewhere.load(), 0) << n;
        } else {
            EXPECT_EQ(run.halves, 2) << n;
            // Exactly one half, the second, ran on another thread.
            EXPECT_EQ(run.elsewhere.load(), 1) << n;
        }
    }
}

TEST(TwoHalves, CallersAtOnceEachGetEveryItem) {
    // Four callers share one second-half thread: whoever finds it taken does
    // both halves itself, and nobody waits for another caller's half.
    const int n = kSplitElementsFrom * 2;
    // Held by pointer because SplitRun cannot be moved, and push_back may need to move its
    // elements.
    std::vector<std::unique_ptr<SplitRun>> runs;
    for (int i = 0; i < 4; ++i) runs.push_back(std::make_unique<SplitRun>(n));
    std::vector<std::thread> callers;
    for (auto& run : runs) callers.emplace_back([&run] { Split(*run, std::chrono::milliseconds(20)); });
    for (auto& t : callers) t.join();
    int elsewhere = 0;
    for (const auto& run : runs) {
        EXPECT_TRUE(run->EachOnce());
        // A caller that finds the thread taken still reports two halves, because it runs both of
        // them itself.
        EXPECT_EQ(run->halves, halves::Available() ? 2 : 1);
        elsewhere += run->elsewhere.load();
    }
    if (halves::Available()) {
        EXPECT_GE(elsewhere, 1);
    }
}

TEST(TwoHalves, AHalfThatSplitsAgainDoesNotWaitForItself) {
    const int n = kSplitElementsFrom * 2;
    SplitRun inner0(n), inner1(n);
    // Half 1 of the outer split may be running on the second-half thread when it splits again, so
    // the inner call must not wait for that same thread. If the outer call runs one half, the
    // callback sees only half 0 and inner1 is never touched.
    const int outer = InTwoHalves(n, [&](int, int, int half) { Split(half == 0 ? inner0 : inner1); });
    EXPECT_EQ(outer, halves::Available() ? 2 : 1);
    EXPECT_TRUE(inner0.EachOnce());
    if (outer == 2) {
        EXPECT_TRUE(inner1.EachOnce());
    }
}

TEST(TwoHalves, ErrorsReachTheCallerAfterBothHalvesEnded) {
    const int n = kSplitElementsFrom;
    struct Case {
        bool firstThrows, secondThrows;
        const char* want;
    };
    // Half 0 sleeps 1 ms and half 1 sleeps 10 ms, so the first half ends first. When both throw,
    // the first half's error is the one that reaches the caller.
    for (const Case c : {Case{false, true, "second"}, Case{true, false, "first"}, Case{true, true, "first"}}) {
        std::atomic<int> ended{0};
        try {
            InTwoHalves(n, [&](int, int, int half) {
                std::this_thread::sleep_for(std::chrono::milliseconds(half == 0 ? 1 : 10));
                ++ended;
                if (half == 0 && c.firstThrows) throw std::runtime_error("first");
                if (half == 1 && c.secondThrows) throw std::runtime_error("second");
            });
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.want);
        }
        // Both halves counted themselves before the rethrow, so the error is only raised after the
        // slower half has finished.
        EXPECT_EQ(ended.load(), halves::Available() ? 2 : 1);
    }
    // The thread is free again afterwards.
    SplitRun run(n);
    // After the errors above, a normal split still visits each index once.
    Split(run);
    EXPECT_TRUE(run.EachOnce());
}

TEST(TwoHalves, TheSecondHalfMeasuresTextsAsTheCallerDoes) {
    PrepareSecondHalfThread();
    const int n = kSplitElementsFrom;
    CanvasSize sizes[2]{};
    InTwoHalves(n, [&](int, int, int half) {
        RasterCanvas c(1, 1);
        CanvasFont f;
        f.face = "DejaVu Sans";
        f.height = 14;
        c.SetFont(f);
        sizes[half] = c.TextExtent("Kitchen and dining");
    });
    EXPECT_GT(sizes[0].cx, 0);
    if (halves::Available()) {
        // Both halves set the same font on their own canvas, so equal extents show that measuring
        // on the second-half thread gives what it gives on the caller.
        EXPECT_EQ(sizes[1], sizes[0]);
    }
}

}  // namespace
}  // namespace krvvu
