/*
 * Runs the print setup dialog, keeping the margins, the plan's extent and a PrintGeometry. It
 * recomputes that geometry and redraws the preview picture whenever the scale, margins, printer,
 * paper or orientation change. Work starts only at activation, so most handlers return until
 * activated_ is set, and the first activation starts the print manager panel. Printing, the
 * detailed preview and the information forms run through env_ hooks when given, else by exec. done
 * is the closing path: it saves printer choices and margins, restores the plan's corner and asks
 * about the text size factor.
 */
#include "print/PrintSetupForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "draw/view/LengthFormat.h"
#include "plan/Plan.h"
#include "plan/Prompter.h"
#include "print/CupsCatalog.h"
#include "print/DetailForm.h"
#include "print/DetailedInfoForm.h"
#include "print/PreviewLayout.h"
#include "print/PrintLoop.h"
#include "print/PrinterInfoForm.h"
#include "print/PrinterJob.h"
#include "print/PrinterPanel.h"
#include "print/PrinterSelectionForm.h"
#include "print/SystemPrintDialogs.h"
#include "print/TextLimitedForm.h"
#include "print/UserPaperForm.h"
#include "session/HelpPage.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"

namespace krvvu {

namespace {

// Background of the right column and of the preview picture.
const QColor kNavy(0, 0, 128);
// How long "Printing..." shows once the reader has confirmed the text limits.
constexpr int kPrintingFlashMs = 5800;

// The help pages of the "&Help" menu.
struct HelpItem {
    const char* caption;
    const char* page;
};
// Each entry adds one Help menu item that opens its page through env_.openHelp.
constexpr HelpItem kHelpItems[] = {
    {"Printing &Overview", "printing.html"},          {"Print to &Scale", "print_to_scale.html"},
    {"Printing &Problems", "printing_problems.html"}, {"Printing &Hints", "printing_hints.html"},
    {"Printed Text Scaling", "text_scaling.html"},
};

// Whom to tell when the print manager cannot start: a free program has no
// telephone line, so the two lines point to the issue tracker and to the
// Help menu's Support page, which says where the error log is.
constexpr char kSupportPhone[] = "the krvvu developers, through the project's issue tracker";
constexpr char kSupportEmail[] = "(Help, Support shows where the error log is kept)";

// Restores the cursor on every way out of a print.
struct BusyCursor {
    // The wait cursor is pushed on construction and popped on destruction, so the early return
    // after a cancelled print dialog still restores it.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

PrintSetupForm::PrintSetupForm(PrintSetupEnv env, QWidget* parent) : QDialog(parent), env_(std::move(env)) {
    setWindowTitle(QStringLiteral("Printer Control Form"));
    SetHelpPage(this, QStringLiteral("printing.html"));
    setObjectName(QStringLiteral("PrtDisplayForm"));
    setWindowFlag(Qt::Tool, true);
    // The unit mode is read once; the margin caption, the preset captions and every conversion
    // below depend on it.
    metric_ = env_.ctx.view.metricMode;
    // Kept for comparison at close in AskAboutTextFactor.
    savedTextFactor_ = env_.settings->textSizeFactor;
    if (env_.catalog) {
        catalog_ = env_.catalog;
    } else {
        // Without a catalog in env_, the form owns one; catalog_ points to whichever is used.
        ownCatalog_ = std::make_unique<CupsCatalog>();
        catalog_ = ownCatalog_.get();
    }
    // BuildLayout comes first because BuildMenus puts its bar into the layout that BuildLayout
    // creates.
    BuildLayout();
    BuildMenus();
    // The print arithmetic places plan point (0, 0) at the page origin.
    const NormalisedPlan normalised = NormalisePlan(env_.ctx, *env_.plan);
    // RestorePlanCorner in done puts this corner back.
    savedCorner_ = normalised.corner;
    extent_ = normalised.extent;
    for (int i = 0; i < kPresetCount; ++i) {
        const PresetScale& p = kPresetScales[size_t(i)];
        presets_[size_t(i)]->setText(QString::fromUtf8(metric_ ? p.metricCaption : p.imperialCaption));
    }
    PageMargins stored;
    // The stored margins default to PageMargins' own values; PaperMargins takes them as left, top,
    // right, bottom.
    const PaperMargins read =
        ReadPaperMargins(env_.iniPath, PaperMargins{stored.left, stored.top, stored.right, stored.bottom});
    // The brace order follows PageMargins' fields: top, left, right, bottom.
    margins_ = {read.top, read.left, read.right, read.bottom};
    // A first geometry bounds the margin entries before the first activation.
    geometry_ = RecomputeGeometry(Inputs(), 0);
    // ShowMargins fills the entries with signals blocked, so no MarginChanged runs here.
    ShowMargins();
}

PrintSetupForm::~PrintSetupForm() = default;

void PrintSetupForm::BuildLayout() {
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(BuildLeftColumn());
    outer->addWidget(BuildRightColumn(), 1);
}

QWidget* PrintSetupForm::BuildLeftColumn() {
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);

