// The main window's Help and tips entries: each hands its request to the help
// module the window was given; without one they stay disabled.
#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include "viewer/MainForm.h"
#include "viewer/StatusPanel.h"
#include "viewer/ZoomBar.h"

namespace krvvu {

// Four entries open fixed help pages; the others call the help module directly. Each handler
// checks help_ first, so a missing module makes every entry a no-op.
void MainForm::ConnectHelp() {
    MainMenus& m = menus_;
    connect(m.helpContents, &QAction::triggered, this, [this] { OpenHelpPage(QStringLiteral("overview.html")); });
    connect(m.questions, &QAction::triggered, this, [this] { OpenHelpPage(QStringLiteral("qanda.html")); });
    connect(m.aboutCad, &QAction::triggered, this, [this] { OpenHelpPage(QStringLiteral("aboutcad.html")); });
    connect(m.support, &QAction::triggered, this, [this] { OpenHelpPage(QStringLiteral("support.html")); });
    connect(m.about, &QAction::triggered, this, [this] {
        if (help_) help_->ShowAbout();
    });
    connect(m.calendar, &QAction::triggered, this, [this] {
        if (help_) help_->ShowCalendar();
    });
    connect(m.tipsNow, &QAction::triggered, this, [this] {
        if (help_) help_->ShowTips();
    });
    // Qt has already flipped the check mark by the time this runs, so it is set again from the
    // module's own answer. Without a module, the mark is cleared.
    connect(m.tipsOnStartup, &QAction::triggered, this, [this] {
        if (help_) help_->ToggleTipsOnStartup();
        menus_.tipsOnStartup->setChecked(help_ && help_->TipsOnStartup());
    });
    // The mark is refreshed each time the Options menu opens, so it follows changes made
    // elsewhere, such as in the tips window.
    connect(m.options, &QMenu::aboutToShow, this,
            [this] { menus_.tipsOnStartup->setChecked(help_ && help_->TipsOnStartup()); });
    // A right-click on the zoom bar's buttons or on the upper-left button
    // explains the zoom controls.
    QList<QAbstractButton*> zoomButtons = zoomBar_->findChildren<QAbstractButton*>();
    // The upper-left button is looked up in the status panel by object name. If it is not found,
    // only the zoom bar's buttons get the help menu.
    if (auto* upperLeft = status_->findChild<QAbstractButton*>(QStringLiteral("UpperLeftCMD")))
        zoomButtons << upperLeft;
    for (QAbstractButton* b : zoomButtons) {
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QWidget::customContextMenuRequested, this, [this] { OpenHelpPage(QStringLiteral("zoom.html")); });
    }
    // These actions stay disabled until CreateHelp has a module to enable them.
    for (QAction* a : m.needHelp) a->setEnabled(false);
    SetHelpPage(this, QStringLiteral("overview.html"));
}

// Without a help factory in the options, nothing changes and the needHelp actions stay disabled.
// The module gets pointers to this window's settings, prompter and the window itself.
void MainForm::CreateHelp() {
    if (!options_.help) return;
    HelpEnv env;
    env.folders = options_.folders;
    env.iniPath = iniPath_;
    env.programTitle = programTitle_;
    env.programFileName = options_.programFileName;
    env.version = options_.version;
    env.settings = &settings_;
    env.prompter = prompter_;
    env.mainWindow = this;
    help_ = options_.help(env);
    // The actions are enabled exactly when the factory returned a module.
    for (QAction* a : menus_.needHelp) a->setEnabled(help_ != nullptr);
    menus_.tipsOnStartup->setChecked(help_ && help_->TipsOnStartup());
}

// The startup tips are skipped if the window is already closing.
void MainForm::ShowStartupTips() {
    if (help_ && !closing_ && help_->TipsOnStartup()) help_->ShowTips();
}

void MainForm::OpenHelpPage(const QString& fileName) {
    if (help_) help_->OpenPage(fileName);
}

}  // namespace krvvu
