/*
 * Works out the viewer's folder paths from the Documents folder and the executable's location,
 * then creates those folders and seeds the user's plan folder and help archive from the installed
 * data. MakeFolderTable derives every path from three inputs, and DefaultFolderTable feeds it the
 * platform's values. PrepareFolders then works from that table. A user folder must exist, so
 * failing to make one throws, while a program folder is made only where possible. The busy
 * callback frames only the copying, which starts after all folders are in place.
 */
#include "settings/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "plan/Errors.h"

namespace krvvu {

namespace {

// Paths are joined by plain concatenation, so each base gets exactly one trailing slash.
QString WithSlash(QString p) {
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

void MakeUserFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return;
    if (!QDir().mkpath(path)) throw KrvvuError(QStringLiteral("Unable to create folder ") + path);
}

// The program folder may be a read-only system location whose content comes
// with the installation: a folder that cannot be made there is left missing.
void MakeProgramFolder(const QString& path) {
    if (!QFileInfo(path).isDir()) QDir().mkpath(path);
}

bool FolderIsMissingOrEmpty(const QString& path) {
    const QDir d(path);
    if (!d.exists()) return true;
    return d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

// QFile::copy does not overwrite an existing file, so the old one is removed first; a file that
// cannot be removed counts as a failed copy.
bool ReplaceCopy(const QString& from, const QString& to) {
    if (QFileInfo::exists(to) && !QFile::remove(to)) return false;
    return QFile::copy(from, to);
}

}  // namespace

QStringList PictureSubfolders() {
    return {QStringLiteral("bath"),    QStringLiteral("beds"),    QStringLiteral("cars-boats"),
            QStringLiteral("chairs"),  QStringLiteral("doors"),   QStringLiteral("kitchen"),
            QStringLiteral("misc"),    QStringLiteral("people"),  QStringLiteral("recreation"),
            QStringLiteral("sofas"),   QStringLiteral("tables"),  QStringLiteral("tools-equip"),
            QStringLiteral("utility"), QStringLiteral("windows"), QStringLiteral("yard")};
}

QString SettingsFileName(const QString& programFile) {
    const QString name = QFileInfo(programFile).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the first character splits off an extension: "krvvu.exe" gives "krvvu.ini",
    // "a.b.exe" gives "a.b.ini", and ".krvvu" keeps its whole name, giving ".krvvu.ini".
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".ini");
}

FolderTable MakeFolderTable(const QString& documentsFolder, const QString& programFolder, const QString& programFile) {
    FolderTable t;
    t.programFolder = WithSlash(programFolder);
    t.userDataFolder = WithSlash(documentsFolder) + QStringLiteral("krv/Viewer/");
    t.userPlanFolder = t.userDataFolder + QStringLiteral("Data/");
    t.helpFolder = t.userDataFolder + QStringLiteral("HtmlDocs/");
    t.pictureFolder = t.programFolder + QStringLiteral("BitmapImages/");
    t.figureFolder = t.programFolder + QStringLiteral("Figures/");
    t.settingsFile = t.userDataFolder + SettingsFileName(programFile);
    t.printerFile = WithSlash(documentsFolder) + QStringLiteral("prt.ini");
    return t;
}

QString PackedPictureCacheFolder() {
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
    return WithSlash(cache) + QStringLiteral("krvvu/packed-pictures/");
}

QString InstalledProgramFolder(const QString& binDir) {
    // cleanPath resolves the "..", so a binDir of "/usr/bin" gives "/usr/share/krvvu".
    return QDir::cleanPath(QDir(binDir).filePath(QStringLiteral("../share/krvvu")));
}

FolderTable DefaultFolderTable() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath() + QStringLiteral("/Documents");
    return MakeFolderTable(docs, InstalledProgramFolder(QCoreApplication::applicationDirPath()),
                           QCoreApplication::applicationFilePath());
}

PrepareResult PrepareFolders(const FolderTable& f, const std::function<void(bool)>& busy) {
    PrepareResult result;
    MakeUserFolder(f.userDataFolder);
    // Decided before any copying, so a plan folder that already holds even one entry, hidden ones
    // included, keeps its content untouched.
    const bool copySamples = FolderIsMissingOrEmpty(f.userPlanFolder);
    MakeProgramFolder(f.pictureFolder);
    for (const QString& sub : PictureSubfolders()) MakeProgramFolder(f.pictureFolder + sub);
    MakeUserFolder(f.userPlanFolder);
    MakeProgramFolder(f.figureFolder);
    MakeUserFolder(f.helpFolder);

    // Constructed only after every folder exists, so a throw from MakeUserFolder never reaches the
    // callback; from here on the destructor reports false however the function leaves.
    struct BusyGuard {
        const std::function<void(bool)>& cb;
        explicit BusyGuard(const std::function<void(bool)>& c) : cb(c) {
            if (cb) cb(true);
        }
        ~BusyGuard() {
            if (cb) cb(false);
        }
    } guard(busy);

    if (copySamples) {
        const QDir shipped(f.programFolder + QStringLiteral("Data"));
        for (const QString& name : shipped.entryList(QDir::Files)) {
            // Each file is copied on its own, so a failure is listed in skipped and does not stop
            // the rest.
            if (ReplaceCopy(shipped.filePath(name), f.userPlanFolder + name))
                result.copiedSamples = true;
            else
                result.skipped << name;
        }
    }
    const QString archive = QStringLiteral("html.gde");
    // Comparing canonical paths keeps the archive from being copied onto itself when both folders
    // are the same place, and an archive the user already has is never overwritten.
    if (QDir(f.userDataFolder).canonicalPath() != QDir(f.programFolder).canonicalPath() &&
        QFileInfo::exists(f.programFolder + archive) && !QFileInfo::exists(f.userDataFolder + archive)) {
        result.copiedHelpArchive = QFile::copy(f.programFolder + archive, f.userDataFolder + archive);
    }
    return result;
}

}  // namespace krvvu
