#include <QImage>
#include <cstdio>

#include "app/CommandOptions.h"
#include "app/Commands.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/ScreenFontMeasurer.h"
#include "draw/picture/PictureCache.h"
#include "draw/picture/PictureTurn.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/ExtentMover.h"
#include "draw/view/ViewSetup.h"
#include "draw/view/ViewState.h"
#include "plan/AnsiText.h"
#include "plan/Errors.h"
#include "plan/FigureRegistry.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/PlanSet.h"
#include "session/DisplayCommands.h"
#include "session/ViewNavigator.h"
#include "settings/Folders.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

const char* kRenderHelp =
    "Usage: krvvu render PLAN -o OUT.png [options]\n"
    "\n"
    "Draws the plan as the viewer's plan image would show it and saves a PNG.\n"
    "  --size WxH            image size (default 1200x1000)\n"
    "  --zoom Z              plan units per pixel; the plan is not moved and the\n"
    "                        view's top-left is --origin X,Y (default 0,0).\n"
    "                        Without it the plan is shown as opening it does:\n"
    "                        its saved view when \"Use Saved Zoom And Position\"\n"
    "                        is set and it has one, else fitted to the image\n"
    "  --origin X,Y          view origin in pixels at the zoom (with --zoom)\n"
    "  --metric              metric mode (1 mm plan units)\n"
    "  --settings FILE.ini   read settings from this file instead of the user's\n"
    "  --hide LIST           hide text, dimensions and/or pictures (comma list)\n"
    "  --hide-layer NAME     hide a layer (repeatable)\n"
    "  --figures DIR         folder of figure libraries\n"
    "  --answer WORD         answer to questions while reading (yes, no, cancel, ignore, retry)\n";

bool ParsePair(const QString& text, QChar sep, int& a, int& b) {
    const QStringList parts = text.split(sep);
    if (parts.size() != 2) return false;
    bool ok1 = false, ok2 = false;
    a = parts[0].trimmed().toInt(&ok1);
    b = parts[1].trimmed().toInt(&ok2);
    return ok1 && ok2;
}

}  // namespace

int RunRenderCommand(const QStringList& arguments) {
    QStringList args = arguments;
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kRenderHelp, stdout);
        return 0;
    }
    CommonOptions common;
    if (auto err = TakeCommonOptions(args, common)) {
        PrintError(*err);
        return 1;
    }
    bool missing = false;
    auto take = [&](const char* name) {
        bool m = false;
        auto v = TakeOption(args, QString::fromLatin1(name), &m);
        missing = missing || m;
        return v;
    };
    auto fail = [](const QString& msg) {
        PrintError(msg);
        return 1;
    };
    QString out;
    if (auto o = take("-o")) out = *o;
    if (auto o = take("--output")) out = *o;
    int width = 1200, height = 1000;
    if (auto s = take("--size")) {
        if (!ParsePair(*s, QLatin1Char('x'), width, height) || width < 1 || height < 1 || width > 20000 ||
            height > 20000)
            return fail(QStringLiteral("--size takes WxH, each 1..20000"));
    }
    std::optional<int> zoom;
    if (auto z = take("--zoom")) {
        bool ok = false;
        zoom = z->toInt(&ok);
        if (!ok || *zoom < 1) return fail(QStringLiteral("--zoom takes a positive whole number"));
    }
    int ox = 0, oy = 0;
    if (auto o = take("--origin")) {
        if (!ParsePair(*o, QLatin1Char(','), ox, oy)) return fail(QStringLiteral("--origin takes X,Y"));
    }
    bool hideText = false, hideDims = false, hidePics = false;
    if (auto h = take("--hide")) {
        for (const QString& what : h->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString w = what.trimmed().toLower();
            if (w == QLatin1String("text"))
                hideText = true;
            else if (w == QLatin1String("dimensions"))
                hideDims = true;
            else if (w == QLatin1String("pictures"))
                hidePics = true;
            else
                return fail(QStringLiteral("--hide takes text, dimensions and pictures"));
        }
    }
    bool layerMissing = false;
    const QStringList hiddenLayers = TakeOptions(args, QStringLiteral("--hide-layer"), &layerMissing);
    missing = missing || layerMissing;
    const bool metric = args.removeAll(QStringLiteral("--metric")) > 0;
    if (missing) return fail(QStringLiteral("an option is missing its value; see krvvu render --help"));

    QString path;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('-'))) return fail(QStringLiteral("unknown option ") + a);
        if (!path.isEmpty()) return fail(QStringLiteral("render takes one plan"));
        path = a;
    }
    if (path.isEmpty()) return fail(QStringLiteral("render needs a plan file; see krvvu render --help"));
    if (out.isEmpty()) return fail(QStringLiteral("render needs -o OUT.png"));

    DrawContext ctx;
    Settings settings;
    if (auto err = LoadCommandSettings(common.settingsFile, settings, ctx.view)) return fail(*err);
    if (metric) {
        settings.metricMode = true;
        SetUpMeasuringMode(ctx.view, true);
    }
    ctx.blackAndWhite = settings.blackAndWhite;
    ctx.hideText = hideText;
    ctx.hideDimensions = hideDims;
    ctx.hidePictures = hidePics;
    StderrPrompter prompter(common.answer);
    FigureRegistry figureLibraries;
    SetUpCommandFigures(figureLibraries, common, prompter);
    PictureServices pictureServices;
    pictureServices.prompter = &prompter;
    PictureCache pictures;
    ctx.figures = &figureLibraries;
    ctx.pictures = &pictures;
    ctx.pictureServices = &pictureServices;
    ScreenFontMeasurer fonts;
    PictureCachePreloader preloader(pictures);
    PlanReadEnv env;
    env.prompter = &prompter;
    env.fonts = &fonts;
    env.checkReadonly = settings.checkReadonlyAttribute;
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
    PlanSet plans;
    ActivePlanState state;
    plans.CreateStartupPlan(state);
    Plan& plan = plans.At(0);
    try {
        if (!ReadPlan(plan, path, env)) return 1;
    } catch (const KrvvuError& e) {
        return fail(e.Text());
    }
    plan.fileName = path;
    state.currentFileName = path;
    for (const QString& name : hiddenLayers) plan.Layers().SetLayerVisible(QStringToAnsi(name), false);

    ViewState& view = ctx.view;
    RasterCanvas canvas(width, height);
    ctx.mainCanvas = &canvas;
    ctx.settings = settings;
    if (zoom) {
        view.zoomSetting = *zoom;
        view.viewOrigin = {ox, oy};
        ApplyZoomSetting(view);
    } else {
        FixedViewHost host(QSize(width, height));
        ViewNavigator nav(ctx, plans, state, host, settings);
        const PlanPoint saved = view.viewOrigin;  // the reader put the plan's saved origin there
        SetUpUnits(settings.metricMode, nav);
        view.viewOrigin = saved;
        nav.ShowOpenedPlan();
    }

    ctx.planFileName = plan.fileName;
    RepaintView(ctx, &plan, canvas);
    if (!canvas.Image().save(out, "PNG")) return fail(QStringLiteral("cannot write ") + out);
    return 0;
}

}  // namespace krvvu
