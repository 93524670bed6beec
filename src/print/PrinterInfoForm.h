// What the current printer reports about itself, one line per capability
// under the labels the print manager has always shown. Values Linux
// printing has no notion of (brushes, pens, GDI capability bits) say
// "not reported" rather than a made-up number.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;
class QPrinter;

namespace krvvu {

class PrinterCatalog;
class Prompter;

inline constexpr char kNotReported[] = "not reported";

// The lines of the list for a printer (`known` when the printing system
// lists it, which makes it a raster printer).
QStringList PrinterInfoLines(const QPrinter& printer, bool known);

struct PrinterInfoEnv {
    const PrinterCatalog* catalog = nullptr;
    QPrinter* printer = nullptr;
    Prompter* prompter = nullptr;
    // The system page setup. Empty: QPageSetupDialog.
    std::function<void(QPrinter&)> runPageSetup;
};

class PrinterInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit PrinterInfoForm(PrinterInfoEnv env, QWidget* parent = nullptr);

    // Reads the printer again and shows it.
    void Refill();
    // "Printer Setup...": the system page setup, then the list again.
    void PrinterSetup();

    QLabel* PrinterLine() const { return top_; }
    QListWidget* List() const { return list_; }

private:
    PrinterInfoEnv env_;
    QLabel* top_ = nullptr;
    QListWidget* list_ = nullptr;
};

}  // namespace krvvu
