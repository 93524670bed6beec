// The crash-report log "errorlog.log" in the user data folder: unexpected
// errors are appended to it while "Show Error Message Alerts" is set.
#pragma once

#include <QString>
#include <QStringList>

namespace krvvu {

inline constexpr qint64 kErrorLogLimit = 10000;

class ErrorLog {
public:
    void SetPath(const QString& logFile) { path_ = logFile; }
    QString Path() const { return path_; }
    // Lines written at the head of every report.
    void SetExtraLines(const QStringList& lines) { extra_ = lines; }
    void SetSubject(const QString& subject) { subject_ = subject; }
    // The settings file whose text goes with every report.
    void SetSettingsFile(const QString& file) { settings_ = file; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_; }

    // Appends one report; false when disabled or the file cannot be written.
    bool Record(const QString& what) const;

private:
    QString path_;
    QStringList extra_;
    QString subject_;
    QString settings_;
    bool enabled_ = false;
};

// The log of the process.
ErrorLog& AppErrorLog();

// Deletes the log when it is larger than 10000 bytes; true when it did.
bool TrimErrorLog(const QString& logFile);

}  // namespace krvvu
