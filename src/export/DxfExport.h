// Export to DXF: the plan is drawn with the normal repaint onto a
// recording canvas, once per exported layer, and the recordings become the
// layers of a DXF file. Everything the export changes (zoom, hidden
// switches, the dimension text setting, layer visibility, kind-36 outlines)
// is changed in its own copies of the context and the plan, so the caller
// has nothing to undo. A dialog fills DxfExportOptions and calls
// ExportPlanToDxf; so does `krvvu export`.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "draw/canvas/RecordingCanvas.h"
#include "export/DxfWriter.h"

namespace krvvu {

class Plan;
struct DrawContext;

enum class DxfLayerMode : uint8_t {
    OneLayer,          // "Export Entire Plan to One DXF Layer": every layer, hidden ones too
    EachVisibleLayer,  // "Export Each Layer to a Corresponding DXF Layer", "Export Visible Layers Only"
    EachLayer,         // ... "Export All Layers"
};

struct DxfExportOptions {
    DxfVersion version = DxfVersion::R2000;  // "version 2000" / "version 14"
    DxfLayerMode layers = DxfLayerMode::OneLayer;
    // "Export Hidden Text Elements", "Export Hidden Dimensions": texts or
    // dimensions hidden in the view are exported all the same.
    bool exportHiddenText = false;
    bool exportHiddenDimensions = false;
};

// One DXF layer: its plan layer's name and, when the layer was exported,
// its recording (a hidden layer in EachVisibleLayer mode has none).
struct LayerRecording {
    std::string name;
    std::optional<DisplayList> list;
};

// The recordings of an export, in the order their DXF layers are declared
// (each-layer modes: from the last layer of the table to the first), and
// the size every recording has: the plan extent at the reference zoom in
// pixels plus a margin of 10 on every side.
struct PlanRecordings {
    CanvasSize size;
    std::vector<LayerRecording> layers;
    // Elements the stroke budget cut short, all layers together (see
    // PlanRecording).
    int64_t elementsCutShort = 0;
};

// The context the export draws with, made from the caller's: the reference
// zoom with the view origin on the extent's corner less the margin, hidden
// switches as the options say, "Above Line Text" on. (The plan's kind-36
// elements are drawn as their outline, kind 8, from a copy of the plan.)
DrawContext ExportContext(const DrawContext& ctx, const DxfExportOptions& options);

PlanRecordings RecordPlanLayers(const DrawContext& ctx, const Plan& plan, const DxfExportOptions& options);

// The writer holding the recordings as DXF layers (cut-away on, y mirrored
// about the recordings' height, $MEASUREMENT from the view's metric mode).
DxfWriter BuildDxf(const PlanRecordings& recordings, DxfVersion version, bool metric);

// Records, builds and saves; the error line when the file cannot be written.
// A file written without some of the plan's strokes adds the line that
// says so to *warnings (see WarnOfCutShort).
std::optional<QString> ExportPlanToDxf(const DrawContext& ctx, const Plan& plan, const DxfExportOptions& options,
                                       const QString& path, QStringList* warnings = nullptr);

}  // namespace krvvu
