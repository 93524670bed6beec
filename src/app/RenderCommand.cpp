/*
 * Parses the render subcommand's options, loads one plan through CommandPlan, draws it onto a
 * raster canvas of the requested size and saves that canvas as a PNG. With --zoom the view is set
 * straight from the zoom and origin, and a repaint index limits drawing to what can reach the
 * view. Without --zoom, a navigator over a fixed-size host places the plan as opening it would.
 * Usage mistakes return through UsageError, while load and write failures return kExitFileError.
 * The Subcommand entry at the end ties the name, help text, RenderOptions and RunRender together.
 */
#include <QImage>
#include <cstdio>

#include "app/CommandLine.h"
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

// QImage's PNG quality: 80 gives zlib's fastest level, which leaves a picture
// for looking at a little larger and writes it several times faster; -1 keeps
// zlib's default level.
constexpr int kFastPngQuality = 80;
constexpr int kSmallPngQuality = -1;

// Each entry gives the option's names, its help line and, when it takes a value, that value's
// placeholder; an empty third field marks a plain switch such as --metric or --small-png.
std::vector<OptionSpec> RenderOptions() {
    return {
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("The PNG file to write."),
         QStringLiteral("OUT.png")},
        {{QStringLiteral("size")}, QStringLiteral("Image size (default 1200x1000)."), QStringLiteral("WxH")},
        {{QStringLiteral("zoom")},
         QStringLiteral("Plan units per pixel; the plan is not moved and the view's top left is --origin."),
         QStringLiteral("Z")},
        {{QStringLiteral("origin")},
         QStringLiteral("View origin in pixels at the zoom (with --zoom; default 0,0)."),
         QStringLiteral("X,Y")},
        {{QStringLiteral("metric")}, QStringLiteral("Metric mode (1 mm plan units)."), {}},
        {{QStringLiteral("small-png")},
         QStringLiteral("Compress the PNG harder: a smaller file, written more slowly."),
         {}},
        {{QStringLiteral("hide")},
         QStringLiteral("Hide text, dimensions and/or pictures (comma list)."),
         QStringLiteral("LIST")},
        {{QStringLiteral("hide-layer")}, QStringLiteral("Hide a layer (repeatable)."), QStringLiteral("NAME")},
    };
}

