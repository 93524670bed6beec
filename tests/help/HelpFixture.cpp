/*
 * Builds one help desk per test over a temporary folder that serves as its user data, help and
 * program folder at once. The desk gets the fixture's own settings and scripted prompter, and a
 * web opener that records each URL and answers with webWorks. Pages are written into the folder as
 * small HTML files.
 */
#include "HelpFixture.h"

#include <QCoreApplication>
#include <QEvent>

namespace krvvu::test {

HelpFixture::HelpFixture() {
    settings = DefaultSettings(folder.Root() + QStringLiteral("/"), folder.Root() + QStringLiteral("/"));
    iniPath = folder.Path(QStringLiteral("krvvu.ini"));
    HelpEnv env;
    env.folders.userDataFolder = folder.Root() + QStringLiteral("/");
    env.folders.helpFolder = folder.Root() + QStringLiteral("/");
    env.folders.programFolder = folder.Root() + QStringLiteral("/");
    env.iniPath = iniPath;
    env.programTitle = QStringLiteral("Korvane Viewer");
    env.programFileName = QStringLiteral("krvvu");
    env.version = QStringLiteral("1.2.3");
    env.settings = &settings;
    env.prompter = &prompter;
    HelpWindowEnv windowEnv;
    // The lambda reads webWorks each time it runs, so a test can make the browser fail between two
    // clicks.
    windowEnv.openWeb = [this](const QUrl& u) {
        webOpened.push_back(u);
        return webWorks;
    };
    windowEnv.errorLogPath = folder.Path(QStringLiteral("errorlog.log"));
    desk_ = std::make_unique<HelpDesk>(env, windowEnv);
}

// The desk is freed and deferred deletes are flushed inside the destructor body, so windows the
// desk posted for deletion are destroyed while the folder, prompter and settings members still
// exist.
HelpFixture::~HelpFixture() {
    desk_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void HelpFixture::Page(const QString& name, const QString& title, const QString& body) {
    // The title element becomes the page's document title, which the window later shows as its
    // caption.
    const QString html = QStringLiteral("<html><head><title>") + title + QStringLiteral("</title></head><body>") +
                         body + QStringLiteral("</body></html>");
    folder.Write(name, html.toUtf8());
}

}  // namespace krvvu::test
