#include "draw/render/ViewRepainter.h"

#include <array>
#include <cstdlib>

#include "draw/canvas/Bitmap.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/PictureWork.h"
#include "draw/render/RepaintIndex.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

// The repeat of hatches and bitmap patterns, in pixels.
constexpr int kPatternRepeat = 8;

bool SameViewBesidesOrigin(ViewState a, const ViewState& b) {
    a.viewOrigin = b.viewOrigin;
    return a.metricMode == b.metricMode && a.referenceZoom == b.referenceZoom && a.zoomSetting == b.zoomSetting &&
           a.zoomDivisor == b.zoomDivisor && a.rulerZero == b.rulerZero && a.printing == b.printing &&
           a.previewActive == b.previewActive && a.printScaleX == b.printScaleX && a.printScaleY == b.printScaleY &&
           a.convertDims == b.convertDims && a.textScaling == b.textScaling &&
           a.showMMDesignations == b.showMMDesignations;
}

// Logical rectangle, right and bottom excluded.
struct Area {
    int64_t left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
    // The index takes both corners as counting.
    CanvasRect Inclusive() const { return {int32_t(left), int32_t(top), int32_t(right - 1), int32_t(bottom - 1)}; }
};

}  // namespace

bool MayFillWithPattern(const ElementRec& e) {
    switch (e.Task()) {
    case TaskLine:
    case TaskDimension:
    case TaskText:
    case TaskArc:
    case TaskPolygon:
    case TaskBezier:
    case TaskHide:
        return false;
    case TaskEllipse:
    case TaskFilledPolygon:
        // Fill indexes 0..14 are solid colours.
        return e.FillIndex() < 0 || e.FillIndex() > 14;
    default:
        return true;
    }
}

void ViewRepainter::Forget() {
    drawn_.reset();
    picture_ = QImage();
}

ViewRepainter::Drawn ViewRepainter::Capture(const DrawContext& ctx, const Plan& plan, RasterCanvas& c) const {
    Drawn d;
    // The elements as drawn: a change in place must not be moved along.
    d.plan = RepaintIndex::IdOf(plan);
    d.view = ctx.view;
    d.blackAndWhite = ctx.blackAndWhite;
    d.hideText = ctx.hideText;
    d.hideDimensions = ctx.hideDimensions;
    d.hidePictures = ctx.hidePictures;
    d.settings = ctx.settings;
    const LayerTable& layers = plan.Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        // Names too, as the visibility of a name is what elements look up.
        for (char ch : layers.Entry(i).name) d.layersShown.push_back(uint8_t(ch));
        d.layersShown.push_back(0);
        d.layersShown.push_back(layers.Entry(i).visible);
    }
    d.planFileName = ctx.planFileName;
    d.printScaleText = ctx.printScaleText;
    d.figures = ctx.figures;
    d.pictures = ctx.pictures;
    d.width = c.DeviceSize().cx;
    d.height = c.DeviceSize().cy;
    return d;
}

bool ViewRepainter::SameBesidesOrigin(const Drawn& now) const {
    const Drawn& was = *drawn_;
    return was.plan == now.plan && SameViewBesidesOrigin(was.view, now.view) &&
           was.blackAndWhite == now.blackAndWhite && was.hideText == now.hideText &&
           was.hideDimensions == now.hideDimensions && was.hidePictures == now.hidePictures &&
           was.layersShown == now.layersShown && was.planFileName == now.planFileName &&
           was.printScaleText == now.printScaleText && was.figures == now.figures && was.pictures == now.pictures &&
           was.width == now.width && was.height == now.height && was.settings == now.settings;
}