    // The print manager's panel, and what shows in its place without it.
    panel_ = new PrinterPanel(*catalog_, *env_.printer, column);
    // Hidden until StartPrintManager finds a printer definition.
    panel_->setVisible(false);
    connect(panel_, &PrinterPanel::PrinterChanged, this, &PrintSetupForm::PrinterOrPaperChanged);
    connect(panel_, &PrinterPanel::PaperChanged, this, &PrintSetupForm::PrinterOrPaperChanged);
    // A quality change recomputes at the fill scale but, unlike printer and paper changes, leaves
    // the ratio entry's floor as it is.
    connect(panel_, &PrinterPanel::QualityChanged, this, [this] {
        if (!activated_) return;
        Recompute(0);
        Redraw();
    });
    v->addWidget(panel_);
    managerNote_ = new QLabel(
        QStringLiteral("The Korvane Pro Print Manager allows you to select a printer, paper, paper source and the "
                       "printer  resolution.\r\nClick the Options Menu to activate  the Korvane Pro Print Manager."),
        column);
    managerNote_->setWordWrap(true);
    v->addWidget(managerNote_);

    // Without the print manager the orientation stands on its own here.
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), column);
    auto* ov = new QVBoxLayout(orientation);
    landscape_ = new QRadioButton(QStringLiteral("Landscape"), orientation);
    portrait_ = new QRadioButton(QStringLiteral("Portrait"), orientation);
    ov->addWidget(landscape_);
    ov->addWidget(portrait_);
    (env_.printer->pageLayout().orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
    connect(landscape_, &QRadioButton::clicked, this, [this] { OrientationClicked(true); });
    connect(portrait_, &QRadioButton::clicked, this, [this] { OrientationClicked(false); });
    v->addWidget(orientation);

    auto* autoScale = new QGroupBox(QStringLiteral("  Auto Print Scale  "), column);
    auto* av = new QVBoxLayout(autoScale);
    scaleGroup_ = new QButtonGroup(this);
    fill_ = new QRadioButton(QStringLiteral("Fill the Paper"), autoScale);
    // Fill is the initial choice, matching the Recompute(0) of each activation.
    fill_->setChecked(true);
    scaleGroup_->addButton(fill_);
    av->addWidget(fill_);
    for (int i = 0; i < kPresetCount; ++i) {
        presets_[size_t(i)] = new QRadioButton(autoScale);
        presets_[size_t(i)]->setObjectName(QStringLiteral("Preset%1").arg(i + 1));
        scaleGroup_->addButton(presets_[size_t(i)]);
        av->addWidget(presets_[size_t(i)]);
    }
    // One handler serves all six buttons, and ScaleClicked reads which one is checked.
    connect(scaleGroup_, &QButtonGroup::buttonClicked, this, [this] { ScaleClicked(); });
    v->addWidget(autoScale);

    auto* manual = new QGroupBox(QStringLiteral(" Manual Print Scale "), column);
    auto* mh = new QHBoxLayout(manual);
    ratioCaption_ = new QLabel(QStringLiteral("1: "), manual);
    ratio_ = new QSpinBox(manual);
    ratio_->setRange(kMinManualRatio, kMaxManualRatio);
    ratio_->setValue(kDefaultManualRatio);
    ratio_->setToolTip(QStringLiteral("Number to print"));
    // Only the arrows change it, so it never shows a ratio below the fill scale.
    if (auto* edit = ratio_->findChild<QLineEdit*>()) edit->setReadOnly(true);
    // valueChanged also fires when Redraw or ScaleClicked set the value, which is how a fill or
    // preset reaches ManualRatioChanged.
    connect(ratio_, &QSpinBox::valueChanged, this, &PrintSetupForm::ManualRatioChanged);
    mh->addWidget(ratioCaption_);
    mh->addWidget(ratio_);
    v->addWidget(manual);

    auto* margins =
        new QGroupBox(metric_ ? QStringLiteral(" Margins (cm) ") : QStringLiteral(" Margins (inches) "), column);
    auto* mv = new QVBoxLayout(margins);
    const char* labels[] = {"Top:", "Bot:", "Left:", "Right:"};
    for (int s = 0; s < 4; ++s) {
        auto* row = new QHBoxLayout;
        auto* entry = new QDoubleSpinBox(margins);
        // The wide range lets any value in; MarginChanged then pulls an entry back against the
        // sheet.
        entry->setRange(0, 1000);
        entry->setSingleStep(0.1);
        entry->setDecimals(2);
        marginEntries_[size_t(s)] = entry;
        row->addWidget(new QLabel(QString::fromLatin1(labels[s]), margins));
        row->addWidget(entry);
        mv->addLayout(row);
        // The entry's index s is passed as MarginSide, so that enum must number its sides in the
        // labels' order: top, bottom, left, right.
        connect(entry, &QDoubleSpinBox::valueChanged, this, [this, s] { MarginChanged(MarginSide(s)); });
    }
    auto* revert = new QPushButton(QStringLiteral(" Revert to Defaults"), margins);
    // RevertMargins only sets values; each set fires the entry's valueChanged.
    connect(revert, &QPushButton::clicked, this, &PrintSetupForm::RevertMargins);
    mv->addWidget(revert);
    v->addWidget(margins);

    auto* info = new QPushButton(QStringLiteral("Print Scale Information"), column);
    connect(info, &QPushButton::clicked, this, &PrintSetupForm::ShowScaleInformation);
    v->addWidget(info);
    v->addStretch(1);
    return column;
}

QWidget* PrintSetupForm::BuildRightColumn() {
    rightColumn_ = new QWidget(this);
    rightColumn_->setAutoFillBackground(true);
    QPalette pal = rightColumn_->palette();
    pal.setColor(QPalette::Window, kNavy);
    pal.setColor(QPalette::WindowText, Qt::white);
    rightColumn_->setPalette(pal);
    auto* v = new QVBoxLayout(rightColumn_);
    paperCaption_ = new QLabel(rightColumn_);
    paperCaption_->setAlignment(Qt::AlignCenter);
    preview_ = new QLabel(rightColumn_);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(200, 200);
    scaleCaption_ = new QLabel(rightColumn_);
    scaleCaption_->setAlignment(Qt::AlignCenter);
    v->addWidget(paperCaption_);
    v->addWidget(preview_, 1);
    v->addWidget(scaleCaption_);
    buttonPanel_ = new QWidget(rightColumn_);
    auto* h = new QHBoxLayout(buttonPanel_);
    printButton_ = new QPushButton(QStringLiteral("&Print"), buttonPanel_);
    auto* detailed = new QPushButton(QStringLiteral("Detailed Pre&view"), buttonPanel_);
    connect(detailed, &QPushButton::clicked, this, &PrintSetupForm::ShowDetailedPreview);
    auto* close = new QPushButton(QStringLiteral("&Close"), buttonPanel_);
    h->addWidget(printButton_);
    flash_ = new QLabel(QStringLiteral("Printing..."), buttonPanel_);
    // Shown only while a confirmed print starts; ConfirmTextLimits shows it and a timer hides it.
    flash_->setVisible(false);
    h->addWidget(flash_);
    h->addWidget(detailed);
    h->addWidget(close);
    v->addWidget(buttonPanel_);
    connect(printButton_, &QPushButton::clicked, this, &PrintSetupForm::PrintPlan);
    // Close rejects, so the closing work still runs through done.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return rightColumn_;
}

void PrintSetupForm::BuildMenus() {
    auto* bar = new QMenuBar(this);
    // Needs the layout installed by BuildLayout, since layout() is null on a widget without one.
    layout()->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    printerSetup_ = file->addAction(QStringLiteral("Printer Setup"), this, &PrintSetupForm::PrinterSetup);
    printerInfo_ =
        file->addAction(QStringLiteral("Printer &Detailed Information"), this, &PrintSetupForm::ShowPrinterInformation);
    printPreview_ = file->addAction(QStringLiteral("Print Preview"), this, &PrintSetupForm::ShowDetailedPreview);
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, &QDialog::reject);
    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    useManager_ = options->addAction(QStringLiteral("Use Printer Manager"), this, &PrintSetupForm::TogglePrintManager);
    useManager_->setCheckable(true);
    useManager_->setChecked(env_.settings->usePrinterManager);
    // The setting may be switched while the form is open, so the check mark is refreshed each time
    // the menu opens.
    connect(options, &QMenu::aboutToShow, this, [this] { useManager_->setChecked(env_.settings->usePrinterManager); });
    showPreview_ =
        options->addAction(QStringLiteral("&Show Preview of Printout"), this, &PrintSetupForm::TogglePreview);
    showPreview_->setCheckable(true);
    showPreview_->setChecked(env_.settings->usePrintPreview);
    custom_ = bar->addAction(QStringLiteral("C&ustom"), this, &PrintSetupForm::ChooseCustomPaper);
    // Shown only alongside the print manager panel.
    custom_->setVisible(false);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    for (const HelpItem& item : kHelpItems) {
        const QString page = QString::fromLatin1(item.page);
        QAction* a = help->addAction(QString::fromLatin1(item.caption), this, [this, page] { env_.openHelp(page); });
        // Without an openHelp hook the help items stay disabled.
        a->setEnabled(bool(env_.openHelp));
    }
    help->addSeparator();
    help->addAction(QStringLiteral("Print Scale Information"), this, &PrintSetupForm::ShowScaleInformation);
}

