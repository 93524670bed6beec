// The help window: the missing-page message, links of every kind, the
// history with Back and Forward, find, copy, keeping on top, the status
// line, and pages asked for by dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include "HelpFixture.h"
#include "help/HelpLinks.h"
#include "help/PageHistory.h"
#include "settings/IniFile.h"
#include "viewer/HelpServices.h"

namespace krvvu {
namespace {

// A page long enough to scroll, with an anchor at its end and links of every kind.
QString LongBody() {
    QString body = QStringLiteral(
        "<p><a href=\"#end\">to the end</a> <a href=\"b.html\">page b</a> "
        "<a href=\"http://example.invalid/\">web</a> <a href=\"missing.html\">missing</a></p>");
    for (int i = 0; i < 200; ++i) body += QStringLiteral("<p>filler line %1</p>").arg(i);
    body += QStringLiteral("<p><a name=\"end\">the end</a></p>");
    return body;
}

class HelpWindowTest : public ::testing::Test, public test::HelpFixture {
protected:
    void SetUp() override {
        Page(QStringLiteral("a.html"), QStringLiteral("Page A"), LongBody());
        Page(QStringLiteral("b.html"), QStringLiteral("Page B"), QStringLiteral("<p>second page</p>"));
        Page(QStringLiteral("c.html"), QStringLiteral("Page C"), QStringLiteral("<p>third page</p>"));
    }
    // Only the file name is compared, so the checks do not depend on the temporary folder's path.
    QString Shown() { return QUrl(Window()->View()->source()).fileName(); }
    // Emitting anchorClicked drives the window's link handling directly, with no mouse event or
    // layout needed.
    void Click(const QString& target) { emit Window()->View()->anchorClicked(QUrl(target)); }
};

TEST_F(HelpWindowTest, MissingPageShowsTheMessageAndMakesNoWindow) {
    // Opening a page that is not in the folder posts one message and creates no window.
    Desk().OpenPage(QStringLiteral("nope.html"));
    ASSERT_EQ(prompter.Log().size(), 1u);
    const QString path = folder.Path(QStringLiteral("nope.html"));
    // The message starts with the full path and " Doesn't exist" followed by two CR LF pairs;
    // anything after that is not checked.
    EXPECT_TRUE(prompter.Log()[0].text.startsWith(QStringLiteral("The file ") + path +
                                                  QStringLiteral(" Doesn't exist\r\n\r\n")));
    EXPECT_EQ(Window(), nullptr);
    // A link to a missing page from an open window leaves the window on its page.
    Desk().OpenPage(QStringLiteral("a.html"));
    // The failed link posts a second message, stays on a.html, and adds nothing to the history, so
    // Back stays disabled.
    Click(QStringLiteral("missing.html"));
    EXPECT_EQ(prompter.Log().size(), 2u);
    EXPECT_EQ(Shown(), QStringLiteral("a.html"));
    EXPECT_FALSE(Window()->BackAction()->isEnabled());
}

TEST_F(HelpWindowTest, InPageLinksStayInTheViewAndNeverReachTheBrowser) {
    Desk().OpenPage(QStringLiteral("a.html"));
    // The window is made smaller than the 200 filler lines and laid out, so the view can scroll
    // and the scroll position means something.
    Window()->resize(500, 300);
    QApplication::processEvents();
    // The spaced "  #end " and the bare "#" must behave like "#end": no browser call, same page, a
    // one-entry history and no message.
    for (const char* target : {"#end", "  #end ", "#"}) {
        // Each target starts from the top of the page.
        Window()->View()->verticalScrollBar()->setValue(0);
        Click(QString::fromLatin1(target));
        EXPECT_TRUE(webOpened.empty()) << target;
        EXPECT_EQ(Shown(), QStringLiteral("a.html")) << target;
        EXPECT_EQ(Window()->History().Size(), 1) << target;
        EXPECT_TRUE(prompter.Log().empty()) << target;
    }
    Click(QStringLiteral("#end"));
    // The final "#end" moves the scroll bar above 0, showing that an in-page link scrolls instead
    // of loading.
    EXPECT_GT(Window()->View()->verticalScrollBar()->value(), 0);
}

TEST_F(HelpWindowTest, WebLinksGoToTheBrowserAndAFailureSaysSo) {
    Desk().OpenPage(QStringLiteral("a.html"));
    Click(QStringLiteral("http://example.invalid/"));
    ASSERT_EQ(webOpened.size(), 1u);
    EXPECT_EQ(webOpened[0], QUrl(QStringLiteral("http://example.invalid/")));
    EXPECT_TRUE(prompter.Log().empty());
    // With the opener now returning false, the next web click posts exactly "unable to log on" and
    // the page stays.
    webWorks = false;
    Click(QStringLiteral("http://example.invalid/"));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("unable to log on")});
    EXPECT_EQ(Shown(), QStringLiteral("a.html"));
}

