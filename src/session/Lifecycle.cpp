/*
 * Pure helpers for start-up and shutdown. They pick the plans from the command line, build the
 * update note and dialog caption, detect the first run by the missing recent-files file, and write
 * the closing settings, where each step goes on after another has failed.
 */
#include "session/Lifecycle.h"

#include <QFileInfo>

#include "plan/Errors.h"
#include "plan/FileUtil.h"
#include "plan/RecentList.h"
#include "settings/Settings.h"
#include "settings/SettingsGroups.h"

namespace krvvu {

StartupChoice ChooseStartup(bool shiftHeld, const QStringList& args,
                            const std::function<bool(const QString&)>& isFile) {
    StartupChoice c;
    if (shiftHeld) {
        c.kind = StartupChoice::StartEmpty;
        return c;
    }
    for (const QString& arg : args) {
        QString path = arg;
        // Quotes are removed anywhere in the argument, not only at its ends.
        path.remove(QLatin1Char('"'));
        path = path.trimmed();
        // ".PLN" may appear anywhere in the upper-cased path, so "a.pln.bak" also counts when that
        // file exists.
        if (path.toUpper().contains(QStringLiteral(".PLN")) && isFile(path)) c.paths << path;
    }
    c.kind = c.paths.isEmpty() ? StartupChoice::AskPerson : StartupChoice::OpenFiles;
    return c;
}

QString UpdateNote(const QStringList& args, const QString& programTitle) {
    // Only exactly two arguments, the first being "UPDATED" in any case, give a note.
    if (args.size() != 2 || args[0].toUpper() != QStringLiteral("UPDATED")) return {};
    return programTitle + QStringLiteral(" has been updated to version ") + args[1] + QStringLiteral("\r\n");
}

QString LastPlanCaption(const QString& lastPlanName) {
    return QStringLiteral("Open:  \"") + FileNameOf(lastPlanName).toLower() + QStringLiteral("\"");
}

QString StartupSamplePath(const QString& userPlanFolder) {
    return JoinFolder(userPlanFolder, QStringLiteral("Startup.Pln"));
}

bool IsFirstRun(const QString& recentFile) {
    return !QFileInfo::exists(recentFile);
}

void ApplyFirstRun(Settings& s, const QString& userPlanFolder, const QString& iniPath) {
    s.lastPlanName = StartupSamplePath(userPlanFolder);
    s.zoomButtons = true;
    WriteViewPanels(iniPath, s);
}

bool WriteLastSettings(const QString& iniPath, const QString& recentFile, const RecentList& recent,
                       const QString& currentFileName, Settings& s) {
    bool ok = recent.Save(recentFile);
    // An empty name or one starting with "Unnamed Plan" keeps the previous Last Plan Name.
    if (!currentFileName.isEmpty() && !currentFileName.startsWith(QStringLiteral("Unnamed Plan")))
        s.lastPlanName = currentFileName;
    // Each write has its own try, so a failure in the first still lets the line colours be
    // written.
    try {
        WriteLastPlan(iniPath, s);
    } catch (const KrvvuError&) {
        ok = false;
    }
    try {
        WriteLineColour(iniPath, s);
    } catch (const KrvvuError&) {
        ok = false;
    }
    return ok;
}

}  // namespace krvvu
