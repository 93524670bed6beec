#include "export/PictureExport.h"

#include <QFile>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/canvas/RasterCanvas.h"
#include "draw/geometry/Geometry.h"
#include "draw/picture/PictureWriter.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/view/ViewState.h"
#include "plan/FileUtil.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, 1, std::numeric_limits<int32_t>::max()));
}

// The zoom the search starts from: the fitting step, less the reference
// zoom's worth the format has always taken off, at least 1.
int32_t StartZoom(PictureFormat format, int32_t fitting, int32_t referenceZoom) {
    const int32_t z = fitting - (format == PictureFormat::Jpeg ? referenceZoom : 32);
    return z <= 0 ? 1 : z;
}

std::optional<QString> WriteImage(PictureFormat format, const QImage& image, const QString& file) {
    const QString failed = QStringLiteral("Unable to write ") + file;
    switch (format) {
    case PictureFormat::Bmp:
        if (!image.save(file, "BMP")) return failed;
        return std::nullopt;
    case PictureFormat::Png:
        if (!image.save(file, "PNG")) return failed;
        return std::nullopt;
    case PictureFormat::Gif: {
        const QByteArray bytes = GifBytes(image);
        QSaveFile out(file);
        if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            return failed;
        return std::nullopt;
    }
    case PictureFormat::Jpeg:
        if (!QImageWriter::supportedImageFormats().contains("jpg"))
            return QStringLiteral("JPEG pictures cannot be written: Qt's JPEG plugin is missing");
        // A baseline JPEG at the encoder's default quality, from 24-bit colour.
        if (!image.convertToFormat(QImage::Format_RGB888).save(file, "JPG")) return failed;
        return std::nullopt;
    }
    return failed;
}

}  // namespace

QString PictureExtension(PictureFormat format) {
    switch (format) {
    case PictureFormat::Bmp:
        return QStringLiteral("bmp");
    case PictureFormat::Gif:
        return QStringLiteral("gif");
    case PictureFormat::Jpeg:
        return QStringLiteral("jpg");
    case PictureFormat::Png:
        return QStringLiteral("png");
    }
    return QString();
}

QString PictureFileName(PictureFormat format, const QString& chosen) {
    switch (format) {
    case PictureFormat::Bmp:
        return ChangeFileExt(chosen, QStringLiteral(".bmp"));
    case PictureFormat::Gif:
        return ChangeFileExt(chosen, QStringLiteral(".GIF"));
    case PictureFormat::Jpeg:
        return ChangeFileExt(chosen, QStringLiteral(".jpg"));
    case PictureFormat::Png:
        return ChangeFileExt(chosen, QStringLiteral(".png"));
    }
    return chosen;
}

double PlanAspect(const ExtentBox& e) {
    const double h = double(e.maxY) - double(e.minY);
    return h == 0 ? 0.0 : (double(e.maxX) - double(e.minX)) / h;
}

BitmapSizeModel::BitmapSizeModel(double aspect) : aspect_(aspect == 0 || !std::isfinite(aspect) ? 0.1 : aspect) {
    if (RoundInt(800 * aspect_) >= 800) {
        width_ = 800;
        height_ = RoundInt(800 / aspect_);
    } else {
        height_ = 800;
        width_ = RoundInt(800 * aspect_);
    }
}

void BitmapSizeModel::SetWidth(int width) {
    width_ = width;
    height_ = RoundInt(width / aspect_);
}

void BitmapSizeModel::SetHeight(int height) {
    height_ = height;
    width_ = RoundInt(height * aspect_);
}

int32_t FittingZoom(std::span<const int32_t> zoomSteps, const ExtentBox& e, int width, int height) {
    for (const int32_t z : zoomSteps) {
        if (z <= 0) continue;
        if (RoundInt(double(e.maxX) / z) <= width && RoundInt(double(e.maxY) / z) <= height) return z;
    }
    return 1;
}

std::optional<QString> ExportPlanPicture(const DrawContext& ctx, Plan& plan, std::span<const int32_t> zoomSteps,
                                         PictureFormat format, const QString& file, int width, int height) {
    QString error;
    const QImage image = DrawPlanPicture(ctx, plan, zoomSteps, format, width, height, &error);
    if (image.isNull()) return error;
    return WriteImage(format, image, file);
}

QImage DrawPlanPicture(const DrawContext& ctx, Plan& plan, std::span<const int32_t> zoomSteps, PictureFormat format,
                       int width, int height, QString* error) {
    if (width < 1 || height < 1 || width > kMaxExportSide || height > kMaxExportSide ||
        int64_t(width) * height > kMaxExportPixels) {
        *error = QStringLiteral("The picture size must be between 1 x 1 and %1 x %1 pixels, %2 million at most")
                     .arg(kMaxExportSide)
                     .arg(kMaxExportPixels / 1000000);
        return {};
    }

    // The drawing's own view: the caller's zoom and origin stay as they are.
    DrawContext pic = ctx;
    ViewState& v = pic.view;
    // The plan goes to the upper left as the window's command puts it, at
    // the ruler offsets (24 pixels without them) at the present zoom.
    const int64_t a = v.rulerZero.x <= 0 ? 24 : v.rulerZero.x;
    const int64_t b = v.rulerZero.y <= 0 ? 24 : v.rulerZero.y;
    MovePlanTo(pic, plan, Clamp32(a * v.zoomDivisor), Clamp32(b * v.zoomDivisor));
    ExtentBox ext = ComputePlanExtent(pic, plan);

    int32_t z = StartZoom(format, FittingZoom(zoomSteps, ext, width, height), v.referenceZoom);
    // The smallest zoom from there on at which the whole plan fits. The
    // extent is measured again at each zoom tried (texts keep their pixel
    // sizes); a zoom far too small jumps to the first one the last extent
    // allows, so a huge plan costs a few measures, not thousands.
    while (int64_t(ext.maxX) / z > width || int64_t(ext.maxY) / z > height) {
        const int64_t needX = int64_t(ext.maxX) / (int64_t(width) + 1) + 1;
        const int64_t needY = int64_t(ext.maxY) / (int64_t(height) + 1) + 1;
        z = Clamp32(std::max({int64_t(z) + 1, needX, needY}));
        v.zoomSetting = z;
        ApplyZoomSetting(v);
        ext = ComputePlanExtent(pic, plan);
        if (z == std::numeric_limits<int32_t>::max()) break;
    }
    v.viewOrigin = {0, 0};
    v.zoomSetting = z;
    ApplyZoomSetting(v);
    v.zoomDivisor = z;

    RasterCanvas canvas(width, height);
    if (canvas.Image().isNull()) {
        *error = QStringLiteral("Not enough memory for a picture of %1 x %2 pixels").arg(width).arg(height);
        return {};
    }
    pic.mainCanvas = &canvas;
    RepaintView(pic, &plan, canvas);
    return canvas.Image();
}

}  // namespace krvvu
