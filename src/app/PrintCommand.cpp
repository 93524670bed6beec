// krvvu print: a plan printed to scale without a window, through the same
// print arithmetic and print job as the print setup, onto a PDF file or a
// printer that CUPS knows. It starts where the setup starts: the fill scale,
// the stored margins (0.8 inch when none are stored), the printer's default
// paper; and it refuses a ratio at which the plan would not fit, as the
// setup's ratio entry would.
#include <QLocale>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/CommandPlan.h"
#include "app/PrintCommand.h"
#include "plan/Plan.h"
#include "print/PrintGeometry.h"
#include "print/PrintLoop.h"
#include "print/PrinterJob.h"
#include "print/Snapshot.h"
#include "settings/Folders.h"
#include "settings/SettingsGroups.h"

namespace krvvu {

namespace {

// The print options; snapshot, center and no-center are switches without a value.
std::vector<OptionSpec> PrintOptions() {
    return {
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("The PDF file to write (600 dpi, no unprintable border)."),
         QStringLiteral("OUT.pdf")},
        {{QStringLiteral("printer")},
         QStringLiteral("A printer that CUPS knows, instead of a PDF."),
         QStringLiteral("NAME")},
        {{QStringLiteral("scale")},
         QStringLiteral("fill: fill the paper (default); N: print at 1:N, from 10 to 10000 and not below the fill "
                        "scale."),
         QStringLiteral("fill|N")},
        {{QStringLiteral("paper")},
         QStringLiteral("Paper by name (A4, Letter, Legal, A3...); default the printer's."),
         QStringLiteral("NAME")},
        {{QStringLiteral("orientation")},
         QStringLiteral("portrait or landscape."),
         QStringLiteral("portrait|landscape")},
        {{QStringLiteral("margins")},
         QStringLiteral("Page margins in inches (default the stored ones, else 0.8)."),
         QStringLiteral("T,L,R,B")},
        {{QStringLiteral("text-factor")},
         QStringLiteral("Printed text size in percent of the plan's (default the setting \"Text Size Factor\")."),
         QStringLiteral("P")},
        {{QStringLiteral("max-text")},
         QStringLiteral("Largest printed text size in points, 0 for none (default the stored one)."),
         QStringLiteral("PT")},
        {{QStringLiteral("min-text")},
         QStringLiteral("Smallest printed text size in points, 0 for none (default the stored one)."),
         QStringLiteral("PT")},
        {{QStringLiteral("snapshot")},
         QStringLiteral("Print a picture of the whole plan fitted to the page, without a scale; the page turns "
                        "by the plan's shape."),
         {}},
        {{QStringLiteral("center")}, QStringLiteral("Centre the plan inside the margins."), {}},
        {{QStringLiteral("no-center")},
         QStringLiteral("Place the plan at the top-left margins (default: the setting \"Center Printed Plan\")."),
         {}},
    };
}

// Four margins "T,L,R,B" in inches, none negative.
std::optional<PageMargins> ParseMargins(const QString& text) {
    // Exactly four comma-separated numbers, top, left, right and bottom, with a dot as decimal
    // mark; "0.5, 1,1,0.5" gives top 0.5, left 1, right 1 and bottom 0.5, while "1,2,3" or a
    // negative part gives nothing.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || v[i] < 0) return std::nullopt;
    }
    PageMargins m;
    m.top = v[0];
    m.left = v[1];
    m.right = v[2];
    m.bottom = v[3];
    return m;
}

// Margins that leave less than an inch between them are pulled back, as
// the setup's entries are.
PageMargins ClampMargins(PageMargins m, const PrinterMetrics& p) {
    // The sheet in inches is physical pixels over dots per inch; a zero resolution gives a sheet
    // of 0 instead of dividing by zero.
    const double sheetW = p.dpiX ? double(p.physW) / p.dpiX : 0;
    const double sheetH = p.dpiY ? double(p.physH) / p.dpiY : 0;
    // Each margin is clamped against its opposite, top before bottom and left before right, so the
    // second of each pair is checked against the already clamped first.
    m.top = ClampMargin(m.top, m.bottom, sheetH);
    m.bottom = ClampMargin(m.bottom, m.top, sheetH);
    m.left = ClampMargin(m.left, m.right, sheetW);
    m.right = ClampMargin(m.right, m.left, sheetW);
    return m;
}