TEST_F(HelpWindowTest, BackAndForwardFollowTheHistoryAndSetTheCaption) {
    Desk().OpenPage(QStringLiteral("a.html"));
    HelpWindow* w = Window();
    // A freshly opened window carries kHelpCaption; the page's own title becomes the caption after
    // Back and Forward.
    EXPECT_EQ(w->windowTitle(), QLatin1String(kHelpCaption));
    // Help left open does not keep the program running after its main window closes.
    EXPECT_FALSE(w->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_FALSE(w->BackAction()->isEnabled());
    EXPECT_FALSE(w->ForwardAction()->isEnabled());
    Click(QStringLiteral("b.html"));
    EXPECT_EQ(Shown(), QStringLiteral("b.html"));
    EXPECT_TRUE(w->BackAction()->isEnabled());
    EXPECT_FALSE(w->ForwardAction()->isEnabled());

    w->BackAction()->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("a.html"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Page A"));
    EXPECT_FALSE(w->BackAction()->isEnabled());
    EXPECT_TRUE(w->ForwardAction()->isEnabled());

    w->ForwardAction()->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("b.html"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Page B"));

    // A new page after going back forgets the pages ahead.
    w->BackAction()->trigger();
    // Going back to a.html and then opening c.html drops b.html: Forward turns off, and Back lands
    // on a.html, not b.html.
    Desk().OpenPage(QStringLiteral("c.html"));
    EXPECT_EQ(Window(), w);  // one window for all pages
    EXPECT_FALSE(w->ForwardAction()->isEnabled());
    w->BackAction()->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("a.html"));
}

// Visiting p0 through p11 keeps kMaxPages entries. Walking Back to the start ends at p2, so the
// two oldest pages, p0 and p1, were dropped first.
TEST(PageHistoryTest, KeepsTheTenNewestPages) {
    PageHistory h;
    for (int i = 0; i < 12; ++i) h.Visit(QUrl(QStringLiteral("file:///p%1.html").arg(i)));
    EXPECT_EQ(h.Size(), PageHistory::kMaxPages);
    QUrl oldest;
    while (h.CanBack()) oldest = h.Back();
    EXPECT_EQ(oldest, QUrl(QStringLiteral("file:///p2.html")));
    // The same page twice in a row is one entry.
    PageHistory once;
    once.Visit(QUrl(QStringLiteral("file:///a.html")));
    // A second visit to the same URL in a row adds nothing, so there is no page to go back to.
    once.Visit(QUrl(QStringLiteral("file:///a.html")));
    EXPECT_EQ(once.Size(), 1);
    EXPECT_FALSE(once.CanBack());
}

TEST_F(HelpWindowTest, FindReportsWhenNothingMoreIsFound) {
    Desk().OpenPage(QStringLiteral("a.html"));
    // A hit returns true and posts nothing; a miss returns false and posts one Information message
    // with the text as written.
    EXPECT_TRUE(Window()->FindNext(QStringLiteral("filler line 7")));
    EXPECT_TRUE(prompter.Log().empty());
    EXPECT_FALSE(Window()->FindNext(QStringLiteral("zebra")));
    ASSERT_EQ(prompter.Log().size(), 1u);
    EXPECT_EQ(prompter.Log()[0].kind, MsgKind::Information);
    EXPECT_EQ(prompter.Log()[0].text, QStringLiteral("No further occurances of \"zebra\""));
    // Searching goes down only: past the last match nothing more is found.
    EXPECT_TRUE(Window()->FindNext(QStringLiteral("the end")));
    EXPECT_FALSE(Window()->FindNext(QStringLiteral("to the end")));
}

TEST_F(HelpWindowTest, CopyingALongSelectionAsksFirst) {
    // Ten characters at a time until the text reaches at least kLongSelection, so the whole page
    // counts as a long selection.
    QString big;
    while (big.size() < kLongSelection) big += QStringLiteral("0123456789");
    Page(QStringLiteral("big.html"), QStringLiteral("Big"), QStringLiteral("<p>") + big + QStringLiteral("</p>"));
    Page(QStringLiteral("small.html"), QStringLiteral("Small"), QStringLiteral("<p>short words</p>"));
    struct Case {
        const char* page;
        Button answer;
        bool asked;
        bool copied;
    };
    // The short page is copied without a question. On the long page, Cancel leaves "before" on the
    // clipboard and Ok replaces it.
    const Case cases[] = {
        {"small.html", BtnCancel, false, true},
        {"big.html", BtnCancel, true, false},
        {"big.html", BtnOk, true, true},
    };
    for (const Case& c : cases) {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Whether a question was asked is judged by the log growing past this count.
        const size_t shown = prompter.Log().size();
        prompter.Push(c.answer);
        Desk().OpenPage(QString::fromLatin1(c.page));
        Window()->View()->selectAll();
        Window()->CopySelection();
        const bool asked = prompter.Log().size() > shown;
        EXPECT_EQ(asked, c.asked) << c.page;
        if (asked) {
            EXPECT_EQ(prompter.Log().back().text, QLatin1String(kLongSelectionText));
        }
        // When no question was asked, the pushed answer is still queued, so a fresh prompter keeps
        // it from answering the next case.
        if (!asked) prompter = ScriptedPrompter();  // the unused answer goes
        EXPECT_EQ(QApplication::clipboard()->text() != QStringLiteral("before"), c.copied) << c.page;
    }
}

TEST_F(HelpWindowTest, StatusLineNamesTheLinkUnderThePointer) {
    Desk().OpenPage(QStringLiteral("a.html"));
    // Each status begins with a space. cmd_closewindow shows a description instead of its target,
    // and an empty URL clears the line.
    const struct {
        const char* target;
        const char* status;
    } cases[] = {
        {"b.html", " b.html"},
        {"cmd_closewindow", " Close Popup Window"},
        {"http://example.invalid/", " http://example.invalid/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The window reacts to highlighted as if the pointer had moved over the link.
        emit Window()->View()->highlighted(QUrl(QString::fromLatin1(c.target)));
        EXPECT_EQ(Window()->StatusText(), QString::fromLatin1(c.status)) << c.target;
    }
}

TEST_F(HelpWindowTest, CloseLinkEndsTheWindowAndTheNextPageMakesANewOne) {
    Desk().OpenPage(QStringLiteral("a.html"));
    Click(QStringLiteral("cmd_closewindow"));
    // Flushing deferred deletes destroys the window, after which the desk reports no window. The
    // next page then gets a new window with a fresh history.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window(), nullptr);
    Desk().OpenPage(QStringLiteral("b.html"));
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Shown(), QStringLiteral("b.html"));
    EXPECT_FALSE(Window()->BackAction()->isEnabled());
}

TEST_F(HelpWindowTest, KeepOnTopFollowsAndWritesItsSetting) {
    // Each pass closes the window and flushes deletes, so the next OpenPage builds a new window
    // that reads the setting again.
    for (bool start : {true, false}) {
        settings.optionsKeepHtmlFormOnTop = start;
        Desk().OpenPage(QStringLiteral("a.html"));
        HelpWindow* w = Window();
        EXPECT_EQ(w->KeepOnTopAction()->isChecked(), start);
        EXPECT_EQ(bool(w->windowFlags() & Qt::WindowStaysOnTopHint), start);
        w->KeepOnTopAction()->trigger();
        EXPECT_EQ(bool(w->windowFlags() & Qt::WindowStaysOnTopHint), !start);
        EXPECT_EQ(settings.optionsKeepHtmlFormOnTop, !start);
        // The read uses start as its default, so getting !start shows the key was really written
        // to the ini file.
        EXPECT_EQ(
            IniReader(iniPath).ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("Keep HTML Form on Top"), start),
            !start);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(HelpWindowTest, DialogsOpenTheirOwnPage) {
    QDialog named;
    // The help page is set on the dialog, while the request comes from a child widget; the page
    // opened is the dialog's.
    SetHelpPage(&named, QStringLiteral("b.html"));
    QWidget child(&named);
    RequestHelp(&child);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Shown(), QStringLiteral("b.html"));

    // F1 in a dialog's control opens the dialog's page.
    Window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDialog withKeys;
    SetHelpPage(&withKeys, QStringLiteral("c.html"));
    QLineEdit edit(&withKeys);
    // The dialog is shown and the edit given focus before F1 is sent to the edit.
    withKeys.show();
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_F1);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Shown(), QStringLiteral("c.html"));
    withKeys.hide();

    // A window without a page of its own changes nothing.
    QDialog unnamed;
    // A dialog with no page set leaves c.html on show and posts no message.
    RequestHelp(&unnamed);
    EXPECT_EQ(Shown(), QStringLiteral("c.html"));
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(HelpWindowTest, SupportLinkCopiesTheErrorLog) {
    // The fixture points the window's error log at errorlog.log in the same folder;
    // cmd_copyerrorlog puts its contents on the clipboard unchanged.
    folder.Write(QStringLiteral("errorlog.log"), "12:00 something failed\n");
    Desk().OpenPage(QStringLiteral("a.html"));
    Click(QStringLiteral("cmd_copyerrorlog"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12:00 something failed\n"));
}

}  // namespace
}  // namespace krvvu
