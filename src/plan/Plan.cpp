/*
 * Plan numbers come from one counter shared by all threads, and Copy builds a new plan whose
 * elements are cloned one by one, so it shares no element with the source.
 */
#include "plan/Plan.h"

#include <atomic>

namespace krvvu {

uint64_t Plan::Serial::Next() noexcept {
    // Plans are made on more than one thread (headless commands, tests).
    static std::atomic<uint64_t> next{1};
    // Relaxed order suffices: only distinct values matter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Plan Plan::Copy() const {
    Plan copy;
    copy.elements_.reserve(elements_.size());
    // Cloning each element lets the copy be read elsewhere while the source plan changes.
    for (const auto& e : elements_) copy.elements_.push_back(std::make_unique<PlanElement>(*e));
    copy.layers_ = layers_;
    copy.loadedCount = loadedCount;
    copy.fileName = fileName;
    copy.zoom = zoom;
    copy.restoreFlag = restoreFlag;
    copy.scrollExtents = scrollExtents;
    copy.viewOrigin = viewOrigin;
    copy.fitZoom = fitZoom;
    copy.metricFlag = metricFlag;
    return copy;
}

}  // namespace krvvu
