// Any bytes offered as a BMP, JPEG, GIF or ICO picture must load or be
// refused without a crash, a hang, an out-of-bounds access or a huge
// allocation. The first byte chooses the format, as a file's extension would.
//
// Built a second time with KRVVU_PICTURE_SEEDS, this file is the program
// that writes the seed pictures: `make_picture_seeds FOLDER`.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "draw/picture/Picture.h"
#include "draw/picture/PictureWriter.h"

namespace {

// The position in this table is the format code. The fuzzer maps its first byte onto this table,
// and the seed writer stores each seed's position as that byte, so both sides must share this
// order.
constexpr krvvu::PictureFormat kFormats[] = {krvvu::PictureFormat::Bmp, krvvu::PictureFormat::Jpeg,
                                             krvvu::PictureFormat::Gif, krvvu::PictureFormat::Ico};

}  // namespace

#ifndef KRVVU_PICTURE_SEEDS

namespace {
// The sink is volatile so that the decode result is really read and not optimised away.
volatile int64_t g_sink;
}

// The offscreen platform lets QImage-based decoding run without a display. The static application
// lives for the whole run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no format byte, so there is nothing to decode.
    if (size < 1) return 0;
    // For example, a first byte of 6 gives 6 % 4 = 2, so the rest is decoded as a GIF.
    const krvvu::PictureFormat format = kFormats[data[0] % std::size(kFormats)];
    // The size is at least 1 here, so size - 1 cannot wrap; the picture is everything after the
    // format byte.
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const krvvu::Bitmap bitmap = krvvu::DecodePicture(bytes, format);
    // Width times height is taken in 64 bits, which touches the decoded bitmap without risking
    // overflow.
    g_sink = bitmap.IsNull() ? 0 : int64_t(bitmap.Width()) * bitmap.Height();
    return 0;
}

#else

namespace {

// This is a w x h checkerboard in two colours, alternating on the parity of x + y.
QImage Checks(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, (x + y) % 2 ? qRgb(200, 30, 30) : qRgb(30, 30, 200));
    return img;
}

// Qt encodes into memory. The result stays empty when Qt cannot write the format; a quality of -1
// leaves the encoder's default.
QByteArray Encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

bool Write(const QDir& dir, const char* name, krvvu::PictureFormat format, const QByteArray& bytes) {
    // An empty encoding counts as a failure rather than a seed holding only a format byte.
    if (bytes.isEmpty()) return false;
    char kind = 0;
    // The stored byte is the format's index in kFormats, so the fuzzer's data[0] % 4 maps it back
    // to the same format.
    for (size_t i = 0; i < std::size(kFormats); ++i)
        if (kFormats[i] == format) kind = char(i);
    QFile f(dir.filePath(QLatin1String(name)));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(&kind, 1) == 1 &&
           f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_seeds FOLDER\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is built before any image is encoded, as in the fuzzer.
    QGuiApplication app(argc, argv);
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    using F = krvvu::PictureFormat;
    const QImage checks = Checks(6, 5);
    QImage withAlpha = checks.convertToFormat(QImage::Format_ARGB32);
    // An ARGB copy with one fully transparent pixel gives the ICO seed an alpha channel.
    withAlpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
    bool ok = Write(dir, "rgb.bmp", F::Bmp, Encoded(checks, "BMP"));
    ok &= Write(dir, "indexed.bmp", F::Bmp, Encoded(checks.convertToFormat(QImage::Format_Indexed8), "BMP"));
    ok &= Write(dir, "mono.bmp", F::Bmp, Encoded(checks.convertToFormat(QImage::Format_Mono), "BMP"));
    ok &= Write(dir, "checks.jpg", F::Jpeg, Encoded(checks, "JPEG", 50));
    ok &= Write(dir, "grey.jpg", F::Jpeg, Encoded(checks.convertToFormat(QImage::Format_Grayscale8), "JPEG", 90));
    // The GIF seed comes from krvvu::GifBytes instead of Encoded.
    ok &= Write(dir, "checks.gif", F::Gif, krvvu::GifBytes(checks));
    ok &= Write(dir, "alpha.ico", F::Ico, Encoded(withAlpha, "ICO"));
    // An odd-sized, non-square icon of 33 x 31 widens the icon seeds beyond the first one.
    ok &= Write(dir, "large.ico", F::Ico, Encoded(Checks(33, 31), "ICO"));
    // Because of &=, every seed is still attempted after a failure, and the exit code reports
    // whether any of them failed.
    return ok ? 0 : 1;
}

#endif
