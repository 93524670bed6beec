// The plan commands of the File and Window menus: open (with its CD and
// already-loaded checks), close, switch, delete and the recent files. They
// tie the plan reader and the plan set to the view. No widget code: the
// window answers the few questions that need a dialog through
// PlanSessionHost, everything else goes through the Prompter.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "plan/ReadServices.h"

namespace krvvu {

class Prompter;
class RecentList;
class PlanSet;
class Plan;
class ViewNavigator;
struct ActivePlanState;

enum class AlreadyLoadedChoice { LoadFromDisk, SwitchToLoaded, Cancel };

// Whom a plan read asks on its way: questions and messages, a picture in
// place of a missing one (none: the person is not asked), pictures into the
// picture cache (none: no cache).
struct ReadAnswering {
    Prompter* prompter = nullptr;
    PictureChooser* chooser = nullptr;
    PicturePreloader* preloader = nullptr;
};

// The reading of one plan file, as the session hands it to its host: it
// reads into a plan of its own and touches no session state, so it may run
// on another thread, given services that answer from there.
using PlanRead = std::function<void(const ReadAnswering&)>;

class PlanSessionHost {
public:
    virtual ~PlanSessionHost() = default;
    // The open-file dialog with the plan filter; nothing when cancelled.
    virtual std::optional<QString> ChooseFile(const QString& title, const QString& startFolder) = 0;
    // The "Plan is already loaded" dialog.
    virtual AlreadyLoadedChoice AskAlreadyLoaded(const QString& text) = 0;
    // The mount point when the path lies on a CD or DVD; nothing otherwise.
    virtual std::optional<QString> CdDriveOf(const QString& path) = 0;
    // The set of plans or the current one changed: the Window menu.
    virtual void PlanListChanged() = 0;
    virtual void RecentListChanged() = 0;
    // Another plan, or the same plan read again, is shown: title, element
    // count, per-pixel text, layers panel, zoom buttons, drawing mode.
    virtual void PlanShown() = 0;
    // A plan is shown or not: plan-needed menu entries, the grey view.
    virtual void PlanOpenChanged(bool open) = 0;
    // A plan is about to be read, closed or replaced: nothing may be
    // reading the loaded plans or the picture cache.
    virtual void PlansAboutToChange() {}
    // Runs the read of the plan file `path`, with `answering` or services
    // that pass its calls on to it. Here by default (headless commands,
    // tests); the window reads large files on a thread of its own.
    virtual void RunPlanRead(const QString& path, const ReadAnswering& answering, const PlanRead& read) {
        (void)path;
        read(answering);
    }
};

struct SessionFolders {
    QString userDataFolder;  // ends with "/"
    QString userPlanFolder;  // userDataFolder + "Data/"
};

class PlanSession {
public:
    PlanSession(PlanSet& plans, ActivePlanState& state, ViewNavigator& nav, RecentList& recent, Prompter& prompter,
                PlanSessionHost& host, SessionFolders folders);

    // What the reader uses to measure fonts, cache pictures and ask for a
    // picture in place of a missing one (none: the person is not asked).
    void SetReadServices(const FontMeasurer* fonts, PicturePreloader* preloader, PictureChooser* chooser = nullptr) {
        fonts_ = fonts;
        preloader_ = preloader;
        chooser_ = chooser;
    }

    Plan& Current();
    bool PlanOpen() const { return planOpen_; }
    // A plan file is being read: opening, closing and switching plans wait
    // for it (they do nothing meanwhile).
    bool Reading() const { return reading_; }
    void SetPlanOpen(bool open);

    // Start folder of Open and Delete.
    QString StartFolder() const;
    // File > Open: the dialog, then OpenPlan. False when nothing was read.
    bool OpenCommand();
    // Opens a plan file as every route does (dialog, command line, recent
    // files, dropping). True when the file was read.
    bool OpenPlan(const QString& path);
    // File > Close.
    void CloseCommand();
    // Window menu and the switch button of the already-loaded dialog.
    void SwitchPlan(int i);
    // File > Delete. True when a file was deleted.
    bool DeleteCommand();
    // Recent-files entry i.
    bool OpenRecent(int i);
    // Starts empty: closes the start-up plan as File > Close does.
    void CloseEmptyStartupPlan() { CloseCommand(); }

    struct WindowItem {
        QString caption;   // at most 50 characters
        QString fullName;  // the hint; what a choice looks up
        bool checked = false;
    };
    std::vector<WindowItem> WindowItems() const;
    void ChooseWindowItem(const QString& fullName);

    // Copies the view origin, zoom and mode into the active state.

    static QString AlreadyLoadedText(const QString& path);
    static QString CdQuestionText(const QString& drive, const QString& path);

private:
    std::optional<QString> CheckCdSource(const QString& path);
    // Removes plan i and keeps the active index on the same plan (invalid
    // when plan i was the active one).
    void RemovePlan(int i);
    void ShowReadPlan(Plan& plan);

    PlanSet& plans_;
    ActivePlanState& state_;
    ViewNavigator& nav_;
    RecentList& recent_;
    Prompter& prompter_;
    PlanSessionHost& host_;
    SessionFolders folders_;
    const FontMeasurer* fonts_ = nullptr;
    PicturePreloader* preloader_ = nullptr;
    PictureChooser* chooser_ = nullptr;
    bool planOpen_ = true;
    bool reading_ = false;
};

}  // namespace krvvu
