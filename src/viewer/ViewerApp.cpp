/*
 * Starts the viewer process. The application object's notify turns exceptions that escape any
 * event handler into a logged error box. A single-instance check asks before a second start.
 * Folder preparation runs under a wait cursor and a small notice. A splash screen then shows while
 * the main window is built and the event loop runs.
 */
#include "viewer/ViewerApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QSplashScreen>
#include <QStandardPaths>
#include <memory>

#include "plan/Errors.h"
#include "session/DisplayCommands.h"
#include "session/ErrorLog.h"
#include "session/SingleInstance.h"
#include "settings/Folders.h"
#include "viewer/MainForm.h"
#include "viewer/MessageBoxPrompter.h"

namespace krvvu {

namespace {

// Errors that escape a command reach the person in an error box and the
// error log, and the window goes on.
class ViewerApplication : public QApplication {
public:
    using QApplication::QApplication;

    // After a report, returning false tells Qt the event was not handled; the exception stops
    // here, so the event loop keeps running.
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const KrvvuError& e) {
            Report(e.Text());
        } catch (const std::exception& e) {
            Report(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            Report(QStringLiteral("unknown error"));
        }
        return false;
    }

private:
    void Report(const QString& text) {
        AppErrorLog().Record(text);
        MessageBoxPrompter(activeWindow()).Ask(MsgKind::Error, text, BtnOk);
    }
};

// The splash picture shown while the window is made: the program's title and
// version on navy.
QPixmap SplashPicture(const QString& title, const QString& version) {
    // The title is centred in a band from y 20 to 80 and the version below it from 84 to 114, both
    // across the full 360-pixel width.
    QPixmap face(360, 140);
    face.fill(QColor(0, 0, 128));
    QPainter p(&face);
    p.setPen(Qt::white);
    QFont big = p.font();
    big.setPointSize(20);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(0, 20, 360, 60), Qt::AlignCenter, title);
    QFont small = p.font();
    small.setPointSize(10);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(0, 84, 360, 30), Qt::AlignCenter, QStringLiteral("version ") + version);
    return face;
}

QString RuntimeFolder() {
    // The runtime location can be empty; the temporary folder is used then.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

}  // namespace

int RunViewer(int& argc, char** argv, const QString& version, HelpFactory help) {
    ViewerApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("krvvu"));
    QCoreApplication::setApplicationVersion(version);
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program itself; only what follows is handed to the window.
    if (!args.isEmpty()) args.removeFirst();
    const QString programFile = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    MessageBoxPrompter boxes;
    boxes.SetTitle(ProgramTitleFor(programFile));
    SingleInstance instance(RuntimeFolder(), programFile);
    // Declining, or any answer other than Yes, ends the process before anything is marked or
    // prepared.
    if (instance.AnotherIsRunning() &&
        boxes.Ask(MsgKind::Warning, AlreadyRunningText(programFile), BtnYes | BtnNo) != BtnYes)
        return kSecondInstanceExitCode;
    instance.MarkRunning();

    const FolderTable folders = DefaultFolderTable();
    std::unique_ptr<QLabel> copying;
    // Handed to PrepareFolders. True shows the wait cursor and a splash-style notice, with
    // processEvents so both are painted before the work blocks the thread. False destroys the
    // notice through the unique_ptr and restores the cursor.
    auto busy = [&copying](bool on) {
        if (on) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            copying = std::make_unique<QLabel>(QStringLiteral("Copyng Files....."));
            copying->setWindowFlag(Qt::SplashScreen);
            copying->setMargin(20);
            copying->show();
            QApplication::processEvents();
        } else {
            copying.reset();
            QApplication::restoreOverrideCursor();
        }
    };
    // A folder error ends the run with exit code 1 before any window exists.
    try {
        PrepareFolders(folders, busy);
    } catch (const KrvvuError& e) {
        boxes.Ask(MsgKind::Error, e.Text(), BtnOk);
        return 1;
    }

    ViewerOptions options;
    options.folders = folders;
    options.version = version;
    options.programFileName = programFile;
    options.args = args;
    options.help = std::move(help);
    // Reading the settings, the figure libraries and unpacking the help pages
    // can take a moment on a first start: the splash says the program is coming.
    QSplashScreen splash(SplashPicture(ProgramTitleFor(programFile), version));
    splash.show();
    // Lets the splash paint before MainForm's constructor takes the thread.
    QApplication::processEvents();
    MainForm form(options);
    form.show();
    // finish waits until the form is shown and then closes the splash.
    splash.finish(&form);
    return QApplication::exec();
}

}  // namespace krvvu
