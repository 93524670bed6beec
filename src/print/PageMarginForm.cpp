/*
 * Edits a page's four margins in inches and the force flag. The constructor fills one spin box per
 * side from a SnapshotMargins, and Margins reads the entries back into a new one whether or not
 * the dialog was accepted.
 */
#include "print/PageMarginForm.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace krvvu {

namespace {

// No sheet is wider than this many inches; the entries stop there.
constexpr double kWidestMarginInches = 100.0;

}  // namespace

PageMarginForm::PageMarginForm(const SnapshotMargins& margins, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Page margin"));
    auto* group = new QGroupBox(QStringLiteral("Margin"), this);
    auto* form = new QFormLayout(group);
    // The captions follow the order of SnapshotMargins::inches: left, top, right, bottom.
    const char* captions[4] = {"&Left:", "&Top:", "&Right:", "&Bottom:"};
    for (int i = 0; i < 4; ++i) {
        auto* entry = new QDoubleSpinBox(group);
        entry->setDecimals(2);
        entry->setSingleStep(1.0);
        // A handed-over margin outside 0 to 100 inches is clamped by the spin box when it is set.
        entry->setRange(0.0, kWidestMarginInches);
        entry->setValue(margins.inches[size_t(i)]);
        auto* label = new QLabel(QString::fromLatin1(captions[i]), group);
        // The buddy lets the & mnemonic in the caption move focus to the entry.
        label->setBuddy(entry);
        form->addRow(label, entry);
        entries_[size_t(i)] = entry;
    }
    force_ = new QCheckBox(QStringLiteral("&Force margin"), group);
    force_->setChecked(margins.force);
    form->addRow(force_);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    // Enter accepts the dialog.
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

SnapshotMargins PageMarginForm::Margins() const {
    SnapshotMargins m;
    // Values come back rounded to the two decimals the entries keep.
    for (int i = 0; i < 4; ++i) m.inches[size_t(i)] = entries_[size_t(i)]->value();
    m.force = force_->isChecked();
    return m;
}

}  // namespace krvvu
