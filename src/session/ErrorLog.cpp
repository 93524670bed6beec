/*
 * Keeps the process-wide crash-report log and appends one report per call: a heading of the
 * subject and the local time, the extra lines, the error text, then up to 64 KiB of the settings
 * file, closed by a "----" line. Reports are written only while the log is enabled and has a path.
 * TrimErrorLog is separate: it deletes the whole file once it grows past kErrorLogLimit, and the
 * next report starts it again.
 */
#include "session/ErrorLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace krvvu {

namespace {
// The settings go with a report, but a huge file is not ours and is cut.
constexpr qint64 kSettingsExcerpt = 64 * 1024;
}  // namespace

// A function-local static, so every caller shares one ErrorLog, built on the first call.
ErrorLog& AppErrorLog() {
    static ErrorLog log;
    return log;
}

bool ErrorLog::Record(const QString& what) const {
    if (!enabled_ || path_.isEmpty()) return false;
    QFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    // The timestamp is local time in ISO form, for example "2024-05-01T14:03:22".
    QString text = subject_ + QLatin1Char(' ') + QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char('\n');
    for (const QString& line : extra_) text += line + QLatin1Char('\n');
    text += what + QLatin1Char('\n');
    // A settings file that cannot be opened is left out of the report, and the report is still
    // written.
    if (!settings_.isEmpty()) {
        QFile ini(settings_);
        if (ini.open(QIODevice::ReadOnly)) {
            text += QStringLiteral("Settings file ") + settings_ + QStringLiteral(":\n") +
                    QString::fromLocal8Bit(ini.read(kSettingsExcerpt)) + QLatin1Char('\n');
        }
    }
    text += QStringLiteral("----\n");
    // QFile::write returns -1 on failure, so a short but non-failing write still counts as
    // success.
    return f.write(text.toUtf8()) >= 0;
}

bool TrimErrorLog(const QString& logFile) {
    const QFileInfo info(logFile);
    // A path that is not a regular file, or a log at or below the limit, is kept and the result is
    // false.
    if (!info.isFile() || info.size() <= kErrorLogLimit) return false;
    return QFile::remove(logFile);
}

}  // namespace krvvu
