/*
 * Shows the print scale information dialog from a copy of the setup's values. It has fixed
 * captions for the current scale, plan and paper, plus a What If group. In that group the ratio
 * entry, the preset buttons and the orientation drive WhatIf, which fills the list with the
 * minimum paper lines for that ratio. Clicking a preset sets the ratio entry, whose change runs
 * WhatIf. The presets are rechecked from the ratio only after the dialog has first been shown or
 * activated, so until then they keep the states the setup handed over.
 */
#include "print/DetailedInfoForm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "draw/geometry/Geometry.h"
#include "print/PrintScaleInfo.h"
#include "session/HelpPage.h"

namespace krvvu {

namespace {

// One side of the sheet as the setup's paper text shows it.
QString SheetSide(int pixels, int dpi, bool metricMode) {
    // A dpi of 0 gives 0 inches. 2550 pixels at 300 dpi is 8.5 inches, shown as 8.5" or as 216mm.
    const double inches = dpi == 0 ? 0.0 : double(pixels) / dpi;
    if (metricMode) return QString::number(RoundInt(inches * 25.4)) + QStringLiteral("mm");
    // The C locale keeps the decimal point a dot whatever the user's locale.
    return QLocale::c().toString(inches, 'f', 1) + QStringLiteral("\"");
}

QString ManualCaption(int n, bool metricMode) {
    // n 50 shows as 1:50 in metric mode, else as 1" : 50".
    return metricMode ? QStringLiteral("1:%1").arg(n) : QStringLiteral("1\" : %1\"").arg(n);
}

}  // namespace

DetailedInfoForm::DetailedInfoForm(PrintScaleInfoSource source, QWidget* parent)
    : QDialog(parent), source_(std::move(source)) {
    setWindowTitle(QStringLiteral("Detailed Printing Information"));
    SetHelpPage(this, QStringLiteral("print_scale_info.html"));
    setObjectName(QStringLiteral("DetailedInfoForm"));
    const bool metric = source_.metricMode;
    const PrintGeometry& g = source_.geometry;
    auto* v = new QVBoxLayout(this);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), this, &QDialog::reject);
    QMenu* help = menus->addMenu(QStringLiteral("&Help"));
    QAction* helpItem = help->addAction(QStringLiteral("&Help"), this,
                                        [this] { source_.openHelp(QStringLiteral("print_scale_info.html")); });
    helpItem->setEnabled(bool(source_.openHelp));
    v->setMenuBar(menus);

    scaleCaption_ = new QLabel(
        QStringLiteral(" Current Print Scale:   ") + QString::fromStdString(RatioText(source_.ratio, metric)), this);
    v->addWidget(scaleCaption_);

    auto* planBand = new QGroupBox(this);
    auto* planBox = new QVBoxLayout(planBand);
    planCaption_ = new QLabel(QStringLiteral(" Plan Info for: ") + ShortenedPlanName(source_.planFileName), planBand);
    paperCaption_ = new QLabel(
        QStringLiteral("Selected Paper Size:    ") + source_.paperName +
            (source_.portrait ? QStringLiteral("     (Portrait mode)") : QStringLiteral("     (Landscape mode)")),
        planBand);
    // The plan's size at 1:1 in plan units, as a length of the plan.
    const double u = PlanUnitsPerInch(metric);
    // The final empty entry leaves a trailing newline after the join.
    const QStringList lines{
        QStringLiteral("Paper Width:  ") + SheetSide(g.physW, g.dpiX, metric),
        QStringLiteral("Paper Height: ") + SheetSide(g.physH, g.dpiY, metric),
        QStringLiteral("Plan Width:    ") +
            QString::fromStdString(FormatLength(RoundInt(g.planW * u), 0, 3, source_.lengthOptions)),
        QStringLiteral("Plan Height:   ") +
            QString::fromStdString(FormatLength(RoundInt(g.planH * u), 0, 3, source_.lengthOptions)),
        QString(),
    };
    infoLines_ = new QLabel(lines.join(QLatin1Char('\n')), planBand);
    planBox->addWidget(planCaption_);
    planBox->addWidget(paperCaption_);
    planBox->addWidget(infoLines_);
    v->addWidget(planBand);

    auto* whatIf = new QGroupBox(QStringLiteral("What If?"), this);
    auto* h = new QHBoxLayout(whatIf);
    auto* left = new QVBoxLayout;
    ratio_ = new QSpinBox(whatIf);
    // The spin box clamps the handed-over ratio into the manual range.
    ratio_->setRange(kMinManualRatio, kMaxManualRatio);
    // The value is set before valueChanged is connected, so this does not run WhatIf.
    ratio_->setValue(source_.ratio);
    ratioCaption_ = new QLabel(ManualCaption(source_.ratio, metric), whatIf);
    left->addWidget(ratio_);
    left->addWidget(ratioCaption_);
    for (int i = 0; i < kPresetCount; ++i) {
        const PresetScale& p = kPresetScales[size_t(i)];
        auto* b = new QRadioButton(QString::fromUtf8(metric ? p.metricCaption : p.imperialCaption), whatIf);
        // Several presets may show checked at once, as in the setup.
        b->setAutoExclusive(false);
        b->setChecked(source_.presetChecked[size_t(i)]);
        b->setEnabled(source_.presetEnabled[size_t(i)]);
        presets_[size_t(i)] = b;
        left->addWidget(b);
        // Setting the entry to the preset's ratio runs WhatIf through valueChanged when the value
        // differs, and WhatIf then rechecks the presets once activated.
        connect(b, &QRadioButton::clicked, this, [this, i] { ratio_->setValue(PresetN(i, source_.metricMode)); });
    }
    // The group makes the two orientation buttons exclusive of each other.
    auto* orientation = new QButtonGroup(whatIf);
    landscape_ = new QRadioButton(QStringLiteral("Landscape"), whatIf);
    portrait_ = new QRadioButton(QStringLiteral("Portrait"), whatIf);
    orientation->addButton(landscape_);
    orientation->addButton(portrait_);
    (source_.portrait ? portrait_ : landscape_)->setChecked(true);
    left->addWidget(landscape_);
    left->addWidget(portrait_);
    h->addLayout(left);
    auto* right = new QVBoxLayout;
    results_ = new QListWidget(whatIf);
    right->addWidget(results_);
    right->addWidget(new QLabel(QStringLiteral("Minimum Paper Size Required"), whatIf));
    h->addLayout(right);
    v->addWidget(whatIf);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(close, 0, Qt::AlignRight);

    connect(ratio_, &QSpinBox::valueChanged, this, &DetailedInfoForm::WhatIf);
    // toggled fires both when portrait is checked and when choosing landscape unchecks it, so this
    // one connection covers both.
    connect(portrait_, &QRadioButton::toggled, this, &DetailedInfoForm::WhatIf);
    // This fills the list at once; activated_ is still false here, so the presets keep the setup's
    // states.
    WhatIf();
}

void DetailedInfoForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Showing counts as the first activation.
    MarkActivated();
}

void DetailedInfoForm::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) MarkActivated();
}

void DetailedInfoForm::MarkActivated() {
    activated_ = true;
}

void DetailedInfoForm::WhatIf() {
    const int n = ratio_->value();
    // The size comes from the setup's geometry inputs at ratio n, so only the ratio differs from
    // the current setup.
    const PrintedSize printed = WhatIfSize(source_.inputs, n);
    const auto lines = MinimumPaperLines(printed, source_.margins, source_.metricMode, portrait_->isChecked());
    results_->clear();
    results_->addItem(lines[0]);
    results_->addItem(lines[1]);
    // Before the first activation the presets keep the setup's states.
    if (activated_) {
        for (int i = 0; i < kPresetCount; ++i) {
            QRadioButton* b = presets_[size_t(i)];
            // Only enabled presets follow the ratio, and a disabled one keeps its handed-over
            // state. The enabled preset whose ratio equals n is checked and every other enabled
            // one is unchecked.
            if (b->isEnabled()) b->setChecked(PresetN(i, source_.metricMode) == n);
        }
    }
    ratioCaption_->setText(ManualCaption(n, source_.metricMode));
}

}  // namespace krvvu
