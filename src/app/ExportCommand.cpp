// krvvu export: plans written to files of another format, chosen by the
// output's extension or by --format. Each format is a row of the format
// table with its own options and writer.
#include <QDir>
#include <QFileInfo>
#include <QSize>
#include <cstdio>
#include <map>
#include <memory>

#include "app/CommandOptions.h"
#include "app/CommandPlan.h"
#include "app/Commands.h"
#include "draw/render/Extent.h"
#include "export/DxfExport.h"
#include "export/EmfExport.h"
#include "export/PictureExport.h"
#include "export/VectorExport.h"
#include "session/ZoomTable.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

constexpr int kUsageError = 2;
constexpr int kFileError = 1;

const char* kExportHelp =
    "Usage: krvvu export PLAN -o OUT.EXT [options]\n"
    "       krvvu export PLAN... -o FOLDER --format EXT [options]\n"
    "\n"
    "Writes the plan to a file whose format the extension of OUT chooses.\n"
    "Formats: .dxf (a DXF drawing, one drawing unit per pixel at the reference\n"
    "zoom: inches in USA mode); .emf, .svg and .pdf (the same drawing as an\n"
    "enhanced metafile, an SVG or a one-page PDF of its size, 96 pixels to the\n"
    "inch); .bmp, .gif, .jpg and .png (a picture of the whole plan at the\n"
    "smallest zoom that holds it).\n"
    "With -o naming a folder, each plan is written into it as its own name\n"
    "with the extension of --format; a plan that cannot be read or written is\n"
    "reported and the others are still written.\n"
    "  -o, --output OUT      the file to write, or an existing folder\n"
    "  --format EXT          the format when OUT is a folder (dxf, emf, svg, pdf,\n"
    "                        bmp, gif, jpg, png); with a file it overrides the\n"
    "                        extension\n"
    "  --settings FILE.ini   read settings from this file instead of the user's\n"
    "  --figures DIR         folder of figure libraries\n"
    "  --answer WORD         answer to questions while reading (yes, no, cancel, ignore, retry)\n"
    "  --hide LIST           the view hides text, dimensions and/or pictures (comma list)\n"
    "  --hide-layer NAME     the view hides a layer (repeatable)\n"
    "DXF options:\n"
    "  --dxf-version V       2000 (AC1015, the default) or 14 (AC1014)\n"
    "  --layers MODE         one: the entire plan on one DXF layer (default);\n"
    "                        each: each visible layer to a DXF layer of its name\n"
    "                        (hidden layers are declared, empty);\n"
    "                        all: every layer to a DXF layer of its name\n"
    "  --export-hidden-text  export texts although the view hides them\n"
    "  --export-hidden-dimensions  export dimensions although the view hides them\n"
    "Picture options:\n"
    "  --size WxH            the picture's size in pixels (default: the longer side\n"
    "                        800 pixels, the other by the plan's aspect)\n"
    "Exit status: 0 written, 1 the plan could not be read or the file written,\n"
    "2 wrong usage.\n";

// One output format: its options, taken out of the arguments before the
// plan is read, and its writer.
class ExportFormat {
public:
    virtual ~ExportFormat() = default;
    // The usage error line for a bad option value.
    virtual std::optional<QString> TakeOptions(QStringList& args) = 0;
    // The error line when the file cannot be written.
    virtual std::optional<QString> Write(CommandPlan& loaded, const QString& out) = 0;
};

class DxfFormat final : public ExportFormat {
public:
    std::optional<QString> TakeOptions(QStringList& args) override {
        bool missing = false;
        if (auto v = TakeOption(args, QStringLiteral("--dxf-version"), &missing)) {
            if (*v == QLatin1String("2000"))
                options_.version = DxfVersion::R2000;
            else if (*v == QLatin1String("14"))
                options_.version = DxfVersion::R14;
            else
                missing = true;
        }
        if (missing) return QStringLiteral("--dxf-version takes 2000 or 14");
        if (auto v = TakeOption(args, QStringLiteral("--layers"), &missing)) {
            if (*v == QLatin1String("one"))
                options_.layers = DxfLayerMode::OneLayer;
            else if (*v == QLatin1String("each"))
                options_.layers = DxfLayerMode::EachVisibleLayer;
            else if (*v == QLatin1String("all"))
                options_.layers = DxfLayerMode::EachLayer;
            else
                missing = true;
        }
        if (missing) return QStringLiteral("--layers takes one, each or all");
        options_.exportHiddenText = args.removeAll(QStringLiteral("--export-hidden-text")) > 0;
        options_.exportHiddenDimensions = args.removeAll(QStringLiteral("--export-hidden-dimensions")) > 0;
        return std::nullopt;
    }

    std::optional<QString> Write(CommandPlan& loaded, const QString& out) override {
        return ExportPlanToDxf(loaded.ctx, loaded.ThePlan(), options_, out);
    }

private:
    DxfExportOptions options_;
};

// An enhanced metafile of the whole plan, drawn as the DXF export draws it.
class EmfFormat final : public ExportFormat {
public:
    std::optional<QString> TakeOptions(QStringList&) override { return std::nullopt; }
    std::optional<QString> Write(CommandPlan& loaded, const QString& out) override {
        return ExportPlanToEmf(loaded.ctx, loaded.ThePlan(), out);
    }
};

