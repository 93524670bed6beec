// Where the viewer keeps its files. The program folder is the data folder
// installed beside the executable (share/krvvu); the user data folder lives in
// the user's Documents folder. Every folder path ends with "/".
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace krvvu {

struct FolderTable {
    QString programFolder;   // shipped: Data/, BitmapImages/, Figures/, html.gde
    QString userDataFolder;  // settings file, logs, recent files, Data/, HtmlDocs/
    QString userPlanFolder;  // userDataFolder + "Data/"
    QString helpFolder;      // userDataFolder + "HtmlDocs/"
    QString pictureFolder;   // programFolder + "BitmapImages/"
    QString figureFolder;    // programFolder + "Figures/"
    QString settingsFile;    // userDataFolder + program base name + ".ini"
    QString printerFile;     // the print manager's choices: Documents folder + "prt.ini"
};

// The fifteen picture subfolders.
QStringList PictureSubfolders();

// The program's base name with its extension replaced by ".ini" ("krvvu" -> "krvvu.ini").
QString SettingsFileName(const QString& programFile);

// Builds the table from the Documents folder, the program data folder and the
// program file (whose base name names the settings file).
FolderTable MakeFolderTable(const QString& documentsFolder, const QString& programFolder, const QString& programFile);

// The table for this process: Documents from the platform, the data folder
// beside the executable.
FolderTable DefaultFolderTable();

// Where pictures packed with zip-packed plans are unpacked: the user's cache
// folder ($XDG_CACHE_HOME, else ~/.cache) + "krvvu/packed-pictures/". A
// file that is read never has anything written beside it.
QString PackedPictureCacheFolder();

// The data folder installed beside an executable in binDir: ../share/krvvu.
QString InstalledProgramFolder(const QString& binDir);

struct PrepareResult {
    bool copiedSamples = false;
    bool copiedHelpArchive = false;
    QStringList skipped;  // sample files that could not be copied
};

// Creates the folders, copies the shipped sample plans into the user plan
// folder when it is missing or empty and the help archive when the user has
// none. `busy` is called with true before copying and false after (also when
// a step fails) so that a window can show that files are being copied.
// Throws KrvvuError when a user folder cannot be created.
PrepareResult PrepareFolders(const FolderTable& folders, const std::function<void(bool)>& busy = {});

}  // namespace krvvu