bool ViewRepainter::RepaintMoved(DrawContext& ctx, const Plan& plan, RasterCanvas& c) {
    RepaintIndex* index = ctx.repaintIndex;
    if (!index || !index->Current(ctx, plan) || c.HasClip()) return false;
    const int64_t w = drawn_->width, h = drawn_->height;
    const PlanPoint from = drawn_->view.viewOrigin, to = ctx.view.viewOrigin;
    const int64_t dx = int64_t(to.x) - from.x, dy = int64_t(to.y) - from.y;
    if (std::llabs(dx) >= w || std::llabs(dy) >= h) return false;

    // In logical units: the new view, the part of it the old picture covers,
    // and the strips uncovered (rows across the view, then columns beside
    // the kept part).
    const Area view{to.x, to.y, to.x + w, to.y + h};
    const Area old{from.x, from.y, from.x + w, from.y + h};
    const Area kept{std::max(view.left, old.left), std::max(view.top, old.top), std::min(view.right, old.right),
                    std::min(view.bottom, old.bottom)};
    std::vector<Area> strips;
    if (dy > 0) strips.push_back({view.left, kept.bottom, view.right, view.bottom});
    if (dy < 0) strips.push_back({view.left, view.top, view.right, kept.top});
    if (dx > 0) strips.push_back({kept.right, kept.top, view.right, kept.bottom});
    if (dx < 0) strips.push_back({view.left, kept.top, kept.left, kept.bottom});

    // The kept part must look as a repaint would draw it: nothing in it whose
    // look changes on its own (a clock in a text) or is not bounded, and no
    // pattern whose repeat the move would shift.
    const bool patternsStay = dx % kPatternRepeat == 0 && dy % kPatternRepeat == 0;
    const std::vector<int32_t>* inKept = index->Visits(ctx, plan, kept.Inclusive());
    if (!inKept) return false;
    for (int32_t i : *inKept) {
        if (!index->Bounded(i) || index->ChangesByItself(i)) return false;
        if (!patternsStay && MayFillWithPattern(plan.At(i).Rec())) return false;
    }
    // Each strip must be drawable alone.
    for (const Area& s : strips)
        if (index->AreaDependsOnOutside(ctx, plan, s.Inclusive())) return false;

    c.SetWindowOrigin(to);
    c.StretchDraw({from.x, from.y, int32_t(old.right), int32_t(old.bottom)}, BitmapFromImage(picture_));
    for (const Area& s : strips) {
        if (s.Empty()) continue;
        const std::array<DevicePoint, 4> corners{{{int32_t(s.left - to.x), int32_t(s.top - to.y)},
                                                  {int32_t(s.right - to.x), int32_t(s.top - to.y)},
                                                  {int32_t(s.right - to.x), int32_t(s.bottom - to.y)},
                                                  {int32_t(s.left - to.x), int32_t(s.bottom - to.y)}}};
        c.SetClipPolygon(corners);
        RepaintView(ctx, &plan, c);
        c.ClearClip();
    }
    return true;
}

void ViewRepainter::Repaint(DrawContext& ctx, const Plan* plan, RasterCanvas& c) {
    lastMoved_ = false;
    if (!ctx.repaintArmed) {
        // The repaint only arms itself; the picture stays as it was.
        RepaintView(ctx, plan, c);
        return;
    }
    if (!plan) {
        RepaintView(ctx, plan, c);
        Forget();
        return;
    }
    // The strips of a moved picture, or the whole view, are one drawing.
    const PictureWorkScope pictures(ctx);
    Drawn now = Capture(ctx, *plan, c);
    if (drawn_ && SameBesidesOrigin(now)) {
        bool moved = false;
        try {
            moved = RepaintMoved(ctx, *plan, c);
        } catch (...) {
            c.ClearClip();
        }
        if (moved && !ctx.budget.Cancelled()) {
            picture_ = c.Image();
            drawn_ = std::move(now);
            lastMoved_ = true;
            return;
        }
    }
    RepaintView(ctx, plan, c);
    if (ctx.budget.Cancelled()) {
        // A repaint cut short leaves a picture no later move may start from.
        Forget();
        return;
    }
    picture_ = c.Image();
    drawn_ = std::move(now);
}

}  // namespace krvvu