// The same drawing as the EMF, as vectors through Qt's SVG generator or PDF writer.
class VectorFormat final : public ExportFormat {
public:
    using Writer = std::optional<QString> (*)(const DrawContext&, const Plan&, const QString&);
    explicit VectorFormat(Writer write) : write_(write) {}
    std::optional<QString> TakeOptions(QStringList&) override { return std::nullopt; }
    std::optional<QString> Write(CommandPlan& loaded, const QString& out) override {
        return write_(loaded.ctx, loaded.ThePlan(), out);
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

    std::optional<QString> TakeOptions(QStringList& args) override {
        bool missing = false;
        if (auto v = TakeOption(args, QStringLiteral("--size"), &missing)) {
            int w = 0, h = 0;
            if (!ParsePair(*v, QLatin1Char('x'), w, h) || w < 1 || h < 1) missing = true;
            size_ = QSize(w, h);
        }
        if (missing) return QStringLiteral("--size takes WIDTHxHEIGHT in pixels");
        return std::nullopt;
    }

    std::optional<QString> Write(CommandPlan& loaded, const QString& out) override {
        Plan& plan = loaded.ThePlan();
        ZoomTable table;
        table.Fill(loaded.ctx.view.metricMode);
        std::vector<int32_t> steps;
        for (int s = 0; s < kZoomSteps; ++s) steps.push_back(table.Zoom(s));
        QSize size = size_;
        if (size.isEmpty()) {
            const BitmapSizeModel start(PlanAspect(ComputePlanExtent(loaded.ctx, plan)));
            size = QSize(std::max(start.Width(), 1), std::max(start.Height(), 1));
        }
        return ExportPlanPicture(loaded.ctx, plan, steps, format_, out, size.width(), size.height());
    }

private:
    PictureFormat format_;
    QSize size_;
};

// The format table: extension (lower case) to format.
std::unique_ptr<ExportFormat> FormatFor(const QString& extension) {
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

}  // namespace

int RunExportCommand(const QStringList& arguments) {
    QStringList args = arguments;
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kExportHelp, stdout);
        return 0;
    }
    auto usage = [](const QString& msg) {
        PrintError(msg);
        return kUsageError;
    };
    CommonOptions common;
    if (auto err = TakeCommonOptions(args, common)) return usage(*err);
    bool missing = false;
    auto take = [&](const char* name) {
        bool m = false;
        auto v = TakeOption(args, QString::fromLatin1(name), &m);
        missing = missing || m;
        return v;
    };
    QString out;
    if (auto o = take("-o")) out = *o;
    if (auto o = take("--output")) out = *o;
    QString formatName;
    if (auto f = take("--format")) formatName = f->toLower();
    HideSwitches hide;
    if (auto h = take("--hide")) {
        if (auto err = ParseHideList(*h, hide)) return usage(*err);
    }
    bool layerMissing = false;
    const QStringList hiddenLayers = TakeOptions(args, QStringLiteral("--hide-layer"), &layerMissing);
    if (missing || layerMissing)
        return usage(QStringLiteral("an option is missing its value; see krvvu export --help"));
    if (out.isEmpty()) return usage(QStringLiteral("export needs -o OUT.dxf or -o FOLDER --format EXT"));
    const bool toFolder = QFileInfo(out).isDir();
    if (toFolder && formatName.isEmpty())
        return usage(QStringLiteral("exporting into the folder %1 needs --format EXT").arg(out));
    if (formatName.isEmpty()) formatName = QFileInfo(out).suffix().toLower();
    std::unique_ptr<ExportFormat> format = FormatFor(formatName);
    if (!format) {
        return usage(QStringLiteral("cannot export to %1: the format is one of dxf, emf, svg, pdf, bmp, gif, jpg, png")
                         .arg(toFolder ? formatName : out));
    }
    if (auto err = format->TakeOptions(args)) return usage(*err);

    QStringList plans;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('-'))) return usage(QStringLiteral("unknown option ") + a);
        plans.append(a);
    }
    if (plans.isEmpty()) return usage(QStringLiteral("export needs a plan file; see krvvu export --help"));
    if (plans.size() > 1 && !toFolder)
        return usage(QStringLiteral("several plans need -o FOLDER, an existing folder"));

    // Each plan to its own file; two plans of the same name would write one
    // file twice, so the later one is refused rather than overwriting.
    int status = 0;
    std::map<QString, QString> writtenFrom;
    for (const QString& path : plans) {
        const QString target =
            toFolder ? QDir(out).filePath(QFileInfo(path).completeBaseName() + QLatin1Char('.') + formatName) : out;
        const QString key = QFileInfo(target).absoluteFilePath();
        if (auto it = writtenFrom.find(key); it != writtenFrom.end()) {
            PrintError(QStringLiteral("cannot export %1: %2 is written from %3").arg(path, target, it->second));
            status = kFileError;
            continue;
        }
        CommandPlan loaded(common.answer);
        if (auto err = loaded.Load(path, common, false, hiddenLayers)) {
            if (!err->isEmpty()) PrintError(*err);
            status = kFileError;
            continue;
        }
        loaded.ctx.hideText = hide.text;
        loaded.ctx.hideDimensions = hide.dimensions;
        loaded.ctx.hidePictures = hide.pictures;
        if (auto err = format->Write(loaded, target)) {
            PrintError(*err);
            status = kFileError;
            continue;
        }
        writtenFrom.emplace(key, path);
        PrintError(QStringLiteral("Plan saved to: ") + target);
    }
    return status;
}

}  // namespace krvvu
