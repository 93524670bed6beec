/*
 * Sends metafile bytes to the WMF or EMF reader according to their header. DetectMetafile picks
 * the kind, and MetafilePixelSize and PlayMetafile each switch on it, so bytes of neither kind
 * give no size and a false play. RenderMetafile chains the two steps: it sizes a white raster
 * canvas from the header, plays into the whole canvas and turns the result into a bitmap. Any
 * failure along the way gives a null bitmap.
 */
#include "draw/metafile/Metafile.h"

#include "draw/canvas/RasterCanvas.h"
#include "draw/metafile/MetafileBytes.h"

namespace krvvu {

MetafileKind DetectMetafile(std::span<const uint8_t> bytes) {
    const metafile::Bytes b(bytes);
    if (b.U32(0) == 0x9AC6CDD7) return MetafileKind::Wmf;
    // An EMF needs both a first record of type 1 and the signature 40 bytes in. U32 reads 0 past
    // the end, so any buffer shorter than 44 bytes comes out Unknown.
    if (b.U32(0) == 1 && b.U32(40) == 0x464D4520) return MetafileKind::Emf;
    return MetafileKind::Unknown;
}

std::optional<CanvasSize> MetafilePixelSize(std::span<const uint8_t> bytes) {
    switch (DetectMetafile(bytes)) {
    case MetafileKind::Wmf:
        return metafile::WmfPixelSize(bytes);
    case MetafileKind::Emf:
        return metafile::EmfPixelSize(bytes);
    default:
        return std::nullopt;
    }
}

bool PlayMetafile(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target, MetafileWork& work) {
    switch (DetectMetafile(bytes)) {
    case MetafileKind::Wmf:
        return metafile::PlayWmf(canvas, bytes, target, work);
    case MetafileKind::Emf:
        return metafile::PlayEmf(canvas, bytes, target, work);
    default:
        return false;
    }
}

bool PlayMetafile(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target) {
    // A fresh MetafileWork has no caller limit, so only the per-metafile cap applied inside the
    // player bounds this play.
    MetafileWork work;
    return PlayMetafile(canvas, bytes, target, work);
}

Bitmap RenderMetafile(std::span<const uint8_t> bytes, MetafileWork& work) {
    const auto size = MetafilePixelSize(bytes);
    if (!size) return {};
    // A new picture is white, and so is what the metafile leaves undrawn.
    RasterCanvas canvas(size->cx, size->cy, 0xFFFFFF);
    if (!PlayMetafile(canvas, bytes, {0, 0, size->cx, size->cy}, work)) return {};
    return BitmapFromImage(canvas.Image());
}

Bitmap RenderMetafile(std::span<const uint8_t> bytes) {
    MetafileWork work;
    return RenderMetafile(bytes, work);
}

}  // namespace krvvu
