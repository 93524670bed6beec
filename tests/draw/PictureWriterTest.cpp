// The GIF writer: what it writes reads back with Qt and with giflib to the
// same pixels, with the picture's own palette up to 256 colours and the web
// palette beyond, and pictures a GIF cannot hold give no bytes.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "draw/picture/PictureWriter.h"

namespace krvvu {
namespace {

// What giflib makes of the bytes: the screen size, the size of the colour
// table and each pixel's colour, rows top to bottom.
struct GiflibPicture {
    int width = 0;
    int height = 0;
    int paletteSize = 0;
    std::vector<QRgb> pixels;
};

// Reads a GIF from memory with giflib by handing it a callback that copies from the byte array and
// moves an offset forward. It returns false unless there is exactly one image, it fills the whole
// screen, it is not interlaced, it has a colour map (its own, or else the global one) and every
// raster index lies inside that map.
bool ReadWithGiflib(const QByteArray& bytes, GiflibPicture& out) {
    struct Source {
        const QByteArray* bytes;
        qsizetype at = 0;
    } source{&bytes};
    const InputFunc read = [](GifFileType* gif, GifByteType* buffer, int wanted) {
        auto* s = static_cast<Source*>(gif->UserData);
        // Clamps the request to the bytes that remain. For example, 10 bytes left and 256 wanted
        // copies 10, and at the end it copies 0.
        const int n = int(std::min<qsizetype>(wanted, s->bytes->size() - s->at));
        std::memcpy(buffer, s->bytes->constData() + s->at, size_t(n));
        s->at += n;
        return n;
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read, &error);
    if (!gif) return false;
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1;
    if (ok) {
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        out.width = gif->SWidth;
        out.height = gif->SHeight;
        // RasterBits is read as plain rows, top to bottom, at the screen's width, so the image
        // must match the screen exactly.
        ok = map && image.ImageDesc.Width == out.width && image.ImageDesc.Height == out.height &&
             !image.ImageDesc.Interlace;
        if (ok) {
            out.paletteSize = map->ColorCount;
            for (int i = 0; ok && i < out.width * out.height; ++i) {
                const int index = image.RasterBits[i];
                // An index past the colour table stops the loop with a failure instead of reading
                // past Colors.
                ok = index < map->ColorCount;
                if (ok)
                    out.pixels.push_back(
                        qRgb(map->Colors[index].Red, map->Colors[index].Green, map->Colors[index].Blue));
            }
        }
    }
    // Runs whether or not the checks passed, so the decoder is always closed.
    DGifCloseFile(gif, &error);
    return ok;
}

// Paints each pixel through the callback, row by row. A callback with state, such as the noise
// one, gets called once per pixel in that order.
QImage Filled(int w, int h, const std::function<QRgb(int, int)>& colour) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, colour(x, y));
    return img;
}

// The nearest web-palette colour: each channel to the nearest multiple of 51.
QRgb NearestWebColour(QRgb c) {
    // Rounds each channel to the nearest step of 51. For example, 130 / 51 = 2.55 rounds to 3,
    // which gives 153.
    const auto near = [](int v) { return int(std::lround(v / 51.0)) * 51; };
    return qRgb(near(qRed(c)), near(qGreen(c)), near(qBlue(c)));
}

QRgb Same(QRgb c) {
    // Forces the alpha to opaque, so the colour compares equal to what both decoders give back.
    return c | 0xFF000000u;
}