GeometryInputs PrintSetupForm::Inputs() const {
    // Combines the printer, margins, extent, settings and unit mode as they are at the call, so
    // each recomputation sees the current state.
    return GeometryInputsFor(*env_.printer, margins_, extent_, *env_.settings, metric_);
}

void PrintSetupForm::Recompute(int n) {
    geometry_ = RecomputeGeometry(Inputs(), n);
    // Presets whose printed size would overflow the room are disabled.
    for (int i = 0; i < kPresetCount; ++i) presets_[size_t(i)]->setEnabled(geometry_.presetEnabled[size_t(i)]);
}

void PrintSetupForm::Activate() {
    const bool first = !activated_;
    // On the first activation this runs while activated_ is still false, so any panel signal it
    // causes only clears minSet_ and returns.
    StartPrintManager();
    activated_ = true;
    // With the print manager, its stored orientation wins over the printer's.
    if (PrinterDefinition* d = panel_->Definition(); d && env_.settings->usePrinterManager)
        (d->Settings().landscape ? landscape_ : portrait_)->setChecked(true);
    // Every activation returns to the fill scale, and the Redraw then writes the resulting ratio
    // into the entry.
    Recompute(0);
    Redraw();
    // Only on the first activation: the setup is activated again when the
    // preview closes, and "Printer Control Screen" must stay in the setup.
    if (first && env_.openPreviewAtOnce)
        QTimer::singleShot(0, this, [this] {
            // closed_ is checked because the form may have closed before the deferred call runs.
            if (!closed_) ShowDetailedPreview();
        });
}

