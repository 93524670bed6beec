// Export to SVG and PDF: the plan's recording (as the EMF export draws it)
// replayed onto Qt's SVG generator or PDF writer through the paint-device
// canvas, so lines, curves and texts stay vectors. One recording pixel is
// one pixel of a 96 dpi device: the SVG's user unit, and 0.75 point on the
// PDF's single page, which is exactly the drawing's size.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace krvvu {

class Plan;
struct DrawContext;

// The error line when the file cannot be written. A file written without
// some of the plan's strokes adds the line that says so to *warnings (see
// WarnOfCutShort).
std::optional<QString> ExportPlanToSvg(const DrawContext& ctx, const Plan& plan, const QString& path,
                                       QStringList* warnings = nullptr);
std::optional<QString> ExportPlanToPdf(const DrawContext& ctx, const Plan& plan, const QString& path,
                                       QStringList* warnings = nullptr);

}  // namespace krvvu
