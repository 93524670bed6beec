// "Plan is already loaded": read the plan again from disk, switch to the
// loaded copy, or cancel.
#pragma once

#include <QDialog>

#include "session/PlanSession.h"

class QPushButton;

namespace krvvu {

class AlreadyLoadedDialog : public QDialog {
    Q_OBJECT
public:
    AlreadyLoadedDialog(const QString& text, QWidget* parent = nullptr);
    // Closing the dialog any other way counts as Cancel.
    AlreadyLoadedChoice Chosen() const { return chosen_; }

    static AlreadyLoadedChoice Ask(const QString& text, QWidget* parent);

private:
    AlreadyLoadedChoice chosen_ = AlreadyLoadedChoice::Cancel;
};

}  // namespace krvvu