void PrintSetupForm::StartPrintManager() {
    // With the manager off, the note shows in the panel's place and nothing is created.
    if (!env_.settings->usePrinterManager) {
        panel_->setVisible(false);
        custom_->setVisible(false);
        managerNote_->setVisible(true);
        return;
    }
    if (!panel_->Definition() && !managerTried_) {
        // Tried once per setup: a printer that cannot be used now will not
        // be usable at the next activation either. The stored choices are
        // read then too, not at each activation: a window opened from the
        // setup would otherwise take back the choices made since.
        managerTried_ = true;
        // A failed creation offers the printer selection form, then tries once more. The error
        // message appears only if that also fails and a prompter exists.
        if (!panel_->Create()) {
            PrinterSelectionForm choose(*catalog_, env_.printer->printerName(), this);
            if (env_.runPrinterSelection)
                env_.runPrinterSelection(choose);
            else
                choose.exec();
            if (!panel_->Create() && env_.prompter) {
                env_.prompter->Ask(MsgKind::Error,
                                   QStringLiteral("Unable to create printer information object\r\nUse the Printer "
                                                  "Setup menu item to set your printer options\r\n\r\nContact "
                                                  "Korvane Software at:\r\n") +
                                       QString::fromLatin1(kSupportPhone) + QStringLiteral("\r\n") +
                                       QString::fromLatin1(kSupportEmail),
                                   BtnOk);
            }
        }
        if (PrinterDefinition* made = panel_->Definition()) {
            // The stored choices; when the printer will not take them, its own.
            if (!made->Load(env_.printerIniPath)) made->SetPrinterName(made->PrinterName());
            panel_->Fill();
        }
    }
    PrinterDefinition* d = panel_->Definition();
    // The panel, the Custom menu item and the note follow whether a definition now exists, also
    // after a failed creation.
    panel_->setVisible(d != nullptr);
    custom_->setVisible(d != nullptr);
    managerNote_->setVisible(d == nullptr);
}

void PrintSetupForm::SavePrinterChoices() {
    PrinterDefinition* d = panel_->Definition();
    // Nothing is saved without a definition or with the manager switched off.
    if (!d || !env_.settings->usePrinterManager) return;
    ReportFailure(env_.prompter, [&] { d->Save(env_.printerIniPath); });
}

