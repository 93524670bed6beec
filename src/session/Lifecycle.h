// The decisions of start-up and shutdown that need no window: which plans
// the command line names, the first run, the start-up dialog's texts, and the
// settings written when the window closes.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace krvvu {

class RecentList;
struct Settings;

// What the person did with the start-up dialog.
enum class StartupDialogChoice { Closed, Open, LastUsed };

struct StartupChoice {
    enum Kind {
        StartEmpty,  // Shift held: no plan
        OpenFiles,   // the command line names existing plans
        AskPerson,   // the start-up dialog
    };
    Kind kind = AskPerson;
    QStringList paths;
};

// args: the command-line arguments after the program. Each argument, with
// its double quotes removed and trimmed, that contains ".pln" in any letter
// case and names an existing file is opened, in order.
StartupChoice ChooseStartup(bool shiftHeld, const QStringList& args, const std::function<bool(const QString&)>& isFile);

// "UPDATED" and a version on the command line: the note to show, else empty.
QString UpdateNote(const QStringList& args, const QString& programTitle);

// The start-up dialog's second button: "Open:  " and the quoted file name of
// the last plan in lower case.
QString LastPlanCaption(const QString& lastPlanName);
// The sample plan that the first run offers.
QString StartupSamplePath(const QString& userPlanFolder);

// True when the recent-files file does not exist yet.
bool IsFirstRun(const QString& recentFile);
// The first run: "Last Plan Name" is the sample plan and the zoom bar is
// shown; the view-panels group is written (may throw EIniWriteError).
void ApplyFirstRun(Settings& s, const QString& userPlanFolder, const QString& iniPath);

// The close handler's writes: the recent files, "Last Plan Name" (unless the
// current plan is unnamed), the last-plan and line-colour groups. Every step
// is tried; false when any failed ("error on close").
bool WriteLastSettings(const QString& iniPath, const QString& recentFile, const RecentList& recent,
                       const QString& currentFileName, Settings& s);

}  // namespace krvvu
