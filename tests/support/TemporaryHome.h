// Test programs that touch the user's folders (settings, desktop entries,
// the MIME database, tips) run on the offscreen platform with the home and
// configuration folders in a temporary folder for the whole run, so that
// nothing reads or writes the real user's files.
#pragma once

#include <QTemporaryDir>

namespace krvvu::test {

class TemporaryHome {
public:
    // Call before the application object is made: Qt reads the platform
    // and the folders when it starts.
    TemporaryHome() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!dir_.isValid()) return;
        qputenv("HOME", dir_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    }
    bool IsValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
};

}  // namespace krvvu::test
