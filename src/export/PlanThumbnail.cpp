/*
 * Draws a whole plan as a small raster picture. It searches for the least whole zoom divisor at
 * which the plan's measured extent fits a square of the asked size less a margin, measuring the
 * extent again at each try. The view is then set on the extent's corner, and the plan is repainted
 * onto a canvas cut to the fitted size. All view changes go to a copy of the context.
 * PlaceholderThumbnail uses QPainter to draw a stand-alone picture of a sheet with a folded
 * corner.
 */
#include "export/PlanThumbnail.h"

#include <QPainter>
#include <algorithm>
#include <limits>

#include "draw/canvas/RasterCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

// Keeps a zoom divisor between 1 and the largest int32_t, so it is never zero and never wraps.
int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, 1, std::numeric_limits<int32_t>::max()));
}

bool HasExtent(const ExtentBox& e) {
    return e.minX <= e.maxX && e.minY <= e.maxY;
}

}  // namespace

QImage DrawPlanThumbnail(const DrawContext& ctx, Plan& plan, int size) {
    size = std::clamp(size, 1, kMaxThumbnailSide);
    // The copy takes every view change, so the caller's view stays where it was.
    DrawContext pic = ctx;
    ViewState& v = pic.view;
    ExtentBox ext = ComputePlanExtent(pic, plan);
    // With nothing to measure, the plan is still repainted onto a blank square of the full size.
    if (!HasExtent(ext)) {
        RasterCanvas blank(size, size);
        pic.mainCanvas = &blank;
        RepaintView(pic, &plan, blank);
        return blank.Image();
    }

    // A margin keeps lines on the plan's edge off the picture's edge.
    const int margin = size >= 32 ? size / 32 : 0;
    // For size 256 the margin is 8 and inner is 256 - 16 - 1 = 239, so a fitted w or h is at most
    // 239 + 17 = 256.
    const int64_t inner = std::max(1, size - 2 * margin - 1);
    // Differences are taken in 64 bits, because a span of two int32_t corners can overflow 32
    // bits.
    auto width = [&] { return int64_t(ext.maxX) - ext.minX; };
    auto height = [&] { return int64_t(ext.maxY) - ext.minY; };
    // Texts keep their pixel sizes at every zoom, so the extent is measured
    // again at each zoom tried; each try starts from the least zoom the last
    // extent allows, so a few measures are enough.
    int32_t z = Clamp32(std::max(width(), height()) / inner);
    for (;;) {
        v.zoomSetting = z;
        ApplyZoomSetting(v);
        v.zoomDivisor = z;
        ext = ComputePlanExtent(pic, plan);
        if (!HasExtent(ext) || (width() / z <= inner && height() / z <= inner)) break;
        // At the largest divisor no greater zoom is left to try, and Clamp32 would keep returning
        // the same value forever.
        if (z == std::numeric_limits<int32_t>::max()) break;
        // The next try is at least one more than this one and at least what the new extent needs;
        // at z = 41 an extent grown to 10300 gives 10300 / 239 + 1 = 44.
        z = Clamp32(std::max({int64_t(z) + 1, width() / inner + 1, height() / inner + 1}));
    }
    // An extent that empties at some zoom is replaced by a zero box, so the origin lands at minus
    // the margin.
    if (!HasExtent(ext)) ext = {0, 0, 0, 0};

    // For a width of 10000 at z = 42 and margin 8, w is 238 + 17 = 255, and the min keeps it
    // within size.
    const int w = int(std::min<int64_t>(size, width() / z + 2 * margin + 1));
    const int h = int(std::min<int64_t>(size, height() / z + 2 * margin + 1));
    v.viewOrigin = {ext.minX / z - margin, ext.minY / z - margin};
    RasterCanvas canvas(w, h);
    pic.mainCanvas = &canvas;
    RepaintView(pic, &plan, canvas);
    return canvas.Image();
}

QImage PlaceholderThumbnail(int size) {
    size = std::clamp(size, 1, kMaxThumbnailSide);
    // The background stays transparent outside the sheet.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The sheet takes 70% of the width, centred, and 90% of the height, starting 5% down.
    const QRectF sheet(s * 0.15, s * 0.05, s * 0.7, s * 0.9);
    const double fold = s * 0.18;
    // The outline cuts off the top-right corner by fold along both edges.
    const QPolygonF outline{sheet.topLeft(), QPointF(sheet.right() - fold, sheet.top()),
                            QPointF(sheet.right(), sheet.top() + fold), sheet.bottomRight(), sheet.bottomLeft()};
    // Pen widths grow with the picture but stay at least one pixel; at size 128 the outline is 1
    // pixel wide.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), std::max(1.0, s / 128)));
    p.setBrush(Qt::white);
    p.drawPolygon(outline);
    p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), std::max(1.0, s / 96)));
    for (int i = 0; i < 4; ++i) {
        // The four lines lie at 35%, 48%, 61% and 74% of the sheet's height.
        const double y = sheet.top() + sheet.height() * (0.35 + 0.13 * i);
        p.drawLine(QPointF(sheet.left() + s * 0.08, y), QPointF(sheet.right() - s * 0.08, y));
    }
    // The painter has to end before the image it paints on is returned.
    p.end();
    return image;
}

}  // namespace krvvu
