/*
 * Builds a dialog in which the reader types a paper width and height and picks centimetres or
 * inches. Accept hands the texts to UserPaperToMillimetres, which yields either millimetre sizes
 * or an error text. On success the sizes are kept for WidthMm and LengthMm, the typed texts go
 * back into the settings, and the dialog closes with OK. On an error the message is shown and the
 * dialog stays open.
 */
#include "print/UserPaperForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "plan/Prompter.h"
#include "print/PrintGeometry.h"
#include "settings/Settings.h"

namespace krvvu {

UserPaperForm::UserPaperForm(Settings& settings, bool metricMode, Prompter* prompter, QWidget* parent)
    : QDialog(parent), settings_(settings), prompter_(prompter) {
    setWindowTitle(QStringLiteral(" User Defined Paper Sizes"));
    auto* v = new QVBoxLayout(this);
    auto* units = new QHBoxLayout;
    cm_ = new QRadioButton(QStringLiteral(" cm"), this);
    inches_ = new QRadioButton(QStringLiteral("inches"), this);
    (metricMode ? cm_ : inches_)->setChecked(true);
    units->addWidget(cm_);
    units->addWidget(inches_);
    v->addLayout(units);

    // Only digits, '-' and '.' are typed; editing keys still work.
    auto* numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-.0-9]*")), this);
    auto* form = new QFormLayout;
    // The entries start from the texts last kept in the settings, as they were typed.
    width_ = new QLineEdit(settings_.paperWidth, this);
    height_ = new QLineEdit(settings_.paperHeight, this);
    width_->setValidator(numbers);
    height_->setValidator(numbers);
    form->addRow(QStringLiteral("Width"), width_);
    form->addRow(QStringLiteral("Height"), height_);
    v->addLayout(form);

    auto* note = new QLabel(QStringLiteral("Some printer drivers do not support user-defined paper sizes, and the "
                                           "paper must physically feed through the printer."),
                            this);
    note->setWordWrap(true);
    v->addWidget(note);
    auto* buttons = new QHBoxLayout;
    auto* accept = new QPushButton(QStringLiteral("Accept"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    // Accept goes through AcceptEntries rather than straight to accept, so bad entries cannot
    // close the dialog.
    connect(accept, &QPushButton::clicked, this, &UserPaperForm::AcceptEntries);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void UserPaperForm::AcceptEntries() {
    const UserPaperResult r =
        UserPaperToMillimetres(width_->text().toStdString(), height_->text().toStdString(), cm_->isChecked());
    if (!r.error.empty()) {
        // With no prompter the error is dropped and the dialog just stays open.
        if (prompter_) prompter_->Show(QString::fromStdString(r.error));
        return;
    }
    widthMm_ = r.widthMm;
    lengthMm_ = r.heightMm;
    // The texts are saved as typed, and only after both have converted.
    settings_.paperWidth = width_->text();
    settings_.paperHeight = height_->text();
    accept();
}

}  // namespace krvvu
