#include "draw/picture/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <climits>
#include <cstdlib>
#include <limits>
#include <span>

#include "draw/metafile/Metafile.h"
#include "draw/metafile/PictureLimits.h"
#include "plan/FileUtil.h"

namespace krvvu {

namespace {

// Icons hold several sizes; the one nearest the usual 32 x 32 is shown.
constexpr int kIconSize = 32;
constexpr int kMaxIconImages = 64;

const char* QtFormat(PictureFormat f) {
    switch (f) {
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Gif:
        return "gif";
    case PictureFormat::Ico:
        return "ico";
    default:
        return nullptr;
    }
}

// Pictures are opaque: whatever a picture leaves transparent shows the
// white of a new bitmap.
QImage OnWhite(const QImage& image) {
    if (!image.hasAlphaChannel()) return image;
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.end();
    return out;
}

int64_t PixelsOf(int64_t width, int64_t height) {
    return std::max<int64_t>(width, 0) * std::max<int64_t>(height, 0);
}

// A picture loaded for itself: the limits of a single picture only. A
// metafile that spends all its own work is kept as far as it was played.
PictureAllowance OnePicture() {
    return {kMaxPicturePixels, std::numeric_limits<int64_t>::max()};
}

QImage ReadRaster(QIODevice& device, PictureFormat format, LoadedPicture& result, PictureAllowance& left) {
    QImageReader reader(&device, QtFormat(format));
    // The extension decides the reader; a file that is not what it says does not load.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    if (format == PictureFormat::Ico) {
        const int count = std::min(reader.imageCount(), kMaxIconImages);
        int best = 0, bestScore = INT_MAX;
        for (int i = 0; i < count; ++i) {
            if (!reader.jumpToImage(i)) break;
            const QSize s = reader.size();
            if (!s.isValid()) continue;
            const int score = std::abs(s.width() - kIconSize) + std::abs(s.height() - kIconSize);
            if (score < bestScore) best = i, bestScore = score;
        }
        if (count > 0 && !reader.jumpToImage(best)) return {};
    }
    // The header's size is checked before any pixels are allocated.
    const QSize size = reader.size();
    if (size.isValid() && !PictureSizeAllowed(size.width(), size.height())) return {};
    if (size.isValid() && PixelsOf(size.width(), size.height()) > left.pixels) {
        result.overAllowance = true;
        return {};
    }
    const QImage image = reader.read();
    if (image.isNull() || !PictureSizeAllowed(image.width(), image.height())) return {};
    // A header may state less than the picture holds.
    const int64_t pixels = PixelsOf(image.width(), image.height());
    if (pixels > left.pixels) {
        result.overAllowance = true;
        return {};
    }
    left.pixels -= pixels;
    return OnWhite(image);
}

// Metafiles (and icons, in ReadRaster) become bitmaps in memory. They are
// not saved to a file of a fixed name in the temporary folder and read back:
// another program or user could replace such a file between the two steps.
Bitmap DecodeMetafile(const QByteArray& bytes, LoadedPicture& result, PictureAllowance& left) {
    if (bytes.size() > kMaxMetafileBytes) return {};
    const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    const auto size = MetafilePixelSize(span);
    if (!size) return {};
    const int64_t pixels = PixelsOf(size->cx, size->cy);
    if (pixels > left.pixels || left.metafileWork <= 0) {
        result.overAllowance = true;
        return {};
    }
    MetafileWork work{left.metafileWork};
    const Bitmap played = RenderMetafile(span, work);
    left.pixels -= pixels;
    left.metafileWork -= work.spent;
    if (work.Exhausted()) {
        result.overAllowance = true;
        return {};
    }
    return played;
}

Bitmap DecodeWithin(QIODevice& device, PictureFormat format, LoadedPicture& result, PictureAllowance& left) {
    switch (format) {
    case PictureFormat::None:
        return {};
    case PictureFormat::Wmf:
    case PictureFormat::Emf:
        return DecodeMetafile(device.read(kMaxMetafileBytes + 1), result, left);
    default:
        return BitmapFromImage(ReadRaster(device, format, result, left));
    }
}

}  // namespace

PictureFormat PictureFormatOf(const QString& path) {
    const QString name = FileNameOf(NormalizeSeparators(path));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return PictureFormat::None;
    const QString ext = name.mid(dot).toUpper();
    if (ext == QLatin1String(".BMP")) return PictureFormat::Bmp;
    if (ext == QLatin1String(".JPG") || ext == QLatin1String(".JPEG")) return PictureFormat::Jpeg;
    if (ext == QLatin1String(".GIF")) return PictureFormat::Gif;
    if (ext == QLatin1String(".ICO")) return PictureFormat::Ico;
    if (ext == QLatin1String(".WMF")) return PictureFormat::Wmf;
    if (ext == QLatin1String(".EMF")) return PictureFormat::Emf;
    return PictureFormat::None;
}

QString PicturePathOf(const ElementRec& image) {
    const std::string txt = image.Txt();
    return NormalizeSeparators(QString::fromLatin1(txt.data(), qsizetype(txt.size())));
}

Bitmap DecodePicture(const QByteArray& bytes, PictureFormat format) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    LoadedPicture result;
    PictureAllowance left = OnePicture();
    return DecodeWithin(buffer, format, result, left);
}

LoadedPicture LoadPictureWithin(const QString& path, PictureAllowance& left) {
    LoadedPicture result;
    const PictureFormat format = PictureFormatOf(path);
    // Only regular files: a folder or a device named like a picture is not read.
    if (format == PictureFormat::None || !IsRegularFile(path)) return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return result;
    if ((format == PictureFormat::Wmf || format == PictureFormat::Emf) && file.size() > kMaxMetafileBytes)
        return result;
    result.bitmap = DecodeWithin(file, format, result, left);
    return result;
}

bool LoadPicture(const QString& path, Bitmap& bitmap) {
    PictureAllowance left = OnePicture();
    const LoadedPicture loaded = LoadPictureWithin(path, left);
    if (loaded.bitmap.IsNull()) return false;
    bitmap = loaded.bitmap;
    return true;
}

}  // namespace krvvu
