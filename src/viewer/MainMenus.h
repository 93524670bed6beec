// The main window's menu bar: every entry of the command table with its
// caption and shortcut. Entries whose commands come with later work are
// present and disabled. Each menu is named menuWhat and each entry
// actionWhat after what it does, so that code and tests can find them.
#pragma once

#include <QString>
#include <array>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace krvvu {

inline constexpr int kRecentItems = 10;

struct MainMenus {
    QMenu* file = nullptr;
    QMenu* edit = nullptr;
    QMenu* options = nullptr;
    QMenu* view = nullptr;
    QMenu* tools = nullptr;
    QMenu* layers = nullptr;
    QMenu* text = nullptr;
    QMenu* window = nullptr;
    QMenu* help = nullptr;

    QAction* open = nullptr;
    QAction* close = nullptr;
    QAction* del = nullptr;
    QMenu* recent = nullptr;
    std::array<QAction*, kRecentItems> hist{};  // actionRecentFile0 to actionRecentFile9
    QAction* recentSeparator = nullptr;
    QMenu* exportMenu = nullptr;
    QAction* exportDxf = nullptr;
    QAction* exportEmf = nullptr;
    QAction* exportBmp = nullptr;
    QAction* exportGif = nullptr;
    QAction* exportJpg = nullptr;
    QAction* print = nullptr;
    QAction* printPreview = nullptr;
    QAction* printSnapshot = nullptr;
    QAction* printerSetup = nullptr;
    QAction* exit = nullptr;

    QAction* copyBitmap = nullptr;

    QAction* blackAndWhite = nullptr;
    QAction* fullColour = nullptr;
    QAction* offsetRuler = nullptr;
    QAction* usaMode = nullptr;
    QAction* metricMode = nullptr;
    QAction* convertDims = nullptr;
    QAction* tipsOnStartup = nullptr;
    QAction* tipsNow = nullptr;
    QAction* preferences = nullptr;

    QAction* rulers = nullptr;
    QAction* statusBar = nullptr;
    QAction* zoomBar = nullptr;
    QAction* crossHairs = nullptr;
    QAction* rulerHairs = nullptr;
    QAction* fit = nullptr;
    QAction* zoomOut = nullptr;
    QAction* zoomIn = nullptr;
    QAction* upperLeft = nullptr;
    QAction* hideText = nullptr;
    QAction* hideDimensions = nullptr;
    QAction* hidePictures = nullptr;

    QAction* drawDimension = nullptr;
    QAction* removeLastDimension = nullptr;
    QAction* removeAllDimensions = nullptr;
    QAction* calendar = nullptr;
    QAction* calculator = nullptr;

    QAction* showLayers = nullptr;
    QAction* allLayersVisible = nullptr;
    QAction* nonActiveInvisible = nullptr;

    QAction* revertTextScaling = nullptr;

    QAction* helpContents = nullptr;  // the overview page
    QAction* questions = nullptr;
    QAction* aboutCad = nullptr;
    QAction* support = nullptr;
    QAction* about = nullptr;

    // Disabled by their menus while no plan is open.
    std::vector<QAction*> planNeeded;
    // Carried out by the help module; disabled when the window has none.
    std::vector<QAction*> needHelp;
};

// Builds every menu into the bar; programTitle names the about entry.
MainMenus BuildMainMenus(QMenuBar* bar, const QString& programTitle);

// Enables the plan-needed entries by whether a plan is open; entries of
// later work stay disabled.
void EnablePlanNeeded(const MainMenus& m, bool planOpen);

}  // namespace krvvu
