// The list of texts that the largest printed text size will shrink, where
// single texts can be let through at their full size, the limit changed or
// switched off. The print job shows it before printing (with the choice not
// to be asked again); the detailed preview shows it on request.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "draw/render/Dispatch.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace krvvu {

class Plan;
class Prompter;
struct Settings;

struct TextLimitFormEnv {
    Plan* plan = nullptr;  // its texts' exemptions change here
    Settings* settings = nullptr;
    QString iniPath;
    Prompter* prompter = nullptr;
    // Opened by the print job: the "Don't show this dialog again" panel shows.
    bool fromPrintJob = false;
    // Opens a page of the help folder; empty: no Help button.
    std::function<void(const QString& page)> openHelp;
};

class TextLimitedForm : public QDialog {
    Q_OBJECT
public:
    TextLimitedForm(std::vector<LimitedText> list, TextLimitFormEnv env, QWidget* parent = nullptr);

    // Whether the exemptions or the limit were changed.
    bool Changed() const { return changed_; }

    QSpinBox* MaxEntry() const { return maxEntry_; }
    QTableWidget* Grid() const { return grid_; }
    QPushButton* ExemptButton() const { return exemptButton_; }
    QPushButton* DisableButton() const { return disableButton_; }
    QWidget* DontShowPanel() const { return dontShowPanel_; }
    QCheckBox* DontShowBox() const { return dontShow_; }
    QLabel* DontShowNote() const { return dontShowNote_; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void FillGrid();
    void ShowRowStatus(int row, bool exempt);
    void FollowSelection();
    void ToggleExemption();
    void DisableLimit();
    void DontShowToggled(bool checked);

    std::vector<LimitedText> list_;
    TextLimitFormEnv env_;
    bool changed_ = false;
    bool closed_ = false;

    QSpinBox* maxEntry_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* exemptButton_ = nullptr;
    QPushButton* disableButton_ = nullptr;
    QWidget* dontShowPanel_ = nullptr;
    QCheckBox* dontShow_ = nullptr;
    QLabel* dontShowNote_ = nullptr;
};

}  // namespace krvvu
