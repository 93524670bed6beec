/*
 * Builds the start-up Settings, loads the file over them and then adjusts a few loaded values.
 */
#include "settings/Settings.h"

#include "settings/IniFile.h"
#include "settings/SettingsTable.h"

namespace krvvu {

QString JoinFolder(const QString& folder, const QString& name) {
    // For example, "C:/x" joined with "Data/" gives "C:/x/Data/", and an empty folder gives just
    // the name.
    if (folder.isEmpty() || folder.endsWith(u'/')) return folder + name;
    return folder + u'/' + name;
}

Settings DefaultSettings(const QString& userDataFolder, const QString& programDataFolder) {
    Settings s;
    const QString data = JoinFolder(userDataFolder, QStringLiteral("Data/"));
    s.openFile = data;
    s.defaultOpenFile = data;
    s.saveFile = data;
    s.defaultSaveFile = data;
    s.bitmapFile = JoinFolder(programDataFolder, QStringLiteral("BitmapImages/"));
    return s;
}

void ApplyLoadFixups(Settings& s) {
    if (s.drawingCursor == 1) s.drawingCursor = 41;
    if (s.defaultDrawingTool != 0 && (s.defaultDrawingTool < 15 || s.defaultDrawingTool > 17)) s.defaultDrawingTool = 0;
    // This is set whatever the file held, so compressPlans is always false after a load.
    s.compressPlans = false;
}

void LoadAllSettings(Settings& s, const QString& iniPath) {
    const IniReader r(iniPath);  // the file is read here and closed again
    // The reader already holds the whole file, so the key reads never touch the disk.
    ReadSettingsKeys(r, s);
    ApplyLoadFixups(s);
}

}  // namespace krvvu
