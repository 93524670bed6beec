/*
 * Builds the printer information dialog. PrinterInfoLines turns the metrics a QPrinter exposes
 * into labelled text lines and fills the rest with the fixed "not reported" marker.
 * PrinterInfoForm shows those lines in a list under a label with the printer's name. Refill
 * recomputes them at construction and after each page setup, because the setup can change the page
 * and with it the reported sizes.
 */
#include "print/PrinterInfoForm.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "plan/Prompter.h"
#include "print/PrinterCatalog.h"

namespace krvvu {

namespace {

// The capabilities a Windows printer driver answers and Qt's print support
// has no equivalent for, in the order the list shows them.
constexpr const char* kBitLists[] = {
    "Raster capabilities: ", "Curve capabilities: ", "LINECAPS: ", "POLYGONALCAPS: ", "TEXTCAPS: "};

QString Line(const char* label, int value) {
    return QString::fromLatin1(label) + QString::number(value);
}
QString Missing(const char* label) {
    return QString::fromLatin1(label) + QString::fromLatin1(kNotReported);
}

}  // namespace

QStringList PrinterInfoLines(const QPrinter& printer, bool known) {
    // Both rectangles are in device pixels, so each unprintable margin below is the printable
    // area's offset from the sheet's corner; a paper left of 0 and a page left of 50 give 50.
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    QStringList lines;
    // Every printer CUPS drives takes pages as raster or page description.
    lines << (known ? QStringLiteral("TECHNOLOGY: 2 (DT_RASPRINTER)") : Missing("TECHNOLOGY: "));
    lines << Line("Width in mm: ", printer.widthMM()) << Line("Height in mm: ", printer.heightMM())
          << Line("Width in pixels: ", printer.width()) << Line("Height in pixels: ", printer.height())
          << Line("Horizontal pixels per inch: ", printer.logicalDpiX())
          << Line("Vertical pixels per inch: ", printer.logicalDpiY())
          << Line("Color bits per pixel: ", printer.depth()) << Missing("Color planes: ")
          << Missing("Nimber of brushes: ") << Missing("Number of pens: ") << Missing("Number of fonts: ")
          << Line("Entries in color table: ", printer.colorCount()) << Missing("Pixel width: ")
          << Missing("Pixel height: ") << Missing("Pixel diagonal width: ") << Missing("Clipping capability: ")
          << Missing("System palette entries: ") << Missing("Reserved palette entries: ")
          << Line("Physical page width: ", paper.width()) << Line("Physical page height: ", paper.height())
          << Line("Horizontal unprintable margin: ", page.left() - paper.left())
          << Line("Vertical unprintable margin: ", page.top() - paper.top()) << Missing("Horizontal scaling Factor: ")
          << Missing("Vertical scaling factor: ")
          << Missing("Refresh rate (NT): ") + QStringLiteral(" (Windows NT only)")
          << Missing("Horizontal drawing alignment: ");
    // The five driver capability lists always come last, in kBitLists order, each with the marker.
    for (const char* label : kBitLists) lines << Missing(label);
    return lines;
}

PrinterInfoForm::PrinterInfoForm(PrinterInfoEnv env, QWidget* parent) : QDialog(parent), env_(std::move(env)) {
    setWindowTitle(QStringLiteral(" Printer Information in Detail"));
    setObjectName(QStringLiteral("PrtInfoForm"));
    auto* v = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    v->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Printer Setup..."), this, &PrinterInfoForm::PrinterSetup);
    file->addAction(QStringLiteral("E&xit"), this, &QDialog::accept);
    top_ = new QLabel(this);
    list_ = new QListWidget(this);
    v->addWidget(top_);
    v->addWidget(list_, 1);
    resize(420, 520);
    Refill();
}

void PrinterInfoForm::Refill() {
    const QStringList installed = env_.catalog->Printers();
    // An empty installed list only triggers a prompt; the list is still filled from whatever the
    // QPrinter reports.
    if (installed.isEmpty() && env_.prompter) env_.prompter->Show(QStringLiteral("no printers installed"));
    const QString name = env_.printer->printerName();
    top_->setText(QStringLiteral("Printer: ") + name);
    list_->clear();
    // known is true only when the QPrinter's name appears among the installed printers.
    list_->addItems(PrinterInfoLines(*env_.printer, installed.contains(name)));
}

void PrinterInfoForm::PrinterSetup() {
    // A supplied runPageSetup replaces the Qt dialog. Either way, the list is rebuilt afterwards
    // to show the new page.
    if (env_.runPageSetup) {
        env_.runPageSetup(*env_.printer);
    } else {
        QPageSetupDialog dialog(env_.printer, this);
        dialog.exec();
    }
    Refill();
}

}  // namespace krvvu
