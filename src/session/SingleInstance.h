// The marks that tell whether the viewer already runs: a lock file named
// after the program in the user's runtime folder (it goes away with the
// process, also after a crash, where a shared-memory segment would linger),
// and the "krv_is_running" mark other programs may look for.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace krvvu {

class SingleInstance {
public:
    // runtimeFolder: where the marks live (the user's runtime folder).
    SingleInstance(const QString& runtimeFolder, const QString& programFileName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the program's mark; true when another running process holds it.
    bool AnotherIsRunning();
    // Takes the "krv_is_running" mark when it is free; never waited on.
    void MarkRunning();

private:
    std::unique_ptr<QLockFile> instance_;
    std::unique_ptr<QLockFile> running_;
    QString folder_;
};

// The question a second start asks.
QString AlreadyRunningText(const QString& programFileName);

// The exit code of a second start that the person did not want.
inline constexpr int kSecondInstanceExitCode = 3;

}  // namespace krvvu
