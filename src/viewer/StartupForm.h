// The start-up dialog: open a plan, or the plan shown when the viewer was
// last closed.
#pragma once

#include <QDialog>

#include "session/Lifecycle.h"

class QPushButton;

namespace krvvu {

class StartupForm : public QDialog {
    Q_OBJECT
public:
    // lastPlanName: "Last Plan Name"; its button shows only when that file exists.
    explicit StartupForm(const QString& lastPlanName, QWidget* parent = nullptr);
    StartupDialogChoice Chosen() const { return chosen_; }
    QPushButton* OpenButton() const { return open_; }
    QPushButton* LastUsedButton() const { return lastUsed_; }

    static StartupDialogChoice Ask(const QString& lastPlanName, QWidget* parent);

private:
    QPushButton* open_ = nullptr;
    QPushButton* lastUsed_ = nullptr;
    StartupDialogChoice chosen_ = StartupDialogChoice::Closed;
};

}  // namespace krvvu
