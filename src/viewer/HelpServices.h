// What the window and its dialogs ask of the help module: help pages, tips
// of the day and the small windows of the Help and Tools menus. The help
// module sits above the viewer, so the window reaches it through this
// interface, made by a factory the program hands in at start.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "session/HelpPage.h"
#include "settings/Folders.h"

class QWidget;

namespace krvvu {

class Prompter;
struct Settings;

class HelpServices {
public:
    virtual ~HelpServices() = default;
    // Opens a page of the help folder by its file name ("overview.html").
    virtual void OpenPage(const QString& fileName) = 0;
    // Steps to the next tip and shows the tips window.
    virtual void ShowTips() = 0;
    // Whether the tips come up at start-up; toggling saves it at once.
    virtual bool TipsOnStartup() const = 0;
    virtual void ToggleTipsOnStartup() = 0;
    virtual void ShowAbout() = 0;
    virtual void ShowCalendar() = 0;
};

// What the help module is given by the window that owns it.
struct HelpEnv {
    FolderTable folders;
    QString iniPath;          // the settings file
    QString programTitle;     // "Korvane Viewer"
    QString programFileName;  // names the tip state file
    QString version;
    Settings* settings = nullptr;  // the window's settings; outlives the help module
    Prompter* prompter = nullptr;
    QWidget* mainWindow = nullptr;
};

using HelpFactory = std::function<std::unique_ptr<HelpServices>(const HelpEnv&)>;

}  // namespace krvvu
