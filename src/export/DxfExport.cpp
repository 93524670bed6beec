#include "export/DxfExport.h"

#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/view/ViewState.h"
#include "export/PlanRecording.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

// A plan of its own: the export changes layer visibility, retires runaway
// elements while measuring and draws a scalable filled polygon (kind 36) as
// its outline (kind 8), since its pattern is clipped by a region, which DXF
// entities cannot carry. None of it may reach the caller.
Plan ExportPlan(const Plan& plan) {
    Plan copy;
    copy.Reserve(size_t(plan.Count()));
    for (int i = 0; i < plan.Count(); ++i) {
        PlanElement& e = copy.Add(plan.At(i).Rec());
        if (e.Rec().Task() == TaskScalableFilledPoly) e.Rec().SetTask(TaskPolygon);
    }
    copy.Layers() = plan.Layers();
    copy.loadedCount = plan.loadedCount;
    copy.fileName = plan.fileName;
    copy.fitZoom = plan.fitZoom;
    copy.zoom = plan.zoom;
    copy.restoreFlag = plan.restoreFlag;
    copy.scrollExtents = plan.scrollExtents;
    copy.viewOrigin = plan.viewOrigin;
    copy.metricFlag = plan.metricFlag;
    return copy;
}

}  // namespace

DrawContext ExportContext(const DrawContext& ctx, const DxfExportOptions& options) {
    DrawContext c = ctx;
    ViewState& v = c.view;
    v.zoomSetting = v.zoomDivisor = v.referenceZoom > 0 ? v.referenceZoom : 1;
    v.printing = false;
    v.previewActive = false;
    c.crossHairs = false;
    c.repaintArmed = true;
    c.mainCanvas = nullptr;
    // The plan's own elements only: no overlay of the caller's view.
    c.renderOverride = nullptr;
    if (options.exportHiddenText) c.hideText = false;
    if (options.exportHiddenDimensions) c.hideDimensions = false;
    // Dimension texts above their lines, without a filled box to cut away.
    c.settings.dim.aboveLine = true;
    return c;
}

PlanRecordings RecordPlanLayers(const DrawContext& ctx, const Plan& plan, const DxfExportOptions& options) {
    DrawContext c = ExportContext(ctx, options);
    Plan copy = ExportPlan(plan);
    LayerTable& layers = copy.Layers();

    layers.SetAllVisible(true);
    PlanRecordings out;
    out.size = FrameExportView(c, ComputePlanExtent(c, copy));
    // One tally for every layer: the strokes of the whole file are bounded.
    StrokeTally tally;
    c.budget.tally = &tally;

    const bool oneLayer = options.layers == DxfLayerMode::OneLayer || layers.Count() == 0;
    if (oneLayer) {
        LayerRecording& r = out.layers.emplace_back();
        r.name = layers.Count() > 0 ? layers.Entry(0).name : std::string(kBaseLayerName);
        r.list = RecordRepaint(c, copy, out.size);
        out.elementsCutShort = tally.elementsCutShort;
        return out;
    }
    std::vector<bool> wasVisible;
    for (int i = 0; i < plan.Layers().Count(); ++i) wasVisible.push_back(plan.Layers().Entry(i).visible != 0);
    for (int i = layers.Count() - 1; i >= 0; --i) {
        LayerRecording& r = out.layers.emplace_back();
        r.name = layers.Entry(i).name;
        if (options.layers == DxfLayerMode::EachVisibleLayer && !wasVisible[size_t(i)]) continue;
        layers.SetAllVisible(false);
        layers.SetVisibleAt(i, true);
        r.list = RecordRepaint(c, copy, out.size);
    }
    out.elementsCutShort = tally.elementsCutShort;
    return out;
}

DxfWriter BuildDxf(const PlanRecordings& recordings, DxfVersion version, bool metric) {
    DxfWriter w(version);
    w.SetMetric(metric);
    w.SetCutAwayOpaque(true);
    w.SetYOrigin(recordings.size.cy);
    for (const LayerRecording& r : recordings.layers) {
        w.AddLayer(r.name);
        if (r.list) w.Load(*r.list);
    }
    return w;
}

std::optional<QString> ExportPlanToDxf(const DrawContext& ctx, const Plan& plan, const DxfExportOptions& options,
                                       const QString& path, QStringList* warnings) {
    const PlanRecordings recordings = RecordPlanLayers(ctx, plan, options);
    if (auto error = BuildDxf(recordings, options.version, ctx.view.metricMode).Save(path)) return error;
    WarnOfCutShort(recordings.elementsCutShort, warnings);
    return std::nullopt;
}

}  // namespace krvvu
