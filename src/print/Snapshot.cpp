#include "print/Snapshot.h"

#include <QPainter>
#include <QPrinter>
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
    const double shape = extent.maxX == 0 ? 1.0 : double(extent.maxY) / extent.maxX;
    return {kSnapshotWidth, RoundInt(shape * 1200) + 10};
}

QImage SnapshotPicture(const DrawContext& ctx, Plan& plan, QString* error) {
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

std::optional<QString> PrintSnapshotPage(const QImage& picture, QPrinter& printer) {
    printer.setPageOrientation(SnapshotIsPortrait(picture.size()) ? QPageLayout::Portrait : QPageLayout::Landscape);
    QPainter p;
    if (!p.begin(&printer)) return QStringLiteral("cannot start printing on ") + PrinterDescription(printer);
    // The room inside the margins, measured from the sheet's edge.
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    const int mx = RoundInt(kSnapshotMarginMm / 25.4 * printer.resolution());
    const QRect room = paper.adjusted(mx, mx, -mx, -mx).translated(-page.topLeft());
    QSize fitted = picture.size().scaled(room.size(), Qt::KeepAspectRatio);
    const QRect target(room.topLeft() + QPoint((room.width() - fitted.width()) / 2, 0), fitted);
    p.drawImage(target, picture);
    // A navy rule of 3 points, a tenth of an inch above and below the picture.
    const int gap = printer.resolution() / 10;
    p.setPen(QPen(kRuleColour, 3.0 * printer.resolution() / 72));
    p.drawLine(target.left(), target.top() - gap, target.right(), target.top() - gap);
    p.drawLine(target.left(), target.bottom() + gap, target.right(), target.bottom() + gap);
    p.end();
    return std::nullopt;
}

}  // namespace krvvu
