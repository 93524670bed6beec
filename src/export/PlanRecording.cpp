/*
 * Draws a plan once onto a recording canvas, framed for export. RecordPlanAsShown starts from the
 * DXF export's context, keeps the caller's placement of dimension texts, measures the plan's
 * extent at that context's zoom and frames the view on it. It then hangs a local stroke tally on
 * the context's budget, records one repaint and reports how many elements the budget cut short.
 * Each export passes that count to WarnOfCutShort once its file is written.
 */
#include "export/PlanRecording.h"

#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "export/DxfExport.h"
#include "plan/Plan.h"

namespace krvvu {

// With a zoom divisor of 4 and an extent of x 100..500, left is 25, the origin's x is 15 and the
// width is 125 - 25 + 20 = 120.
CanvasSize FrameExportView(DrawContext& ctx, const ExtentBox& extent) {
    ViewState& v = ctx.view;
    // A minimum above its maximum marks an extent with nothing in it.
    if (extent.minX > extent.maxX || extent.minY > extent.maxY) {
        v.viewOrigin = {-kExportMargin, -kExportMargin};
        return {2 * kExportMargin, 2 * kExportMargin};
    }
    // A divisor of zero or below is taken as 1, so the divisions below never divide by zero.
    const int32_t z = v.zoomDivisor > 0 ? v.zoomDivisor : 1;
    const int32_t left = extent.minX / z, top = extent.minY / z;
    v.viewOrigin = {left - kExportMargin, top - kExportMargin};
    return {extent.maxX / z - left + 2 * kExportMargin, extent.maxY / z - top + 2 * kExportMargin};
}

DisplayList RecordRepaint(DrawContext& ctx, const Plan& plan, CanvasSize size) {
    RecordingCanvas canvas(size);
    // The canvas lives only in this function, so the context points at it just for the repaint and
    // is reset before the canvas is destroyed.
    ctx.mainCanvas = &canvas;
    RepaintView(ctx, &plan, canvas);
    ctx.mainCanvas = nullptr;
    return canvas.List();
}

PlanRecording RecordPlanAsShown(const DrawContext& ctx, const Plan& plan) {
    // The DXF export's view (reference zoom, its hidden switches), but the
    // plan as the reader sees it: dimension texts as set, only visible
    // layers, scalable filled polygons with their patterns.
    DrawContext c = ExportContext(ctx, DxfExportOptions{});
    c.settings.dim.aboveLine = ctx.settings.dim.aboveLine;
    PlanRecording out;
    // The extent is measured with the export context, so it is in that context's zoom, before the
    // view is moved onto it.
    out.size = FrameExportView(c, MeasurePlanExtent(c, plan));
    StrokeTally tally;
    // The tally lives until the function returns, and the context copy that points at it is
    // destroyed with it.
    c.budget.tally = &tally;
    out.list = RecordRepaint(c, plan, out.size);
    out.elementsCutShort = tally.elementsCutShort;
    return out;
}

void WarnOfCutShort(int64_t elementsCutShort, QStringList* warnings) {
    // A null list or a count of zero or below adds nothing.
    if (warnings && elementsCutShort > 0) warnings->append(QString::fromLatin1(kCutShortWarning));
}

}  // namespace krvvu
