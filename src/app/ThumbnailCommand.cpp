// krvvu thumbnail: the preview a file manager shows for a plan file. The
// thumbnailer entry runs it as `krvvu thumbnail %i %o --size %s`.
#include <QBuffer>
#include <QFileInfo>

#include "app/CommandLine.h"
#include "app/CommandOptions.h"
#include "app/CommandPlan.h"
#include "app/Commands.h"
#include "app/ThumbnailDeadline.h"
#include "export/PlanThumbnail.h"

namespace krvvu {

namespace {

// The longer side used when --size is absent.
constexpr int kDefaultSide = 256;

// Encodes the image once in memory so the same bytes can be written by WritePlaceholder or by the
// deadline's watchdog without drawing anything again.
QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes the placeholder for a plan we do not draw; a file manager shows it
// as it would any preview, so the command ends as if it had drawn the plan.
int WritePlaceholder(const QString& output, const QByteArray& png, const QString& why) {
    // The reason goes to stderr, yet a written placeholder still returns kExitSuccess, so only a
    // failed write reports an error status.
    PrintError(why + QStringLiteral(": wrote a placeholder"));
    if (!WriteBytes(output, png)) {
        PrintError(QStringLiteral("Unable to write ") + output);
        return kExitFileError;
    }
    return kExitSuccess;
}

std::vector<OptionSpec> ThumbnailOptions() {
    return {
        {{QStringLiteral("size")},
         QStringLiteral("The longer side in pixels (default 256, at most 4096)."),
         QStringLiteral("N")},
    };
}

// Order matters: the size and argument checks come first, the placeholder is encoded, the
// input-size gate runs, and only then does the deadline start, so reading the plan is timed too.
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

    // Encoded before the deadline exists, because the watchdog takes these bytes at construction
    // and may need them at any moment after.
    const QByteArray placeholder = PngBytes(PlaceholderThumbnail(side));
    const QFileInfo input(files[0]);
    // Size is judged only for regular files; a missing or special path passes this gate and is
    // left to Load to reject.
    if (input.isFile() && input.size() > kMaxThumbnailInputBytes)
        return WritePlaceholder(files[1], placeholder, files[0] + QStringLiteral(" is too large to preview"));

    ThumbnailDeadline deadline(files[1], placeholder);
    CommandPlan loaded(command.Common().answer);
    if (auto err = loaded.Load(files[0], command.Common(), false, {})) {
        // Finish is called first, so the watchdog can no longer write the placeholder and end the
        // process while the load error is reported.
        deadline.Finish();
        if (!err->isEmpty()) PrintError(*err);
        return kExitFileError;
    }
    // Wired in only after loading; from the soft deadline on, the drawing sees this flag raised.
    loaded.ctx.budget.cancel = deadline.Cancel();
    const QImage image = DrawPlanThumbnail(loaded.ctx, loaded.ThePlan(), side);
    deadline.Finish();
    // Finish comes before this check, so Cancelled is settled. A raised flag means the drawing was
    // asked to stop, so the placeholder replaces the image.
    if (deadline.Cancelled())
        return WritePlaceholder(files[1], placeholder, files[0] + QStringLiteral(" takes too long to preview"));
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
