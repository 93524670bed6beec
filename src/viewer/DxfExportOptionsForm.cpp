/*
 * Builds the DXF export options dialog from a DxfOptionsFacts record. It holds a version choice,
 * information lines about the plan's layers and hidden elements, two hidden-element checkboxes and
 * two pairs of layer radio buttons. UpdateEnabled keeps the layer radios in step with the layer
 * count and with the one-or-each choice. Options reads the controls back and treats any disabled
 * control as unchecked. Ask runs the dialog modally and returns the options only when the export
 * button accepted it.
 */
#include "viewer/DxfExportOptionsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "viewer/HelpServices.h"

namespace krvvu {

namespace {

QString Layers(int n) {
    // Only exactly one takes the singular; zero reads "layers".
    return n == 1 ? QStringLiteral("layer") : QStringLiteral("layers");
}

// A group box of two radio buttons, the first one checked.
QGroupBox* TwoChoices(QWidget* parent, const QString& title, QRadioButton*& first, const QString& firstText,
                      QRadioButton*& second, const QString& secondText) {
    // Radio buttons are auto-exclusive among siblings, so parenting both to the box makes them one
    // exclusive pair, kept apart from the pairs in the other boxes.
    auto* box = new QGroupBox(title, parent);
    auto* column = new QVBoxLayout(box);
    first = new QRadioButton(firstText, box);
    second = new QRadioButton(secondText, box);
    first->setChecked(true);
    column->addWidget(first);
    column->addWidget(second);
    return box;
}

}  // namespace

DxfExportOptionsForm::DxfExportOptionsForm(const DxfOptionsFacts& facts, QWidget* parent)
    : QDialog(parent), manyLayers_(facts.layers > 1) {
    setObjectName(QStringLiteral("DxfExportOptionsForm"));
    setWindowTitle(QStringLiteral("Export to:   ") + facts.dxfFileName);
    auto* column = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &QDialog::reject);
    QAction* help = menu->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("actionDxfOptionsHelp"));
    connect(help, &QAction::triggered, this, [this] { RequestHelp(this); });
    SetHelpPage(this, QStringLiteral("export_options.html"));
    column->setMenuBar(menu);

    auto* heading = new QLabel(QStringLiteral("Export to DXF Options"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);

    column->addWidget(TwoChoices(this, QStringLiteral(" AutoCad Version "), v2000_, QStringLiteral("version 2000"),
                                 v14_, QStringLiteral("version 14")));

    QStringList lines;
    // For example, 3 layers in a.pln gives " 3  layers in a.pln".
    lines << QStringLiteral(" ") + QString::number(facts.layers) + QStringLiteral("  ") + Layers(facts.layers) +
                 QStringLiteral(" in ") + facts.planFileName;
    // The invisible-layer line is always added, even when the count is zero.
    lines << QStringLiteral(" ") + QString::number(facts.invisibleLayers) + QStringLiteral("  invisible ") +
                 Layers(facts.invisibleLayers) + QStringLiteral(" in ") + facts.planFileName;
    // These lines appear only for element kinds that are hidden, matching which checkboxes get
    // enabled below.
    if (facts.textsHidden) lines << QStringLiteral(" Text elements are hidden.");
    if (facts.dimensionsHidden) lines << QStringLiteral(" Dimension elements are hidden.");
    for (const QString& line : lines) {
        info_.push_back(new QLabel(line, this));
        column->addWidget(info_.back());
    }

    hiddenText_ = new QCheckBox(QStringLiteral("Export Hidden Text Elements"), this);
    hiddenDims_ = new QCheckBox(QStringLiteral("Export Hidden Dimensions"), this);
    // Each checkbox is usable only when its kind is hidden. Options also ignores a disabled box,
    // so its checked state never reaches the export.
    hiddenText_->setEnabled(facts.textsHidden);
    hiddenDims_->setEnabled(facts.dimensionsHidden);
    column->addWidget(hiddenText_);
    column->addWidget(hiddenDims_);

    auto* layerMode = TwoChoices(this, QString(), oneLayer_, QStringLiteral("Export Entire Plan to One DXF Layer"),
                                 eachLayer_, QStringLiteral("Export Each Layer to a Corresponding DXF Layer"));
    auto* which = TwoChoices(this, QString(), visibleOnly_, QStringLiteral("Export Visible Layers Only"), allLayers_,
                             QStringLiteral("Export All Layers"));
    column->addWidget(layerMode);
    column->addWidget(which);

    auto* buttons = new QHBoxLayout();
    export_ = new QPushButton(QStringLiteral("Export to DXF File"), this);
    // As the default button, Export is triggered by Enter.
    export_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch(1);
    buttons->addWidget(export_);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(export_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // toggled fires on both checking and unchecking, so watching eachLayer_ alone catches every
    // switch between the two layer-mode buttons.
    connect(eachLayer_, &QRadioButton::toggled, this, &DxfExportOptionsForm::UpdateEnabled);
    // Applies the starting state before the dialog shows: with oneLayer_ checked, the
    // visible-or-all pair starts disabled.
    UpdateEnabled();
}

void DxfExportOptionsForm::UpdateEnabled() {
    // Layer choices mean something only for a plan of several layers, and
    // the visible-or-all choice only when each layer gets its own.
    oneLayer_->setEnabled(manyLayers_);
    eachLayer_->setEnabled(manyLayers_);
    // visibleOnly_ stays checked while disabled, so the earlier choice comes back when each-layer
    // export is picked again.
    visibleOnly_->setEnabled(manyLayers_ && eachLayer_->isChecked());
    allLayers_->setEnabled(manyLayers_ && eachLayer_->isChecked());
}

DxfExportOptions DxfExportOptionsForm::Options() const {
    DxfExportOptions o;
    // v2000_ starts checked, so R2000 is the default version.
    o.version = v14_->isChecked() ? DxfVersion::R14 : DxfVersion::R2000;
    o.exportHiddenText = hiddenText_->isEnabled() && hiddenText_->isChecked();
    o.exportHiddenDimensions = hiddenDims_->isEnabled() && hiddenDims_->isChecked();
    // With zero or one layer, or with one layer chosen, everything goes to one DXF layer.
    // Otherwise allLayers_ selects every layer and visibleOnly_ the visible ones.
    if (!manyLayers_ || oneLayer_->isChecked())
        o.layers = DxfLayerMode::OneLayer;
    else
        o.layers = allLayers_->isChecked() ? DxfLayerMode::EachLayer : DxfLayerMode::EachVisibleLayer;
    return o;
}

QStringList DxfExportOptionsForm::InfoLines() const {
    QStringList out;
    // Labels were created in the order of the lines list, so the text comes back top to bottom.
    for (const QLabel* l : info_) out << l->text();
    return out;
}

std::optional<DxfExportOptions> DxfExportOptionsForm::Ask(const DxfOptionsFacts& facts, QWidget* parent) {
    DxfExportOptionsForm form(facts, parent);
    // Cancel, File > Exit and closing the window all reject, which gives no options.
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Options();
}

}  // namespace krvvu
