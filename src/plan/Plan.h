// One open plan: its elements in file order, the saved view from its header
// record and its layer table.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "plan/ElementRec.h"
#include "plan/LayerTable.h"

namespace krvvu {

class Plan {
public:
    // Which state of the elements and the layer table this is. Any access
    // that could change them counts as a change, and every plan object has
    // a number of its own, so a measurement kept with a revision is still
    // true while the plan's revision equals it.
    struct Revision {
        uint64_t plan = 0;
        uint64_t change = 0;
        friend bool operator==(const Revision&, const Revision&) = default;
    };
    Revision CurrentRevision() const { return {serial_.value, changes_}; }

    // Another plan object with the same elements, layers, name and view (and
    // a number of its own): what a read on another thread starts from.
    Plan Copy() const;

    int Count() const { return int(elements_.size()); }
    PlanElement& At(int i) {
        ++changes_;
        return *elements_.at(size_t(i));
    }
    const PlanElement& At(int i) const { return *elements_.at(size_t(i)); }
    // Every element for one change made to many of them at once, perhaps on
    // several threads (each element on one only): counts as one change.
    const std::vector<std::unique_ptr<PlanElement>>& ElementsToChange() {
        ++changes_;
        return elements_;
    }
    PlanElement& Add(const ElementRec& r) {
        ++changes_;
        elements_.push_back(std::make_unique<PlanElement>(r));
        return *elements_.back();
    }
    void RemoveLast() {
        ++changes_;
        if (!elements_.empty()) elements_.pop_back();
    }
    void Reserve(size_t n) { elements_.reserve(n); }
    void ClearElements() {
        ++changes_;
        elements_.clear();
    }

    LayerTable& Layers() {
        ++changes_;
        return layers_;
    }
    const LayerTable& Layers() const { return layers_; }

    int32_t loadedCount = 0;
    QString fileName;
    // The view: read from the header, and kept here by the navigator while
    // another plan is shown (the shown plan's view is the navigator's).
    int32_t zoom = 0;         // header pts[0].x, the zoom to restore
    int32_t restoreFlag = 0;  // header pts[2].x, 1 when zoom and origin apply
    std::array<int32_t, 4> scrollExtents{};
    PlanPoint viewOrigin;    // header pts[1], device units at the saved zoom
    int32_t fitZoom = 0;     // the zoom step value it was left at
    uint8_t metricFlag = 0;  // 1 when it was left in metric mode

private:
    // A number no other plan object has: a moved plan takes a new one.
    struct Serial {
        uint64_t value = Next();
        Serial() = default;
        Serial(const Serial&) noexcept : value(Next()) {}
        Serial& operator=(const Serial&) noexcept {
            value = Next();
            return *this;
        }
        static uint64_t Next() noexcept;
    };

    std::vector<std::unique_ptr<PlanElement>> elements_;
    LayerTable layers_;
    Serial serial_;
    uint64_t changes_ = 0;
};

}  // namespace krvvu
