#include <QImage>
#include <cstdio>

#include "app/CommandOptions.h"
#include "app/CommandPlan.h"
#include "app/Commands.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/RepaintIndex.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"
#include "session/DisplayCommands.h"
#include "session/ViewNavigator.h"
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
    "  --answer WORD         answer to questions while reading (yes, no, cancel, ignore, retry)\n"
    "  --small-png           compress the PNG harder: a smaller file, written more slowly\n";

// QImage's PNG quality: 80 gives zlib's fastest level, which leaves a picture
// for looking at a little larger and writes it several times faster; -1 keeps
// zlib's default level.
constexpr int kFastPngQuality = 80;
constexpr int kSmallPngQuality = -1;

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
    HideSwitches hide;
    if (auto h = take("--hide")) {
        if (auto err = ParseHideList(*h, hide)) return fail(*err);
    }
    bool layerMissing = false;
    const QStringList hiddenLayers = TakeOptions(args, QStringLiteral("--hide-layer"), &layerMissing);
    missing = missing || layerMissing;
    const bool metric = args.removeAll(QStringLiteral("--metric")) > 0;
    const bool smallPng = args.removeAll(QStringLiteral("--small-png")) > 0;
    if (missing) return fail(QStringLiteral("an option is missing its value; see krvvu render --help"));

    QString path;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('-'))) return fail(QStringLiteral("unknown option ") + a);
        if (!path.isEmpty()) return fail(QStringLiteral("render takes one plan"));
        path = a;
    }
    if (path.isEmpty()) return fail(QStringLiteral("render needs a plan file; see krvvu render --help"));
    if (out.isEmpty()) return fail(QStringLiteral("render needs -o OUT.png"));

    CommandPlan loaded(common.answer);
    if (auto err = loaded.Load(path, common, metric, hiddenLayers)) {
        if (err->isEmpty()) return 1;
        return fail(*err);
    }
    DrawContext& ctx = loaded.ctx;
    ctx.hideText = hide.text;
    ctx.hideDimensions = hide.dimensions;
    ctx.hidePictures = hide.pictures;
    Plan& plan = loaded.ThePlan();
    const Settings& settings = loaded.settings;

    ViewState& view = ctx.view;
    RasterCanvas canvas(width, height);
    ctx.mainCanvas = &canvas;
    if (zoom) {
        view.zoomSetting = *zoom;
        view.viewOrigin = {ox, oy};
        ApplyZoomSetting(view);
    } else {
        FixedViewHost host(QSize(width, height));
        ViewNavigator nav(ctx, loaded.plans, loaded.state, host, loaded.settings);
        const PlanPoint saved = view.viewOrigin;  // the reader put the plan's saved origin there
        SetUpUnits(settings.metricMode, nav);
        view.viewOrigin = saved;
        nav.ShowOpenedPlan();
    }

    // A view of a part of the plan draws only what can reach it; a fitted
    // view shows every element, and measuring them first would only cost.
    RepaintIndex index;
    if (zoom) ctx.repaintIndex = &index;
    RepaintView(ctx, &plan, canvas);
    ctx.repaintIndex = nullptr;
    if (!canvas.Image().save(out, "PNG", smallPng ? kSmallPngQuality : kFastPngQuality))
        return fail(QStringLiteral("cannot write ") + out);
    return 0;
}

}  // namespace krvvu
