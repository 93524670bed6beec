// Printing a plan on a real printer or into a PDF through Qt's print
// support: reading the printer's metrics, placing the plan at the corner the
// print arithmetic expects, and drawing one page at the chosen scale.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "draw/geometry/Geometry.h"
#include "draw/render/Dispatch.h"
#include "print/PrintGeometry.h"

class QPrinter;

namespace krvvu {

class Plan;
struct DrawContext;
struct Settings;

// Resolution, printable area, sheet and the printable area's offsets.
PrinterMetrics ReadPrinterMetrics(const QPrinter& printer);

// The plan moved so that its extent starts at (0, 0), which the page origin
// assumes, and moved back afterwards.
struct NormalisedPlan {
    PlanExtent extent;  // after the move
    PlanPoint corner;   // the extent's corner before it
};
NormalisedPlan NormalisePlan(DrawContext& ctx, Plan& plan);
// Moves the plan back to its old corner; a corner left of or above the
// plan's origin is not restored, so no coordinate goes negative.
void RestorePlanCorner(DrawContext& ctx, Plan& plan, PlanPoint corner);

// What a recomputation reads, from the printer, the margins, the normalised
// plan's extent and the settings.
GeometryInputs GeometryInputsFor(const QPrinter& printer, const PageMargins& margins, const PlanExtent& extent,
                                 const Settings& settings, bool metricMode);

struct PrintPageOptions {
    bool centre = true;    // "Center Printed Plan"
    int lineBoldness = 0;  // "Print Line Boldness"
    // Asked after the look at the texts when some pass the largest printed
    // size; it may change the print's settings and the texts' exemptions.
    // False aborts the document: nothing prints. Empty: print without asking.
    std::function<bool(const std::vector<LimitedText>& limited, DrawContext& print)> confirmTextLimits;
};

struct PrintPageResult {
    std::optional<QString> error;  // the printer could not start, or drawing failed
    bool cancelled = false;        // the reader turned down the text limits
    int skippedArcs = 0;
};

// Draws the normalised plan on one page of the printer at the geometry's
// print factors, with plan point (0, 0) at the page origin. The context is
// copied: the print gets its own view.
PrintPageResult PrintPlanPage(const DrawContext& ctx, const Plan& plan, const PrintGeometry& g,
                              const PageMargins& margins, const PrintPageOptions& options, QPrinter& printer);

enum class PaperOrientation { Default, Portrait, Landscape };

// Where a headless print goes and on what paper.
struct PrinterChoice {
    QString pdfFile;      // a PDF file at 600 dpi, without unprintable border
    QString printerName;  // else a printer that CUPS knows, at its own resolution
    QString paper;        // a paper name ("A4", "Letter", "Legal"...); empty: the printer's default
    PaperOrientation orientation = PaperOrientation::Default;
};

// The printer set up as chosen, or nothing with the reason in *error. Shared,
// so that a caller needs no printer header to let it go.
std::shared_ptr<QPrinter> OpenPrinter(const PrinterChoice& choice, QString* error);

// The printer's name, or the file the print goes to.
QString PrinterDescription(const QPrinter& printer);

}  // namespace krvvu
