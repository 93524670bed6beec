#include "draw/render/PrintedTextRule.h"

namespace krvvu {

// Printing is not built yet: texts keep the font the text set-up gave them.
void ApplyPrintedTextRule(Canvas&, const ElementRec&) {}

}  // namespace krvvu
