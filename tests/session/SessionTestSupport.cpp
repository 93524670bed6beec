#include "SessionTestSupport.h"

#include "draw/DrawContext.h"
#include "draw/Extent.h"
#include "draw/ViewState.h"
#include "settings/Settings.h"

namespace krvvu::test {

void ResetGlobals() {
    Canvas* main = Draw().mainCanvas;
    View() = ViewState{};
    Draw() = DrawState{};
    Draw().mainCanvas = main;
    AppSettings() = Settings{};
    PlanExtent() = ExtentBox{};
}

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
