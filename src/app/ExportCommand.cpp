// krvvu export: a plan written to a file of another format, chosen by the
// output's extension. Each format is a row of the format table with its own
// options and writer; DXF is the only one so far.
#include <QFileInfo>
#include <QSize>
#include <cstdio>
#include <memory>

#include "app/CommandOptions.h"
#include "app/CommandPlan.h"
#include "app/Commands.h"
#include "draw/render/Extent.h"
#include "export/DxfExport.h"
#include "export/EmfExport.h"
#include "export/PictureExport.h"
#include "session/ZoomTable.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

constexpr int kUsageError = 2;
constexpr int kFileError = 1;

const char* kExportHelp =
    "Usage: krvvu export PLAN -o OUT.dxf [options]\n"
    "\n"
    "Writes the plan to a file whose format the extension of OUT chooses.\n"
    "Formats: .dxf (a DXF drawing, one drawing unit per pixel at the reference\n"
    "zoom: inches in USA mode); .emf (an enhanced metafile of the same drawing);\n"
    ".bmp, .gif, .jpg and .png (a picture of the whole\n"
    "plan at the smallest zoom that holds it).\n"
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
    HideSwitches hide;
    if (auto h = take("--hide")) {
        if (auto err = ParseHideList(*h, hide)) return usage(*err);
    }
    bool layerMissing = false;
    const QStringList hiddenLayers = TakeOptions(args, QStringLiteral("--hide-layer"), &layerMissing);
    if (missing || layerMissing)
        return usage(QStringLiteral("an option is missing its value; see krvvu export --help"));
    if (out.isEmpty()) return usage(QStringLiteral("export needs -o OUT.dxf"));
    const QString extension = QFileInfo(out).suffix().toLower();
    std::unique_ptr<ExportFormat> format = FormatFor(extension);
    if (!format) {
        return usage(
            QStringLiteral("cannot export to %1: the extension chooses the format, one of .dxf, .emf, .bmp, .gif, .jpg, .png")
                .arg(out));
    }
    if (auto err = format->TakeOptions(args)) return usage(*err);

    QString path;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('-'))) return usage(QStringLiteral("unknown option ") + a);
        if (!path.isEmpty()) return usage(QStringLiteral("export takes one plan"));
        path = a;
    }
    if (path.isEmpty()) return usage(QStringLiteral("export needs a plan file; see krvvu export --help"));

    CommandPlan loaded(common.answer);
    if (auto err = loaded.Load(path, common, false, hiddenLayers)) {
        if (!err->isEmpty()) PrintError(*err);
        return kFileError;
    }
    loaded.ctx.hideText = hide.text;
    loaded.ctx.hideDimensions = hide.dimensions;
    loaded.ctx.hidePictures = hide.pictures;
    if (auto err = format->Write(loaded, out)) {
        PrintError(*err);
        return kFileError;
    }
    PrintError(QStringLiteral("Plan saved to: ") + out);
    return 0;
}

}  // namespace krvvu
