// The help window: one HTML view for every help page, with a panel of links
// to the main pages, a status line naming the link under the pointer, and
// menus to print, find, copy, keep the window on top and go back and forward.
#pragma once

#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <optional>

#include "help/PageHistory.h"

class QAction;
class QLabel;
class QListWidget;
class QTextBrowser;

namespace krvvu {

class Prompter;
struct Settings;

// The pages the window's left panel links to.
QStringList HelpPanelPages();

struct HelpWindowEnv {
    QString iniPath;               // where the window's place and the on-top setting are kept
    Settings* settings = nullptr;  // "Keep HTML Form on Top"
    Prompter* prompter = nullptr;
    QString errorLogPath;  // what "cmd_copyerrorlog" copies
    // Opens a web address in the desktop's browser; false when it could not.
    // Empty: the desktop's.
    std::function<bool(const QUrl&)> openWeb;
    // The find dialog: the text to look for, nothing when cancelled. Empty: an input dialog.
    std::function<std::optional<QString>(QWidget* parent)> askFind;
};

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(HelpWindowEnv env, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Shows the page file (a fragment "#name" jumps inside it) and adds it
    // to the history. False, with the missing-page message, when the file is
    // not there.
    bool ShowPage(const QUrl& page);
    // What a click on a link with this target does.
    void FollowLink(const QUrl& target);
    // Finds the text below the cursor; tells the reader when nothing is left.
    bool FindNext(const QString& text);
    void CopySelection();
    void PrintPages();
    void Back();
    void Forward();
    void SetKeepOnTop(bool on);

    QTextBrowser* View() const { return view_; }
    QAction* BackAction() const { return back_; }
    QAction* ForwardAction() const { return forward_; }
    QAction* KeepOnTopAction() const { return keepOnTop_; }
    QString StatusText() const;
    const PageHistory& History() const { return history_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildMenus();
    QListWidget* BuildLinkPanel();
    void Display(const QUrl& page);
    void HistoryChanged();
    void Hovered(const QUrl& target);
    void CopyErrorLog();

    HelpWindowEnv env_;
    QTextBrowser* view_ = nullptr;
    QLabel* status_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* keepOnTop_ = nullptr;
    PageHistory history_;
};

}  // namespace krvvu
