/*
 * Computes the setup preview's picture in screen pixels. It first sizes the picture from the
 * column, then finds one shrink factor that fits the sheet with 50 pixels to spare, and applies
 * that same factor to the margins and the plan.
 */
#include "print/PreviewLayout.h"

#include <algorithm>
#include <cstdlib>

#include "draw/geometry/Geometry.h"

namespace krvvu {

QSize PreviewPictureSize(QSize column, int captionsAndButtons) {
    // Each side is the column less the captions, the buttons and 10 pixels, clamped to 1..350. For
    // example, a column 500 by 300 with 120 around gives 350 by 170.
    return {std::max(std::min(column.width(), 350), 1),
            std::max(std::min(column.height() - captionsAndButtons - 10, 350), 1)};
}

PreviewLayout LayOutPreview(const PrintGeometry& g, const PageMargins& m, QSize picture, bool centre) {
    PreviewLayout p;
    const int screenW = PrinterToScreenX(g, g.physW);
    const int screenH = PrinterToScreenY(g, g.physH);
    double d = 0.4;
    int f = 0, h = 0;
    // Shrink by hundredths until the sheet leaves 50 pixels to spare; a
    // sheet that never fits stops at the smallest step.
    for (;; d -= 0.01) {
        f = RoundInt(d * screenW);
        h = RoundInt(d * screenH);
        if ((f <= picture.width() - 50 && h <= picture.height() - 50) || d <= 0.015) break;
    }
    p.shrink = d;
    p.sheet = QRect((picture.width() - f) / 2, (picture.height() - h) / 2, f, h);

    // Plan inches times paper inches per plan inch give printed inches, and the screen dpi and the
    // shrink turn those into picture pixels.
    const int planW = RoundInt(d * g.planW * g.ratio * g.screenDpiX);
    const int planH = RoundInt(d * g.planH * g.ratio * g.screenDpiY);
    const int sheetRight = p.sheet.left() + f;
    const int sheetBottom = p.sheet.top() + h;
    const int left = RoundInt(d * g.screenDpiX * m.left + p.sheet.left());
    const int top = RoundInt(d * g.screenDpiY * m.top + p.sheet.top());
    const int right = RoundInt(sheetRight - d * g.screenDpiX * m.right);
    const int bottom = RoundInt(sheetBottom - d * g.screenDpiY * m.bottom);
    // A QRect built from two points includes both corners, so right and bottom step back one pixel
    // to keep the width at right minus left.
    p.margins = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (centre) {
        const int dx = (std::abs(right - left) - std::abs(planW)) / 2;
        const int dy = (std::abs(bottom - top) - std::abs(planH)) / 2;
        p.plan = QRect(left + dx, top + dy, planW, planH);
    } else {
        p.plan = QRect(left, top, planW, planH);
    }
    return p;
}

QRect WidenThinRect(QRect r) {
    if (r.width() < 12) r.adjust(-6, 0, 6, 0);
    if (r.height() < 12) r.adjust(0, -6, 0, 6);
    return r;
}

}  // namespace krvvu
