/*
 * Pure layout arithmetic for the detailed preview: the first zoom, the sheet, margin and plan
 * rectangles at a zoom fraction, and the coarsest view divisor whose picture reaches the plan
 * rectangle's size.
 */
#include "print/DetailLayout.h"

#include "draw/geometry/Geometry.h"

namespace krvvu {

int FirstPreviewZoom(int stored, int screenWidth) {
    if (stored >= 25) return stored;
    return screenWidth < 800 ? 50 : 75;
}

DetailLayout LayOutDetail(const PrintGeometry& g, const PageMargins& m, double p, bool centre) {
    DetailLayout l;
    l.sheet = QSize(RoundInt(PrinterToScreenX(g, g.physW) * p), RoundInt(PrinterToScreenY(g, g.physH) * p));
    const QSize plan(RoundInt(g.planW * g.ratio * g.screenDpiX * p), RoundInt(g.planH * g.ratio * g.screenDpiY * p));
    // For example, 96 dpi, a half inch margin and p 0.75 give 36 pixels.
    const int left = RoundInt(g.screenDpiX * m.left * p), top = RoundInt(g.screenDpiY * m.top * p);
    const int right = l.sheet.width() - RoundInt(g.screenDpiX * m.right * p);
    const int bottom = l.sheet.height() - RoundInt(g.screenDpiY * m.bottom * p);
    // QRect's bottom-right corner is inclusive, hence the minus one.
    l.margins = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    QPoint at(left, top);
    if (centre) at += QPoint((right - left - plan.width()) / 2, (bottom - top - plan.height()) / 2);
    l.plan = QRect(at, plan);
    return l;
}

DetailZoom DetailZoomFor(const PlanExtent& extent, QSize plan) {
    int n = 2048;
    QSize picture(extent.maxX / n, extent.maxY / n);
    // A lower n gives a larger picture. An extent of 204800 by 102400 from 0 with a plan of 300 by
    // 150 stops at n 682, where 204800/682 gives 300.
    while (picture.width() < plan.width() && picture.height() < plan.height() && n > 1) {
        --n;
        picture = QSize((extent.maxX - extent.minX) / n, (extent.maxY - extent.minY) / n);
    }
    // Drawn at the zoom the picture was sized for, so that the plan fills the
    // picture and, stretched, the plan rectangle.
    return {n, picture};
}

}  // namespace krvvu
