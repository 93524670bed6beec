/*
 * Serves the window's help requests. The desk keeps the help environment, the tips state, and at
 * most one help, tip and calendar window each. The windows are held by QPointer, so a window that
 * deletes itself on close reads as null and is built again on the next request. As an
 * application-wide event filter it answers F1 and help-request events with the page of the widget
 * they reach. Each new help window gets windowEnv, whose empty fields are first filled from env.
 */
#include "help/HelpDesk.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include "help/AboutWindow.h"
#include "help/CalendarWindow.h"
#include "help/HelpLinks.h"
#include "help/TipWindow.h"
#include "plan/Prompter.h"
#include "session/ErrorLog.h"

namespace krvvu {

HelpDesk::HelpDesk(HelpEnv env, HelpWindowEnv windowEnv)
    : env_(std::move(env)),
      windowEnv_(std::move(windowEnv)),
      tips_(env_.folders.userDataFolder, env_.programFileName, *env_.prompter) {
    // Prompter, settings and ini path fall back to the desk's own when the window environment
    // leaves them unset.
    if (windowEnv_.prompter == nullptr) windowEnv_.prompter = env_.prompter;
    if (windowEnv_.settings == nullptr) windowEnv_.settings = env_.settings;
    if (windowEnv_.iniPath.isEmpty()) windowEnv_.iniPath = env_.iniPath;
    // The filter is installed only when an application object exists.
    if (qApp) qApp->installEventFilter(this);
}

HelpDesk::~HelpDesk() {
    // The filter is removed first, so no event reaches the desk while it is being destroyed.
    if (qApp) qApp->removeEventFilter(this);
    // Windows already closed and deleted read as null here, and deleting null does nothing.
    delete window_.data();
    delete tipWindow_.data();
    delete calendar_.data();
}

void HelpDesk::OpenPage(const QString& fileName) {
    OpenPageFile(QDir(env_.folders.helpFolder).filePath(fileName));
}

void HelpDesk::OpenPageFile(const QString& path) {
    // A missing page file gives a warning, and no window is made for it.
    if (!QFileInfo(path).isFile()) {
        env_.prompter->Ask(MsgKind::Warning, MissingPageText(path), BtnOk);
        return;
    }
    // A modal dialog blocks every window but its own children: while one is
    // open, the help window becomes its child so that it can be read and used.
    QWidget* modal = QApplication::activeModalWidget();
    if (!window_) {
        // The first help window is the modal dialog's child when one is open, and a top-level
        // window otherwise.
        window_ = new HelpWindow(windowEnv_, modal);
    } else if (window_->parentWidget() != modal) {
        // setParent without flags would reset the window's flags, such as stay-on-top, so the
        // current flags are passed along.
        const Qt::WindowFlags flags = window_->windowFlags();
        window_->setParent(modal, flags);
    }
    // The page is shown by its absolute file URL, which the window's relative links resolve
    // against.
    window_->ShowPage(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void HelpDesk::ShowTips() {
    if (!tipWindow_)
        tipWindow_ = new TipWindow(tips_, env_.folders.programFolder + QStringLiteral("Tips"), env_.programTitle,
                                   env_.mainWindow);
    // The tips are read again before each show and advanced by one, so every call shows the next
    // tip.
    tips_.Load();
    tips_.Next();
    tipWindow_->DrawTip();
    tipWindow_->show();
    tipWindow_->raise();
}

void HelpDesk::ToggleTipsOnStartup() {
    tips_.SetShowOnStartup(!tips_.ShowOnStartup());
    // The changed choice is saved at once.
    tips_.Save();
}

void HelpDesk::ShowAbout() {
    // The dialog lives on the stack, and exec blocks until it closes.
    AboutWindow about(env_.programTitle, env_.version, env_.mainWindow);
    about.exec();
}

void HelpDesk::ShowCalendar() {
    if (!calendar_) calendar_ = new CalendarWindow(env_.mainWindow);
    calendar_->show();
    calendar_->raise();
}

bool HelpDesk::eventFilter(QObject* watched, QEvent* event) {
    // F1 in any window with a page of its own opens that page; the key goes
    // to the focused widget first, so look at it there only once.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType() &&
        (watched == QApplication::focusWidget() || QApplication::focusWidget() == nullptr)) {
        const QString page = HelpPageOf(static_cast<QWidget*>(watched));
        if (!page.isEmpty()) {
            OpenPage(page);
            // The key is consumed only when a page was found; otherwise it goes on as usual.
            return true;
        }
    }
    if (event->type() == QEvent::Type(HelpRequestEventType()) && watched->isWidgetType()) {
        const QString page = HelpPageOf(static_cast<QWidget*>(watched));
        if (!page.isEmpty()) OpenPage(page);
        // A help request is always consumed, even when the widget has no page.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

std::unique_ptr<HelpServices> MakeHelpDesk(const HelpEnv& env) {
    HelpWindowEnv windowEnv;
    // Every help window gets the path of the program's error log, which the copy-error-log link
    // reads.
    windowEnv.errorLogPath = AppErrorLog().Path();
    return std::make_unique<HelpDesk>(env, std::move(windowEnv));
}

}  // namespace krvvu
