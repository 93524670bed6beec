/*
 * Backs the Bitmap handle with a shared QImage. Copies of a handle share one Data, so the
 * transparent image built on the first call to BitmapTransparentImage serves all of them.
 */
#include "draw/canvas/Bitmap.h"

#include <QImage>

namespace krvvu {

struct Bitmap::Data {
    QImage image;
    // Built lazily by BitmapTransparentImage; drawing happens on one thread.
    QImage transparent;
};

namespace {

// Red goes in the low byte and blue in bits 16 to 23.
ColourRef ToColourRef(QRgb rgb) {
    return ColourRef(qRed(rgb)) | ColourRef(qGreen(rgb)) << 8 | ColourRef(qBlue(rgb)) << 16;
}

// A static image lets the accessors return a reference even for a null bitmap.
const QImage& EmptyImage() {
    static const QImage empty;
    return empty;
}

}  // namespace

int Bitmap::Width() const {
    return data_ ? data_->image.width() : 0;
}

int Bitmap::Height() const {
    return data_ ? data_->image.height() : 0;
}

ColourRef Bitmap::Pixel(int x, int y) const {
    if (!data_ || !data_->image.valid(x, y)) return 0;
    return ToColourRef(data_->image.pixel(x, y));
}

ColourRef Bitmap::TransparentColour() const {
    // On a null bitmap the row is -1, so Pixel gives 0.
    return Pixel(0, Height() - 1);
}

Bitmap BitmapFromImage(const QImage& image) {
    Bitmap b;
    if (image.isNull()) return b;
    b.data_ = std::make_shared<Bitmap::Data>();
    // Pictures have no alpha channel here, as on the platform.
    b.data_->image = image.convertToFormat(QImage::Format_RGB32);
    return b;
}

const QImage& BitmapImage(const Bitmap& bitmap) {
    return bitmap.data_ ? bitmap.data_->image : EmptyImage();
}

const QImage& BitmapTransparentImage(const Bitmap& bitmap) {
    if (!bitmap.data_) return EmptyImage();
    Bitmap::Data& d = *bitmap.data_;
    if (d.transparent.isNull()) {
        const QImage& rgb = d.image;
        QImage out(rgb.size(), QImage::Format_ARGB32_Premultiplied);
        // The key is the bottom-left pixel. Pixels matching it become fully transparent; the rest
        // keep the 0xFF alpha of RGB32, which is already valid premultiplied.
        const QRgb key = rgb.pixel(0, rgb.height() - 1);
        for (int y = 0; y < out.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) row[x] = in[x] == key ? 0u : in[x];
        }
        d.transparent = std::move(out);
    }
    return d.transparent;
}

}  // namespace krvvu
