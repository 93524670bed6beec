// A CUPS scheduler of the test's own: cupsd in the foreground with its
// configuration, spool, state and logs in a temporary folder, listening
// only on a socket there, with one cups-pdf queue that writes its PDFs into
// that folder. Programs reach it through CUPS_SERVER. The destructor stops
// the scheduler and removes the queue's configuration.
//
// The cups-pdf back end reads its configuration only from /etc/cups, and
// CUPS runs it only as root: a queue-named file there points it at the
// temporary folder. Without root the server cannot be made (Ready() is
// false and Why() says so). The file names the test process that wrote it,
// so that one left behind by a test that died is removed by the next server.
#pragma once

#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

namespace krvvu::test {

// A CUPS program by name, also where the PATH of a plain user leaves out
// the system folders; empty when it is not installed.
inline QString CupsProgram(const QString& name) {
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

// Why a CUPS server with a cups-pdf queue cannot be made here (a program
// or the back end missing); empty when it can.
inline QString MissingCupsPart() {
    for (const char* program : {"cupsd", "lpadmin", "lpstat"}) {
        if (CupsProgram(QString::fromLatin1(program)).isEmpty())
            return QString::fromLatin1(program) + QStringLiteral(" is missing (Debian package cups)");
    }
    if (!QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
        return QStringLiteral("the cups-pdf back end is missing (printer-driver-cups-pdf)");
    return {};
}

// The first line of every queue configuration a test server writes.
inline const QString kTestConfMark = QStringLiteral("# written by a krvvu test, process ");

// Removes the queue configurations of test servers whose process is gone.
inline void RemoveStaleTestConfs() {
    const QDir etc(QStringLiteral("/etc/cups"));
    for (const QString& name : etc.entryList({QStringLiteral("cups-pdf-*.conf")}, QDir::Files)) {
        QFile f(etc.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString first = QString::fromUtf8(f.readLine()).trimmed();
        f.close();
        if (!first.startsWith(kTestConfMark)) continue;
        bool ok = false;
        const pid_t pid = pid_t(first.mid(kTestConfMark.size()).toLongLong(&ok));
        if (ok && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) QFile::remove(etc.filePath(name));
    }
}

class CupsServer {
public:
    explicit CupsServer(const QString& queue) : queue_(queue) {
        if (geteuid() != 0) {
            why_ = QStringLiteral("a cups-pdf queue needs root");
            return;
        }
        const QString root = dir_.path();
        for (const char* sub : {"spool", "tmp", "cache", "state", "log", "out"}) QDir(root).mkpath(QLatin1String(sub));
        QFile::setPermissions(root + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(root + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(root, QFileDevice::Permissions(0x7755));
        socket_ = root + QStringLiteral("/cups.sock");
        Write(root + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socket_));
        Write(root + QStringLiteral("/cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\n")
                  .arg(root));
        RemoveStaleTestConfs();
        conf_ = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue_);
        if (!Write(conf_, kTestConfMark + QString::number(::getpid()) +
                              QStringLiteral("\nOut %1/out\nAnonDirName %1/out\n").arg(root))) {
            why_ = QStringLiteral("cannot write ") + conf_;
            return;
        }
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(CupsProgram(QStringLiteral("cupsd")),
                     {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                      QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        if (!cupsd_.waitForStarted(10000)) {
            why_ = QStringLiteral("cupsd did not start");
            return;
        }
        // The scheduler is ready once its socket answers (lpstat -r exits
        // with 0 also while it says the scheduler is not running).
        for (int i = 0; i < 100; ++i) {
            const std::optional<QString> state = Output(QStringLiteral("lpstat"), {QStringLiteral("-r")});
            if (state && state->contains(QStringLiteral("scheduler is running"))) break;
            QThread::msleep(100);
        }
        if (!AddQueue(queue_)) {
            why_ = QStringLiteral("lpadmin could not add the queue: ") + QString::fromLocal8Bit(cupsd_.readAll());
            return;
        }
        ready_ = true;
    }

    ~CupsServer() {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000)) cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
        if (!conf_.isEmpty()) QFile::remove(conf_);
    }

    bool Ready() const { return ready_; }
    QString Why() const { return why_; }
    QString Queue() const { return queue_; }
    // Where programs reach the server (its CUPS_SERVER).
    QString Socket() const { return socket_; }
    QString OutputFolder() const { return dir_.path() + QStringLiteral("/out"); }

    // The environment of a program that should print through this server.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket_);
        return env;
    }

    // The PDFs the queue has written so far, waiting up to a minute for one.
    QStringList WaitForPdfs() const {
        const QDir out(OutputFolder());
        for (int i = 0; i < 600; ++i) {
            const QStringList pdfs = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
            if (!pdfs.isEmpty()) {
                QThread::msleep(500);  // let the back end finish writing
                QStringList paths;
                for (const QString& p : out.entryList({QStringLiteral("*.pdf")}, QDir::Files)) paths << out.filePath(p);
                return paths;
            }
            QThread::msleep(100);
        }
        return {};
    }

    // Another cups-pdf queue, or one taken away again.
    bool AddQueue(const QString& name) const {
        return Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                               QStringLiteral("cups-pdf:/") + name, QStringLiteral("-P"),
                                               QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
    }
    bool RemoveQueue(const QString& name) const { return Run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}); }

    // Runs a CUPS program against this server; its standard output, or
    // nothing when it failed.
    std::optional<QString> Output(const QString& program, const QStringList& args,
                                  const QProcessEnvironment& extra = {}) const {
        QProcess p;
        QProcessEnvironment env = Environment();
        for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
        p.setProcessEnvironment(env);
        p.start(CupsProgram(program), args);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

private:
    static bool Write(const QString& path, const QString& text) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        return f.write(text.toUtf8()) >= 0;
    }

    bool Run(const QString& program, const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(CupsProgram(program), args);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString queue_;
    QTemporaryDir dir_;
    QString socket_;
    QString conf_;
    QProcess cupsd_;
    QString why_;
    bool ready_ = false;
};

}  // namespace krvvu::test
