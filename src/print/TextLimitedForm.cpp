/*
 * Lists the plan's texts that would print above the maximum printed text size and lets the user
 * exempt them or change the limit. Each row keeps its plan element's index in the text column, and
 * exemption is read from and written to that element's LnBkColour at once. The limit and the print
 * job's don't-show choice go to the settings and the settings file only in done, the first time it
 * runs; changed_ records whether the limit needs writing.
 */
#include "print/TextLimitedForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

#include "plan/Plan.h"
#include "plan/Prompter.h"
#include "session/HelpPage.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"

namespace krvvu {

namespace {

constexpr int kColumnWidth = 100;  // the three narrow columns
const QColor kSilver(192, 192, 192);
const QString kExempt = QStringLiteral("Exempt");
const QString kLimited = QStringLiteral("Limited");

// A text is exempt exactly when its element's LnBkColour holds kTextSizeExemptMark.
bool IsExempt(const Plan& plan, int index) {
    return plan.At(index).Rec().LnBkColour() == kTextSizeExemptMark;
}

}  // namespace

TextLimitedForm::TextLimitedForm(std::vector<LimitedText> list, TextLimitFormEnv env, QWidget* parent)
    : QDialog(parent), list_(std::move(list)), env_(std::move(env)) {
    setWindowTitle(QStringLiteral("Limiting Printed Text"));
    SetHelpPage(this, QStringLiteral("limit_text.html"));
    setObjectName(QStringLiteral("TextLimitedForm"));
    resize(640, 420);
    auto* v = new QVBoxLayout(this);

    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(new QLabel(QStringLiteral("Maximum printed text size (points):"), this));
    maxEntry_ = new QSpinBox(this);
    // The full int range keeps QSpinBox from clamping, so the setting shows as stored, 0 included.
    maxEntry_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Set before valueChanged is connected, so the first value does not count as a change.
    maxEntry_->setValue(env_.settings->maxPrintedTextSize);
    limitRow->addWidget(maxEntry_);
    disableButton_ = new QPushButton(QStringLiteral("Disable Text Size Limit"), this);
    limitRow->addWidget(disableButton_);
    limitRow->addStretch(1);
    v->addLayout(limitRow);

    auto* note = new QLabel(
        QStringLiteral("These texts would print larger than the maximum printed text size and will be printed "
                       "at that size. A text exempted from the limit prints at its full scaled size."),
        this);
    note->setWordWrap(true);
    v->addWidget(note);

    // The headings sit above the grid, as labels of the columns' widths.
    auto* headings = new QHBoxLayout;
    headings->setSpacing(0);
    for (const char* caption : {"Scaled Size", "Limited Size", "Exempt Status"}) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setFixedWidth(kColumnWidth);
        headings->addWidget(label);
    }
    headings->addWidget(new QLabel(QStringLiteral("Text"), this), 1);
    v->addLayout(headings);

    grid_ = new QTableWidget(0, 4, this);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell is edited; rows change only through the exemption button.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 3; ++c) grid_->setColumnWidth(c, kColumnWidth);
    v->addWidget(grid_, 1);

    exemptButton_ = new QPushButton(this);
    v->addWidget(exemptButton_);

    dontShowPanel_ = new QWidget(this);
    auto* panel = new QVBoxLayout(dontShowPanel_);
    dontShow_ = new QCheckBox(QStringLiteral("Don't show this dialog again"), dontShowPanel_);
    dontShowNote_ =
        new QLabel(QStringLiteral(" You have turned off future showings of this doalog.") + QStringLiteral("\n") +
                       QStringLiteral(" You can turn it back on in the \"Printing\" tab of the "
                                      "Preferences screen."),
                   dontShowPanel_);
    dontShowNote_->setVisible(false);
    panel->addWidget(dontShow_);
    panel->addWidget(dontShowNote_);
    // The don't-show choice is offered only when the print job opened the form.
    dontShowPanel_->setVisible(env_.fromPrintJob);
    v->addWidget(dontShowPanel_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    if (env_.openHelp) {
        QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
        connect(help, &QPushButton::clicked, this, [this] { env_.openHelp(QStringLiteral("limit_text.html")); });
    }
    v->addWidget(buttons);

    FillGrid();
    connect(grid_, &QTableWidget::itemSelectionChanged, this, &TextLimitedForm::FollowSelection);
    connect(exemptButton_, &QPushButton::clicked, this, &TextLimitedForm::ToggleExemption);
    connect(disableButton_, &QPushButton::clicked, this, &TextLimitedForm::DisableLimit);
    connect(maxEntry_, &QSpinBox::valueChanged, this, [this] { changed_ = true; });
    connect(dontShow_, &QCheckBox::toggled, this, &TextLimitedForm::DontShowToggled);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // FollowSelection is also called directly, since with no rows no selection signal comes and
    // the button must still start disabled.
    if (grid_->rowCount() > 0) grid_->selectRow(0);
    FollowSelection();
}

