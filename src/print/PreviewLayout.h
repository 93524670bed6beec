// Where the print setup's preview draws the sheet, the margins and the
// printed plan: the sheet shrunk until it fits the picture with room to
// spare, the margins and the plan at the same shrink. Pure arithmetic on
// the print geometry, so that the picture is tested without a window.
#pragma once

#include <QRect>
#include <QSize>

#include "print/PrintGeometry.h"

namespace krvvu {

struct PreviewLayout {
    double shrink = 0.4;  // screen pixels of the picture per screen pixel of the real sheet
    QRect sheet;
    QRect margins;
    QRect plan;
};

// The picture's size inside the preview column: at most 350 by 350.
QSize PreviewPictureSize(QSize column, int captionsAndButtons);

PreviewLayout LayOutPreview(const PrintGeometry& g, const PageMargins& m, QSize picture, bool centre);

// The plan rectangle widened by 6 pixels on both sides in a dimension where
// it is narrower than 12, so that a thin plan still shows.
QRect WidenThinRect(QRect r);

}  // namespace krvvu
