// krvvu thumbnail: the preview a file manager shows for a plan file. The
// thumbnailer entry runs it as `krvvu thumbnail %i %o --size %s`.
#include "app/CommandLine.h"
#include "app/CommandOptions.h"
#include "app/CommandPlan.h"
#include "app/Commands.h"
#include "export/PlanThumbnail.h"

namespace krvvu {

namespace {

constexpr int kDefaultSide = 256;

std::vector<OptionSpec> ThumbnailOptions() {
    return {
        {{QStringLiteral("size")},
         QStringLiteral("The longer side in pixels (default 256, at most 4096)."),
         QStringLiteral("N")},
    };
}

int RunThumbnail(const ParsedCommand& command) {
    int side = kDefaultSide;
    if (command.IsSet(QStringLiteral("size"))) {
        bool ok = false;
        side = command.Value(QStringLiteral("size")).toInt(&ok);
        if (!ok || side < 1 || side > kMaxThumbnailSide)
            return command.UsageError(QStringLiteral("--size takes a whole number of pixels, 1..4096"));
    }
    const QStringList files = command.Positional();
    if (files.size() != 2)
        return command.UsageError(QStringLiteral("thumbnail takes a plan and a PNG file; see krvvu thumbnail --help"));

    CommandPlan loaded(command.Common().answer);
    if (auto err = loaded.Load(files[0], command.Common(), false, {})) {
        if (!err->isEmpty()) PrintError(*err);
        return kExitFileError;
    }
    const QImage image = DrawPlanThumbnail(loaded.ctx, loaded.ThePlan(), side);
    if (!image.save(files[1], "PNG")) {
        PrintError(QStringLiteral("Unable to write ") + files[1]);
        return kExitFileError;
    }
    return kExitSuccess;
}

}  // namespace

const Subcommand kThumbnailCommand = {
    "thumbnail",
    "PLAN OUT.png [--size N] [options]",
    "draw a small preview of a whole plan",
    "Draws the whole plan fitted into a square of N pixels, keeping its aspect,\n"
    "and saves it as a PNG, as file managers show plan files.",
    "Exit status: 0 written, 1 the plan could not be read or the file written,\n"
    "2 wrong usage.\n",
    ThumbnailOptions,
    RunThumbnail,
};

}  // namespace krvvu