void TextLimitedForm::FillGrid() {
    // Every row shows the saved limit, not the spin box's value; a limit of 14 reads "14 pt".
    const QString limited = QString::number(env_.settings->maxPrintedTextSize) + QStringLiteral(" pt");
    grid_->setRowCount(int(list_.size()));
    for (int row = 0; row < int(list_.size()); ++row) {
        const LimitedText& entry = list_[size_t(row)];
        const ElementRec& e = env_.plan->At(entry.index).Rec();
        // The first six characters of the entry's line, or all of a shorter one.
        grid_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(entry.line.substr(0, 6))));
        grid_->setItem(row, 1, new QTableWidgetItem(limited));
        grid_->setItem(row, 2, new QTableWidgetItem);
        auto* text = new QTableWidgetItem(QString::fromStdString(e.Txt()));
        // The element's index rides on the text cell, so ToggleExemption finds the element from
        // the selected row.
        text->setData(Qt::UserRole, entry.index);
        grid_->setItem(row, 3, text);
        ShowRowStatus(row, IsExempt(*env_.plan, entry.index));
    }
}

void TextLimitedForm::ShowRowStatus(int row, bool exempt) {
    grid_->item(row, 2)->setText(exempt ? kExempt : kLimited);
    // All four cells turn silver for an exempt text; the default brush clears that again.
    for (int c = 0; c < 4; ++c) grid_->item(row, c)->setBackground(exempt ? QBrush(kSilver) : QBrush());
}

void TextLimitedForm::FollowSelection() {
    const int row = grid_->currentRow();
    exemptButton_->setEnabled(row >= 0);
    // The state is read from the grid cell, which ShowRowStatus keeps in step with the plan.
    const bool exempt = row >= 0 && grid_->item(row, 2)->text() == kExempt;
    exemptButton_->setText(exempt ? QStringLiteral("Reverse Exemption for Selected Text")
                                  : QStringLiteral("Exempt Selected Text From Limit"));
}

void TextLimitedForm::ToggleExemption() {
    const int row = grid_->currentRow();
    if (row < 0) return;
    const int index = grid_->item(row, 3)->data(Qt::UserRole).toInt();
    ElementRec& e = env_.plan->At(index).Rec();
    // True when the text is not yet exempt; marking sets the field to kTextSizeExemptMark,
    // reversing sets it to 0.
    const bool exempt = e.LnBkColour() != kTextSizeExemptMark;
    // The plan changes here rather than in done, so the change stands whichever button closes the
    // form.
    e.SetLnBkColour(exempt ? kTextSizeExemptMark : 0);
    ShowRowStatus(row, exempt);
    // Marks the form changed, so OK writes the limit too.
    changed_ = true;
    FollowSelection();
}

void TextLimitedForm::DisableLimit() {
    // setValue fires valueChanged and so marks the form changed, unless the value is already 0.
    maxEntry_->setValue(0);
    if (env_.prompter) {
        env_.prompter->Ask(MsgKind::Information,
                           QStringLiteral("The printed text limitation factor has been set to 0. No Text Limiting "
                                          "will take place.\r\n\r\n To create a limit to printed text size, you can "
                                          "set the printed text limitation factor in the Preferences \"Printing\" "
                                          "tab."),
                           BtnOk);
    }
}

void TextLimitedForm::DontShowToggled(bool checked) {
    dontShowNote_->setVisible(checked);
}

// Example: a 620 pixel viewport gives 620 - 300 - 20 = 300 for the text column, which never goes
// below 100.
void TextLimitedForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The text column takes what the three narrow ones leave.
    grid_->setColumnWidth(3, std::max(kColumnWidth, grid_->viewport()->width() - 3 * kColumnWidth - 20));
}

void TextLimitedForm::done(int result) {
    // closed_ lets only the first done write anything.
    if (!closed_) {
        closed_ = true;
        // The limit is written only on OK after a change, and is taken from the spin box.
        if (result == QDialog::Accepted && changed_) {
            env_.settings->maxPrintedTextSize = maxEntry_->value();
            ReportFailure(env_.prompter, [&] { WritePrintedTextLimits(env_.iniPath, *env_.settings); });
        }
        // Only the panel's own answer changes whether the print job asks: a
        // form opened without the panel leaves the choice as it was.
        if (env_.fromPrintJob) {
            // Unlike the limit, this choice is saved on Cancel too, and only when it differs from
            // the setting.
            const bool show = !dontShow_->isChecked();
            if (show != env_.settings->showMaxPrintedForm) {
                env_.settings->showMaxPrintedForm = show;
                ReportFailure(env_.prompter, [&] { WriteTextLimitForm(env_.iniPath, *env_.settings); });
            }
        }
    }
    QDialog::done(result);
}

}  // namespace krvvu
