// Options > Preferences: the dialog on the window's settings, and what
// saving it changes in the running window.
#include <QCoreApplication>

#include "session/ColourChoice.h"
#include "session/DesktopIntegration.h"
#include "settings/Settings.h"
#include "viewer/ColourSelForm.h"
#include "viewer/MainForm.h"
#include "viewer/PlanImage.h"
#include "viewer/PreferencesForm.h"

namespace krvvu {

namespace {

// What saving the preferences does to the window.
class WindowPreferencesHost final : public PreferencesHost {
public:
    // Forwards each PreferencesHost call to the lambda it was built with. It lives on
    // PreferencesCommand's stack and env.host points to it, so it is valid only while the dialog
    // or the runPreferences hook runs.
    explicit WindowPreferencesHost(std::function<void(bool)> crossHairs, std::function<void(bool)> pictures,
                                   std::function<void(int)> cursor, std::function<void()> repaint,
                                   std::function<void(const QString&)> error)
        : crossHairs_(std::move(crossHairs)), pictures_(std::move(pictures)), cursor_(std::move(cursor)),
          repaint_(std::move(repaint)), error_(std::move(error)) {}
    void SetCrossHairs(bool on) override { crossHairs_(on); }
    void ApplyPictureStorage(bool keepInMemory) override { pictures_(keepInMemory); }
    void SetDrawingCursor(int value) override { cursor_(value); }
    void RepaintPlan() override { repaint_(); }
    void ShowError(const QString& text) override { error_(text); }

private:
    std::function<void(bool)> crossHairs_;
    std::function<void(bool)> pictures_;
    std::function<void(int)> cursor_;
    std::function<void()> repaint_;
    std::function<void(const QString&)> error_;
};

}  // namespace

// The recent-colours list is stored in the user data folder.
QString MainForm::RecentColoursFile() const {
    return JoinFolder(options_.folders.userDataFolder, QLatin1String(kRecentColoursFile));
}

// Gives file-type registration the executable's path as Qt reports it, with the program file name
// and the window title.
ProgramIdentity MainForm::Identity() const {
    return {QCoreApplication::applicationFilePath(), options_.programFileName, programTitle_};
}

// A registerFileType hook in the options replaces the desktop registration completely.
void MainForm::RegisterFileTypeSilently() {
    if (options_.registerFileType) {
        options_.registerFileType();
        return;
    }
    // The first run makes plan files open in the viewer; a desktop without
    // the tools for it is no reason to bother the person.
    RegisterPlanFileType(DesktopPlaces::FromEnvironment(), Identity());
}

void MainForm::PreferencesCommand() {
    WindowPreferencesHost host(
        [this](bool on) {
            // The remembered value is set too, so a later jump from the status panel restores the
            // new choice and not the old one.
            hairs_.crossHairsOn = hairs_.rememberedCrossHairs = on;
            drawing_.crossHairs = on;
            // Turning the cross-hairs off also marks them absent, and UpdateMenuStates then brings
            // the check marks in line.
            if (!on) hairs_.crossAbsent = true;
            UpdateMenuStates();
        },
        [this](bool keep) { ApplyPictureStorage(pictures_, plans_, keep); },
        [this](int value) { image_->SetDrawingCursor(value); }, [this] { Repaint(); },
        [this](const QString& text) { ShowError(text); });
    PreferencesEnv env;
    env.settings = &settings_;
    env.iniPath = iniPath_;
    env.view = drawing_.view;
    env.programTitle = programTitle_;
    env.host = &host;
    env.prompter = prompter_;
    env.places = DesktopPlaces::FromEnvironment();
    env.program = Identity();
    // Without a chooseColour hook, the colour form opens on the recent-colours file, and the int
    // argument is ignored.
    env.chooseColour = options_.chooseColour ? options_.chooseColour : [this](int) {
        return ColourSelForm::Choose(RecentColoursFile(), this);
    };
    // A runPreferences hook runs instead of the form. The closing repaint below is then left to
    // changes applied through the host.
    if (options_.runPreferences) {
        options_.runPreferences(env);
        return;
    }
    PreferencesForm form(env, this);
    // Most changes reach the window through the host while the dialog is open. The window is
    // repainted here only when the dialog was accepted with changed window colours.
    if (form.exec() == QDialog::Accepted && form.WindowColoursChanged()) Repaint();
}

}  // namespace krvvu
