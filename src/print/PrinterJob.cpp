/*
 * Connects a plan to Qt printing. NormalisePlan moves the plan so its extent starts at (0, 0) and
 * returns the old corner for RestorePlanCorner. GeometryInputsFor gathers the printer metrics,
 * margins, extent, scale corrections and screen dpi for the geometry step. PrintPlanPage then
 * draws the normalised plan onto one page at the resulting factors. OpenPrinter builds a QPrinter
 * for either a PDF file or a named printer, with an optional paper and orientation, for prints run
 * without dialogs.
 */
#include "print/PrinterJob.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <exception>

#include "draw/canvas/PaintDeviceCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "plan/Errors.h"
#include "plan/Plan.h"
#include "print/PrintLoop.h"
#include "print/TextPrePass.h"
#include "settings/Settings.h"

namespace krvvu {

PrinterMetrics ReadPrinterMetrics(const QPrinter& printer) {
    PrinterMetrics m;
    // page is the printable area and paper the whole sheet, both in device pixels; the offsets
    // give where the printable area starts on the sheet.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    m.dpiX = printer.logicalDpiX();
    m.dpiY = printer.logicalDpiY();
    m.pageW = RoundInt(page.width());
    m.pageH = RoundInt(page.height());
    m.physW = RoundInt(paper.width());
    m.physH = RoundInt(paper.height());
    m.offX = RoundInt(page.left() - paper.left());
    m.offY = RoundInt(page.top() - paper.top());
    return m;
}

NormalisedPlan NormalisePlan(DrawContext& ctx, Plan& plan) {
    NormalisedPlan n;
    ExtentBox before;
    n.corner = MovePlanTo(ctx, plan, 0, 0, &before);
    // An empty box, with min above max, leaves the default extent. Otherwise width and height are
    // max minus min, taken in 64 bits, so minX 150 and maxX 900 give 750.
    if (before.minX <= before.maxX && before.minY <= before.maxY) {
        n.extent = {0, 0, int32_t(int64_t(before.maxX) - before.minX), int32_t(int64_t(before.maxY) - before.minY)};
    }
    return n;
}

void RestorePlanCorner(DrawContext& ctx, Plan& plan, PlanPoint corner) {
    // A corner with a negative coordinate is not restored, and the plan stays at (0, 0).
    if (corner.x >= 0 && corner.y >= 0) MovePlanTo(ctx, plan, corner.x, corner.y);
}

GeometryInputs GeometryInputsFor(const QPrinter& printer, const PageMargins& margins, const PlanExtent& extent,
                                 const Settings& settings, bool metricMode) {
    GeometryInputs in;
    in.printer = ReadPrinterMetrics(printer);
    in.margins = margins;
    in.extent = extent;
    in.metricMode = metricMode;
    in.correctionX = settings.printScaleCorrectionX;
    in.correctionY = settings.printScaleCorrectionY;
    // Without a primary screen, the screen dpi fields keep their defaults.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        in.screenDpiX = RoundInt(screen->logicalDotsPerInchX());
        in.screenDpiY = RoundInt(screen->logicalDotsPerInchY());
    }
    return in;
}