// Always in the C locale, so the decimal mark is a dot whatever the user's locale; a printed width
// of 8.27 inches gives "210.1 mm" in metric mode and "8.27\"" otherwise.
QString PrintedSizeText(const PrintGeometry& g, bool metricMode) {
    const QLocale c = QLocale::c();
    if (metricMode) {
        return c.toString(g.printedW * 25.4, 'f', 1) + QStringLiteral(" mm x ") +
               c.toString(g.printedH * 25.4, 'f', 1) + QStringLiteral(" mm");
    }
    return c.toString(g.printedW, 'f', 2) + QStringLiteral("\" x ") + c.toString(g.printedH, 'f', 2) +
           QStringLiteral("\"");
}

// Every option is checked before the plan is read, then the plan is printed either as a snapshot
// or to scale; the ratio and printed size go to stdout.
int RunPrint(const ParsedCommand& command) {
    const CommonOptions& common = command.Common();
    auto usage = [&](const QString& msg) { return command.UsageError(msg); };
    // An option that is absent gives nullopt, so an option given with an empty value still counts
    // as given.
    auto take = [&](const char* name) -> std::optional<QString> {
        const QString option = QLatin1String(name);
        if (!command.IsSet(option)) return std::nullopt;
        return command.Value(option);
    };
    PrinterChoice choice;
    if (auto o = take("output")) choice.pdfFile = *o;
    if (auto o = take("printer")) choice.printerName = *o;
    if (auto o = take("paper")) choice.paper = *o;
    const auto scale = take("scale");
    const auto orientation = take("orientation");
    const auto margins = take("margins");
    const bool centreOn = command.IsSet(QStringLiteral("center"));
    const bool centreOff = command.IsSet(QStringLiteral("no-center"));
    // Both or neither of a PDF file and a printer name is refused.
    if (choice.pdfFile.isEmpty() == choice.printerName.isEmpty())
        return usage(QStringLiteral("print needs either -o OUT.pdf or --printer NAME"));
    if (centreOn && centreOff) return usage(QStringLiteral("--center and --no-center exclude each other"));

    // 0 stands for the fill scale; a number has to lie between the manual ratio limits.
    int scaleN = 0;
    if (scale && *scale != QLatin1String("fill")) {
        bool ok = false;
        scaleN = scale->toInt(&ok);
        if (!ok || scaleN < kMinManualRatio || scaleN > kMaxManualRatio)
            return usage(QStringLiteral("--scale takes fill or a ratio from %1 to %2")
                             .arg(kMinManualRatio)
                             .arg(kMaxManualRatio));
    }
    if (orientation) {
        if (*orientation == QLatin1String("portrait"))
            choice.orientation = PaperOrientation::Portrait;
        else if (*orientation == QLatin1String("landscape"))
            choice.orientation = PaperOrientation::Landscape;
        else
            return usage(QStringLiteral("--orientation takes portrait or landscape"));
    }
    std::optional<PageMargins> givenMargins;
    if (margins) {
        givenMargins = ParseMargins(*margins);
        if (!givenMargins) return usage(QStringLiteral("--margins takes four inch values T,L,R,B, none negative"));
    }
    // The printed text sizes: whole numbers in a sane range, each optional.
    struct TextSizeOption {
        const char* name;
        int low, high;
        std::optional<int> value;
    };
    // The order matters: textSizes[0], [1] and [2] are read by position further down as the text
    // factor, the largest and the smallest size.
    TextSizeOption textSizes[] = {{"text-factor", 1, 1000, {}}, {"max-text", 0, 1000, {}}, {"min-text", 0, 1000, {}}};
    for (TextSizeOption& t : textSizes) {
        const auto given = take(t.name);
        if (!given) continue;
        bool ok = false;
        const int v = given->toInt(&ok);
        if (!ok || v < t.low || v > t.high)
            return usage(QStringLiteral("--%1 takes a whole number from %2 to %3")
                             .arg(QLatin1String(t.name))
                             .arg(t.low)
                             .arg(t.high));
        t.value = v;
    }
    const QStringList plans = command.Positional();
    // More than one plan is refused before a missing plan is checked.
    if (plans.size() > 1) return usage(QStringLiteral("print takes one plan"));
    if (plans.isEmpty()) return usage(QStringLiteral("print needs a plan file; see krvvu print --help"));
    const QString& path = plans.first();

    CommandPlan loaded(common.answer);
    // No hidden layers and no forced metric mode: the view's metric mode comes from the settings.
    if (auto err = loaded.Load(path, common, false, {})) {
        if (!err->isEmpty()) PrintError(*err);
        return kExitFileError;
    }
    QString error;
    // The printer or PDF is opened before the snapshot choice, so a bad printer name fails on both
    // paths.
    std::shared_ptr<QPrinter> printer = OpenPrinter(choice, &error);
    if (!printer) {
        PrintError(error);
        return kExitFileError;
    }
    if (command.IsSet(QStringLiteral("snapshot"))) {
        // A snapshot is fitted to the page without a scale, so these three options are refused on
        // this path.
        if (scale || orientation || margins)
            return usage(QStringLiteral("--snapshot takes no --scale, --orientation or --margins"));
        // An empty plan is refused here, before any picture is made.
        if (loaded.ThePlan().Count() == 0) {
            PrintError(QStringLiteral("no drawing elements to print"));
            return kExitFileError;
        }
        const QImage picture = SnapshotPicture(loaded.ctx, loaded.ThePlan(), &error);
        if (picture.isNull()) {
            PrintError(error);
            return kExitFileError;
        }
        if (auto failed = PrintSnapshotPage(picture, *printer)) {
            PrintError(*failed);
            return kExitFileError;
        }
        std::printf("snapshot: %d x %d pixels, %s\n", picture.width(), picture.height(),
                    SnapshotIsPortrait(picture.size()) ? "portrait" : "landscape");
        return 0;
    }
    const Settings& settings = loaded.settings;
    const bool metric = loaded.ctx.view.metricMode;
    PageMargins m;
    if (givenMargins) {
        m = *givenMargins;
    } else {
        // Without --margins the stored ones are read from the --settings file, or else from the
        // default settings file.
        const QString ini = common.settingsFile.isEmpty() ? DefaultFolderTable().settingsFile : common.settingsFile;
        const PaperMargins stored = ReadPaperMargins(ini, PaperMargins{});
        m.top = stored.top;
        m.left = stored.left;
        m.right = stored.right;
        m.bottom = stored.bottom;
    }

    // The overrides go into ctx.settings, the copy drawing uses, while loaded.settings keeps the
    // values read for centring and line boldness.
    if (textSizes[0].value) loaded.ctx.settings.textSizeFactor = *textSizes[0].value;
    if (textSizes[1].value) loaded.ctx.settings.maxPrintedTextSize = *textSizes[1].value;
    if (textSizes[2].value) loaded.ctx.settings.minPrintedTextSize = *textSizes[2].value;
    Plan& plan = loaded.ThePlan();
    const NormalisedPlan normalised = NormalisePlan(loaded.ctx, plan);
    GeometryInputs in = GeometryInputsFor(*printer, m, normalised.extent, settings, metric);
    // The clamped margins are written back to both in and m, so the geometry and the page print
    // use the same margins.
    in.margins = m = ClampMargins(m, in.printer);
    // Ratio 0 gives the fill geometry, whose fitN is the smallest ratio that still fits; with fitN
    // 137, --scale 100 is a usage error and --scale 200 is accepted.
    const PrintGeometry fill = RecomputeGeometry(in, 0);
    if (scaleN != 0 && scaleN < fill.fitN) {
        return usage(QStringLiteral("the plan does not fit the paper at 1:%1; the smallest ratio that fits is 1:%2")
                         .arg(scaleN)
                         .arg(fill.fitN));
    }
    // Every print is made at a whole ratio: the fill scale is rounded to its 1:N.
    const PrintGeometry g = RecomputeGeometry(in, scaleN == 0 ? fill.fitN : scaleN);

    PrintPageOptions options;
    // --center turns centring on, --no-center turns it off, and with neither the stored setting
    // decides.
    options.centre = centreOn || (!centreOff && settings.centerPrintedPlan);
    options.lineBoldness = settings.printLineBoldness;
    const PrintPageResult result = PrintPlanPage(loaded.ctx, plan, g, m, options, *printer);
    if (result.error) {
        PrintError(*result.error);
        return kExitFileError;
    }
    // Skipped arcs are reported on stderr, and the exit status stays success.
    if (auto msg = SkippedArcsMessage(result.skippedArcs)) PrintError(QString::fromStdString(*msg));
    // Both result lines go to stdout; all other messages go to stderr.
    std::printf("scale: %s\n", RatioText(g.n, metric).c_str());
    std::printf("printed size: %s\n", PrintedSizeText(g, metric).toUtf8().constData());
    return kExitSuccess;
}

}  // namespace

// The print entry, built like the other subcommands'; a ratio below the fill scale is reported as
// wrong usage.
const Subcommand kPrintCommand = {
    "print",
    "PLAN (-o OUT.pdf | --printer NAME) [options]",
    "print a plan to scale on one sheet",
    "Prints the plan to scale on one sheet, into a PDF file or on a printer that\n"
    "CUPS knows, and prints the ratio and the printed size on stdout.",
    "Exit status: 0 printed, 1 the plan could not be read or the print failed,\n"
    "2 wrong usage (a ratio below the fill scale included).\n",
    PrintOptions,
    RunPrint,
};

}  // namespace krvvu
