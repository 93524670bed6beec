// Options shared by the headless subcommands, and loading the settings they
// run with.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "plan/Prompter.h"

namespace krvvu {

class FigureRegistry;
struct ViewState;

struct Settings;

struct CommonOptions {
    QString settingsFile;     // --settings FILE.ini; empty: the user's own
    Button answer = BtnNone;  // --answer
    QString figureFolder;     // --figures FOLDER; empty: the program's figure folder
};

// Takes --settings, --answer and --figures out of args (both "--opt value" and
// "--opt=value"); on a bad value returns the error line to print.
std::optional<QString> TakeCommonOptions(QStringList& args, CommonOptions& out);

// Takes "--name value" or "--name=value" out of args; nothing when absent.
// *missing is set when the option is there without a value.
std::optional<QString> TakeOption(QStringList& args, const QString& name, bool* missing);

// Every value of a repeatable option, in order, taken out of args.
QStringList TakeOptions(QStringList& args, const QString& name, bool* missing);

// Fills `settings` from the given settings file (or the user's when empty)
// and sets up the command's view from them; the error line when the named
// file cannot be read.
std::optional<QString> LoadCommandSettings(const QString& settingsFile, Settings& settings, ViewState& view);

// Points the registry at the figure libraries the command draws with, as the
// window does: the --figures folder, else the program's own.
void SetUpCommandFigures(FigureRegistry& figures, const CommonOptions& options, Prompter& messages);

void PrintError(const QString& line);

}  // namespace krvvu
