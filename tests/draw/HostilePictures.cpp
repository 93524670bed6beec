/*
 * Builds metafile bytes whose headers and record sizes are well formed but whose content is
 * hostile, using the project's own writers.
 */
#include "draw/HostilePictures.h"

#include <random>

#include "draw/metafile/MetafileWriter.h"

namespace krvvu::test {

namespace {

constexpr uint32_t kEmfEndOfFile = 14;
constexpr uint32_t kEmfLastType = 122;

}  // namespace

QByteArray EmptyWmfClaiming(int16_t width, int16_t height) {
    // The box runs from 0, 0 to width, height at 96 units per inch, and Finish is called with no
    // records in between.
    return metafile::WmfWriter(0, 0, width, height, 96).Finish();
}

QByteArray RandomRecordsEmf(uint32_t seed, int32_t width, int32_t height, int32_t bytes, int64_t& records) {
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(seed);
    // The frame in hundredths of a millimetre on a 96-dpi device: one logical unit, one pixel.
    metafile::EmfWriter emf(0, 0, int32_t(int64_t(width) * 2540 / 96), int32_t(int64_t(height) * 2540 / 96), 960, 960,
                            254, 254);
    records = 0;
    for (int32_t written = 0; written < bytes;) {
        // Types run from 2 to 122, that is 2 plus 0..120. A draw that lands on the end-of-file
        // type is discarded and drawn again.
        const uint32_t type = 2 + random() % (kEmfLastType - 1);
        if (type == kEmfEndOfFile) continue;
        const int words = 2 + int(random() % 24);
        QByteArray body;
        for (int i = 0; i < words; ++i) {
            const uint32_t kind = random() % 3;
            // width is used as a modulus here, so it must be positive.
            const uint32_t v = kind == 0 ? random() % 16 : kind == 1 ? random() % uint32_t(width) : random();
            for (int b = 0; b < 4; ++b) body.append(char((v >> (8 * b)) & 0xFF));
        }
        emf.Record(type, body);
        // Each record counts 8 header bytes for its type and size, plus 4 bytes for each word of
        // its body.
        written += 8 + 4 * words;
        ++records;
    }
    return emf.Finish();
}

}  // namespace krvvu::test
