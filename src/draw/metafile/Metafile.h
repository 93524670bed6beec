// Windows metafiles (WMF with the placeable header, and EMF) played by our
// own record player onto a Canvas. Only the records that draw something a
// picture of a plan needs are played: pens, brushes, fonts, lines, shapes,
// arcs, text, paths and stretched bitmaps; the others are skipped.
//
// Any bytes are safe to pass: reads stay inside the buffer, the picture size
// and every embedded bitmap are capped, and the record loop always moves on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "draw/canvas/Bitmap.h"
#include "draw/canvas/Canvas.h"

namespace krvvu {

enum class MetafileKind { Unknown, Wmf, Emf };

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
// metafile we read.
bool PlayMetafile(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target);

// The picture at its own size on white; a null bitmap when it cannot be read.
Bitmap RenderMetafile(std::span<const uint8_t> bytes);

namespace metafile {
// The two readers behind PlayMetafile and MetafilePixelSize.
std::optional<CanvasSize> WmfPixelSize(std::span<const uint8_t> bytes);
bool PlayWmf(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target);
std::optional<CanvasSize> EmfPixelSize(std::span<const uint8_t> bytes);
bool PlayEmf(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target);
}  // namespace metafile

}  // namespace krvvu
