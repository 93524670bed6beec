// Choosing the printer when the print manager cannot start on the current
// one: the installed printers, the current one selected; choosing one makes
// it the user's default printer (as `lpoptions -d` does) and shows how the
// printing system names it.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;

namespace krvvu {

class PrinterCatalog;

class PrinterSelectionForm : public QDialog {
    Q_OBJECT
public:
    PrinterSelectionForm(PrinterCatalog& catalog, const QString& current, QWidget* parent = nullptr);

    // Makes the printer of that row the default one and shows its names.
    void Choose(int row);

    QListWidget* List() const { return list_; }
    QLabel* TopLine() const { return top_; }
    // Device, driver, port and the settings block number.
    QLabel* DetailLine(int i) const { return details_[i]; }

private:
    void ShowIdentity(const QString& name);

    PrinterCatalog& catalog_;
    QListWidget* list_ = nullptr;
    QLabel* top_ = nullptr;
    QLabel* details_[4] = {};
};

}  // namespace krvvu
