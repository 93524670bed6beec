// The viewer on a freedesktop desktop: launchers (desktop entries) on the
// desktop, in the applications menu and in the autostart folder, and plan
// files registered as a file type whose default application is the viewer,
// so that a plan double-clicked in a file manager opens in it. Everything
// goes into the user's own folders; nothing needs rights beyond the user's.
#pragma once

#include <QString>
#include <optional>

namespace krvvu {

// The user's folders the integration writes to.
struct DesktopPlaces {
    QString desktop;       // `xdg-user-dir DESKTOP`, else ~/Desktop
    QString applications;  // $XDG_DATA_HOME/applications
    QString autostart;     // $XDG_CONFIG_HOME/autostart
    QString dataHome;      // $XDG_DATA_HOME (its mime/ folder holds the file type)

    static DesktopPlaces FromEnvironment();
};

enum class ShortcutPlace { Desktop, StartMenu, StartupFolder };

// What the launchers say about the program.
struct ProgramIdentity {
    QString programPath;      // the executable the launchers start
    QString programFileName;  // its file name, e.g. "krvvu"
    QString title;            // e.g. "Korvane Viewer"
};

inline constexpr char kPlanMimeType[] = "application/x-krvvu-plan";

// The desktop entry of the program: it starts the program with the file
// given, if any, and declares it a handler of plan files.
QString DesktopEntryText(const ProgramIdentity& program);
// programFileName + ".desktop"
QString DesktopEntryFileName(const ProgramIdentity& program);
// The shared-mime-info package declaring plan files (*.pln).
QString PlanMimePackageText();

// The folder of a place; empty when it cannot be known.
QString FolderOf(const DesktopPlaces& places, ShortcutPlace place);

// Creates (or replaces) the launcher in a place; false when the folder is
// unknown or the file cannot be written.
bool CreateShortcut(const DesktopPlaces& places, ShortcutPlace place, const ProgramIdentity& program);
// Removes the launcher from a place; false when the folder is unknown or
// the file is there and cannot be removed.
bool RemoveShortcut(const DesktopPlaces& places, ShortcutPlace place, const ProgramIdentity& program);

QString ShortcutCreatedMessage(ShortcutPlace place);
QString ShortcutRemovedMessage(ShortcutPlace place);
// The question asked before a launcher goes into the autostart folder.
QString StartupShortcutQuestion(const ProgramIdentity& program);
// What the association button says when it worked.
QString AssociatedMessage(const ProgramIdentity& program);

// Registers plan files: the launcher in the applications folder, the file
// type in the user's MIME database (updated), the viewer its default
// application. The error text of the first step that failed.
std::optional<QString> RegisterPlanFileType(const DesktopPlaces& places, const ProgramIdentity& program);

}  // namespace krvvu
