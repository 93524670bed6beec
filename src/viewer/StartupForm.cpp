/*
 * Builds a two-button start-up dialog. Each button records its choice in chosen_ and accepts. Ask
 * runs the dialog modally and returns that choice, which stays Closed when the dialog ends any
 * other way, for example through Escape or the window frame.
 */
#include "viewer/StartupForm.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "plan/FileUtil.h"
#include "session/Lifecycle.h"

namespace krvvu {

StartupForm::StartupForm(const QString& lastPlanName, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StartupForm"));
    setWindowTitle(QStringLiteral("Korvane Pro Viewer"));
    auto* column = new QVBoxLayout(this);
    open_ = new QPushButton(QStringLiteral("&Open"), this);
    open_->setObjectName(QStringLiteral("OpenCMD"));
    lastUsed_ = new QPushButton(QStringLiteral("&Open a Recent Plan"), this);
    lastUsed_->setObjectName(QStringLiteral("LastUsedCMD"));
    // Replaces the caption set just above with the text LastPlanCaption makes from the plan name.
    lastUsed_->setText(LastPlanCaption(lastPlanName));
    // The emptiness test comes first, so IsRegularFile is never asked about an empty name; a
    // missing or non-regular file also hides the button.
    lastUsed_->setVisible(!lastPlanName.isEmpty() && IsRegularFile(lastPlanName));
    column->addWidget(open_);
    column->addWidget(lastUsed_);
    // Enter presses Open.
    open_->setDefault(true);
    connect(open_, &QPushButton::clicked, this, [this] {
        chosen_ = StartupDialogChoice::Open;
        accept();
    });
    connect(lastUsed_, &QPushButton::clicked, this, [this] {
        chosen_ = StartupDialogChoice::LastUsed;
        accept();
    });
}

StartupDialogChoice StartupForm::Ask(const QString& lastPlanName, QWidget* parent) {
    StartupForm f(lastPlanName, parent);
    // The result of exec() is ignored; chosen_ alone carries the answer.
    f.exec();
    return f.Chosen();
}

}  // namespace krvvu
