/*
 * Holds the loaded plans as owned Plan objects and picks the one shown, with the active index and
 * current name kept in an ActivePlanState that callers pass in. AddPlan names each new plan from
 * the current name or, when that is empty, from the unnamed counter, which then also becomes the
 * current name. ChooseOpenSlot reuses a single untouched plan before appending another. ClosePlan
 * puts a fresh plan back when the last one goes, while FreeAll leaves the set empty.
 */
#include "plan/PlanSet.h"

#include "plan/Errors.h"

namespace krvvu {

Plan& PlanSet::ActivePlan(const ActivePlanState& s) {
    if (!ValidIndex(s.activeIndex))
        throw EPlanIndexError(QStringLiteral("error: ") + QString::number(s.activeIndex) + QStringLiteral(" not valid"));
    return At(s.activeIndex);
}

int PlanSet::FindPlan(const QString& name) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (At(i).fileName.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Untouched means a single plan with no elements and a zero zoom, which is what start-up and
// ClosePlan leave behind.
bool PlanSet::IsPristine() const { return Count() == 1 && At(0).Count() == 0 && At(0).zoom == 0; }

int PlanSet::AddPlan(ActivePlanState& s) {
    plans_.push_back(std::make_unique<Plan>());
    if (s.currentFileName.isEmpty()) {
        s.currentFileName = QStringLiteral("Unnamed Plan ") + QString::number(counter_);
        ++counter_;
    }
    plans_.back()->fileName = s.currentFileName;
    return Count() - 1;
}

void PlanSet::ClosePlan(int i) {
    if (!ValidIndex(i)) return;
    plans_.erase(plans_.begin() + i);
    // Refilling keeps index 0 valid for ActivePlan after the last plan is closed; the new plan's
    // name stays empty.
    if (plans_.empty()) plans_.push_back(std::make_unique<Plan>());
}

void PlanSet::CreateStartupPlan(ActivePlanState& s) {
    s.currentFileName.clear();
    AddPlan(s);
    s.currentFileName.clear();
}

int PlanSet::ChooseOpenSlot(ActivePlanState& s) {
    if (IsPristine()) {
        s.activeIndex = 0;
        return 0;
    }
    s.activeIndex = AddPlan(s);
    return s.activeIndex;
}

QString ShortenPlanName(const QString& name) {
    const qsizetype n = name.size();
    if (n <= 50) return name;
    // Positions count from 1, as the rule is stated; 0 means no separator.
    auto isSep = [](QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); };
    qsizetype f = 0, l = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (isSep(name[i])) {
            if (f == 0) f = i + 1;
            l = i + 1;
        }
    }
    // f and l are the 1-based positions of the first and last separator, and g is how many
    // characters must go so that the result, including "...", is 50 long. For example, n = 60 with
    // separators at 3 and 40 gives g = 13 < 37, so the result is the first 26 characters, then
    // "...", then the 21 characters from the last separator on: 50 in all. The last branch keeps
    // the head through the first separator and at least 2 characters from the last separator.
    const qsizetype g = n - 50 + 3;
    if (f == l) return name.left(47) + QStringLiteral("...");
    if (g < l - f) return name.left(l - g - 1) + QStringLiteral("...") + name.mid(l - 1);
    const qsizetype keep = std::max<qsizetype>(n - g - f - 3, 2);
    return name.left(f) + QStringLiteral("...") + name.mid(l - 1, keep) + QStringLiteral("...");
}

}  // namespace krvvu
