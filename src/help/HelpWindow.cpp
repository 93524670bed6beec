/*
 * Shows help pages in a main window with a panel of fixed links beside a text browser. The
 * browser's own link-following is turned off, so each link from a page or the panel goes through
 * FollowLink. FollowLink classifies the link and then scrolls, opens the web browser, closes the
 * window, copies the error log or resolves a page against the history's current page. ShowPage
 * checks the file, shows it and records it in the history. Back and Forward only show entries
 * already in it. Placement is restored from the ini file when the window is built and saved on
 * close. A null prompter makes each message silent.
 */
#include "help/HelpWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBrowser>

#include "help/HelpLinks.h"
#include "plan/Errors.h"
#include "plan/Prompter.h"
#include "settings/Placement.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"

namespace krvvu {

namespace {

// One name serves as the object name and as the key the window's placement is kept under.
constexpr const char* kFormName = "HtmlForm";

// The left panel: caption and page of each link.
struct PanelLink {
    const char* caption;
    const char* page;
};
// HelpPanelPages lists these pages in this same order.
constexpr PanelLink kPanelLinks[] = {
    {"Program Overview", "overview.html"},     {"Questions and Answers", "qanda.html"},
    {"Getting the Program", "getting.html"},   {"Printing Overview", "printing.html"},
    {"Print to Scale", "print_to_scale.html"}, {"Web Safe Colors", "Web-Safe.html"},
    {"Reporting a Problem", "support.html"},
};

// Dropping the fragment lets two anchors of one file compare equal.
QUrl WithoutFragment(QUrl u) {
    u.setFragment(QString());
    return u;
}

}  // namespace

QStringList HelpPanelPages() {
    QStringList pages;
    for (const PanelLink& l : kPanelLinks) pages << QString::fromLatin1(l.page);
    return pages;
}

HelpWindow::HelpWindow(HelpWindowEnv env, QWidget* parent) : QMainWindow(parent), env_(std::move(env)) {
    setObjectName(QLatin1String(kFormName));
    // The window deletes itself on close, so HelpDesk's guarded pointer becomes null and a new
    // window is built for the next page.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QLatin1String(kHelpCaption));

    view_ = new QTextBrowser;
    view_->setObjectName(QStringLiteral("htmlView"));
    // Every link goes through FollowLink, which decides what it does.
    view_->setOpenLinks(false);
    QFont text(QStringLiteral("Times New Roman"));
    // The serif hint picks a serif face when the named family is not installed.
    text.setStyleHint(QFont::Serif);
    view_->document()->setDefaultFont(text);
    connect(view_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    connect(view_, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, &HelpWindow::Hovered);

    auto* split = new QSplitter;
    split->addWidget(BuildLinkPanel());
    split->addWidget(view_);
    // Extra width goes to the page view, not to the link panel.
    split->setStretchFactor(1, 1);
    setCentralWidget(split);
    status_ = new QLabel;
    statusBar()->addWidget(status_, 1);
    BuildMenus();

    resize(760, 560);
    if (!env_.iniPath.isEmpty()) {
        // The window's current place is the fallback when none is stored.
        FormPlacement now{false, x(), y(), width(), height()};
        const QScreen* screen = QGuiApplication::primaryScreen();
        const FormPlacement p =
            RestorePlacement(env_.iniPath, QLatin1String(kFormName), now, screen ? screen->size() : QSize(1024, 768));
        if (p.maximized) {
            setWindowState(Qt::WindowMaximized);
        } else {
            move(p.left, p.top);
            resize(p.width, p.height);
        }
    }
    // Without settings the window stays on top.
    const bool onTop = env_.settings ? env_.settings->optionsKeepHtmlFormOnTop : true;
    // setChecked does not fire triggered, so the flag is set here directly instead of through
    // SetKeepOnTop.
    keepOnTop_->setChecked(onTop);
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // This needs the Back and Forward actions, so it has to come after BuildMenus.
    HistoryChanged();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* print = file->addAction(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("actionHelpPrint"));
    connect(print, &QAction::triggered, this, &HelpWindow::PrintPages);
    QAction* find = file->addAction(QStringLiteral("&Find"));
    find->setObjectName(QStringLiteral("actionHelpFind"));
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        // A test hook can replace the dialog; a cancelled or empty entry searches for nothing.
        const std::optional<QString> text = env_.askFind ? env_.askFind(this) : [this]() -> std::optional<QString> {
            bool ok = false;
            const QString t = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what:"),
                                                    QLineEdit::Normal, QString(), &ok);
            if (!ok || t.isEmpty()) return std::nullopt;
            return t;
        }();
        if (text) FindNext(*text);
    });
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("actionHelpExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction* copy = edit->addAction(QStringLiteral("&Copy"));
    copy->setObjectName(QStringLiteral("actionHelpCopy"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // The shortcut works anywhere in this window, not only in the page view.
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, &HelpWindow::CopySelection);
    QAction* all = edit->addAction(QStringLiteral("Select &All"));
    all->setObjectName(QStringLiteral("actionHelpSelectAll"));
    connect(all, &QAction::triggered, view_, &QTextBrowser::selectAll);

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    keepOnTop_ = options->addAction(QStringLiteral("&Keep This Window  on Top"));
    keepOnTop_->setObjectName(QStringLiteral("actionHelpKeepOnTop"));
    keepOnTop_->setCheckable(true);
    connect(keepOnTop_, &QAction::triggered, this, &HelpWindow::SetKeepOnTop);

    back_ = menuBar()->addAction(QStringLiteral("&Back"));
    back_->setObjectName(QStringLiteral("actionHelpBack"));
    connect(back_, &QAction::triggered, this, &HelpWindow::Back);
    forward_ = menuBar()->addAction(QStringLiteral("&Forward"));
    forward_->setObjectName(QStringLiteral("actionHelpForward"));
    connect(forward_, &QAction::triggered, this, &HelpWindow::Forward);
}

QListWidget* HelpWindow::BuildLinkPanel() {
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("helpLinks"));
    for (const PanelLink& l : kPanelLinks) {
        auto* item = new QListWidgetItem(QString::fromLatin1(l.caption), list);
        item->setData(Qt::UserRole, QString::fromLatin1(l.page));
    }
    list->setMaximumWidth(200);
    // A panel entry's page name goes through FollowLink as a Page link, so it resolves against the
    // shown page.
    connect(list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { FollowLink(QUrl(item->data(Qt::UserRole).toString())); });
    connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { FollowLink(QUrl(item->data(Qt::UserRole).toString())); });
    return list;
}

