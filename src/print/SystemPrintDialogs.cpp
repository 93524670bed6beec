/*
 * Runs the caller's function when one is set, else a modal Qt print dialog or page setup on that
 * printer; only the print dialog's answer is passed back.
 */
#include "print/SystemPrintDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>

namespace krvvu {

bool RunPrintDialog(const PrintDialogRunner& runner, QPrinter& printer, QWidget* parent) {
    if (runner) return runner(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void RunPageSetup(const PageSetupRunner& runner, QPrinter& printer, QWidget* parent) {
    if (runner) {
        runner(printer);
        return;
    }
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

}  // namespace krvvu
