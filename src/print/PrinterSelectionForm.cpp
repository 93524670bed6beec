/*
 * Lists the catalog's installed printers in a dialog; clicking one makes it the catalog's default
 * printer and fills the top label and four detail lines with the device, driver and port the
 * catalog reports. The constructor selects the given printer when it is installed, otherwise the
 * catalog's default, and shows its names without changing the default.
 */
#include "print/PrinterSelectionForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "print/PrinterCatalog.h"
#include "print/PrinterInfoForm.h"

namespace krvvu {

PrinterSelectionForm::PrinterSelectionForm(PrinterCatalog& catalog, const QString& current, QWidget* parent)
    : QDialog(parent), catalog_(catalog) {
    setWindowTitle(QStringLiteral("PrtSelForm"));
    auto* v = new QVBoxLayout(this);
    top_ = new QLabel(this);
    v->addWidget(top_);
    v->addWidget(new QLabel(QStringLiteral("Select a printer to use"), this));
    list_ = new QListWidget(this);
    v->addWidget(list_, 1);
    for (QLabel*& line : details_) {
        line = new QLabel(this);
        v->addWidget(line);
    }
    auto* go = new QPushButton(QStringLiteral(" &Continue "), this);
    v->addWidget(go);
    connect(go, &QPushButton::clicked, this, &QDialog::accept);

    const QStringList printers = catalog_.Printers();
    list_->addItems(printers);
    const QString shown = printers.contains(current) ? current : catalog_.DefaultPrinter();
    // indexOf gives -1 when the shown name is not in the list, which leaves no row selected.
    list_->setCurrentRow(int(printers.indexOf(shown)));
    if (!shown.isEmpty()) ShowIdentity(shown);
    // Only a click reaches Choose, so the selection made above changes no default printer.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Choose(list_->row(item)); });
}

void PrinterSelectionForm::Choose(int row) {
    // Rows outside the list, such as -1, are ignored.
    if (row < 0 || row >= list_->count()) return;
    list_->setCurrentRow(row);
    const QString name = list_->item(row)->text();
    catalog_.SetDefaultPrinter(name);
    ShowIdentity(name);
}

void PrinterSelectionForm::ShowIdentity(const QString& name) {
    const PrinterIdentity id = catalog_.Identity(name);
    top_->setText(id.name);
    details_[0]->setText(QStringLiteral("Device: ") + id.name);
    details_[1]->setText(QStringLiteral("Driver: ") + id.driver);
    details_[2]->setText(QStringLiteral("Port: ") + id.port);
    // CUPS hands out no settings block, so it has no number either.
    details_[3]->setText(QStringLiteral("Device mode: ") + QString::fromLatin1(kNotReported));
}

}  // namespace krvvu