void PrintSetupForm::PrinterOrPaperChanged() {
    // Cleared before the activation test, so the first Redraw after activation still raises the
    // ratio entry's floor.
    minSet_ = false;
    if (!activated_) return;
    Recompute(0);
    Redraw();
}

void PrintSetupForm::ShowPrinterInformation() {
    PrinterInfoForm form(PrinterInfoEnv{catalog_, env_.printer, env_.prompter, env_.runPageSetup}, this);
    // The hook lets the caller run the form itself; without one the form runs modally.
    if (env_.runPrinterInformation)
        env_.runPrinterInformation(form);
    else
        form.exec();
}

void PrintSetupForm::ChooseCustomPaper() {
    if (!panel_->Definition()) return;
    UserPaperForm form(*env_.settings, metric_, env_.prompter, this);
    const int answer = env_.runUserPaper ? env_.runUserPaper(form) : form.exec();
    if (answer != QDialog::Accepted) return;
    ReportFailure(env_.prompter, [&] {
        // The paper settings are written with the current margins before the new size reaches the
        // panel.
        WritePaper(env_.iniPath, *env_.settings,
                   PaperMargins{margins_.left, margins_.top, margins_.right, margins_.bottom});
    });
    panel_->ChooseUserPaper(form.WidthMm(), form.LengthMm());
}

void PrintSetupForm::TogglePrintManager() {
    // The menu's check mark follows the setting, which the caller switches.
    useManager_->setChecked(env_.settings->usePrinterManager);
    // done closes with Retry and runs its closing steps: choices saved, corner restored, margins
    // written.
    done(Retry);
}

void PrintSetupForm::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Every regaining of activation reactivates, so coming back from a child form recomputes at
    // the fill scale; after done, closed_ stops this.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !closed_) Activate();
}

void PrintSetupForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Covers a first show that brings no activation change.
    if (!activated_) Activate();
}

void PrintSetupForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The picture is sized from the right column, so a resize needs a new one.
    if (activated_) Redraw();
}

void PrintSetupForm::Redraw() {
    // The picture gets what the right column leaves after the two captions and the button row.
    const int around =
        paperCaption_->sizeHint().height() + scaleCaption_->sizeHint().height() + buttonPanel_->sizeHint().height();
    DrawPicture(PreviewPictureSize(rightColumn_->size(), around));
    paperCaption_->setText(QString::fromStdString(PaperSizeText(geometry_, metric_)));

    const double u = PlanUnitsPerInch(metric_);
    const ViewState& view = env_.ctx.view;
    // The plan's inches are turned back into plan units for FormatLength.
    const std::string w = FormatLength(view, RoundInt(u * geometry_.planW), 0, 3);
    const std::string h = FormatLength(view, RoundInt(u * geometry_.planH), 0, 3);
    scaleCaption_->setText(QStringLiteral("Plan Width = ") + QString::fromStdString(w) +
                           QStringLiteral("   Plan Height = ") + QString::fromStdString(h) + QStringLiteral("     ") +
                           QString::fromStdString(RatioText(geometry_.n, metric_)));

    // After a printer, paper or orientation change the entry's floor is the
    // new fill scale, so no ratio that overflows the paper can be chosen.
    if (!minSet_) {
        // Clamped to the entry's own range, so a fill ratio outside 10..10000 cannot set an
        // invalid floor.
        ratio_->setMinimum(std::clamp(geometry_.n, kMinManualRatio, kMaxManualRatio));
        minSet_ = true;
    }
    // setMinimum can raise the value and setValue can change it, and either emits valueChanged.
    // That runs ManualRatioChanged, which recomputes at that whole ratio and redraws; the nested
    // pass finds the value equal to geometry_.n and stops. A fill of 1:137.4 thus ends up drawn at
    // exactly 1:137.
    if (ratio_->value() != geometry_.n) ratio_->setValue(geometry_.n);
}

void PrintSetupForm::DrawPicture(QSize size) {
    const bool centre = env_.settings->centerPrintedPlan;
    // The placement follows the same centring setting that PrintPlan passes to the print.
    const PreviewLayout layout = LayOutPreview(geometry_, margins_, size, centre);
    picture_ = QImage(size, QImage::Format_RGB32);
    picture_.fill(kNavy);
    QPainter p(&picture_);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::white);
    // A one-pixel pen draws one pixel past a rectangle's right and bottom, so the rect is shrunk
    // by one to keep the outline on the sheet.
    p.drawRect(layout.sheet.adjusted(0, 0, -1, -1));
    if (env_.settings->usePrintPreview) {
        // With the preview on, the view's picture is scaled into the plan rectangle, widened when
        // thin so it stays visible. The source takes 10 extra pixels beyond the plan's screen
        // rectangle on the right and bottom.
        previewPlan_ = WidenThinRect(layout.plan);
        const QRect source = env_.planScreenRect.adjusted(0, 0, 10, 10);
        if (!env_.viewPicture.isNull()) p.drawImage(previewPlan_, env_.viewPicture, source);
    } else {
        previewPlan_ = layout.plan;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Without the preview, only a dotted outline marks where the plan prints.
        p.drawRect(previewPlan_.adjusted(0, 0, -1, -1));
    }
    p.end();
    preview_->setPixmap(QPixmap::fromImage(picture_));
}

