// Shared helpers of the session and viewer tests.
#pragma once

#include <QString>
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

}  // namespace krvvu::test
