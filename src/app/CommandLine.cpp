/*
 * Keeps the table of headless subcommands and does everything the binary does with it.
 * RunSubcommand builds a QCommandLineParser from a subcommand's own options plus the common ones,
 * prints its help or a one-line usage error, and calls its runner, turning std::bad_alloc into a
 * file error. The same table feeds the program usage, the nearest-name guess for a mistyped word,
 * and the generated bash completion. Table() is a function-local static shared by all of these, so
 * AddSubcommand has to run before any of them for an added command to appear.
 */
#include "app/CommandLine.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <new>

#include "app/Commands.h"

namespace krvvu {

namespace {

// The subcommands, in the order `krvvu --help` lists them.
// The table of subcommands: the ones of this library, and those the program
// adds at start (print, which needs the print support).
std::vector<const Subcommand*>& Table() {
    // Built on the first call; the order here is the listing order. Only pointers are stored, so
    // every Subcommand must outlive the table.
    static std::vector<const Subcommand*> table = {&kInfoCommand, &kRenderCommand, &kExportCommand,
                                                   &kThumbnailCommand};
    return table;
}

// The same name is the long form of the -h option and the key RunSubcommand checks, so the two
// cannot drift apart.
const QString kHelp = QStringLiteral("help");

// One-letter names get one dash, longer ones two: "o" gives "-o", "output" gives "--output".
QString Dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

std::vector<OptionSpec> AllOptions(const Subcommand& command) {
    // A null options function means the subcommand has only the common options; these are appended
    // last, so a command's own options come first in its help.
    std::vector<OptionSpec> all = command.options ? command.options() : std::vector<OptionSpec>{};
    for (OptionSpec& o : CommonOptionSpecs()) all.push_back(std::move(o));
    return all;
}

QString HelpText(const Subcommand& command, const QCommandLineParser& parser) {
    QString text =
        QStringLiteral("Usage: krvvu %1 %2\n\n%3\n")
            .arg(QLatin1String(command.name), QLatin1String(command.synopsis), QLatin1String(command.description));
    // The parser lays out the option list; its own usage line names the
    // program by its path, so it is left out.
    const QString generated = parser.helpText();
    // If "Options:" is not found, the help holds only our usage line, the description and the
    // notes.
    const qsizetype options = generated.indexOf(QLatin1String("Options:"));
    if (options >= 0) text += QLatin1Char('\n') + generated.mid(options);
    // notes is dereferenced, so it must never be null; an empty string means no notes.
    if (*command.notes) text += QLatin1Char('\n') + QLatin1String(command.notes);
    return text;
}

// The parser's complaint as one line of ours.
QString UsageLine(const Subcommand& command, const QCommandLineParser& parser) {
    // An unknown option is reported by name; the parser stores it without dashes, so with
    // long-option mode "-metric" comes back as "metric" and prints as "unknown option --metric;
    // see krvvu render --help".
    const QStringList unknown = parser.unknownOptionNames();
    QString what;
    if (!unknown.isEmpty()) {
        what = QStringLiteral("unknown option ") + Dashed(unknown.first());
    } else {
        // Any other complaint becomes a clause of our line: the trailing period is dropped and the
        // first letter lowered, so that it reads on after "krvvu: ".
        what = parser.errorText().trimmed();
        if (what.endsWith(QLatin1Char('.'))) what.chop(1);
        if (!what.isEmpty()) what[0] = what[0].toLower();
    }
    return what + QStringLiteral("; see krvvu %1 --help").arg(QLatin1String(command.name));
}

// Levenshtein distance kept in one row: row[j] holds the previous row's value until overwritten,
// and diagonal carries the old row[j-1]. For "rendr" against "render" the result is 1, one
// inserted letter.
int EditDistance(const QString& a, const QString& b) {
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j) row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// withValue true keeps options that name a value, false keeps switches; every name of an option is
// listed, so the help option gives "-h --help".
QString Words(const std::vector<OptionSpec>& options, bool withValue) {
    QStringList words;
    for (const OptionSpec& o : options) {
        if (o.valueName.isEmpty() == withValue) continue;
        for (const QString& n : o.names) words << Dashed(n);
    }
    return words.join(QLatin1Char(' '));
}

}  // namespace

ParsedCommand::ParsedCommand(QString name, const QCommandLineParser& parser, CommonOptions common)
    : name_(std::move(name)), parser_(parser), common_(std::move(common)) {}

int ParsedCommand::UsageError(const QString& line) const {
    PrintError(line);
    return kExitUsage;
}

std::span<const Subcommand* const> Subcommands() {
    return Table();
}

// A name already in the table is ignored, so a second call with the same command leaves one entry,
// the first.
void AddSubcommand(const Subcommand* command) {
    if (!FindSubcommand(QLatin1String(command->name))) Table().push_back(command);
}

const Subcommand* FindSubcommand(const QString& name) {
    for (const Subcommand* c : Table())
        if (name == QLatin1String(c->name)) return c;
    return nullptr;
}

// Built afresh on each call; "h" and "help" are two names of one option.
std::vector<OptionSpec> CommonOptionSpecs() {
    return {
        {{QStringLiteral("settings")},
         QStringLiteral("Read settings from this file instead of the user's."),
         QStringLiteral("FILE.ini")},
        {{QStringLiteral("answer")},
         QStringLiteral("Answer questions while reading: yes, no, cancel, ignore or retry."),
         QStringLiteral("WORD")},
        {{QStringLiteral("figures")},
         QStringLiteral("Draw figures from the libraries in this folder."),
         QStringLiteral("FOLDER")},
        {{QStringLiteral("h"), kHelp}, QStringLiteral("Show this help."), {}},
    };
}

int RunSubcommand(const Subcommand& command, const QStringList& args) {
    QCommandLineParser parser;
    // "-metric" is taken for "--metric", not for six one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionSpec& o : AllOptions(command))
        parser.addOption(QCommandLineOption(o.names, o.description, o.valueName));
    // The parser takes the first element as the program's name, so a placeholder is put in front
    // of the real arguments.
    const bool parsed = parser.parse(QStringList{QStringLiteral("krvvu")} + args);
    // Help is only honoured after a clean parse: "--help --bogus" gives the usage error, not the
    // help.
    if (parsed && parser.isSet(kHelp)) {
        std::fputs(HelpText(command, parser).toLocal8Bit().constData(), stdout);
        return kExitSuccess;
    }
    if (!parsed) {
        PrintError(UsageLine(command, parser));
        return kExitUsage;
    }
    // An option not given yields an empty value, which is how settingsFile and figureFolder mean
    // "use the default".
    CommonOptions common;
    common.settingsFile = parser.value(QStringLiteral("settings"));
    common.figureFolder = parser.value(QStringLiteral("figures"));
    if (parser.isSet(QStringLiteral("answer"))) {
        common.answer = ParseAnswer(parser.value(QStringLiteral("answer")));
        if (common.answer == BtnNone) {
            PrintError(QStringLiteral("--answer takes yes, no, cancel, ignore or retry"));
            return kExitUsage;
        }
    }
    // Taken before the runner so that the memory error below can name the first plan.
    const QStringList positional = parser.positionalArguments();
    try {
        // ParsedCommand keeps a reference to the local parser, so it is only valid while run is
        // executing.
        return command.run(ParsedCommand(QLatin1String(command.name), parser, common));
    } catch (const std::bad_alloc&) {
        // A plan that needs more memory than the machine gives is a file we
        // could not read or draw, said in one line, not an abort.
        PrintError(QStringLiteral("not enough memory for ") +
                   (positional.isEmpty() ? QStringLiteral("this plan") : positional.first()));
        return kExitFileError;
    }
}

QString ProgramUsage() {
    QString text = QStringLiteral("Usage: krvvu [PLAN ...]\n");
    for (const Subcommand* c : Table())
        text += QStringLiteral("       krvvu %1 %2\n").arg(QLatin1String(c->name), QLatin1String(c->synopsis));
    text += QStringLiteral(
        "       krvvu --help | --version\n"
        "\n"
        "Korvane Viewer opens architectural floor plans (.pln) in a window. Every\n"
        "plan named on the command line is opened; without one it offers to open a\n"
        "plan or the plan shown when it was last closed. Holding Shift while it\n"
        "starts opens an empty window.\n"
        "\n"
        "Subcommands, which run without a window (krvvu SUBCOMMAND --help for each):\n");
    // The width of -12 left-aligns each name in twelve columns before the summary is put in for
    // %2.
    for (const Subcommand* c : Table())
        text += QStringLiteral("  %1%2\n").arg(QLatin1String(c->name), -12).arg(QLatin1String(c->summary));
    text += QStringLiteral(
        "Every subcommand takes --settings FILE.ini, --answer WORD and --figures FOLDER.\n"
        "Exit status: 0 success, 1 a plan could not be read or a file written,\n"
        "2 wrong usage.\n");
    return text;
}

QString NearestSubcommand(const QString& word) {
    QString best;
    // Starting at 3 with a strict comparison accepts only distances 0 to 2, and on a tie the
    // earlier command in the table wins. Only the typed word is lowered before comparing.
    int bestDistance = 3;
    for (const Subcommand* c : Table()) {
        const int d = EditDistance(word.toLower(), QLatin1String(c->name));
        if (d < bestDistance) {
            bestDistance = d;
            best = QLatin1String(c->name);
        }
    }
    return best;
}

bool LooksLikeSubcommand(const QString& arg) {
    if (arg.isEmpty() || arg.startsWith(QLatin1Char('-'))) return false;
    // "plan.pln" or "dir/x" are taken for files; "render" is taken for a subcommand unless a file
    // of that name exists in the working folder.
    if (arg.contains(QLatin1Char('.')) || arg.contains(QLatin1Char('/'))) return false;
    return !QFileInfo::exists(arg);
}

QString BashCompletion() {
    QString names;
    for (const Subcommand* c : Table()) names += QLatin1String(c->name) + QLatin1Char(' ');
    // At the first word, a dash offers --help and --version; otherwise subcommand names and file
    // names are both offered, since a plan may be opened directly.
    QString text = QStringLiteral(
                       "# bash completion for krvvu: subcommands, their options, and files.\n"
                       "_krvvu() {\n"
                       "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                       "    local switches='' valued=''\n"
                       "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
                       "        if [[ $cur == -* ]]; then\n"
                       "            COMPREPLY=($(compgen -W '--help --version' -- \"$cur\"))\n"
                       "        else\n"
                       "            COMPREPLY=($(compgen -W '%1' -- \"$cur\") $(compgen -f -- \"$cur\"))\n"
                       "        fi\n"
                       "        return\n"
                       "    fi\n"
                       "    case ${COMP_WORDS[1]} in\n")
                       .arg(names.trimmed());
    // One case arm per subcommand, filling the script's switches and valued lists from the same
    // options the parser uses.
    for (const Subcommand* c : Table()) {
        const std::vector<OptionSpec> all = AllOptions(*c);
        text += QStringLiteral("    %1) switches='%2' valued='%3' ;;\n")
                    .arg(QLatin1String(c->name), Words(all, false), Words(all, true));
    }
    // An unknown first word means plans, so only files are completed. --answer and --figures get
    // their own words or folders before the generic rule that the value of any other valued option
    // is a file.
    text += QStringLiteral(
        "    *) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
        "    esac\n"
        "    case $prev in\n"
        "    --answer) COMPREPLY=($(compgen -W 'yes no cancel ignore retry' -- \"$cur\")); return ;;\n"
        "    --figures) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
        "    esac\n"
        "    if [[ \" $valued \" == *\" $prev \"* ]]; then\n"
        "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        "    elif [[ $cur == -* ]]; then\n"
        "        COMPREPLY=($(compgen -W \"$switches $valued\" -- \"$cur\"))\n"
        "    else\n"
        "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        "    fi\n"
        "}\n"
        "complete -o filenames -F _krvvu krvvu\n");
    return text;
}

}  // namespace krvvu
