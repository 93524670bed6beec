// The system's print dialog and page setup, or what a caller (a test) runs
// in their place.
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace krvvu {

// Chooses the printer and its paper before a print; false when cancelled.
using PrintDialogRunner = std::function<bool(QPrinter&)>;
// Sets up the printer's paper and orientation.
using PageSetupRunner = std::function<void(QPrinter&)>;

// Runs `runner` when given, else QPrintDialog over `parent`.
bool RunPrintDialog(const PrintDialogRunner& runner, QPrinter& printer, QWidget* parent);
// Runs `runner` when given, else QPageSetupDialog over `parent`.
void RunPageSetup(const PageSetupRunner& runner, QPrinter& printer, QWidget* parent);

}  // namespace krvvu
