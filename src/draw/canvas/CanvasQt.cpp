/*
 * Maps the canvas's raster modes, pen styles, fonts and brushes onto Qt. Raster modes become
 * QPainter composition modes. One table of cosmetic dash lengths feeds both DashBitsFor, a
 * per-pixel bit mask, and DashPatternFor, a QPen dash list. Fonts are built without antialiasing
 * or kerning and sized from the canvas height or point size and the dpi, using a process-wide
 * cache of cell-to-em ratios. Brushes become an 8 x 8 tile of opaque pixels, which BrushTileImage
 * turns into a QImage.
 */
#include "draw/canvas/CanvasQt.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

namespace krvvu {

// Black and White map to clear and set, giving 0 and all ones as ApplyRasterMode does. CopyPen,
// Nop and any value not listed fall through to plain source-over.
QPainter::CompositionMode CompositionModeFor(RasterMode m) {
    switch (m) {
    case RasterMode::Black:
        return QPainter::RasterOp_ClearDestination;
    case RasterMode::White:
        return QPainter::RasterOp_SetDestination;
    case RasterMode::InvertDest:
        return QPainter::RasterOp_NotDestination;
    case RasterMode::NotCopyPen:
        return QPainter::RasterOp_NotSource;
    case RasterMode::MergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case RasterMode::MaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case RasterMode::MergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case RasterMode::MaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case RasterMode::MergePen:
        return QPainter::RasterOp_SourceOrDestination;
    case RasterMode::NotMergePen:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case RasterMode::MaskPen:
        return QPainter::RasterOp_SourceAndDestination;
    case RasterMode::NotMaskPen:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case RasterMode::XorPen:
        return QPainter::RasterOp_SourceXorDestination;
    case RasterMode::NotXorPen:
        return QPainter::RasterOp_NotSourceXorDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

namespace {

// Styled one-pixel pens use the platform's cosmetic patterns, in pixels.
struct DashLengths {
    // Entries of lengths in use; they alternate on and off, starting with on.
    int count;
    int lengths[6];
};

DashLengths LengthsFor(PenStyle style) {
    switch (KnownStyle(style)) {
    case PenStyle::Dash:
        return {2, {18, 6}};
    case PenStyle::Dot:
        return {2, {3, 3}};
    case PenStyle::DashDot:
        return {4, {9, 6, 3, 6}};
    case PenStyle::DashDotDot:
        return {6, {9, 3, 3, 3, 3, 3}};
    default:
        return {0, {}};
    }
}

}  // namespace

DashBits DashBitsFor(PenStyle style) {
    const DashLengths d = LengthsFor(style);
    DashBits out;
    bool on = true;
    // Each pixel advances out.length, so Dash gives 18 set bits and then 6 clear, length 24. No
    // pattern is longer than 24 pixels, which fits in the 32 bits; a solid pen leaves length 0.
    for (int i = 0; i < d.count; ++i, on = !on) {
        for (int k = 0; k < d.lengths[i]; ++k, ++out.length)
            if (on) out.bits |= 1u << out.length;
    }
    return out;
}

QList<qreal> DashPatternFor(PenStyle style) {
    const DashLengths d = LengthsFor(style);
    QList<qreal> out;
    for (int i = 0; i < d.count; ++i) out.append(d.lengths[i]);
    return out;
}

namespace {

// The face name is read as Latin-1 bytes. The style flags are set here and the size is left to
// callers.
QFont BaseFont(const CanvasFont& font) {
    QFont f(QString::fromLatin1(font.face.data(), qsizetype(font.face.size())));
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    return f;
}

// Cell height (ascent + descent) per em of a face, measured once per face
// and style at a large size where hinting does not distort it.
// The memo holds a property of the installed fonts, not drawing state: it is
// shared by every drawing and guarded for drawings on other threads.
double CellPerEm(const CanvasFont& font) {
    // The function-local statics are created once. The lock covers both the lookup and the insert,
    // so two threads measuring one face do not race on the map.
    static std::mutex mutex;
    static std::map<std::tuple<std::string, bool, bool>, double> cache;
    const auto key = std::make_tuple(font.face, font.bold, font.italic);
    const std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    QFont probe = BaseFont(font);
    probe.setPixelSize(1000);
    double ratio = QFontMetricsF(probe).height() / 1000.0;
    // A zero or absurd ratio, outside 0.1..10, becomes 1, so callers never divide by zero or get
    // wild sizes.
    if (!(ratio > 0.1 && ratio < 10)) ratio = 1.0;
    cache.emplace(key, ratio);
    return ratio;
}

int ClampEm(double em) {
    // Rounds to the nearest pixel and keeps the em within 1..kMaxFontPixels.
    return int(std::clamp(std::nearbyint(em), 1.0, double(kMaxFontPixels)));
}

}  // namespace

int FontEmPixels(const CanvasFont& font, int dpi) {
    // A negative height is the em in pixels. A positive one is the whole cell, so it is divided by
    // the cell per em: height 20 with a ratio of 1.25 gives an em of 16.
    if (font.height < 0) return ClampEm(-double(font.height));
    if (font.height > 0) return ClampEm(font.height / CellPerEm(font));
    // No height: the point size decides; a negative size is a cell height
    // in points, as a positive height is one in pixels; none at all gets the
    // default size.
    int64_t points = font.pointSize != 0 ? font.pointSize : CanvasFont{}.pointSize;
    // Points become pixels at 72 points per inch, so 12 points at 96 dpi is 16 pixels.
    const double pixels = std::abs(double(points)) * dpi / 72.0;
    return points > 0 ? ClampEm(pixels) : ClampEm(pixels / CellPerEm(font));
}

QFont MakeQFont(const CanvasFont& font, int dpi) {
    QFont f = BaseFont(font);
    f.setPixelSize(FontEmPixels(font, dpi));
    return f;
}

std::array<QRgb, 64> BrushTile(const CanvasBrush& brush, ColourRef text, ColourRef background) {
    std::array<QRgb, 64> tile;
    const QRgb colour = ToQRgb(brush.colour);
    switch (brush.style) {
    // Pattern bits are read from the most significant bit for x = 0. A set bit takes the
    // background colour and a clear bit the text colour.
    case BrushStyle::Pattern:
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile[y * 8 + x] = (brush.pattern[y] >> (7 - x)) & 1u ? ToQRgb(background) : ToQRgb(text);
        return tile;
    case BrushStyle::ForwardDiagonal:
    case BrushStyle::BackwardDiagonal:
    case BrushStyle::Cross:
    case BrushStyle::DiagonalCross:
    case BrushStyle::Horizontal:
    case BrushStyle::Vertical: {
        // Qt's hatch bitmaps are the platform's, bit for bit.
        static constexpr Qt::BrushStyle kHatch[] = {Qt::FDiagPattern,     Qt::BDiagPattern, Qt::CrossPattern,
                                                    Qt::DiagCrossPattern, Qt::HorPattern,   Qt::VerPattern};
        QImage img(8, 8, QImage::Format_RGB32);
        // The background goes in first, so pixels the hatch leaves uncovered show it.
        img.fill(ToQColor(background));
        {
            QPainter p(&img);
            // The index relies on the six hatch styles having consecutive values from 2, in
            // kHatch's order.
            p.fillRect(0, 0, 8, 8, QBrush(ToQColor(brush.colour), kHatch[int(brush.style) - 2]));
        }
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) tile[y * 8 + x] = img.pixel(x, y) | 0xFF000000u;
        return tile;
    }
    default:
        // Every other style fills the tile with the brush colour alone.
        tile.fill(colour);
        return tile;
    }
}

// Lays the tile out row by row, matching BrushTile's index y * 8 + x.
QImage BrushTileImage(const std::array<QRgb, 64>& tile) {
    QImage img(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) img.setPixel(x, y, tile[y * 8 + x]);
    return img;
}

}  // namespace krvvu
