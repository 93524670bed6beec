/*
 * Writes a plan file into a temporary folder through the plan writer, and builds the one-line
 * square plan that the zoom tests load.
 */
#include "SessionTestSupport.h"

#include "settings/Settings.h"

namespace krvvu::test {

QString WritePlanFile(const TempFolder& dir, const QString& name, const std::vector<ElementRec>& elements,
                      const ElementRec& header) {
    const QString path = dir.Path(name);
    writer::WritePlan(path, header, elements);
    return path;
}

std::vector<ElementRec> SquarePlan(int32_t size) {
    return {writer::Line({0, 0}, {size, size})};
}

}  // namespace krvvu::test
