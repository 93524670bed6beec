// krvvu export: plans written to files of another format, chosen by the
// output's extension or by --format. Each format is a row of the format
// table with its own options and writer.
#include <QDir>
#include <QFileInfo>
#include <QSize>
#include <cstdio>
#include <map>
#include <memory>

#include "app/CommandLine.h"
#include "app/CommandOptions.h"
#include "app/CommandPlan.h"
#include "app/Commands.h"
#include "draw/render/Extent.h"
#include "export/DxfExport.h"
#include "export/EmfExport.h"
#include "export/PictureExport.h"
#include "export/VectorExport.h"
#include "plan/Plan.h"
#include "session/ZoomTable.h"

namespace krvvu {

namespace {

// The options of one format only; the others refuse them.
const QStringList kDxfOptions = {QStringLiteral("dxf-version"), QStringLiteral("layers"),
                                 QStringLiteral("export-hidden-text"), QStringLiteral("export-hidden-dimensions")};
// Together with kDxfOptions this forms the list RunExport checks against the chosen format's
// OwnOptions; a new format-specific option has to go into one of these lists, or formats that do
// not own it will not refuse it.
const QStringList kPictureOptions = {QStringLiteral("size")};

// The option table of the subcommand; the entries whose last field is empty are switches without a
// value and are only tested with IsSet.
std::vector<OptionSpec> ExportOptions() {
    return {
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("The file to write, or an existing folder."),
         QStringLiteral("OUT")},
        {{QStringLiteral("format")},
         QStringLiteral("The format when OUT is a folder (dxf, emf, svg, pdf, bmp, gif, jpg, png); with a file it "
                        "overrides the extension."),
         QStringLiteral("EXT")},
        {{QStringLiteral("hide")},
         QStringLiteral("The view hides text, dimensions and/or pictures (comma list)."),
         QStringLiteral("LIST")},
        {{QStringLiteral("hide-layer")},
         QStringLiteral("The view hides a layer (repeatable)."),
         QStringLiteral("NAME")},
        {{QStringLiteral("dxf-version")},
         QStringLiteral("DXF: 2000 (AC1015, the default) or 14 (AC1014)."),
         QStringLiteral("V")},
        {{QStringLiteral("layers")},
         QStringLiteral("DXF: one: the entire plan on one DXF layer (default); each: each visible layer to a DXF "
                        "layer of its name (hidden layers are declared, empty); all: every layer to a DXF layer of "
                        "its name."),
         QStringLiteral("MODE")},
        {{QStringLiteral("export-hidden-text")}, QStringLiteral("DXF: export texts although the view hides them."), {}},
        {{QStringLiteral("export-hidden-dimensions")},
         QStringLiteral("DXF: export dimensions although the view hides them."),
         {}},
        {{QStringLiteral("size")},
         QStringLiteral("Pictures: the size in pixels (default: the longer side 800 pixels, the other by the plan's "
                        "aspect)."),
         QStringLiteral("WxH")},
    };
}

// One output format: its options, taken out of the arguments before the
// plan is read, and its writer.
class ExportFormat {
public:
    // Formats are owned through std::unique_ptr<ExportFormat>, so the destructor has to be
    // virtual.
    virtual ~ExportFormat() = default;
    // The usage error line for a bad option value.
    virtual std::optional<QString> TakeOptions(const ParsedCommand& command) = 0;
    // The format's own options, which other formats refuse.
    virtual QStringList OwnOptions() const { return {}; }
    // The error line when the file cannot be written; lines about what a
    // written file leaves out are added to *warnings.
    virtual std::optional<QString> Write(CommandPlan& loaded, const QString& out, QStringList* warnings) = 0;
};

// One object serves every plan of a run: TakeOptions fills options_ once, and Write then reuses it
// for each plan.
class DxfFormat final : public ExportFormat {
public:
    std::optional<QString> TakeOptions(const ParsedCommand& command) override {
        // Left alone when absent, so the version keeps the default that DxfExportOptions starts
        // with.
        if (command.IsSet(QStringLiteral("dxf-version"))) {
            const QString v = command.Value(QStringLiteral("dxf-version"));
            if (v == QLatin1String("2000"))
                options_.version = DxfVersion::R2000;
            else if (v == QLatin1String("14"))
                options_.version = DxfVersion::R14;
            else
                return QStringLiteral("--dxf-version takes 2000 or 14");
        }
        // The three words map one to one onto the layer modes; any other word, including an empty
        // value, is a usage error.
        if (command.IsSet(QStringLiteral("layers"))) {
            const QString v = command.Value(QStringLiteral("layers"));
            if (v == QLatin1String("one"))
                options_.layers = DxfLayerMode::OneLayer;
            else if (v == QLatin1String("each"))
                options_.layers = DxfLayerMode::EachVisibleLayer;
            else if (v == QLatin1String("all"))
                options_.layers = DxfLayerMode::EachLayer;
            else
                return QStringLiteral("--layers takes one, each or all");
        }
        // Both switches are always assigned, so an absent switch means false rather than keeping
        // an earlier value.
        options_.exportHiddenText = command.IsSet(QStringLiteral("export-hidden-text"));
        options_.exportHiddenDimensions = command.IsSet(QStringLiteral("export-hidden-dimensions"));
        return std::nullopt;
    }
    QStringList OwnOptions() const override { return kDxfOptions; }

