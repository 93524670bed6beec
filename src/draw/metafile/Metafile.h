// Windows metafiles (WMF with the placeable header, and EMF) played by our
// own record player onto a Canvas. Only the records that draw something a
// picture of a plan needs are played: pens, brushes, fonts, lines, shapes,
// arcs, text, paths and stretched bitmaps; the others are skipped.
//
// Any bytes are safe to pass: reads stay inside the buffer, the picture size
// and every embedded bitmap are capped, the record loop always moves on, and
// the work of playing is counted and bounded (MetafileWork).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "draw/canvas/Bitmap.h"
#include "draw/canvas/Canvas.h"

namespace krvvu {

enum class MetafileKind { Unknown, Wmf, Emf };

// What playing a metafile may spend and what it spent, in units of work:
// one for each record played, and for each drawing about the pixels it
// reaches: a fill its box, a stroke its length times the pen's width, the
// drawings that cost more per pixel (pie fills, curves, stretched bitmaps,
// text) weighted by that cost. Playing stops at the first drawing it cannot
// afford, and after kMaxMetafileWork (PictureLimits.h) whatever the limit.
struct MetafileWork {
    int64_t limit = std::numeric_limits<int64_t>::max();  // units the caller allows
    int64_t spent = 0;                                    // units spent so far, never above the limit
    int64_t records = 0;                                  // records played
    // The caller's limit, not the cap of one metafile, stopped the playing.
    bool Exhausted() const { return spent >= limit; }
};

// Recognised from the first bytes: the placeable-WMF key or an EMF header
// record with its signature.
MetafileKind DetectMetafile(std::span<const uint8_t> bytes);

// The picture's size in pixels at 96 dots per inch as its header states it;
// nothing for an unreadable header, an empty picture or one above the
// picture limits.
std::optional<CanvasSize> MetafilePixelSize(std::span<const uint8_t> bytes);

// Plays the records onto the canvas with the picture's frame stretched to
// the rectangle (canvas logical units). The canvas's pen, brush, font,
// colours and clip come back as they were. False when the bytes are not a
// metafile we read. The work spent is added to `work`.
bool PlayMetafile(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target, MetafileWork& work);
bool PlayMetafile(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target);

// The picture at its own size on white; a null bitmap when it cannot be read.
Bitmap RenderMetafile(std::span<const uint8_t> bytes, MetafileWork& work);
Bitmap RenderMetafile(std::span<const uint8_t> bytes);

namespace metafile {
// The two readers behind PlayMetafile and MetafilePixelSize.
std::optional<CanvasSize> WmfPixelSize(std::span<const uint8_t> bytes);
bool PlayWmf(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target, MetafileWork& work);
std::optional<CanvasSize> EmfPixelSize(std::span<const uint8_t> bytes);
bool PlayEmf(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target, MetafileWork& work);
}  // namespace metafile

}  // namespace krvvu
