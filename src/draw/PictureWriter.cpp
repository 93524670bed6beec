/*
 * Encodes an image as a GIF89a. GifBytes maps every pixel to a palette index and writes the
 * header, colour table and image descriptor. It then hands the indices to BitPacker as fixed-width
 * LZW literal codes and splits the packed bytes into sub-blocks of at most 255 bytes. BitPacker
 * holds the only running state, and Finish must follow the end code so that a last partial byte is
 * written.
 */
#include "draw/PictureWriter.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace krvvu {

namespace {

// Packs codes least significant bit first, as the GIF LZW stream requires. Codes here are at most
// 9 bits wide and at most 7 bits wait between calls, so the 64-bit accumulator never overflows.
class BitPacker {
public:
    void Put(uint32_t code, int width) {
        acc_ |= uint64_t(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes_.push_back(uint8_t(acc_ & 0xFF));
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    std::vector<uint8_t> Finish() {
        if (bits_ > 0) bytes_.push_back(uint8_t(acc_ & 0xFF));
        acc_ = 0, bits_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
    uint64_t acc_ = 0;
    int bits_ = 0;
};

void Put16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

}  // namespace

QByteArray GifBytes(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // GIF stores sizes in 16 bits, so an empty or larger image gives an empty array.
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return {};
    std::vector<QRgb> palette;
    std::unordered_map<QRgb, uint8_t> index;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h));
    bool fits = true;
    for (int y = 0; y < h && fits; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            auto it = index.find(p);
            if (it == index.end()) {
                if (palette.size() == 256) {
                    fits = false;
                    break;
                }
                it = index.emplace(p, uint8_t(palette.size())).first;
                palette.push_back(p);
            }
            pixels[size_t(y) * size_t(w) + size_t(x)] = it->second;
        }
    }
    if (!fits) {
        palette.clear();
        // Each channel rounds to the nearest multiple of 51: a value of 200 gives (200 + 25) / 51
        // = 4, that is 204. The index is then r * 36 + g * 6 + b.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) palette.push_back(qRgb(r * 51, g * 51, b * 51));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb p = image.pixel(x, y);
                const int r = (qRed(p) + 25) / 51, g = (qGreen(p) + 25) / 51, b = (qBlue(p) + 25) / 51;
                pixels[size_t(y) * size_t(w) + size_t(x)] = uint8_t(r * 36 + g * 6 + b);
            }
        }
    }
    // Finds the smallest table of 2^tableBits entries that holds the palette: 3 colours give 2
    // bits and the 216-colour fallback gives 8. The LZW minimum code size may not be below 2.
    int tableBits = 1;
    while ((size_t(1) << tableBits) < palette.size()) ++tableBits;
    const int minCode = std::max(2, tableBits);

    QByteArray out("GIF89a");
    Put16(out, w);
    Put16(out, h);
    out.append(char(0xF0 | (tableBits - 1)));  // global table, 8-bit colour resolution
    out.append('\0');
    out.append('\0');
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(char(0x2C));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, w);
    Put16(out, h);
    out.append('\0');
    out.append(char(minCode));

    // Literal codes only; a clear code before the decoder's table would
    // grow to the next code width keeps the width fixed.
    const uint32_t clear = 1u << minCode, end = clear + 1;
    const int width = minCode + 1;
    // This is how many literals a run may hold. The decoder's table starts at clear + 2 and adds
    // one entry for each code after the first. With minCode 8 (clear 256, end 257, 9-bit codes),
    // 254 codes leave its next entry at 511, below the 512 that would widen the codes.
    const size_t run = (size_t(1) << minCode) - 2;
    BitPacker packer;
    // Starting at run makes the stream open with a clear code.
    size_t sinceClear = run;
    for (uint8_t p : pixels) {
        if (sinceClear == run) {
            packer.Put(clear, width);
            sinceClear = 0;
        }
        packer.Put(p, width);
        ++sinceClear;
    }
    packer.Put(end, width);
    const std::vector<uint8_t> data = packer.Finish();
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        out.append(char(n));
        out.append(reinterpret_cast<const char*>(data.data() + at), qsizetype(n));
    }
    out.append('\0');
    out.append(char(0x3B));
    return out;
}

}  // namespace krvvu