    // loaded.ctx already carries the hide switches RunExport copied from --hide, so the DXF leaves
    // out what the view hides unless the export-hidden switches ask otherwise.
    std::optional<QString> Write(CommandPlan& loaded, const QString& out, QStringList* warnings) override {
        return ExportPlanToDxf(loaded.ctx, loaded.ThePlan(), options_, out, warnings);
    }

private:
    DxfExportOptions options_;
};

// An enhanced metafile of the whole plan, drawn as the DXF export draws it.
class EmfFormat final : public ExportFormat {
public:
    // Takes no options; because its OwnOptions is empty, RunExport has already refused every DXF
    // or picture option before this is called.
    std::optional<QString> TakeOptions(const ParsedCommand&) override { return std::nullopt; }
    std::optional<QString> Write(CommandPlan& loaded, const QString& out, QStringList* warnings) override {
        return ExportPlanToEmf(loaded.ctx, loaded.ThePlan(), out, warnings);
    }
};

// The same drawing as the EMF, as vectors through Qt's SVG generator or PDF writer.
class VectorFormat final : public ExportFormat {
public:
    using Writer = std::optional<QString> (*)(const DrawContext&, const Plan&, const QString&, QStringList*);
    // The writer is a plain function pointer, ExportPlanToSvg or ExportPlanToPdf as FormatFor
    // chooses, so one class serves both vector formats.
    explicit VectorFormat(Writer write) : write_(write) {}
    std::optional<QString> TakeOptions(const ParsedCommand&) override { return std::nullopt; }
    std::optional<QString> Write(CommandPlan& loaded, const QString& out, QStringList* warnings) override {
        return write_(loaded.ctx, loaded.ThePlan(), out, warnings);
    }

private:
    Writer write_;
};

// A picture of the whole plan, fitted into --size WxH pixels, or without it
// into the size the window's size form starts at (the longer side 800
// pixels). The file keeps the name given.
class PictureFileFormat final : public ExportFormat {
public:
    explicit PictureFileFormat(PictureFormat format) : format_(format) {}

    std::optional<QString> TakeOptions(const ParsedCommand& command) override {
        // Both sides must be at least one pixel; a value ParsePair cannot split at 'x', or one
        // such as 0x600, gives the usage error.
        if (command.IsSet(QStringLiteral("size"))) {
            int w = 0, h = 0;
            if (!ParsePair(command.Value(QStringLiteral("size")), QLatin1Char('x'), w, h) || w < 1 || h < 1)
                return QStringLiteral("--size takes WIDTHxHEIGHT in pixels");
            size_ = QSize(w, h);
        }
        return std::nullopt;
    }
    QStringList OwnOptions() const override { return kPictureOptions; }

