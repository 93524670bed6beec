#include "app/CommandPlan.h"

#include "draw/canvas/ScreenFontMeasurer.h"
#include "draw/render/ExtentMover.h"
#include "draw/view/ViewSetup.h"
#include "plan/AnsiText.h"
#include "plan/Errors.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "settings/Folders.h"
#include "settings/Settings.h"

namespace krvvu {

std::optional<QString> ParseHideList(const QString& list, HideSwitches& out) {
    for (const QString& what : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString w = what.trimmed().toLower();
        if (w == QLatin1String("text"))
            out.text = true;
        else if (w == QLatin1String("dimensions"))
            out.dimensions = true;
        else if (w == QLatin1String("pictures"))
            out.pictures = true;
        else
            return QStringLiteral("--hide takes text, dimensions and pictures");
    }
    return std::nullopt;
}

CommandPlan::CommandPlan(Button answer) : prompter_(answer) {}

std::optional<QString> CommandPlan::Load(const QString& path, const CommonOptions& common, bool metric,
                                         const QStringList& hiddenLayers) {
    if (auto err = LoadCommandSettings(common.settingsFile, settings, ctx.view)) return err;
    if (metric) {
        settings.metricMode = true;
        SetUpMeasuringMode(ctx.view, true);
    }
    ctx.blackAndWhite = settings.blackAndWhite;
    SetUpCommandFigures(figures_, common, prompter_);
    pictureServices_.prompter = &prompter_;
    ctx.figures = &figures_;
    ctx.pictures = &pictures_;
    ctx.pictureServices = &pictureServices_;
    ScreenFontMeasurer fonts;
    PictureCachePreloader preloader(pictures_);
    PlanReadEnv env;
    env.prompter = &prompter_;
    env.fonts = &fonts;
    env.checkReadonly = settings.checkReadonlyAttribute;
    // A command only reads: the plan is converted or unpacked in memory.
    env.convertOnDisk = false;
    env.packedPictureCache = PackedPictureCacheFolder();
    env.keepImagesInMemory = settings.keepBitmapImagesInMemory;
    env.preloader = &preloader;
    env.referenceZoom = ctx.view.referenceZoom;
    env.viewOrigin = &ctx.view.viewOrigin;
    // A converted DOS plan is moved by its extent measured with these settings.
    ctx.settings = settings;
    ExtentMover mover(ctx);
    env.mover = &mover;
    // The plan lives in a plan set as the viewer's does, so that the view is
    // set up by the same code as the open command's.
    plans.CreateStartupPlan(state);
    Plan& plan = ThePlan();
    try {
        if (!ReadPlan(plan, path, env)) return QString();
    } catch (const KrvvuError& e) {
        return e.Text();
    }
    plan.fileName = path;
    state.currentFileName = path;
    for (const QString& name : hiddenLayers) plan.Layers().SetLayerVisible(QStringToAnsi(name), false);
    ctx.settings = settings;
    ctx.planFileName = plan.fileName;
    return std::nullopt;
}

}  // namespace krvvu