void PrintSetupForm::ShowMargins() {
    // The order matches the entries: top, bottom, left, right.
    const double shown[4] = {margins_.top, margins_.bottom, margins_.left, margins_.right};
    for (int s = 0; s < 4; ++s) {
        // Blocking keeps these sets from running MarginChanged, which would clamp and recompute.
        const QSignalBlocker quiet(marginEntries_[size_t(s)]);
        marginEntries_[size_t(s)]->setValue(MarginToDisplay(shown[s], metric_));
    }
}

void PrintSetupForm::SyncScaleButtons(int n) {
    // Exclusivity is lifted so every button can end up unchecked, as for a manual ratio that is
    // neither fill nor preset. Signals are blocked so ScaleClicked does not run.
    scaleGroup_->setExclusive(false);
    {
        const QSignalBlocker quiet(scaleGroup_);
        fill_->setChecked(n == geometry_.fitN);
        for (int i = 0; i < kPresetCount; ++i) {
            QRadioButton* b = presets_[size_t(i)];
            // A preset equal to the fill ratio stays unchecked while Fill shows instead; disabled
            // presets keep their state.
            if (b->isEnabled()) b->setChecked(PresetN(i, metric_) == n && n != geometry_.fitN);
        }
    }
    scaleGroup_->setExclusive(true);
}

void PrintSetupForm::ManualRatioChanged(int n) {
    if (!activated_) return;
    // The geometry is recomputed at n first, so the picture and then the buttons show the new
    // scale.
    Recompute(n);
    Redraw();
    SyncScaleButtons(n);
    ratioCaption_->setText(QString::fromStdString(ManualRatioCaption(n, metric_)));
}

void PrintSetupForm::ScaleClicked() {
    if (!activated_) return;
    if (fill_->isChecked()) {
        // Redraw then writes the fill ratio into the entry, which continues through
        // ManualRatioChanged.
        Recompute(0);
    } else {
        for (int i = 0; i < kPresetCount; ++i) {
            // Setting a preset's ratio runs ManualRatioChanged; when the entry already holds that
            // ratio no signal fires, and only the Redraw below runs.
            if (presets_[size_t(i)]->isChecked()) ratio_->setValue(PresetN(i, metric_));
        }
    }
    Redraw();
}

void PrintSetupForm::MarginChanged(MarginSide side) {
    if (!activated_) return;
    QDoubleSpinBox* entry = marginEntries_[size_t(side)];
    // Clamping works in display units: paperH and paperW are centimetres in metric mode, like the
    // entries.
    const MarginSide opposite = side == Top ? Bottom : side == Bottom ? Top : side == Left ? Right : Left;
    const double sheet = (side == Top || side == Bottom) ? geometry_.paperH : geometry_.paperW;
    const double limit = ClampMargin(entry->value(), marginEntries_[size_t(opposite)]->value(), sheet);
    // The small tolerance keeps a value equal to the limit from failing the test through rounding.
    if (entry->value() > limit + 1e-9) {
        entry->setValue(limit);  // runs this handler again with the limit
        return;
    }
    // Stored in inches whatever the display unit.
    const double inches = MarginFromDisplay(entry->value(), metric_);
    switch (side) {
    case Top:
        margins_.top = inches;
        break;
    case Bottom:
        margins_.bottom = inches;
        break;
    case Left:
        margins_.left = inches;
        break;
    case Right:
        margins_.right = inches;
        break;
    }
    // A margin change returns to the fill scale.
    Recompute(0);
    Redraw();
}

void PrintSetupForm::RevertMargins() {
    const double shown = MarginToDisplay(kDefaultMargin, metric_);
    // Each set fires MarginChanged, so each side in turn is clamped, stored and recomputed, top
    // first.
    for (QDoubleSpinBox* entry : marginEntries_) entry->setValue(shown);
}

