/*
 * Helpers shared by subcommand runners: the one error line on stderr, removing options from a raw
 * argument list in place, pointing the figure registry at a folder, and loading settings for a
 * headless run. TakeCommonOptions parses by hand, apart from QCommandLineParser, and stops at the
 * first bad option.
 */
#include "app/CommandOptions.h"

#include <QFileInfo>
#include <cstdio>

#include "draw/view/ViewSetup.h"
#include "plan/FigureRegistry.h"
#include "settings/Folders.h"
#include "settings/Settings.h"

namespace krvvu {

void PrintError(const QString& line) {
    std::fprintf(stderr, "krvvu: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Every occurrence is removed from args, and the last one given wins.
std::optional<QString> TakeOption(QStringList& args, const QString& name, bool* missing) {
    const QStringList all = TakeOptions(args, name, missing);
    if (all.isEmpty()) return std::nullopt;
    return all.last();
}

// Takes both "--x value" and "--x=value": with args {"a","--x","1","--x=2"} it returns {"1","2"}
// and leaves {"a"}. A trailing "--x" with no value is removed and sets *missing; missing is reset
// to false at the start.
QStringList TakeOptions(QStringList& args, const QString& name, bool* missing) {
    if (missing) *missing = false;
    QStringList values;
    for (qsizetype i = 0; i < args.size();) {
        const QString& a = args[i];
        if (a == name) {
            if (i + 1 >= args.size()) {
                if (missing) *missing = true;
                args.removeAt(i);
                continue;
            }
            values << args[i + 1];
            args.remove(i, 2);
            continue;
        }
        if (a.startsWith(name + QLatin1Char('='))) {
            values << a.mid(name.size() + 1);
            args.removeAt(i);
            continue;
        }
        ++i;
    }
    return values;
}

// Each check follows its own take, and since each take resets missing, a failure is never carried
// over to the next option. After an error, the options not yet read stay in args.
std::optional<QString> TakeCommonOptions(QStringList& args, CommonOptions& out) {
    bool missing = false;
    if (auto s = TakeOption(args, QStringLiteral("--settings"), &missing)) out.settingsFile = *s;
    if (missing) return QStringLiteral("--settings needs a file");
    if (auto a = TakeOption(args, QStringLiteral("--answer"), &missing)) {
        out.answer = ParseAnswer(*a);
        if (out.answer == BtnNone) missing = true;
    }
    if (missing) return QStringLiteral("--answer takes yes, no, cancel, ignore or retry");
    if (auto f = TakeOption(args, QStringLiteral("--figures"), &missing)) out.figureFolder = *f;
    if (missing) return QStringLiteral("--figures needs a folder");
    return std::nullopt;
}

void SetUpCommandFigures(FigureRegistry& figures, const CommonOptions& options, Prompter& messages) {
    // An empty folder, meaning --figures was not given, falls back to the default figure folder.
    figures.SetFolder(options.figureFolder.isEmpty() ? DefaultFolderTable().figureFolder : options.figureFolder);
    figures.SetMessages(&messages);
}

std::optional<QString> LoadCommandSettings(const QString& settingsFile, Settings& s, ViewState& view) {
    const FolderTable folders = DefaultFolderTable();
    // Defaults are set first, so keys absent from the file still have values; an explicit file
    // must exist, while the default path is not checked here.
    s = DefaultSettings(folders.userDataFolder, folders.programFolder);
    QString path = folders.settingsFile;
    if (!settingsFile.isEmpty()) {
        if (!QFileInfo(settingsFile).isFile()) return QStringLiteral("cannot read settings file ") + settingsFile;
        path = settingsFile;
    }
    LoadAllSettings(s, path);
    SetUpViewFromSettings(view, s);
    return std::nullopt;
}

}  // namespace krvvu
