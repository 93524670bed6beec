/*
 * Reads one plan the way the open command does and prints a single JSON description of it on
 * stdout. RunInfo loads the settings into a local DrawContext and its view, points a figure
 * registry at the libraries, fills a PlanReadEnv with the prompter, font measurer and settings,
 * and reads the plan into a Plan of its own rather than into a plan set. It then measures the
 * extent of the visible elements and hands plan, path and extent to PlanToJson. ctx.settings and
 * ctx.figures are set before the ExtentMover is built from ctx, so a plan moved while it is read
 * is measured with the same settings and figures.
 */
#include <cstdio>

#include "app/CommandLine.h"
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
#include "settings/Folders.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

// Info has no options of its own; the common ones reach it through command.Common().
std::vector<OptionSpec> InfoOptions() {
    return {};
}

// Exit status 2 through UsageError for a missing or extra plan, 1 for settings or a plan that
// cannot be read, 0 once the JSON is written.
int RunInfo(const ParsedCommand& command) {
    const CommonOptions& common = command.Common();
    const QStringList plans = command.Positional();
    if (plans.isEmpty()) return command.UsageError(QStringLiteral("info needs a plan file; see krvvu info --help"));
    if (plans.size() > 1) return command.UsageError(QStringLiteral("info takes one plan"));
    const QString& path = plans.first();
    DrawContext ctx;
    Settings settings;
    // A named settings file that cannot be read counts as a file error, not as wrong usage.
    if (auto err = LoadCommandSettings(common.settingsFile, settings, ctx.view)) {
        PrintError(*err);
        return kExitFileError;
    }
    // Copied into the context before the mover is made from it, so a moved plan is measured with
    // these settings.
    ctx.settings = settings;

    StderrPrompter prompter(common.answer);
    // Figures reach as far as their members do, so the extent needs the
    // libraries the window would draw them from.
    FigureRegistry figureLibraries;
    // Messages and questions from setting up the libraries go through the same stderr prompter as
    // the reader's.
    SetUpCommandFigures(figureLibraries, common, prompter);
    ctx.figures = &figureLibraries;
    ScreenFontMeasurer fonts;
    PlanReadEnv env;
    env.prompter = &prompter;
    env.fonts = &fonts;
    env.checkReadonly = settings.checkReadonlyAttribute;
    // A command only reads: the plan is converted or unpacked in memory.
    env.convertOnDisk = false;
    // Packed pictures are unpacked into the cache folder, not beside the plan, as convertOnDisk is
    // off.
    env.packedPictureCache = PackedPictureCacheFolder();
    env.keepImagesInMemory = settings.keepBitmapImagesInMemory;
    env.referenceZoom = ctx.view.referenceZoom;
    ExtentMover mover(ctx);
    env.mover = &mover;
    // A standalone plan: info needs no plan set, since it sets up no view from the plan.
    Plan plan;
    try {
        // A false return means the reader has already reported, so nothing is printed here.
        if (!ReadPlan(plan, path, env)) return kExitFileError;
    } catch (const KrvvuError& e) {
        PrintError(e.Text());
        return kExitFileError;
    }
    // The elements are printed as read: measuring leaves the plan as it is.
    const QByteArray json = PlanToJson(plan, path, MeasurePlanExtent(ctx, plan));
    // Written as raw bytes; PlanToJson already ends the text with a newline.
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return kExitSuccess;
}

}  // namespace

// The table entry for krvvu info; InfoOptions returns no options, so only the common ones are
// accepted.
const Subcommand kInfoCommand = {
    "info",
    "PLAN [options]",
    "describe a plan as JSON",
    "Reads PLAN as the open command does and prints one JSON object describing\n"
    "the plan: its saved view, its layers, every element with its record and\n"
    "the extent its visible elements reach, measured at the reference zoom.\n"
    "Messages go to stderr as \"krvvu: TEXT\"; a question is answered with\n"
    "--answer when given, else with the answer that changes no file.\n"
    "Settings come from FILE.ini when given, else from the user's settings file;\n"
    "figures from the libraries in FOLDER, else in the program's figure folder.",
    "Exit status: 0 described, 1 the plan could not be read, 2 wrong usage.\n",
    InfoOptions,
    RunInfo,
};

}  // namespace krvvu
