#include "session/SingleInstance.h"

#include <QDir>

namespace krvvu {

SingleInstance::SingleInstance(const QString& runtimeFolder, const QString& programFileName)
    : instance_(std::make_unique<QLockFile>(QDir(runtimeFolder).filePath(programFileName + QStringLiteral(".lock")))),
      running_(std::make_unique<QLockFile>(QDir(runtimeFolder).filePath(QStringLiteral("krv_is_running.lock")))),
      folder_(runtimeFolder) {
    // A mark is held for the life of the process; never treat it as stale
    // by age, only when its process is gone.
    instance_->setStaleLockTime(0);
    running_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::AnotherIsRunning() {
    QDir().mkpath(folder_);
    if (instance_->tryLock(0)) return false;
    // A folder we cannot write leaves no mark to find: nothing else runs.
    return instance_->error() == QLockFile::LockFailedError;
}

void SingleInstance::MarkRunning() {
    QDir().mkpath(folder_);
    running_->tryLock(0);
}

QString AlreadyRunningText(const QString& programFileName) {
    return programFileName + QStringLiteral(" is already running.\r\r") +
           QStringLiteral("Do you want to start a second instance?");
}

}  // namespace krvvu
