#include "draw/picture/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <climits>
#include <cstdlib>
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

QImage ReadRaster(QIODevice& device, PictureFormat format) {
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
    const QImage image = reader.read();
    if (image.isNull() || !PictureSizeAllowed(image.width(), image.height())) return {};
    return OnWhite(image);
}

// Metafiles (and icons, in ReadRaster) become bitmaps in memory. They are
// not saved to a file of a fixed name in the temporary folder and read back:
// another program or user could replace such a file between the two steps.
Bitmap DecodeMetafile(const QByteArray& bytes) {
    if (bytes.size() > kMaxMetafileBytes) return {};
    return RenderMetafile(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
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
    switch (format) {
    case PictureFormat::None:
        return {};
    case PictureFormat::Wmf:
    case PictureFormat::Emf:
        return DecodeMetafile(bytes);
    default: {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        if (!buffer.open(QIODevice::ReadOnly)) return {};
        return BitmapFromImage(ReadRaster(buffer, format));
    }
    }
}

bool LoadPicture(const QString& path, Bitmap& bitmap) {
    const PictureFormat format = PictureFormatOf(path);
    // Only regular files: a folder or a device named like a picture is not read.
    if (format == PictureFormat::None || !IsRegularFile(path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    Bitmap loaded;
    if (format == PictureFormat::Wmf || format == PictureFormat::Emf) {
        if (file.size() > kMaxMetafileBytes) return false;
        loaded = DecodeMetafile(file.read(kMaxMetafileBytes + 1));
    } else {
        loaded = BitmapFromImage(ReadRaster(file, format));
    }
    if (loaded.IsNull()) return false;
    bitmap = loaded;
    return true;
}

}  // namespace krvvu