bool HelpWindow::ShowPage(const QUrl& page) {
    const QString file = page.toLocalFile();
    // A missing file leaves the shown page and the history unchanged.
    if (!QFileInfo(file).isFile()) {
        if (env_.prompter) env_.prompter->Ask(MsgKind::Warning, MissingPageText(file), BtnOk);
        return false;
    }
    Display(page);
    history_.Visit(page);
    HistoryChanged();
    return true;
}

void HelpWindow::Display(const QUrl& page) {
    // The source changes only when the file differs, so a jump within the shown page does not
    // reload it.
    if (WithoutFragment(view_->source()) != WithoutFragment(page)) view_->setSource(WithoutFragment(page));
    // A page with no fragment is shown from its top.
    if (page.hasFragment())
        view_->scrollToAnchor(page.fragment());
    else
        view_->verticalScrollBar()->setValue(0);
}

void HelpWindow::FollowLink(const QUrl& target) {
    const QString text = target.toString();
    switch (ClassifyLink(text)) {
    case LinkKind::InPage:
        // The anchor name is the trimmed target without its "#".
        view_->scrollToAnchor(text.trimmed().mid(1));
        return;
    case LinkKind::Web: {
        const QUrl web(text.trimmed());
        // A test hook can stand in for the desktop's web browser.
        const bool opened = env_.openWeb ? env_.openWeb(web) : QDesktopServices::openUrl(web);
        if (!opened && env_.prompter) env_.prompter->Ask(MsgKind::Plain, QStringLiteral("unable to log on"), BtnOk);
        return;
    }
    case LinkKind::CloseWindow:
        close();
        return;
    case LinkKind::CopyErrorLog:
        CopyErrorLog();
        return;
    case LinkKind::Page: {
        // Relative to the shown page; the panel's links name pages of the
        // same folder, so they resolve the same way.
        QUrl base = history_.Current();
        const QUrl page = base.isValid() ? base.resolved(QUrl(text.trimmed())) : QUrl(text.trimmed());
        ShowPage(page);
        return;
    }
    }
}

