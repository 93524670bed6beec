// Measures that take every element of a plan in turn (the extent, the
// repaint index) split a large plan between the calling thread and one more:
// opening a plan waits for both before its first picture.
#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace krvvu {

// Below this many elements starting a thread costs more than it saves.
inline constexpr int kSplitElementsFrom = 16384;

// Calls work(begin, end, half) for half 0 on [0, mid) on the calling thread
// and for half 1 on [mid, n) on a thread of its own, then waits for both; on
// one core, for fewer than kSplitElementsFrom elements or when no thread can
// be started, work(0, n, 0) alone. The halves must write nothing they share.
// An exception from either half reaches the caller once both have ended (the
// first half's when both throw). Returns the number of halves used.
template <class Work>
int InTwoHalves(int n, Work&& work) {
    if (n < kSplitElementsFrom || std::thread::hardware_concurrency() < 2) {
        work(0, n, 0);
        return 1;
    }
    const int mid = n / 2;
    std::exception_ptr second;
    std::thread other;
    try {
        other = std::thread([&] {
            try {
                work(mid, n, 1);
            } catch (...) {
                second = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        work(0, n, 0);
        return 1;
    }
    std::exception_ptr first;
    try {
        work(0, mid, 0);
    } catch (...) {
        first = std::current_exception();
    }
    other.join();
    if (first) std::rethrow_exception(first);
    if (second) std::rethrow_exception(second);
    return 2;
}

}  // namespace krvvu