void PrintSetupForm::OrientationClicked(bool landscape) {
    // With the manager, the orientation goes to its definition; otherwise it goes straight to the
    // printer.
    if (PrinterDefinition* d = panel_->Definition(); d && env_.settings->usePrinterManager)
        d->SetLandscape(landscape);
    else
        env_.printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Cleared even before activation, as in PrinterOrPaperChanged.
    minSet_ = false;
    if (!activated_) return;
    Recompute(0);
    Redraw();
}

void PrintSetupForm::PrinterSetup() {
    // The system dialog may change the paper, so the ratio floor is raised again at the next
    // Redraw.
    minSet_ = false;
    RunPageSetup(env_.runPageSetup, *env_.printer, this);
    const bool landscape = env_.printer->pageLayout().orientation() == QPageLayout::Landscape;
    (landscape ? landscape_ : portrait_)->setChecked(true);
    // The print manager takes what the system dialog chose.
    if (PrinterDefinition* d = panel_->Definition(); d && env_.settings->usePrinterManager) {
        const QString paper = env_.printer->pageLayout().pageSize().name();
        d->SetLandscape(landscape);
        // A user-defined paper is kept; any other paper takes the name chosen in the system
        // dialog.
        if (d->PaperCode() != kUserPaperCode) d->SetPaperName(paper);
        panel_->Fill();
    }
    Recompute(0);
    Redraw();
}

void PrintSetupForm::TogglePreview() {
    // Flips the setting, redraws to show or hide the plan's picture, and stores only that key.
    env_.settings->usePrintPreview = !env_.settings->usePrintPreview;
    showPreview_->setChecked(env_.settings->usePrintPreview);
    Redraw();
    ReportFailure(env_.prompter, [&] { WriteSingleKey(env_.iniPath, *env_.settings, SingleKey::UsePrintPreview); });
}

void PrintSetupForm::PrintPlan() {
    // The manager's choices are saved before the print dialog, so they are stored even when that
    // dialog is cancelled.
    SavePrinterChoices();
    const BusyCursor busy;
    // A snapshot taken to tell whether the print dialog changed the printer or its paper.
    const PrinterMetrics before = ReadPrinterMetrics(*env_.printer);
    if (!RunPrintDialog(env_.runPrintDialog, *env_.printer, this)) return;
    // The print dialog may have changed the printer or its paper: the
    // chosen ratio is kept where it still fits, else the new fill scale.
    const PrinterMetrics after = ReadPrinterMetrics(*env_.printer);
    // PrinterMetrics is eight ints, so a byte comparison finds any changed field.
    if (std::memcmp(&before, &after, sizeof before) != 0) {
        const int n = geometry_.n;
        Recompute(n);
        // A ratio below the new fill ratio would overflow the paper: with fitN 150, a chosen 100
        // prints at 1:150, while 200 stays.
        if (n < geometry_.fitN) Recompute(geometry_.fitN);
        minSet_ = false;
    }
    PrintPageOptions options;
    options.centre = env_.settings->centerPrintedPlan;
    options.lineBoldness = env_.settings->printLineBoldness;
    options.confirmTextLimits = [this](const std::vector<LimitedText>& limited, DrawContext& print) {
        return ConfirmTextLimits(limited, print);
    };
    // The print reads the settings as they are now: the text limits and the
    // text size factor may have changed since the setup opened.
    DrawContext ctx = env_.ctx;
    ctx.settings = *env_.settings;
    const PrintPageResult result = PrintPlanPage(ctx, *env_.plan, geometry_, margins_, options, *env_.printer);
    // ConfirmTextLimits disabled the button during the flash; it is enabled again once the print
    // returns.
    printButton_->setEnabled(true);
    if (result.cancelled) {
        // Turning the limits down ends the print and the print setup with it.
        reject();
        return;
    }
    // The error and the skipped arcs are reported only when a prompter exists.
    if (result.error && env_.prompter) env_.prompter->Ask(MsgKind::Error, *result.error, BtnOk);
    if (auto message = SkippedArcsMessage(result.skippedArcs); message && env_.prompter)
        env_.prompter->Show(QString::fromStdString(*message));
    Redraw();
}

PrintScaleInfoSource PrintSetupForm::ScaleInformation() const {
    PrintScaleInfoSource info;
    // A snapshot of the controls and the geometry, so the information form needs nothing from this
    // form afterwards.
    info.ratio = ratio_->value();
    for (int i = 0; i < kPresetCount; ++i) {
        info.presetChecked[size_t(i)] = presets_[size_t(i)]->isChecked();
        info.presetEnabled[size_t(i)] = presets_[size_t(i)]->isEnabled();
    }
    info.portrait = portrait_->isChecked();
    info.metricMode = metric_;
    info.planFileName = env_.plan->fileName;
    // With the print manager, the paper as its box names it.
    info.paperName =
        panel_->isVisibleTo(this) ? panel_->PaperBox()->currentText() : env_.printer->pageLayout().pageSize().name();
    info.geometry = geometry_;
    info.inputs = Inputs();
    info.margins = margins_;
    info.lengthOptions = LengthFormatOptionsFromView(env_.ctx.view);
    info.openHelp = env_.openHelp;
    return info;
}

