/*
 * Shows the snapshot page in a print preview that paints through PrintSnapshotPage on the same
 * printer the Print command uses, with the form's margins. Each toolbar command changes the
 * printer, its orientation or the margins, then refreshes the preview, and where the page's shape
 * may differ it reapplies the zoom. ShowStatus reads the radio buttons rather than the printer, so
 * ShowPrinterOrientation must run before it whenever a dialog may have turned the page. The
 * window's place is read after construction and written back in done.
 */
#include "print/SnapshotForm.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "plan/Prompter.h"
#include "print/PageMarginForm.h"
#include "print/PrinterJob.h"
#include "print/SystemPrintDialogs.h"
#include "print/WindowPlace.h"
#include "session/HelpPage.h"

namespace krvvu {

namespace {

constexpr const char* kFormName = "FormPrintPreview";
// Both lists follow the Zoom enum's order; the first three entries fit the page and have no
// percent, hence their 0s.
constexpr const char* kZoomNames[] = {"Whole Page", "Page Width", "Page Height", "25%", "50%",
                                      "75%",        "100%",       "150%",        "200%"};
constexpr int kZoomPercents[] = {0, 0, 0, 25, 50, 75, 100, 150, 200};

}  // namespace

SnapshotForm::SnapshotForm(SnapshotEnv env, QWidget* parent) : QDialog(parent), env_(std::move(env)) {
    setWindowTitle(QStringLiteral(" Korvane Pro Snapshot"));
    SetHelpPage(this, QStringLiteral("printing.html"));
    resize(900, 700);

    auto* tools = new QToolBar(this);
    close_ = tools->addAction(QStringLiteral("Close"));
    close_->setToolTip(QStringLiteral("Close Preview window"));
    margin_ = tools->addAction(QStringLiteral("Page margin"));
    margin_->setToolTip(QStringLiteral("Change margins"));
    print_ = tools->addAction(QStringLiteral("Print"));
    print_->setToolTip(QStringLiteral("Print Snapshot"));
    setup_ = tools->addAction(QStringLiteral("Setup printer"));
    setup_->setToolTip(QStringLiteral("Setup printer"));
    tools->addSeparator();
    tools->addWidget(new QLabel(QStringLiteral("  Zoom: "), tools));
    zoom_ = new QComboBox(tools);
    for (const char* name : kZoomNames) zoom_->addItem(QString::fromLatin1(name));
    tools->addWidget(zoom_);
    tools->addSeparator();
    landscape_ = new QRadioButton(QStringLiteral("Landscape"), tools);
    portrait_ = new QRadioButton(QStringLiteral("Portrait"), tools);
    orientation_ = new QButtonGroup(this);
    orientation_->addButton(landscape_);
    orientation_->addButton(portrait_);
    tools->addWidget(landscape_);
    tools->addWidget(portrait_);

    // The page takes the picture's shape before the preview first lays it out.
    const bool portrait = SnapshotIsPortrait(env_.picture.size());
    env_.printer->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    preview_ = new QPrintPreviewWidget(env_.printer, this);
    // Every repaint, including each updatePreview, draws the page afresh with margins_ as they
    // stand; when the printer cannot start, the message goes to the user through the prompter.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
        if (auto failed = PrintSnapshotPage(env_.picture, *target, margins_))
            env_.prompter->Ask(MsgKind::Error, *failed, BtnOk);
    });
    status_ = new QStatusBar(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(preview_, 1);
    layout->addWidget(status_);

    connect(close_, &QAction::triggered, this, &QDialog::reject);
    connect(margin_, &QAction::triggered, this, &SnapshotForm::ChangeMargins);
    connect(print_, &QAction::triggered, this, &SnapshotForm::PrintPage);
    connect(setup_, &QAction::triggered, this, &SnapshotForm::SetUpPrinter);
    // activated fires only on the user's choice, not on setCurrentIndex, so the constructor
    // applies the first zoom itself.
    connect(zoom_, &QComboBox::activated, this, &SnapshotForm::ApplyZoom);
    connect(landscape_, &QRadioButton::clicked, this, [this] { SetOrientation(true); });
    connect(portrait_, &QRadioButton::clicked, this, [this] { SetOrientation(false); });

    ShowPrinterOrientation();
    // A tall page is seen whole across; a wide one at its own size.
    const int first = portrait ? PageWidth : Percent100;
    zoom_->setCurrentIndex(first);
    ApplyZoom(first);
    ShowStatus();

    // Placed after resize, so a kept place wins over the 900 by 700 default.
    if (!env_.iniPath.isEmpty()) PlaceWindow(this, env_.iniPath, QLatin1String(kFormName));
}

