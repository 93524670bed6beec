#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/Commands.h"
#include "app/PlanJson.h"
#include "draw/ScreenFontMeasurer.h"
#include "plan/Errors.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/Prompter.h"

namespace krvvu {

namespace {

void PrintLine(FILE* to, const QString& s) {
    std::fprintf(to, "%s\n", s.toLocal8Bit().constData());
}

const char* kInfoHelp =
    "Usage: krvvu info PLAN [--answer yes|no|cancel|ignore|retry]\n"
    "\n"
    "Reads PLAN as the open command does and prints one JSON object describing\n"
    "the plan: its saved view, its layers and every element with its record.\n"
    "Messages go to stderr as \"krvvu: TEXT\"; a question is answered with\n"
    "--answer when given, else with the answer that changes no file.\n";

}  // namespace

QString InstalledDataFolder() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    for (const QString& rel : {QStringLiteral("../share/krvvu"), QStringLiteral("share/krvvu")}) {
        const QString p = QDir(exeDir).filePath(rel);
        if (QFileInfo(p).isDir()) return QDir::cleanPath(p);
    }
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral("../share/krvvu")));
}

QString SamplePlanPath() { return InstalledDataFolder() + QStringLiteral("/Data/Startup.Pln"); }

int RunInfoCommand(const QStringList& args) {
    QString path;
    Button preset = BtnNone;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kInfoHelp, stdout);
            return 0;
        }
        if (a == QLatin1String("--answer") || a.startsWith(QLatin1String("--answer="))) {
            QString v;
            if (a.contains(QLatin1Char('='))) v = a.section(QLatin1Char('='), 1);
            else if (i + 1 < args.size()) v = args[++i];
            preset = ParseAnswer(v);
            if (preset == BtnNone) {
                PrintLine(stderr, QStringLiteral("krvvu: --answer takes yes, no, cancel, ignore or retry"));
                return 1;
            }
            continue;
        }
        if (a.startsWith(QLatin1String("--"))) {
            PrintLine(stderr, QStringLiteral("krvvu: unknown option ") + a);
            return 1;
        }
        if (!path.isEmpty()) {
            PrintLine(stderr, QStringLiteral("krvvu: info takes one plan"));
            return 1;
        }
        path = a;
    }
    if (path.isEmpty()) {
        PrintLine(stderr, QStringLiteral("krvvu: info needs a plan file; see krvvu info --help"));
        return 1;
    }

    StderrPrompter prompter(preset);
    ScreenFontMeasurer fonts;
    PlanReadEnv env;
    env.prompter = &prompter;
    env.fonts = &fonts;
    TRecs plan;
    try {
        if (!ReadPlan(plan, path, env)) return 1;
    } catch (const KrvvuError& e) {
        PrintLine(stderr, QStringLiteral("krvvu: ") + e.Text());
        return 1;
    }
    const QByteArray json = PlanToJson(plan, path);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}

}  // namespace krvvu