bool HelpWindow::FindNext(const QString& text) {
    // find searches forward from the cursor and selects what it finds.
    if (view_->find(text)) return true;
    if (env_.prompter) env_.prompter->Ask(MsgKind::Information, NoMatchText(text), BtnOk);
    return false;
}

void HelpWindow::CopySelection() {
    const QString selected = view_->textCursor().selectedText();
    // A selection of 32001 characters or more is copied only after OK; with no prompter it is
    // copied without asking.
    if (selected.size() >= kLongSelection && env_.prompter &&
        env_.prompter->Ask(MsgKind::Warning, QLatin1String(kLongSelectionText), BtnOk | BtnCancel) != BtnOk)
        return;
    view_->copy();
}

void HelpWindow::PrintPages() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // Pages 1 to 9999 can be asked for; without a chosen range, that whole range is printed.
    dialog.setMinMax(1, 9999);
    if (dialog.exec() != QDialog::Accepted) return;
    if (printer.printRange() != QPrinter::PageRange) printer.setFromTo(1, 9999);
    view_->document()->print(&printer);
}

void HelpWindow::Back() {
    // Back shows the entry without visiting it, so the history keeps its forward entries.
    Display(history_.Back());
    HistoryChanged();
    setWindowTitle(view_->documentTitle());
}

void HelpWindow::Forward() {
    Display(history_.Forward());
    HistoryChanged();
    setWindowTitle(view_->documentTitle());
}

void HelpWindow::HistoryChanged() {
    // Back and Forward are enabled only when the history has an entry that way.
    back_->setEnabled(history_.CanBack());
    forward_->setEnabled(history_.CanForward());
}

void HelpWindow::SetKeepOnTop(bool on) {
    keepOnTop_->setChecked(on);
    const bool shown = isVisible();
    // Changing window flags hides a shown window, so it is shown again afterwards.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) show();
    // Without settings only the window changes, and nothing is saved.
    if (!env_.settings) return;
    env_.settings->optionsKeepHtmlFormOnTop = on;
    try {
        // Only this one key is written to the ini file; a write error is shown as a message.
        if (!env_.iniPath.isEmpty()) WriteSingleKey(env_.iniPath, *env_.settings, SingleKey::OptionsKeepHtmlFormOnTop);
    } catch (const KrvvuError& e) {
        if (env_.prompter) env_.prompter->Ask(MsgKind::Error, e.Text(), BtnOk);
    }
}

QString HelpWindow::StatusText() const {
    return status_->text();
}

void HelpWindow::Hovered(const QUrl& target) {
    status_->setText(LinkStatusText(target.toString()));
}

void HelpWindow::CopyErrorLog() {
    QFile log(env_.errorLogPath);
    // A log that cannot be opened gives a message instead of an empty clipboard.
    if (!log.open(QIODevice::ReadOnly)) {
        if (env_.prompter)
            env_.prompter->Ask(MsgKind::Information,
                               QStringLiteral("The error log ") + env_.errorLogPath +
                                   QStringLiteral(" is empty or missing: no errors have been recorded."),
                               BtnOk);
        return;
    }
    // The whole log is read as UTF-8 and replaces the clipboard's text.
    QApplication::clipboard()->setText(QString::fromUtf8(log.readAll()));
}

void HelpWindow::closeEvent(QCloseEvent* e) {
    if (!env_.iniPath.isEmpty()) {
        try {
            SavePlacement(env_.iniPath, QLatin1String(kFormName),
                          FormPlacement{isMaximized(), x(), y(), width(), height()});
        } catch (const KrvvuError&) {
            // A place that cannot be kept is not worth a message on closing.
        }
    }
    // The base class accepts the close, and the window then deletes itself.
    QMainWindow::closeEvent(e);
}

}  // namespace krvvu
