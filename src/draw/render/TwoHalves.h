// Measures that take every element of a plan in turn (the extent, the
// repaint index) split a large plan between the calling thread and one more:
// opening a plan waits for both before its first picture.
#pragma once

#include <exception>
#include <functional>

namespace krvvu {

// Below this many elements handing a half over costs more than it saves.
inline constexpr int kSplitElementsFrom = 16384;
// The same for texts, each of which is measured in its font.
inline constexpr int kSplitTextsFrom = 2048;

namespace halves {

// The second halves run on one thread kept while the application object
// lives: what a thread sets up at its first use (the font engines it loads
// at the first text it measures, a millisecond or two) is set up once, not
// at every measure.

// Whether there is such a thread: not on one core, nor when no thread could
// be started.
bool Available();
// Hands `job` to that thread and returns a ticket to wait for, or 0 when the
// thread is busy with another caller's half (or not available).
unsigned long long Start(std::function<void()> job);
// Returns once the job of that ticket has ended.
void Wait(unsigned long long ticket);

}  // namespace halves

// Starts the second-half thread now and has it load its font engines, so
// that the first measure that splits does not wait for that. Needs the
// application's font support, as any text measure does.
void PrepareSecondHalfThread();

// Calls work(begin, end, half) for half 0 on [0, mid) on the calling thread
// and for half 1 on [mid, n) on the second-half thread, then waits for both.
// When that thread is taken by another caller, the calling thread does both
// halves in turn. For fewer than `splitFrom` items, or without a second-half
// thread, work(0, n, 0) alone. The halves must write nothing they share. An
// exception from either half reaches the caller once both have ended (the
// first half's when both throw). Returns the number of halves used.
template <class Work>
int InTwoHalves(int n, Work&& work, int splitFrom = kSplitElementsFrom) {
    if (n < splitFrom || !halves::Available()) {
        work(0, n, 0);
        return 1;
    }
    const int mid = n / 2;
    std::exception_ptr second;
    auto secondHalf = [&] {
        try {
            work(mid, n, 1);
        } catch (...) {
            second = std::current_exception();
        }
    };
    const unsigned long long ticket = halves::Start(secondHalf);
    std::exception_ptr first;
    try {
        work(0, mid, 0);
    } catch (...) {
        first = std::current_exception();
    }
    if (ticket != 0)
        halves::Wait(ticket);
    else
        secondHalf();
    if (first) std::rethrow_exception(first);
    if (second) std::rethrow_exception(second);
    return 2;
}

}  // namespace krvvu
