// Shared helpers of the session and viewer tests.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "plan/ElementRec.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"

namespace krvvu::test {

// Writes a plan file into the folder; its full path.
QString WritePlanFile(const TempFolder& dir, const QString& name, const std::vector<ElementRec>& elements,
                      const ElementRec& header = writer::Header());

// A square plan: one line from (0, 0) to (size, size).
std::vector<ElementRec> SquarePlan(int32_t size);

// The Window menu's plan names of a PlanSession, the checked one marked
// with "*". A template, so that test programs without the session module
// can share this file.
template <class Session>
QStringList WindowNames(const Session& session) {
    QStringList names;
    for (const auto& item : session.WindowItems()) names << item.fullName + (item.checked ? "*" : "");
    return names;
}

}  // namespace krvvu::test
