// The set of loaded plans and which of them is shown. The shown plan's view
// (zoom, origin, measuring mode) belongs to the window's navigator; a plan
// not shown keeps the view it was left with in its own fields.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "plan/Plan.h"

namespace krvvu {

// Which plan the viewer shows, and the name it shows it by.
struct ActivePlanState {
    int activeIndex = 0;
    QString currentFileName;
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
    // Appends an empty plan named by the current name, or, when there is
    // none, "Unnamed Plan N" (which becomes the current name); the active
    // index stays.
    int AddPlan(ActivePlanState& s);
    // Removes plan i; an emptied set gets a fresh plan with an empty name.
    void ClosePlan(int i);
    void FreeAll() { plans_.clear(); }
    int32_t UnnamedCounter() const { return counter_; }

    // Start-up: one empty plan named by the counter; the current name is cleared again.
    void CreateStartupPlan(ActivePlanState& s);
    // The slot an open reads into: the pristine plan, or a new one made
    // active (the caller parks the shown plan's view first).
    int ChooseOpenSlot(ActivePlanState& s);

private:
    std::vector<std::unique_ptr<Plan>> plans_;
    int32_t counter_ = 0;
};

// The Window menu's caption for a plan name: at most 50 characters.
QString ShortenPlanName(const QString& name);

}  // namespace krvvu
