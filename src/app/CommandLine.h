// The command line of the krvvu binary: the table of headless subcommands
// and the parsing they share, so that every subcommand has its own --help,
// the same common options, the same kind of error line and the same exit
// codes. Adding a subcommand is one row: a Subcommand defined beside its
// runner and named in the table of CommandLine.cpp.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

#include "app/CommandOptions.h"

namespace krvvu {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileError = 1;  // a plan could not be read or a file written
inline constexpr int kExitUsage = 2;      // wrong usage

// One option of a subcommand: its names without dashes ("o", "output"),
// what it does, and the name of its value (empty for a switch).
struct OptionSpec {
    QStringList names;
    QString description;
    QString valueName;
};

// A subcommand's command line after parsing, handed to its runner.
class ParsedCommand {
public:
    ParsedCommand(QString name, const QCommandLineParser& parser, CommonOptions common);

    const QString& Name() const { return name_; }
    const CommonOptions& Common() const { return common_; }
    bool IsSet(const QString& option) const { return parser_.isSet(option); }
    // The last value given (an option given twice keeps the later one).
    QString Value(const QString& option) const { return parser_.value(option); }
    QStringList Values(const QString& option) const { return parser_.values(option); }
    QStringList Positional() const { return parser_.positionalArguments(); }

    // Prints "krvvu: LINE" and returns kExitUsage.
    int UsageError(const QString& line) const;

private:
    QString name_;
    const QCommandLineParser& parser_;
    CommonOptions common_;
};

struct Subcommand {
    const char* name;
    const char* synopsis;                  // what follows "krvvu NAME" in its usage line
    const char* summary;                   // its line in `krvvu --help`
    const char* description;               // its --help before the options
    const char* notes;                     // its --help after the options (may be empty)
    std::vector<OptionSpec> (*options)();  // its own options, besides the common ones
    int (*run)(const ParsedCommand& command);
};

// Every subcommand, in the order `krvvu --help` lists them.
std::span<const Subcommand* const> Subcommands();
const Subcommand* FindSubcommand(const QString& name);
// Adds a subcommand defined outside this library, before the command line
// is read (the program does so at start).
void AddSubcommand(const Subcommand* command);

// --settings, --answer, --figures and --help.
std::vector<OptionSpec> CommonOptionSpecs();

// Parses the arguments after the subcommand's name and runs it: its usage on
// --help (exit 0), one error line and exit 2 on wrong usage, else the
// runner's exit code.
int RunSubcommand(const Subcommand& command, const QStringList& args);

// The usage of krvvu itself, listing every subcommand.
QString ProgramUsage();

// The subcommand a mistyped word most likely meant (at most two letters
// off), or an empty string.
QString NearestSubcommand(const QString& word);

// Whether the first argument is to be taken for a subcommand: a bare word
// (no dash, dot or slash) that names no existing file. Plans are files; a
// word that is neither is a subcommand, known or mistyped.
bool LooksLikeSubcommand(const QString& firstArgument);

// A bash completion script for krvvu: the subcommands, each one's options,
// and file names elsewhere.
QString BashCompletion();

}  // namespace krvvu