void PrintSetupForm::ShowDetailedPreview() {
    DetailEnv detail{env_.plan, env_.ctx, env_.settings, env_.iniPath,  env_.prompter,     env_.printer,
                     geometry_, margins_, extent_,       env_.openHelp, env_.runTextLimits};
    DetailForm form(std::move(detail), this);
    const int result = env_.runDetailedPreview ? env_.runDetailedPreview(form) : form.exec();
    // Printing from the preview prints here, and when openPreviewAtOnce is set the setup then
    // closes with accept.
    if (result == DetailForm::PrintPlan) {
        PrintPlan();
        if (env_.openPreviewAtOnce && !closed_) accept();
    } else if (result == DetailForm::DrawingScreen) {
        // DrawingScreen closes the setup through reject, so done still runs.
        reject();
    } else {
        // Any other result returns to the setup and redraws.
        Redraw();
    }
}

void PrintSetupForm::ShowScaleInformation() {
    DetailedInfoForm form(ScaleInformation(), this);
    if (env_.runScaleInformation) {
        env_.runScaleInformation(form);
    } else {
        form.exec();
    }
}

bool PrintSetupForm::ConfirmTextLimits(const std::vector<LimitedText>& limited, DrawContext& print) {
    // With the form switched off, the print goes ahead with the limits unchanged.
    if (!env_.settings->showMaxPrintedForm) return true;
    TextLimitFormEnv limitEnv{env_.plan, env_.settings, env_.iniPath, env_.prompter, true, env_.openHelp};
    TextLimitedForm form(limited, std::move(limitEnv), this);
    const int answer = env_.runTextLimits ? env_.runTextLimits(form) : form.exec();
    // Any result but Accepted cancels the print, and PrintPlan then rejects the setup.
    if (answer != QDialog::Accepted) return false;
    // The print draws with the limit as the reader left it.
    print.settings.maxPrintedTextSize = env_.settings->maxPrintedTextSize;
    printButton_->setEnabled(false);
    flash_->setVisible(true);
    // The single shot is tied to flash_, so it is dropped if the label is destroyed first.
    QTimer::singleShot(kPrintingFlashMs, flash_, [flash = flash_] { flash->setVisible(false); });
    // Lets the disabled button and the flash paint before the print takes over.
    QCoreApplication::processEvents();
    return true;
}

void PrintSetupForm::AskAboutTextFactor() {
    const int now = env_.settings->textSizeFactor;
    if (now == savedTextFactor_) return;
    const QString text = QStringLiteral("You have changed the Printed Text Size factor from %1% to %2%.")
                             .arg(savedTextFactor_)
                             .arg(now) +
                         QStringLiteral("\r\n\r\n") +
                         QStringLiteral("Do you want to use the new setting on all future printouts?");
    // Without a prompter the answer counts as No.
    const Button answer = env_.prompter ? env_.prompter->Ask(MsgKind::Confirmation, text, BtnYes | BtnNo) : BtnNo;
    if (answer != BtnYes) {
        // Any answer but Yes restores the factor saved at construction and writes that key back.
        env_.settings->textSizeFactor = savedTextFactor_;
        ReportFailure(env_.prompter, [&] { WriteSingleKey(env_.iniPath, *env_.settings, SingleKey::TextSizeFactor); });
    }
}

void PrintSetupForm::done(int result) {
    // closed_ lets the closing steps run only once, while QDialog::done runs on every call.
    if (!closed_) {
        closed_ = true;
        // A print job still active is aborted before anything else.
        if (env_.printer->printerState() == QPrinter::Active) env_.printer->abort();
        SavePrinterChoices();
        RestorePlanCorner(env_.ctx, *env_.plan, savedCorner_);
        // Cleared so that no handler recomputes once closing starts.
        activated_ = false;
        ReportFailure(env_.prompter, [&] {
            WritePaper(env_.iniPath, *env_.settings,
                       PaperMargins{margins_.left, margins_.top, margins_.right, margins_.bottom});
        });
        AskAboutTextFactor();
    }
    QDialog::done(result);
}

}  // namespace krvvu
