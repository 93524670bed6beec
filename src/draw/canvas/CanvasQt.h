// Qt-side pieces shared by the canvas backends: colours, raster modes, pen
// dash patterns, fonts and brushes as Qt understands them.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdint>

#include "draw/canvas/Canvas.h"

namespace krvvu {

// 0x00BBGGRR to Qt's 0xAARRGGBB, opaque. The high byte of a ColorRef is ignored.
inline QRgb ToQRgb(ColourRef c) {
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}
inline QColor ToQColor(ColourRef c) {
    return QColor::fromRgb(ToQRgb(c));
}
inline ColourRef FromQRgb(QRgb rgb) {
    return (rgb >> 16 & 0xFFu) | (rgb & 0xFF00u) | (rgb & 0xFFu) << 16;
}

// Damaged records can hold any byte; unknown values behave as the defaults.
inline RasterMode KnownMode(RasterMode m) {
    return uint8_t(m) <= 15 ? m : RasterMode::CopyPen;
}
inline PenStyle KnownStyle(PenStyle s) {
    return uint8_t(s) <= 6 ? s : PenStyle::Solid;
}

// The pixel a raster mode leaves when pen (or brush) colour src meets dst;
// both 0xAARRGGBB, the result opaque.
inline uint32_t ApplyRasterMode(RasterMode m, uint32_t src, uint32_t dst) {
    uint32_t r;
    switch (m) {
    case RasterMode::Black:
        r = 0;
        break;
    case RasterMode::White:
        r = ~0u;
        break;
    case RasterMode::Nop:
        r = dst;
        break;
    case RasterMode::InvertDest:
        r = ~dst;
        break;
    case RasterMode::NotCopyPen:
        r = ~src;
        break;
    case RasterMode::MergePenNot:
        r = src | ~dst;
        break;
    case RasterMode::MaskPenNot:
        r = src & ~dst;
        break;
    case RasterMode::MergeNotPen:
        r = ~src | dst;
        break;
    case RasterMode::MaskNotPen:
        r = ~src & dst;
        break;
    case RasterMode::MergePen:
        r = src | dst;
        break;
    case RasterMode::NotMergePen:
        r = ~(src | dst);
        break;
    case RasterMode::MaskPen:
        r = src & dst;
        break;
    case RasterMode::NotMaskPen:
        r = ~(src & dst);
        break;
    case RasterMode::XorPen:
        r = src ^ dst;
        break;
    case RasterMode::NotXorPen:
        r = ~(src ^ dst);
        break;
    default:
        r = src;
        break;
    }
    return r | 0xFF000000u;
}

// The composition mode that has the raster mode's effect on a QImage (not
// meaningful for Nop, which draws nothing).
QPainter::CompositionMode CompositionModeFor(RasterMode m);

// The on/off pattern of a one-pixel styled pen as a bit set over `length`
// pixels (bit i set = pixel i drawn); length 0 for a solid pen.
struct DashBits {
    uint32_t bits = 0;
    int length = 0;
    bool On(int64_t i) const { return (bits >> (i % length)) & 1u; }
};
DashBits DashBitsFor(PenStyle style);
// The same pattern as dash lengths for QPen (in pen widths); empty when solid.
QList<qreal> DashPatternFor(PenStyle style);

// Wider pens than this are drawn this wide: past it a pen covers any device
// we draw on, and the path stroker does not have to deal with absurd values.
inline constexpr int32_t kMaxPenWidth = 1 << 16;
// Em heights past this are drawn at this height: Qt's font engine gives wrong
// metrics for far larger requests.
inline constexpr int kMaxFontPixels = 16000;

// Character (em) height in pixels the canvas font has at dpi, 1..kMaxFontPixels.
int FontEmPixels(const CanvasFont& font, int dpi);
// The canvas font as a QFont of that em height, without antialiasing or
// kerning, as the platform's bitmap text has neither.
QFont MakeQFont(const CanvasFont& font, int dpi);

// One 8 x 8 repeat of the brush as device pixels (index (y & 7) * 8 + (x & 7)),
// hatches as Qt draws them over the background colour; opaque 0xAARRGGBB.
std::array<QRgb, 64> BrushTile(const CanvasBrush& brush, ColourRef text, ColourRef background);
QImage BrushTileImage(const std::array<QRgb, 64>& tile);

}  // namespace krvvu
