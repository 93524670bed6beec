#include "plan/Plan.h"

#include <atomic>

namespace krvvu {

uint64_t Plan::Serial::Next() noexcept {
    // Plans are made on more than one thread (headless commands, tests).
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace krvvu