    // The warnings list is not used: a picture file adds no lines about what it leaves out.
    std::optional<QString> Write(CommandPlan& loaded, const QString& out, QStringList*) override {
        Plan& plan = loaded.ThePlan();
        // The zoom table is filled for the view's metric mode, and its kZoomSteps zooms are passed
        // on as the steps the picture's zoom is chosen from.
        ZoomTable table;
        table.Fill(loaded.ctx.view.metricMode);
        std::vector<int32_t> steps;
        for (int s = 0; s < kZoomSteps; ++s) steps.push_back(table.Zoom(s));
        QSize size = size_;
        // A default-constructed QSize is invalid and so empty, which is how an absent --size is
        // recognised; the starting size then follows the plan's aspect, and std::max keeps each
        // side at least one pixel.
        if (size.isEmpty()) {
            const BitmapSizeModel start(PlanAspect(ComputePlanExtent(loaded.ctx, plan)));
            size = QSize(std::max(start.Width(), 1), std::max(start.Height(), 1));
        }
        return ExportPlanPicture(loaded.ctx, plan, steps, format_, out, size.width(), size.height());
    }

private:
    // The picture file type chosen by FormatFor from the extension.
    PictureFormat format_;
    // Stays the default invalid size unless --size was given.
    QSize size_;
};

// The format table: extension (lower case) to format.
std::unique_ptr<ExportFormat> FormatFor(const QString& extension) {
    // The extension must already be lower case; jpg and jpeg both give JPEG, and an unknown
    // extension gives nullptr, which RunExport reports as a usage error.
    if (extension == QLatin1String("dxf")) return std::make_unique<DxfFormat>();
    if (extension == QLatin1String("emf")) return std::make_unique<EmfFormat>();
    if (extension == QLatin1String("svg")) return std::make_unique<VectorFormat>(&ExportPlanToSvg);
    if (extension == QLatin1String("pdf")) return std::make_unique<VectorFormat>(&ExportPlanToPdf);
    if (extension == QLatin1String("bmp")) return std::make_unique<PictureFileFormat>(PictureFormat::Bmp);
    if (extension == QLatin1String("gif")) return std::make_unique<PictureFileFormat>(PictureFormat::Gif);
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return std::make_unique<PictureFileFormat>(PictureFormat::Jpeg);
    if (extension == QLatin1String("png")) return std::make_unique<PictureFileFormat>(PictureFormat::Png);
    return nullptr;
}

// Checks every option before any plan is read, so a usage error writes no file; then each plan is
// loaded, given the hide switches and written on its own.
int RunExport(const ParsedCommand& command) {
    // Returns whatever UsageError returns, the status the help text gives as 2 for wrong usage.
    auto usage = [&](const QString& msg) { return command.UsageError(msg); };
    const QString out = command.Value(QStringLiteral("output"));
    // Lower-cased so that --format PNG and --format png choose the same row.
    QString formatName = command.Value(QStringLiteral("format")).toLower();
    HideSwitches hide;
    if (command.IsSet(QStringLiteral("hide"))) {
        if (auto err = ParseHideList(command.Value(QStringLiteral("hide")), hide)) return usage(*err);
    }
    const QStringList hiddenLayers = command.Values(QStringLiteral("hide-layer"));
    if (out.isEmpty()) return usage(QStringLiteral("export needs -o OUT.dxf or -o FOLDER --format EXT"));
    // Only an output that already exists as a folder counts as one; a path that does not exist yet
    // is taken as the file to write.
    const bool toFolder = QFileInfo(out).isDir();
    if (toFolder && formatName.isEmpty())
        return usage(QStringLiteral("exporting into the folder %1 needs --format EXT").arg(out));
    // Without --format the output's suffix decides, for example "-o plan.PNG" gives "png"; with
    // --format given it wins over the suffix.
    if (formatName.isEmpty()) formatName = QFileInfo(out).suffix().toLower();
    std::unique_ptr<ExportFormat> format = FormatFor(formatName);
    // The message names the format word for a folder, and the whole output path for a file, since
    // the path is what chose the format there.
    if (!format) {
        return usage(QStringLiteral("cannot export to %1: the format is one of dxf, emf, svg, pdf, bmp, gif, jpg, png")
                         .arg(toFolder ? formatName : out));
    }
    // Every format-specific option is checked, for example --size with a .dxf output gives "--size
    // does not apply to .dxf files".
    for (const QString& option : kDxfOptions + kPictureOptions) {
        if (command.IsSet(option) && !format->OwnOptions().contains(option))
            return usage(QStringLiteral("--%1 does not apply to .%2 files").arg(option, formatName));
    }
    // Called once before the loop, so the values apply to every plan of the run.
    if (auto err = format->TakeOptions(command)) return usage(*err);

    const QStringList plans = command.Positional();
    if (plans.isEmpty()) return usage(QStringLiteral("export needs a plan file; see krvvu export --help"));
    // One output file can hold only one plan, so several plans are refused unless OUT is a folder.
    if (plans.size() > 1 && !toFolder) return usage(QStringLiteral("several plans need -o FOLDER, an existing folder"));

    // Each plan to its own file; two plans of the same name would write one
    // file twice, so the later one is refused rather than overwriting.
    int status = kExitSuccess;
    // Keyed by the target's absolute path and holding the plan written there; entries are only
    // added after a successful write, so a plan that failed does not block a later one with the
    // same name.
    std::map<QString, QString> writtenFrom;
    for (const QString& path : plans) {
        // In a folder the target is the plan's name without its last suffix plus the format, for
        // example old/house.plan with svg into out gives out/house.svg.
        const QString target =
            toFolder ? QDir(out).filePath(QFileInfo(path).completeBaseName() + QLatin1Char('.') + formatName) : out;
        const QString key = QFileInfo(target).absoluteFilePath();
        // Two plans such as a/house.plan and b/house.plan would both become house.dxf in the
        // folder; the second is refused and the run still goes on.
        if (auto it = writtenFrom.find(key); it != writtenFrom.end()) {
            PrintError(QStringLiteral("cannot export %1: %2 is written from %3").arg(path, target, it->second));
            status = kExitFileError;
            continue;
        }
        // A fresh CommandPlan for each plan, so settings, figures and the picture cache are set up
        // again every time, with the prompter answering as --answer says.
        CommandPlan loaded(command.Common().answer);
        // Metric mode is not forced here; the --hide-layer names are hidden after the plan is
        // read.
        if (auto err = loaded.Load(path, command.Common(), false, hiddenLayers)) {
            // An empty error line means the reader has already said why, so nothing more is
            // printed.
            if (!err->isEmpty()) PrintError(*err);
            status = kExitFileError;
            continue;
        }
        // The hide switches are set after Load, on the context each writer receives.
        loaded.ctx.hideText = hide.text;
        loaded.ctx.hideDimensions = hide.dimensions;
        loaded.ctx.hidePictures = hide.pictures;
        QStringList warnings;
        // On a failed write no warnings are printed and the target is not recorded.
        if (auto err = format->Write(loaded, target, &warnings)) {
            PrintError(*err);
            status = kExitFileError;
            continue;
        }
        // The file is written: what it leaves out is said, the status stays.
        for (const QString& line : warnings) PrintError(line);
        // Recorded only now, so only a file that was really written blocks later plans of the same
        // target.
        writtenFrom.emplace(key, path);
        // The success line also goes to stderr through PrintError.
        PrintError(QStringLiteral("Plan saved to: ") + target);
    }
    // 1 when any plan failed to load or write, even if others were written; 0 only when every plan
    // was.
    return status;
}

}  // namespace

