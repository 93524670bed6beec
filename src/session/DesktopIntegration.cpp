/*
 * Writes desktop entries and a shared-mime-info package into the user's XDG folders, and calls the
 * freedesktop tools to register them. DesktopPlaces::FromEnvironment resolves the folders.
 * CreateShortcut, RemoveShortcut and RegisterPlanFileType take those folders and a
 * ProgramIdentity, build the file text with DesktopEntryText or PlanMimePackageText, and write it
 * through WriteText. External tools run through RunTool, which treats a missing program, a timeout
 * and a non-zero exit alike as failure. The message functions only build the texts the caller
 * shows.
 */
#include "session/DesktopIntegration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "plan/Prompter.h"

namespace krvvu {

namespace {

// Each external tool gets 20 seconds before it counts as failed.
constexpr int kToolTimeoutMs = 20000;
constexpr char kMimePackageName[] = "krvvu-plan.xml";

// An empty or relative value falls back to the default, following the XDG rule that only absolute
// paths count.
QString EnvFolder(const char* variable, const QString& fallback) {
    const QString v = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(v) ? v : fallback;
}

// The output of a tool, trimmed; nothing when it is missing or fails.
std::optional<QString> RunTool(const QString& program, const QStringList& args) {
    // The tool is looked up on PATH first, so a missing one returns at once instead of failing to
    // start.
    if (QStandardPaths::findExecutable(program).isEmpty()) return std::nullopt;
    QProcess p;
    p.start(program, args);
    // kill ends a process still running after the timeout; on one that has already exited it does
    // nothing.
    if (!p.waitForFinished(kToolTimeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        return std::nullopt;
    }
    // A tool that exits 0 with no output still yields a value, an empty string, and callers take
    // that as success.
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// One argument of an Exec line: quoted when it holds a character the
// desktop entry format reserves, with the characters that stay special
// inside quotes escaped. The value is then escaped once more as a string.
QString ExecArgument(const QString& arg) {
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (QChar c : arg) quote = quote || kReserved.contains(c);
    QString out = arg;
    if (quote) {
        out.clear();
        for (QChar c : arg) {
            // Inside double quotes only these four characters keep a meaning, so only they get a
            // backslash.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    // This is the second level: the whole value is escaped as a desktop entry string. E.g. /a$b
    // becomes "/a\$b" after quoting, then "/a\\$b" here.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A literal percent sign is doubled: %f is the only field code we mean.
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return out;
}

bool WriteText(const QString& path, const QString& text, bool executable) {
    // Missing parent folders are created first, e.g. a fresh applications folder under the data
    // home.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = text.toUtf8();
    // A short write or a failed commit returns false, and QSaveFile then leaves any earlier file
    // untouched.
    if (file.write(bytes) != bytes.size() || !file.commit()) return false;
    // A launcher on the desktop runs only when it is executable.
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

}  // namespace

DesktopPlaces DesktopPlaces::FromEnvironment() {
    const QString home = QDir::homePath();
    DesktopPlaces p;
    // The data home and the config home fall back to ~/.local/share and ~/.config.
    p.dataHome = EnvFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    p.applications = p.dataHome + QStringLiteral("/applications");
    p.autostart = EnvFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config")) + QStringLiteral("/autostart");
    const std::optional<QString> desktop = RunTool(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    // Only an absolute answer from xdg-user-dir is used; otherwise ~/Desktop.
    p.desktop = desktop && QDir::isAbsolutePath(*desktop) ? *desktop : home + QStringLiteral("/Desktop");
    return p;
}

QString DesktopEntryText(const ProgramIdentity& program) {
    // All five placeholders are filled in one arg call, so a % sequence inside the title or the
    // path is not substituted again. Exec gets the escaped path followed by %f, the field code for
    // one opened file. TryExec takes the path unescaped, because it is not an argument list.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "GenericName=Floor Plan Viewer\n"
                          "Comment=View and print architectural floor plans\n"
                          "Exec=%2 %f\n"
                          "TryExec=%3\n"
                          "Icon=%4\n"
                          "Terminal=false\n"
                          "Categories=Graphics;Viewer;2DGraphics;VectorGraphics;\n"
                          "MimeType=%5;\n")
        .arg(program.title, ExecArgument(program.programPath), program.programPath, program.programFileName,
             QLatin1String(kPlanMimeType));
}

QString DesktopEntryFileName(const ProgramIdentity& program) {
    return program.programFileName + QStringLiteral(".desktop");
}

// The glob weighs more than the default 50: the system's database already
// gives *.pln to an old spreadsheet format, and a tie would be settled by
// chance.
QString PlanMimePackageText() {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>Floor plan</comment>\n"
               "    <glob pattern=\"*.pln\" weight=\"60\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(QLatin1String(kPlanMimeType));
}

QString FolderOf(const DesktopPlaces& places, ShortcutPlace place) {
    switch (place) {
    case ShortcutPlace::Desktop:
        return places.desktop;
    case ShortcutPlace::StartMenu:
        return places.applications;
    case ShortcutPlace::StartupFolder:
        return places.autostart;
    }
    // This is reached only for a value outside the three enumerators; the empty folder makes the
    // callers return false.
    return {};
}

bool CreateShortcut(const DesktopPlaces& places, ShortcutPlace place, const ProgramIdentity& program) {
    const QString folder = FolderOf(places, place);
    if (folder.isEmpty()) return false;
    // Only the desktop copy is made executable.
    return WriteText(QDir(folder).filePath(DesktopEntryFileName(program)), DesktopEntryText(program),
                     place == ShortcutPlace::Desktop);
}

bool RemoveShortcut(const DesktopPlaces& places, ShortcutPlace place, const ProgramIdentity& program) {
    const QString folder = FolderOf(places, place);
    if (folder.isEmpty()) return false;
    const QString path = QDir(folder).filePath(DesktopEntryFileName(program));
    // A launcher that is already gone counts as removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

QString ShortcutCreatedMessage(ShortcutPlace place) {
    switch (place) {
    case ShortcutPlace::Desktop:
        return QStringLiteral("Icon created on the Desktop");
    case ShortcutPlace::StartMenu:
        return QStringLiteral("Icon created in the Start Menu");
    case ShortcutPlace::StartupFolder:
        break;
    }
    // The startup folder, and any value outside the enum, fall through to this message.
    return QStringLiteral("Icon created in the Startup folder");
}

QString ShortcutRemovedMessage(ShortcutPlace place) {
    switch (place) {
    case ShortcutPlace::Desktop:
        return QStringLiteral("Icon removed from the Desktop");
    case ShortcutPlace::StartMenu:
        return QStringLiteral("Icon removed from the Start Menu");
    case ShortcutPlace::StartupFolder:
        break;
    }
    return QStringLiteral("Icon removed from the Startup folder");
}

QString StartupShortcutQuestion(const ProgramIdentity& program) {
    return QStringLiteral("If you put a shortcut in the Startup Folder, ") + program.programFileName +
           QStringLiteral(" will be run each time you boot your computer.") + QLatin1String(kCrLf) +
           QLatin1String(kCrLf) + QStringLiteral("Is this what you want?");
}

QString AssociatedMessage(const ProgramIdentity& program) {
    return QStringLiteral("Plan files are associated with ") + program.title + QStringLiteral(".") +
           QLatin1String(kCrLf) + QStringLiteral("Double click on a plan file to start ") + program.title +
           QStringLiteral(" and load the file");
}

// The steps run in order and stop at the first failure; files written by earlier steps stay. The
// launcher is written first because the last step names it as the default by its file name.
std::optional<QString> RegisterPlanFileType(const DesktopPlaces& places, const ProgramIdentity& program) {
    if (!CreateShortcut(places, ShortcutPlace::StartMenu, program))
        return QStringLiteral("cannot write the launcher in ") + places.applications;
    const QString mime = places.dataHome + QStringLiteral("/mime");
    // The package goes under mime/packages, the folder that update-mime-database reads to rebuild
    // the user's database.
    if (!WriteText(mime + QStringLiteral("/packages/") + QLatin1String(kMimePackageName), PlanMimePackageText(), false))
        return QStringLiteral("cannot write the file type in ") + mime;
    if (!RunTool(QStringLiteral("update-mime-database"), {mime}))
        return QStringLiteral("update-mime-database could not update ") + mime;
    // Refreshes the menu's cache of handlers where the tool is there; the
    // default below does not depend on it.
    RunTool(QStringLiteral("update-desktop-database"), {places.applications});
    if (!RunTool(QStringLiteral("xdg-mime"),
                 {QStringLiteral("default"), DesktopEntryFileName(program), QLatin1String(kPlanMimeType)}))
        return QStringLiteral("xdg-mime could not make the viewer the default application for plan files");
    return std::nullopt;
}

}  // namespace krvvu
