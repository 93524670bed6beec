// The plan drawn once onto a recording canvas at the export view: the
// reference zoom, the view origin on the extent's corner less a margin. The
// DXF, EMF, SVG and PDF exports all start from such a recording.
#pragma once

#include <QStringList>
#include <cstdint>

#include "draw/canvas/RecordingCanvas.h"

namespace krvvu {

class Plan;
struct DrawContext;
struct ExtentBox;

// Pixels left free around the plan's extent in every exported drawing.
inline constexpr int32_t kExportMargin = 10;

// Points the context's view at the extent (in plan units, measured with
// that view's zoom) with the margin around it and returns the size of the
// drawing; an empty extent gives a drawing of the margins alone.
CanvasSize FrameExportView(DrawContext& ctx, const ExtentBox& extent);

// Records a repaint of the plan with the context as it is, into a drawing
// of the given size.
DisplayList RecordRepaint(DrawContext& ctx, const Plan& plan, CanvasSize size);

struct PlanRecording {
    DisplayList list;
    CanvasSize size;
    // Elements the stroke budget cut short (see WorkBudget): a recording
    // keeps every stroke, so a hostile plan's patterns and ornaments stop
    // at a bound and the file lacks the rest of them.
    int64_t elementsCutShort = 0;
};

// The plan as the reader sees it (visible layers, dimension texts as set),
// at the export view of the DXF export's context: what the EMF, SVG and PDF
// files hold.
PlanRecording RecordPlanAsShown(const DrawContext& ctx, const Plan& plan);

// The line an export adds to its warnings when elements were cut short.
inline constexpr const char* kCutShortWarning = "Some elements were cut short: too many strokes";
// Adds that line to *warnings (when given) if any element was cut short.
void WarnOfCutShort(int64_t elementsCutShort, QStringList* warnings);

}  // namespace krvvu