// The entry CommandLine's table uses: name, usage lines, one-line summary, help text, exit-status
// text, option factory and runner.
const Subcommand kExportCommand = {
    "export",
    "PLAN -o OUT.EXT [options]\n"
    "       krvvu export PLAN... -o FOLDER --format EXT [options]",
    "write plans as DXF, EMF, SVG, PDF or pictures",
    "Writes the plan to a file whose format the extension of OUT chooses.\n"
    "Formats: .dxf (a DXF drawing, one drawing unit per pixel at the reference\n"
    "zoom: inches in USA mode); .emf, .svg and .pdf (the same drawing as an\n"
    "enhanced metafile, an SVG or a one-page PDF of its size, 96 pixels to the\n"
    "inch); .bmp, .gif, .jpg and .png (a picture of the whole plan at the\n"
    "smallest zoom that holds it).\n"
    "A pattern, wall ornament or outline with more strokes than real plans\n"
    "have is cut short in a .dxf, .emf, .svg or .pdf file, which says so.\n"
    "With -o naming a folder, each plan is written into it as its own name\n"
    "with the extension of --format; a plan that cannot be read or written is\n"
    "reported and the others are still written.",
    "Exit status: 0 written, 1 the plan could not be read or the file written,\n"
    "2 wrong usage.\n",
    ExportOptions,
    RunExport,
};

}  // namespace krvvu
