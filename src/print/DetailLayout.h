// Where the detailed preview draws the sheet, the margins and the printed
// plan at its zoom, and the view zoom at which the plan is drawn for it.
// Pure arithmetic on the print geometry, tested without a window.
#pragma once

#include <QRect>
#include <QSize>

#include "print/PrintGeometry.h"

namespace krvvu {

// The zooms the preview offers, in percent, and the first one it takes
// when none was stored: 50 on a screen narrower than 800 pixels, else 75.
int FirstPreviewZoom(int stored, int screenWidth);

struct DetailLayout {
    QSize sheet;    // the white sheet, screen pixels at the zoom
    QRect margins;  // the room inside the margins, on the sheet
    QRect plan;     // the printed plan, placed in that room
};
// p is the zoom as a fraction (0.75 for 75 %).
DetailLayout LayOutDetail(const PrintGeometry& g, const PageMargins& m, double p, bool centre);

// The view zoom (plan units per pixel) at which the whole plan comes out at
// least as large as the plan rectangle, and the picture's size at it. The
// search goes down from 2048 one step at a time.
struct DetailZoom {
    int divisor = 1;
    QSize picture;
};
DetailZoom DetailZoomFor(const PlanExtent& extent, QSize plan);

}  // namespace krvvu
