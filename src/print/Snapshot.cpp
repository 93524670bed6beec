/*
 * Draws the whole plan into an in-memory picture shaped like the plan's extent, then fits that
 * picture onto one printer page. SnapshotPicture sizes the picture from the extent and hands the
 * zoom table's steps to the picture drawing; PrintSnapshotPage asks SnapshotPictureRect where the
 * picture goes, draws it there and rules a line above and below it.
 */
#include "print/Snapshot.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <vector>

#include "draw/geometry/Geometry.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "export/PictureExport.h"
#include "plan/Plan.h"
#include "print/PrinterJob.h"
#include "session/ZoomTable.h"

namespace krvvu {

namespace {

constexpr int kSnapshotWidth = 1210;
const QColor kRuleColour(0, 0, 128);

}  // namespace

QSize SnapshotPictureSize(const ExtentBox& extent) {
    // Height over width of the extent, with a zero width counted as square. Example: maxX 2000 and
    // maxY 1000 give 0.5, so the picture is 1210 by 610.
    const double shape = extent.maxX == 0 ? 1.0 : double(extent.maxY) / extent.maxX;
    return {kSnapshotWidth, RoundInt(shape * 1200) + 10};
}

QImage SnapshotPicture(const DrawContext& ctx, Plan& plan, QString* error) {
    // The extent is measured on a copy, so nothing ComputePlanExtent does to the context reaches
    // ctx, which draws the picture.
    DrawContext measure = ctx;
    const QSize size = SnapshotPictureSize(ComputePlanExtent(measure, plan));
    ZoomTable table;
    table.Fill(ctx.view.metricMode);
    std::vector<int32_t> steps;
    for (int s = 0; s < kZoomSteps; ++s) steps.push_back(table.Zoom(s));
    return DrawPlanPicture(ctx, plan, steps, PictureFormat::Bmp, size.width(), size.height(), error);
}

bool SnapshotIsPortrait(QSize picture) {
    return picture.width() < picture.height();
}

QRect SnapshotPictureRect(QSize picture, const QPrinter& printer, const SnapshotMargins& margins) {
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double dpiX = printer.resolution(), dpiY = printer.resolution();
    // The printer's own unprintable border on each side, in device pixels.
    const double border[4] = {page.left() - paper.left(), page.top() - paper.top(), paper.right() - page.right(),
                              paper.bottom() - page.bottom()};
    double side[4];
    for (int i = 0; i < 4; ++i) {
        // Even sides (Left, Right) scale by the horizontal resolution, odd ones (Top, Bottom) by
        // the vertical; the default 20 mm is about 0.787 inch, so 472 pixels at 600 dpi.
        side[i] = margins.inches[size_t(i)] * (i % 2 == 0 ? dpiX : dpiY);
        if (!margins.force) side[i] = std::max(side[i], border[i]);
    }
    // The room is worked out from the sheet's corner, then moved so it is measured from the
    // printable area's corner, where the painter's origin lies.
    const QRectF room = QRectF(paper.left() + side[SnapshotMargins::Left], paper.top() + side[SnapshotMargins::Top],
                               paper.width() - side[SnapshotMargins::Left] - side[SnapshotMargins::Right],
                               paper.height() - side[SnapshotMargins::Top] - side[SnapshotMargins::Bottom])
                            .translated(-page.topLeft());
    if (room.width() < 1 || room.height() < 1 || picture.isEmpty()) return {};
    // Example: a 1210 by 610 picture in a 4000 by 6000 room becomes 4000 by 2016.
    const QSize fitted = picture.scaled(room.size().toSize(), Qt::KeepAspectRatio);
    return {QPoint(RoundInt(room.left() + (room.width() - fitted.width()) / 2), RoundInt(room.top())), fitted};
}

std::optional<QString> PrintSnapshotPage(const QImage& picture, QPrinter& printer, const SnapshotMargins& margins) {
    QPainter p;
    if (!p.begin(&printer)) return QStringLiteral("cannot start printing on ") + PrinterDescription(printer);
    const QRect target = SnapshotPictureRect(picture.size(), printer, margins);
    if (target.isEmpty()) return std::nullopt;  // margins wider than the sheet: an empty page
    p.drawImage(target, picture);
    // A navy rule of 3 points, a tenth of an inch above and below the picture.
    const int gap = printer.resolution() / 10;
    // Three points at 72 to the inch, in device pixels: 25 at 600 dpi, where the gap above and
    // below is 60.
    p.setPen(QPen(kRuleColour, 3.0 * printer.resolution() / 72));
    p.drawLine(target.left(), target.top() - gap, target.right(), target.top() - gap);
    p.drawLine(target.left(), target.bottom() + gap, target.right(), target.bottom() + gap);
    p.end();
    return std::nullopt;
}

std::optional<QString> PrintSnapshotPage(const QImage& picture, QPrinter& printer) {
    printer.setPageOrientation(SnapshotIsPortrait(picture.size()) ? QPageLayout::Portrait : QPageLayout::Landscape);
    return PrintSnapshotPage(picture, printer, SnapshotMargins{});
}

}  // namespace krvvu
