// The set of loaded plans and the view state of the active one, which is kept
// outside the plan objects and swapped in and out when the active plan changes.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "plan/Plan.h"

namespace krvvu {

// The viewer's state of the active plan.
struct ActivePlanState {
    int activeIndex = 0;
    QString currentFileName;
    int32_t fitZoom = 0;
    bool metricMode = false;
    int32_t zoomDivisor = 32;
    PlanPoint viewOrigin;
};

class PlanSet {
public:
    PlanSet() = default;
    PlanSet(const PlanSet&) = delete;
    PlanSet& operator=(const PlanSet&) = delete;

    int Count() const { return int(plans_.size()); }
    bool ValidIndex(int i) const { return i >= 0 && i < Count(); }
    Plan& At(int i) { return *plans_.at(size_t(i)); }
    const Plan& At(int i) const { return *plans_.at(size_t(i)); }

    QString PlanName(int i) const { return At(i).fileName; }
    void SetPlanName(int i, const QString& name) { At(i).fileName = name; }
    // The plan at the active index; EPlanIndexError when that is no position.
    Plan& ActivePlan(const ActivePlanState& s);
    // The last plan whose file name equals `name` ignoring case, or -1.
    int FindPlan(const QString& name) const;
    bool IsPristine() const;
    // Appends an empty plan that takes the viewer state; the active index stays.
    int AddPlan(ActivePlanState& s);
    void StorePlanState(int i, ActivePlanState& s);
    void LoadPlanState(int i, ActivePlanState& s) const;
    // Keeps the view origin and zoom of the active plan in its plan object.
    void StoreViewOfActive(const ActivePlanState& s);
    // Removes plan i; an emptied set gets a fresh plan with an empty name.
    void ClosePlan(int i);
    void FreeAll() { plans_.clear(); }
    int32_t UnnamedCounter() const { return counter_; }

    // Start-up: one empty plan named by the counter; the current name is cleared again.
    void CreateStartupPlan(ActivePlanState& s);
    // The slot an open reads into: the pristine plan, or a new one made active.
    int ChooseOpenSlot(ActivePlanState& s);

private:
    std::vector<std::unique_ptr<Plan>> plans_;
    int32_t counter_ = 0;
};

// The Window menu's caption for a plan name: at most 50 characters.
QString ShortenPlanName(const QString& name);

}  // namespace krvvu
