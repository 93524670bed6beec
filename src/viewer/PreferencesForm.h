// The Preferences dialog: a tab for each group of settings the reader may
// change. Some choices act at once (the drawing cursor, the dimension
// formats, the wall centre line); " &Save Settings " applies the rest and
// writes them (SavePreferences); " &Cancel " puts the dimension format back
// as it was when the dialog opened.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "draw/view/ViewState.h"
#include "plan/Prompter.h"
#include "session/DesktopIntegration.h"
#include "session/Preferences.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace krvvu {

struct PreferencesEnv {
    Settings* settings = nullptr;  // the running viewer's, changed in place
    QString iniPath;
    ViewState view;  // for the sample dimension text
    QString programTitle;
    PreferencesHost* host = nullptr;
    // The colour chooser, given the current colour; nothing when cancelled.
    std::function<std::optional<int>(int current)> chooseColour;
    // Messages and questions of the Start up tab.
    Prompter* prompter = nullptr;
    // Where the Start up tab puts launchers and the plan file type.
    DesktopPlaces places;
    ProgramIdentity program;
};

class PreferencesForm : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesForm(PreferencesEnv env, QWidget* parent = nullptr);

    // The controls' values as saving takes them.
    PreferenceValues Values() const;
    // Set by saving when the window colours changed: the plan needs a repaint.
    bool WindowColoursChanged() const { return windowColoursChanged_; }

    QTabWidget* Tabs() const { return tabs_; }
    QLabel* Sample() const { return sample_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* CancelButton() const { return cancel_; }

    // The button of a radio group by its group's object name and item.
    QAbstractButton* Item(const QString& group, int item) const;

    // Closing without saving (" &Cancel ", Escape, the frame) puts the
    // dimension format back as it was when the dialog opened.
    void reject() override;

private:
    QWidget* GeneralTab();
    QWidget* DimensionsTab();
    QWidget* WallsTab();
    QWidget* PrintingTab();
    QWidget* StartupTab();
    QWidget* DrawingTab();
    QWidget* DoorsTab();
    QWidget* WindowsTab();
    QWidget* ImagesTab();
    QWidget* ConfigureTab();
    QWidget* FiguresTab();
    QButtonGroup* RadioGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                             int checked);
    void ShowSample(int mode);  // 0 current mode, 1 USA, 2 metric
    void ShowColourButton(QPushButton* button, int colour);
    void PickColour(QPushButton* button, int& colour);
    void Save();
    void CreateIcon();
    void RemoveIcon();
    void Associate();

    PreferencesEnv env_;
    DimensionStyle openedDim_;
    PreferenceValues start_;
    bool windowColoursChanged_ = false;
    int windowColour_ = 0;
    int outlineColour_ = 0;

    QTabWidget* tabs_ = nullptr;
    QCheckBox* crossHairs_ = nullptr;
    QComboBox* cursor_ = nullptr;
    QLabel* testArea_ = nullptr;
    QFontComboBox* dimFont_ = nullptr;
    QSpinBox* dimSize_ = nullptr;
    QCheckBox* dimBold_ = nullptr;
    QCheckBox* dimItalic_ = nullptr;
    QLabel* sample_ = nullptr;
    QButtonGroup* usa_ = nullptr;
    QButtonGroup* metric_ = nullptr;
    QCheckBox* numbersOnly_ = nullptr;
    QButtonGroup* dimText_ = nullptr;
    QButtonGroup* centreLine_ = nullptr;
    QButtonGroup* boldness_ = nullptr;
    QButtonGroup* textFactor_ = nullptr;
    QCheckBox* centrePlan_ = nullptr;
    QCheckBox* printerManager_ = nullptr;
    QButtonGroup* printPreview_ = nullptr;
    QComboBox* iconPlace_ = nullptr;
    QButtonGroup* readOnly_ = nullptr;
    QButtonGroup* textScaling_ = nullptr;
    QCheckBox* doorDims_ = nullptr;
    QSpinBox* doorFont_ = nullptr;
    QCheckBox* clearBackground_ = nullptr;
    QPushButton* windowColourButton_ = nullptr;
    QPushButton* outlineColourButton_ = nullptr;
    QButtonGroup* bitmapStorage_ = nullptr;
    QCheckBox* scrollWithMouse_ = nullptr;
    QCheckBox* scaleFigures_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace krvvu