TEST(GifWriter, ReadsBackWithQtAndGiflibToTheSamePixels) {
    // A fixed seed keeps the noise picture and its colours the same on every run.
    std::mt19937 random(7);
    std::vector<QRgb> noiseColours(256);
    for (QRgb& c : noiseColours) c = qRgb(int(random() % 256), int(random() % 256), int(random() % 256));
    struct Case {
        const char* name;
        QImage image;
        int paletteSize;                // entries of the colour table
        QRgb (*expected)(QRgb source);  // what each source pixel becomes
    };
    // One colour still expects a table of 2 entries. Up to 256 colours, each pixel must come back
    // exactly; past that, each one must come back as its nearest web colour.
    const Case cases[] = {
        {"one colour", Filled(5, 3, [](int, int) { return qRgb(10, 20, 30); }), 2, Same},
        {"four quarters", Filled(12, 8, [](int x, int y) { return qRgb(x < 6 ? 255 : 0, y < 4 ? 255 : 0, 0); }), 4,
         Same},
        {"exactly 256 colours", Filled(16, 16, [](int x, int y) { return qRgb(x * 16, y * 16, 77); }), 256, Same},
        // Long enough that the LZW table fills and starts again many times.
        {"noise in 256 colours",
         Filled(173, 131, [&](int, int) { return noiseColours[random() % noiseColours.size()]; }), 256, Same},
        {"257 colours",
         Filled(17, 16,
                [](int x, int y) {
                    // Columns 0 to 15 repeat the 256 grid colours. Column 16 adds only (1,2,3),
                    // because (0,0,77) is already the grid colour at 0,0. That makes 257 colours,
                    // one past the limit.
                    if (x < 16) return qRgb(x * 16, y * 16, 77);
                    return y == 0 ? qRgb(1, 2, 3) : qRgb(0, 0, 77);
                }),
         256, NearestWebColour},
        {"smooth shading", Filled(64, 48, [](int x, int y) { return qRgb(x * 4, y * 5, (x * y) % 256); }), 256,
         NearestWebColour},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = GifBytes(c.image);
        ASSERT_TRUE(bytes.startsWith("GIF89a")) << c.name;

        // Converted to RGB32 so that pixel() gives opaque colours in the same form as the expected
        // ones.
        const QImage byQt = QImage::fromData(bytes, "GIF").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(byQt.size(), c.image.size()) << c.name;
        GiflibPicture byGiflib;
        ASSERT_TRUE(ReadWithGiflib(bytes, byGiflib)) << c.name;
        ASSERT_EQ(byGiflib.width, c.image.width()) << c.name;
        ASSERT_EQ(byGiflib.height, c.image.height()) << c.name;
        EXPECT_EQ(byGiflib.paletteSize, c.paletteSize) << c.name;

        int wrong = 0;
        for (int y = 0; y < c.image.height(); ++y) {
            for (int x = 0; x < c.image.width(); ++x) {
                const QRgb want = c.expected(c.image.pixel(x, y)) | 0xFF000000u;
                const QRgb qt = byQt.pixel(x, y);
                const QRgb gl = byGiflib.pixels[size_t(y) * size_t(c.image.width()) + size_t(x)];
                // Every wrong pixel is counted, but the post-increment reports only the first
                // three.
                if ((qt != want || gl != want) && wrong++ < 3) {
                    ADD_FAILURE() << c.name << " at " << x << "," << y << ": want " << std::hex << want << ", Qt " << qt
                                  << ", giflib " << gl;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(GifWriter, PicturesAGifCannotHoldGiveNoBytes) {
    EXPECT_TRUE(GifBytes(QImage()).isEmpty());
    // A side of 65536 no longer fits the 16-bit size fields of a GIF.
    EXPECT_TRUE(GifBytes(Filled(65536, 1, [](int, int) { return qRgb(0, 0, 0); })).isEmpty());
    EXPECT_TRUE(GifBytes(Filled(1, 65536, [](int, int) { return qRgb(0, 0, 0); })).isEmpty());
    // The largest side a GIF can hold is still written.
    const QByteArray widest = GifBytes(Filled(65535, 1, [](int x, int) { return qRgb(x % 2 * 255, 0, 0); }));
    GiflibPicture read;
    ASSERT_TRUE(ReadWithGiflib(widest, read));
    EXPECT_EQ(read.width, 65535);
    // In the row, odd x is red and even x is black, so index 65533 is red and 65534 is black.
    EXPECT_EQ(read.pixels.at(65533), qRgb(255, 0, 0));
    EXPECT_EQ(read.pixels.at(65534), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace krvvu
