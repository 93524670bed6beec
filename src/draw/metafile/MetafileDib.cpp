// Bitmaps inside metafile records. The header is checked here against the
// bytes the record really holds, so that a claimed size can neither make us
// read past the record nor allocate more than a picture of that many bytes
// could fill; the pixels themselves are then decoded by Qt's BMP reader
// from a BMP file put together in memory.
#include <QByteArray>
#include <QImage>
#include <optional>

#include "draw/metafile/MetafilePlayer.h"

namespace krvvu::metafile {

namespace {

constexpr int64_t kMaxDibPixels = 16LL * 1024 * 1024;
constexpr int64_t kMaxDibSide = 32768;

struct DibLayout {
    uint64_t tableEnd = 0;    // header + masks + colour table
    uint64_t bitsNeeded = 0;  // for uncompressed pictures
};

std::optional<DibLayout> Layout(const Bytes& header) {
    const uint32_t hs = header.U32(0);
    int64_t w = 0, h = 0;
    uint32_t bpp = 0, compression = 0, used = 0;
    uint64_t entry = 4;
    if (hs == 12) {
        if (!header.Has(0, 12)) return std::nullopt;
        w = header.U16(4), h = header.U16(6), bpp = header.U16(10);
        entry = 3;
    } else if (hs >= 40 && hs <= 1024) {
        if (!header.Has(0, hs)) return std::nullopt;
        w = header.I32(4), h = header.I32(8), bpp = header.U16(14);
        compression = header.U32(16), used = header.U32(32);
    } else {
        return std::nullopt;
    }
    const int64_t ah = h < 0 ? -h : h;
    if (w <= 0 || ah == 0 || w > kMaxDibSide || ah > kMaxDibSide || w * ah > kMaxDibPixels) return std::nullopt;
    switch (bpp) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return std::nullopt;
    }
    const bool rle = compression == 1 || compression == 2;
    if (compression > 3 || (compression == 1 && bpp != 8) || (compression == 2 && bpp != 4) ||
        (compression == 3 && bpp != 16 && bpp != 32) || (rle && h < 0))
        return std::nullopt;
    uint64_t entries = used;
    if (entries == 0 && bpp <= 8) entries = uint64_t(1) << bpp;
    if (bpp <= 8 && entries > (uint64_t(1) << bpp)) return std::nullopt;
    DibLayout d;
    d.tableEnd = hs + (compression == 3 && hs == 40 ? 12 : 0) + entries * entry;
    const uint64_t stride = (uint64_t(w) * bpp + 31) / 32 * 4;
    d.bitsNeeded = rle ? 0 : stride * uint64_t(ah);
    return d;
}

QImage Decode(const Bytes& header, uint64_t tableEnd, const Bytes& bits) {
    // A BMP file: its 14-byte file header, then the DIB header and table, then the bits.
    const uint64_t offset = 14 + tableEnd;
    const uint64_t total = offset + bits.Size();
    if (total > uint64_t(512) * 1024 * 1024) return {};
    QByteArray file;
    file.reserve(qsizetype(total));
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) file.append(char((v >> (8 * i)) & 0xFF));
    };
    file.append("BM", 2);
    put32(uint32_t(total));
    put32(0);
    put32(uint32_t(offset));
    file.append(reinterpret_cast<const char*>(header.Span().data()), qsizetype(tableEnd));
    file.append(reinterpret_cast<const char*>(bits.Span().data()), qsizetype(bits.Size()));
    QImage image;
    if (!image.loadFromData(file, "BMP")) return {};
    return image;
}

}  // namespace

QImage DecodeDib(Bytes header, Bytes bits) {
    const auto layout = Layout(header);
    if (!layout || layout->tableEnd > header.Size() || layout->bitsNeeded > bits.Size()) return {};
    const Bytes used = layout->bitsNeeded ? bits.Sub(0, size_t(layout->bitsNeeded)) : bits;
    return Decode(header, layout->tableEnd, used);
}

QImage DecodePackedDib(Bytes packed) {
    const auto layout = Layout(packed);
    if (!layout || layout->tableEnd > packed.Size()) return {};
    return DecodeDib(packed.Sub(0, size_t(layout->tableEnd)), packed.From(size_t(layout->tableEnd)));
}

ColourRef AverageColour(const QImage& image) {
    if (image.isNull()) return 0xC0C0C0;
    // A pattern is small; larger pictures are sampled on a grid.
    const int stepX = std::max(1, image.width() / 32), stepY = std::max(1, image.height() / 32);
    uint64_t r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height(); y += stepY) {
        for (int x = 0; x < image.width(); x += stepX) {
            const QRgb p = image.pixel(x, y);
            r += uint64_t(qRed(p)), g += uint64_t(qGreen(p)), b += uint64_t(qBlue(p)), ++n;
        }
    }
    if (n == 0) return 0xC0C0C0;
    return ColourRef(r / n) | ColourRef(g / n) << 8 | ColourRef(b / n) << 16;
}

}  // namespace krvvu::metafile