// Every option is checked before the plan is loaded, so wrong usage ends through the fail lambda
// without reading any file.
int RunRender(const ParsedCommand& command) {
    const CommonOptions& common = command.Common();
    auto fail = [&](const QString& msg) { return command.UsageError(msg); };
    const QString out = command.Value(QStringLiteral("output"));
    // Each side must be 1..20000: --size 800x600 gives an 800 by 600 canvas, while 0x600, 30000x10
    // or a string ParsePair rejects is a usage error.
    int width = 1200, height = 1000;
    if (command.IsSet(QStringLiteral("size"))) {
        if (!ParsePair(command.Value(QStringLiteral("size")), QLatin1Char('x'), width, height) || width < 1 ||
            height < 1 || width > 20000 || height > 20000)
            return fail(QStringLiteral("--size takes WxH, each 1..20000"));
    }
    // Left empty unless --zoom is given; whether it holds a value later chooses the fixed view and
    // the repaint index. Text that toInt cannot read, such as 1.5, and values below 1 are refused.
    std::optional<int> zoom;
    if (command.IsSet(QStringLiteral("zoom"))) {
        bool ok = false;
        zoom = command.Value(QStringLiteral("zoom")).toInt(&ok);
        if (!ok || *zoom < 1) return fail(QStringLiteral("--zoom takes a positive whole number"));
    }
    // Read even without --zoom, though only the zoomed branch below uses ox and oy.
    int ox = 0, oy = 0;
    if (command.IsSet(QStringLiteral("origin"))) {
        if (!ParsePair(command.Value(QStringLiteral("origin")), QLatin1Char(','), ox, oy))
            return fail(QStringLiteral("--origin takes X,Y"));
    }
    HideSwitches hide;
    if (command.IsSet(QStringLiteral("hide"))) {
        if (auto err = ParseHideList(command.Value(QStringLiteral("hide")), hide)) return fail(*err);
    }
    const QStringList hiddenLayers = command.Values(QStringLiteral("hide-layer"));
    const bool metric = command.IsSet(QStringLiteral("metric"));
    const QStringList plans = command.Positional();
    // Checked in this order, so `render a b` without -o reports the plan count rather than the
    // missing output.
    if (plans.size() > 1) return fail(QStringLiteral("render takes one plan"));
    if (plans.isEmpty()) return fail(QStringLiteral("render needs a plan file; see krvvu render --help"));
    if (out.isEmpty()) return fail(QStringLiteral("render needs -o OUT.png"));
    const QString& path = plans.first();

    CommandPlan loaded(common.answer);
    // A non-empty error is printed; an empty one prints nothing, but the command still exits with
    // kExitFileError.
    if (auto err = loaded.Load(path, common, metric, hiddenLayers)) {
        if (!err->isEmpty()) PrintError(*err);
        return kExitFileError;
    }
    DrawContext& ctx = loaded.ctx;
    // Set after Load, so the hide switches apply to this render whatever the load put in the
    // context.
    ctx.hideText = hide.text;
    ctx.hideDimensions = hide.dimensions;
    ctx.hidePictures = hide.pictures;
    Plan& plan = loaded.ThePlan();
    const Settings& settings = loaded.settings;

    ViewState& view = ctx.view;
    RasterCanvas canvas(width, height);
    // The context points at a canvas on this stack frame, so ctx must not draw through mainCanvas
    // once RunRender returns.
    ctx.mainCanvas = &canvas;
    if (zoom) {
        view.zoomSetting = *zoom;
        view.viewOrigin = {ox, oy};
        ApplyZoomSetting(view);
    } else {
        // The host reports the image size as the window, so the navigator fits or places the plan
        // for exactly width by height pixels.
        FixedViewHost host(QSize(width, height));
        ViewNavigator nav(ctx, loaded.plans, loaded.state, host, loaded.settings);
        // Whatever SetUpUnits leaves in viewOrigin is replaced by the origin the reader stored, so
        // ShowOpenedPlan starts from the plan's saved position.
        const PlanPoint saved = view.viewOrigin;  // the reader put the plan's saved origin there
        SetUpUnits(settings.metricMode, nav);
        view.viewOrigin = saved;
        nav.ShowOpenedPlan();
    }

    // A view of a part of the plan draws only what can reach it; a fitted
    // view shows every element, and measuring them first would only cost.
    RepaintIndex index;
    // The index is a local, so the pointer is cleared right after the repaint and the context
    // never keeps it.
    if (zoom) ctx.repaintIndex = &index;
    RepaintView(ctx, &plan, canvas);
    ctx.repaintIndex = nullptr;
    const bool smallPng = command.IsSet(QStringLiteral("small-png"));
    // --small-png passes -1 (zlib's default level); otherwise 80 is passed for the faster write.
    if (!canvas.Image().save(out, "PNG", smallPng ? kSmallPngQuality : kFastPngQuality)) {
        PrintError(QStringLiteral("cannot write ") + out);
        return kExitFileError;
    }
    return kExitSuccess;
}

}  // namespace

const Subcommand kRenderCommand = {
    "render",
    "PLAN -o OUT.png [options]",
    "draw a plan into a PNG picture",
    "Draws the plan as the viewer's plan image would show it and saves a PNG.\n"
    "Without --zoom the plan is shown as opening it does: its saved view when\n"
    "\"Use Saved Zoom And Position\" is set and it has one, else fitted to the image.",
    "Exit status: 0 written, 1 the plan could not be read or the file written,\n"
    "2 wrong usage.\n",
    RenderOptions,
    RunRender,
};

}  // namespace krvvu