void SnapshotForm::ApplyZoom(int index) {
    switch (index) {
    case WholePage:
        preview_->fitInView();
        break;
    case PageWidth:
        preview_->fitToWidth();
        break;
    case PageHeight: {
        // The preview's zoom 1 shows the sheet at its size on this screen.
        const double sheetInches = env_.printer->pageLayout().fullRect(QPageLayout::Inch).height();
        // Example: an 11.69 inch sheet at 96 dpi in a 700 pixel preview leaves 680.8 pixels, so
        // the zoom is 680.8 / 1122.2, about 0.61.
        const double room = preview_->height() - 2.0 * preview_->logicalDpiY() / 10;
        if (sheetInches > 0 && room > 0) preview_->setZoomFactor(room / (sheetInches * preview_->logicalDpiY()));
        break;
    }
    default:
        // Only the percent entries reach here; an index past the list is ignored.
        if (index > PageHeight && index < int(std::size(kZoomPercents)))
            preview_->setZoomFactor(kZoomPercents[index] / 100.0);
        break;
    }
}

void SnapshotForm::SetOrientation(bool landscape) {
    env_.printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The page has new proportions, so the preview redraws and a fitting zoom is worked out again.
    preview_->updatePreview();
    ApplyZoom(zoom_->currentIndex());
    ShowStatus();
}

void SnapshotForm::ShowPrinterOrientation() {
    (env_.printer->pageLayout().orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
}

void SnapshotForm::ShowStatus() {
    status_->showMessage(PrinterDescription(*env_.printer) + QStringLiteral(", ") +
                         env_.printer->pageLayout().pageSize().name() + QStringLiteral(", ") +
                         (landscape_->isChecked() ? QStringLiteral("landscape") : QStringLiteral("portrait")));
}

void SnapshotForm::PrintPage() {
    if (env_.picture.isNull()) return;  // no page to print
    // A cancelled print dialog prints nothing and leaves the form as it was.
    if (!RunPrintDialog(env_.runPrintDialog, *env_.printer, this)) return;
    if (auto failed = PrintSnapshotPage(env_.picture, *env_.printer, margins_))
        env_.prompter->Ask(MsgKind::Error, *failed, BtnOk);
    // The print dialog may have chosen another printer, paper or orientation.
    ShowPrinterOrientation();
    preview_->updatePreview();
    ShowStatus();
}

void SnapshotForm::SetUpPrinter() {
    // The setup gives no answer back, so the form refreshes whether it was accepted or not.
    RunPageSetup(env_.runPageSetup, *env_.printer, this);
    // The page is laid out again on the printer as it now stands, with the
    // same margins.
    ShowPrinterOrientation();
    preview_->updatePreview();
    ApplyZoom(zoom_->currentIndex());
    ShowStatus();
}

void SnapshotForm::ChangeMargins() {
    PageMarginForm form(margins_, this);
    const bool ok = env_.runPageMargins ? env_.runPageMargins(form) : form.exec() == QDialog::Accepted;
    if (!ok) return;
    // Margins change only on OK; updatePreview then repaints through paintRequested with the new
    // ones.
    margins_ = form.Margins();
    preview_->updatePreview();
}

void SnapshotForm::done(int result) {
    // done covers Close, Escape and the window's close button alike, so the place is kept on every
    // way out.
    if (!env_.iniPath.isEmpty()) KeepWindowPlace(this, env_.iniPath, QLatin1String(kFormName));
    QDialog::done(result);
}

}  // namespace krvvu
