#include "draw/picture/PictureWriter.h"

#include <gif_lib.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace krvvu {

namespace {

// The picture as palette indices, one byte a pixel, rows top to bottom.
struct Indexed {
    std::vector<QRgb> palette;
    std::vector<GifPixelType> pixels;
};

// The picture's own colours as the palette, in the order they first
// appear; nothing when there are more than 256.
bool IndexExactly(const QImage& image, Indexed& out) {
    std::unordered_map<QRgb, GifPixelType> index;
    size_t at = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x] & 0xFFFFFF;
            auto it = index.find(p);
            if (it == index.end()) {
                if (out.palette.size() == 256) return false;
                it = index.emplace(p, GifPixelType(out.palette.size())).first;
                out.palette.push_back(p);
            }
            out.pixels[at++] = it->second;
        }
    }
    return true;
}

// Each colour rounded to the nearest of the 6 x 6 x 6 web palette.
void IndexToWebPalette(const QImage& image, Indexed& out) {
    out.palette.clear();
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) out.palette.push_back(qRgb(r * 51, g * 51, b * 51));
    size_t at = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const int r = (qRed(p) + 25) / 51, g = (qGreen(p) + 25) / 51, b = (qBlue(p) + 25) / 51;
            out.pixels[at++] = GifPixelType(r * 36 + g * 6 + b);
        }
    }
}

// giflib's output function: appends to the QByteArray held as user data.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

struct MapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// A table of the next power of two entries (at least two), unused ones black.
std::unique_ptr<ColorMapObject, MapFree> ColourMap(const std::vector<QRgb>& palette) {
    int size = 2;
    while (size_t(size) < palette.size()) size *= 2;
    std::vector<GifColorType> colours(size_t(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])), GifByteType(qBlue(palette[i]))};
    return std::unique_ptr<ColorMapObject, MapFree>(GifMakeMapObject(size, colours.data()));
}

}  // namespace

QByteArray GifBytes(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return {};

    Indexed indexed;
    indexed.pixels.resize(size_t(w) * size_t(h));
    if (!IndexExactly(image, indexed)) IndexToWebPalette(image, indexed);
    const auto map = ColourMap(indexed.palette);
    if (!map) return {};

    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
    if (!gif) return {};
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    // EGifPutLine masks the row in place; the rows are ours to spoil.
    for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, indexed.pixels.data() + size_t(y) * size_t(w), w) == GIF_OK;
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? out : QByteArray();
}

}  // namespace krvvu
