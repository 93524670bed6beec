// A picture as the renderers see it: an immutable, cheaply copied handle to
// pixels. The pixels live in a QImage that only the canvas backends and the
// picture loaders reach, through the two functions at the end.
#pragma once

#include <memory>

#include "plan/ElementRec.h"

class QImage;

namespace krvvu {

class Bitmap {
public:
    Bitmap() = default;

    bool IsNull() const { return !data_; }
    int Width() const;
    int Height() const;
    // 0 for a point outside the bitmap.
    ColourRef Pixel(int x, int y) const;
    // The colour left out by transparent drawing: the bottom-left pixel.
    ColourRef TransparentColour() const;
    friend bool operator==(const Bitmap& a, const Bitmap& b) { return a.data_ == b.data_; }

private:
    struct Data;
    std::shared_ptr<Data> data_;

    friend Bitmap BitmapFromImage(const QImage& image);
    friend const QImage& BitmapImage(const Bitmap& bitmap);
    friend const QImage& BitmapTransparentImage(const Bitmap& bitmap);
};

// A null image gives a null bitmap; the pixels are kept as 32-bit RGB
// without alpha.
Bitmap BitmapFromImage(const QImage& image);
// The pixels (QImage::Format_RGB32); an empty image for a null bitmap.
const QImage& BitmapImage(const Bitmap& bitmap);
// The pixels with alpha 0 where the transparent colour is, else opaque; made
// on first use and kept with the bitmap.
const QImage& BitmapTransparentImage(const Bitmap& bitmap);

}  // namespace krvvu
