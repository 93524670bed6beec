/*
 * Shows four combo boxes, for printer, paper, source and quality, backed by the PrinterDefinition
 * that Create builds. Choosing an entry calls the matching setter, and most handlers then refill
 * the boxes from the definition and emit a change signal. A timer polls the installed printers
 * while the panel is visible. Until Create succeeds, definition_ is empty and every handler
 * returns at once.
 */
#include "print/PrinterPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinter>
#include <QSignalBlocker>
#include <QTimer>

namespace krvvu {

namespace {

const QString kProfile = QStringLiteral("Korvane Viewer");
const QString kUserPaperName = QStringLiteral("User-defined size");

void FillBox(QComboBox* box, const QStringList& items, int current) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(current);
}

}  // namespace

PrinterPanel::PrinterPanel(const PrinterCatalog& catalog, QPrinter& printer, QWidget* parent)
    : QWidget(parent), catalog_(catalog), printer_(printer) {
    setObjectName(QStringLiteral("PrintManagerPanel"));
    auto* form = new QFormLayout(this);
    printers_ = new QComboBox(this);
    printers_->setMinimumWidth(196);
    papers_ = new QComboBox(this);
    sources_ = new QComboBox(this);
    qualities_ = new QComboBox(this);
    form->addRow(new QLabel(QStringLiteral("Active Printer"), this), printers_);
    form->addRow(new QLabel(QStringLiteral("Paper Size"), this), papers_);
    form->addRow(new QLabel(QStringLiteral("Paper Source"), this), sources_);
    form->addRow(new QLabel(QStringLiteral("Print Quality"), this), qualities_);
    // activated fires only on the reader's own choice, so the programmatic refills in Fill do not
    // loop back into these handlers.
    connect(printers_, &QComboBox::activated, this, &PrinterPanel::PrinterChosen);
    connect(papers_, &QComboBox::activated, this, &PrinterPanel::PaperChosen);
    connect(sources_, &QComboBox::activated, this, &PrinterPanel::SourceChosen);
    connect(qualities_, &QComboBox::activated, this, &PrinterPanel::QualityChosen);
    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &PrinterPanel::PollPrinters);
}

PrinterPanel::~PrinterPanel() = default;

bool PrinterPanel::Create() {
    auto d = std::make_unique<PrinterDefinition>(catalog_, printer_);
    // Only a native-format printer's name is offered as preferred; a printer writing to a file
    // passes an empty name, and Start then tries the catalog default.
    if (!d->Start(printer_.outputFormat() == QPrinter::NativeFormat ? printer_.printerName() : QString())) return false;
    // The printer's own values first, then imposed from then on.
    d->SetDriverDefaults(kAllDriverDefaults);
    d->SetDriverDefaults(0);
    d->SetProfile(kProfile);
    definition_ = std::move(d);
    Fill();
    return true;
}

void PrinterPanel::Fill() {
    if (!definition_) return;
    // Signals are blocked so that clearing and refilling the boxes emits nothing. An index of -1
    // leaves a box with no selection.
    const QSignalBlocker a(printers_), b(papers_), c(sources_), d(qualities_);
    const PrinterDefinition& def = *definition_;
    FillBox(printers_, def.PrinterList(), int(def.PrinterList().indexOf(def.PrinterName())));
    FillBox(papers_, def.PaperNames(), def.PaperIndex());
    FillBox(sources_, def.SourceNames(), def.SourceIndex());
    FillBox(qualities_, def.QualityTexts(), def.QualityIndex());
}

void PrinterPanel::PrinterChosen(int index) {
    if (!definition_ || index < 0) return;
    // A failed switch leaves the old printer in place, and Fill shows it selected again.
    definition_->SetPrinterName(printers_->itemText(index));
    Fill();
    emit PrinterChanged();
}

void PrinterPanel::PaperChosen(int index) {
    if (!definition_ || index < 0) return;
    const QString name = papers_->itemText(index);
    // Choosing the reader's own paper again keeps its size; any other
    // entry replaces it.
    if (!(name == kUserPaperName && definition_->PaperCode() == kUserPaperCode)) definition_->SetPaperName(name);
    Fill();
    emit PaperChanged();
}

void PrinterPanel::SourceChosen(int index) {
    if (!definition_ || index < 0) return;
    // A source change refills nothing and emits no signal.
    definition_->SetSourceName(sources_->itemText(index));
}

void PrinterPanel::QualityChosen(int index) {
    if (!definition_ || index < 0) return;
    // The box index is used directly as an index into the quality codes, which holds because Fill
    // loads the box from QualityTexts in the same order.
    definition_->SetQuality(definition_->QualityCode(index));
    emit QualityChanged();
}

void PrinterPanel::ChooseUserPaper(double widthMm, double lengthMm) {
    if (!definition_) return;
    // Does nothing when the printer lists no paper by this name. SetPaperName must run before
    // SetUserPaperMm, which accepts sizes only while the user paper is current.
    const int index = papers_->findText(kUserPaperName);
    if (index < 0) return;
    papers_->setCurrentIndex(index);
    definition_->SetPaperName(kUserPaperName);
    definition_->SetUserPaperMm(widthMm, lengthMm);
    Fill();
    emit PaperChanged();
}

void PrinterPanel::PollPrinters() {
    // Skipped while a job is printing, so the printer is never switched in the middle of a job.
    if (!definition_ || printer_.printerState() == QPrinter::Active) return;
    const QString before = definition_->PrinterName();
    if (!definition_->RefreshPrinters()) return;
    Fill();
    // A changed list alone refills the boxes quietly; PrinterChanged is emitted only when the
    // refresh moved to another printer.
    if (definition_->PrinterName() != before) emit PrinterChanged();
}

void PrinterPanel::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Polling runs only while the panel is shown and stops when it is hidden.
    poll_->start();
}

void PrinterPanel::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    poll_->stop();
}

}  // namespace krvvu
