#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/CommandOptions.h"
#include "app/Commands.h"
#include "app/PlanJson.h"
#include "draw/canvas/ScreenFontMeasurer.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/render/ExtentMover.h"
#include "draw/view/ViewState.h"
#include "plan/Errors.h"
#include "plan/FigureRegistry.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/Prompter.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

const char* kInfoHelp =
    "Usage: krvvu info PLAN [--settings FILE.ini] [--figures FOLDER]\n"
    "                       [--answer yes|no|cancel|ignore|retry]\n"
    "\n"
    "Reads PLAN as the open command does and prints one JSON object describing\n"
    "the plan: its saved view, its layers, every element with its record and\n"
    "the extent its visible elements reach, measured at the reference zoom.\n"
    "Messages go to stderr as \"krvvu: TEXT\"; a question is answered with\n"
    "--answer when given, else with the answer that changes no file.\n"
    "Settings come from FILE.ini when given, else from the user's settings file;\n"
    "figures from the libraries in FOLDER, else in the program's figure folder.\n";

}  // namespace

QString InstalledDataFolder() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    for (const QString& rel : {QStringLiteral("../share/krvvu"), QStringLiteral("share/krvvu")}) {
        const QString p = QDir(exeDir).filePath(rel);
        if (QFileInfo(p).isDir()) return QDir::cleanPath(p);
    }
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral("../share/krvvu")));
}

QString SamplePlanPath() {
    return InstalledDataFolder() + QStringLiteral("/Data/Startup.Pln");
}

int RunInfoCommand(const QStringList& arguments) {
    QStringList args = arguments;
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kInfoHelp, stdout);
        return 0;
    }
    CommonOptions common;
    if (auto err = TakeCommonOptions(args, common)) {
        PrintError(*err);
        return 1;
    }
    QString path;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1String("--"))) {
            PrintError(QStringLiteral("unknown option ") + a);
            return 1;
        }
        if (!path.isEmpty()) {
            PrintError(QStringLiteral("info takes one plan"));
            return 1;
        }
        path = a;
    }
    if (path.isEmpty()) {
        PrintError(QStringLiteral("info needs a plan file; see krvvu info --help"));
        return 1;
    }
    DrawContext ctx;
    Settings settings;
    if (auto err = LoadCommandSettings(common.settingsFile, settings, ctx.view)) {
        PrintError(*err);
        return 1;
    }
    ctx.settings = settings;

    StderrPrompter prompter(common.answer);
    // Figures reach as far as their members do, so the extent needs the
    // libraries the window would draw them from.
    FigureRegistry figureLibraries;
    SetUpCommandFigures(figureLibraries, common, prompter);
    ctx.figures = &figureLibraries;
    ScreenFontMeasurer fonts;
    PlanReadEnv env;
    env.prompter = &prompter;
    env.fonts = &fonts;
    env.checkReadonly = settings.checkReadonlyAttribute;
    env.keepImagesInMemory = settings.keepBitmapImagesInMemory;
    env.referenceZoom = ctx.view.referenceZoom;
    ExtentMover mover(ctx);
    env.mover = &mover;
    Plan plan;
    try {
        if (!ReadPlan(plan, path, env)) return 1;
    } catch (const KrvvuError& e) {
        PrintError(e.Text());
        return 1;
    }
    // The elements are printed as read: measuring leaves the plan as it is.
    const QByteArray json = PlanToJson(plan, path, MeasurePlanExtent(ctx, plan));
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}

}  // namespace krvvu