PrintPageResult PrintPlanPage(const DrawContext& ctx, const Plan& plan, const PrintGeometry& g,
                              const PageMargins& margins, const PrintPageOptions& options, QPrinter& printer) {
    PrintPageResult result;
    // The copy keeps these print-only view changes away from the caller's context.
    DrawContext print = ctx;
    // Plan units reach the page unchanged by the zoom; the print factors
    // alone turn them into printer pixels.
    print.view.zoomDivisor = 1;
    print.view.viewOrigin = {0, 0};
    print.view.printScaleX = float(g.sx);
    print.view.printScaleY = float(g.sy);
    print.printScaleText = RatioText(g.n, print.view.metricMode);

    // The texts are looked at before the document starts, on a canvas of the
    // printer's resolution: a print turned down then leaves no page and no
    // job behind, whatever the printer does with an aborted document.
    if (options.confirmTextLimits) {
        RecordingCanvas survey({1, 1}, printer.resolution());
        std::vector<LimitedText> limited;
        // Errors from the survey are returned as they are, with no abort, since nothing has begun
        // on the printer yet.
        try {
            limited = SurveyPlanText(print, plan, survey);
        } catch (const KrvvuError& e) {
            result.error = e.Text();
            return result;
        } catch (const std::exception& e) {
            result.error = QString::fromLocal8Bit(e.what());
            return result;
        }
        // The callback gets the copied context and may change it before drawing; an empty list
        // skips the question.
        if (!limited.empty() && !options.confirmTextLimits(limited, print)) {
            result.cancelled = true;
            return result;
        }
    }
    // Constructing the canvas begins the document. If it cannot begin, nothing has been drawn, and
    // the message names the printer or the output file.
    PaintDeviceCanvas canvas(printer);
    if (!canvas.IsActive()) {
        result.error = QStringLiteral("cannot start printing on ") + PrinterDescription(printer);
        return result;
    }
    canvas.SetWindowOrigin({0, 0});
    const PageOrigin origin = PageOriginOf(g, margins, options.centre);
    // The plan's (0, 0) lands at the page origin from PageOriginOf, which centres the plan when
    // options.centre asks for it.
    canvas.SetViewportOrigin({origin.x, origin.y});
    try {
        result.skippedArcs = RunPrintLoop(print, plan, canvas, options.lineBoldness);
    } catch (const KrvvuError& e) {
        // A failure while drawing aborts the print run before the canvas is ended.
        printer.abort();
        result.error = e.Text();
    } catch (const std::exception& e) {
        printer.abort();
        result.error = QString::fromLocal8Bit(e.what());
    }
    // End runs after success and after failure alike.
    canvas.End();
    return result;
}

namespace {

// The page size named by its Qt key or name ("A4", "Letter", "US Letter"),
// whatever the case.
std::optional<QPageSize> PageSizeNamed(const QString& name) {
    // Walks every Qt page size id except Custom, comparing both key and name without case. The
    // first match wins, and no match gives nullopt.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto size = QPageSize::PageSizeId(id);
        if (size == QPageSize::Custom) continue;
        if (QPageSize::key(size).compare(name, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(size).compare(name, Qt::CaseInsensitive) == 0)
            return QPageSize(size);
    }
    return std::nullopt;
}

}  // namespace

QString PrinterDescription(const QPrinter& printer) {
    // An output file name takes precedence, so a PDF print is described by its path.
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

std::shared_ptr<QPrinter> OpenPrinter(const PrinterChoice& choice, QString* error) {
    std::shared_ptr<QPrinter> printer;
    if (!choice.pdfFile.isEmpty()) {
        printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(choice.pdfFile);
        // The resolution is fixed at 600 dpi after the HighResolution construction, so the PDF
        // does not depend on a device.
        printer->setResolution(600);
        // A file has no unprintable border: the whole sheet is the page.
        printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(choice.printerName);
        // Every failure path writes through error, so the caller must pass a valid pointer.
        if (info.isNull()) {
            *error = QStringLiteral("no printer named ") + choice.printerName;
            return nullptr;
        }
        printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    }
    if (!choice.paper.isEmpty()) {
        // An unknown paper name and a paper the printer refuses get separate messages.
        const std::optional<QPageSize> size = PageSizeNamed(choice.paper);
        if (!size) {
            *error = QStringLiteral("unknown paper ") + choice.paper;
            return nullptr;
        }
        if (!printer->setPageSize(*size)) {
            *error = QStringLiteral("the printer does not take paper ") + choice.paper;
            return nullptr;
        }
    }
    // Default leaves the printer's own orientation.
    if (choice.orientation != PaperOrientation::Default) {
        printer->setPageOrientation(choice.orientation == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                                      : QPageLayout::Portrait);
    }
    return printer;
}

}  // namespace krvvu
