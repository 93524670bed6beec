// The Windows metafile reader: a 22-byte placeable header (the picture's
// box and its units per inch), the 18-byte metafile header, then records of
// a 32-bit size in 16-bit words, a 16-bit function number and the
// parameters, most of them 16-bit values stored last argument first.
#include <cmath>
#include <string>
#include <vector>

#include "draw/metafile/Metafile.h"
#include "draw/metafile/MetafilePlayer.h"
#include "draw/metafile/MetafileRecords.h"
#include "draw/metafile/PictureLimits.h"

namespace krvvu::metafile {

namespace {

// The reader compares this key with the first 32 bits, and WmfWriter::Finish writes the same value
// there, so the writer's output always passes this test.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
// The metafile header is nine 16-bit words. ReadHeader rejects any header that declares another
// size.
constexpr size_t kHeaderSize = 18;

struct Placeable {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint16_t inch = 0;
};

// ReadHeader returns nothing unless five checks pass: the key matches, the 40 bytes of both
// headers are present, the type is 1 or 2, the header is nine words, and the box has nonzero width
// and height with a nonzero unit count.
std::optional<Placeable> ReadHeader(const Bytes& b) {
    if (b.U32(0) != kPlaceableKey || !b.Has(0, kPlaceableSize + kHeaderSize)) return std::nullopt;
    const uint16_t type = b.U16(kPlaceableSize);
    const uint16_t headerWords = b.U16(kPlaceableSize + 2);
    if ((type != 1 && type != 2) || headerWords != 9) return std::nullopt;
    // The box starts at byte 6, after the 4-byte key and a 2-byte field. It is left, top, right,
    // bottom, then units per inch at byte 14, in the same order WmfWriter::Finish writes box_ and
    // inch_.
    Placeable p{b.I16(6), b.I16(8), b.I16(10), b.I16(12), b.U16(14)};
    // A zero unit count would divide by zero in WmfPixelSize, and an empty box would give PlayWmf
    // a window extent of zero to map from.
    if (p.inch == 0 || p.left == p.right || p.top == p.bottom) return std::nullopt;
    return p;
}

// yAt is the offset of y, and x is two bytes later. A MoveTo record stores y, x, so Pt(a, 0)
// yields (x, y).
PointD Pt(const Bytes& a, size_t yAt) {
    // Points are stored y first.
    return {double(a.I16(yAt + 2)), double(a.I16(yAt))};
}

// Unlike Pt, point arrays store x before y. If the data holds fewer than count times 4 bytes, the
// result is an empty vector rather than a partial one.
std::vector<PointD> Points(const Bytes& a, size_t at, size_t count) {
    std::vector<PointD> pts;
    if (!a.Has(at, count * 4)) return pts;
    pts.reserve(count);
    for (size_t i = 0; i < count; ++i) pts.push_back({double(a.I16(at + 4 * i)), double(a.I16(at + 4 * i + 2))});
    return pts;
}

// A count that runs past the data is clamped to the bytes that remain. Zero bytes are dropped
// rather than ending the string.
std::string Latin1(const Bytes& a, size_t at, size_t count) {
    std::string s;
    if (!a.Has(at, count)) count = a.Size() > at ? a.Size() - at : 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = char(a.U8(at + i));
        if (c != 0) s.push_back(c);
    }
    return s;
}

// Height is read from byte 0 and escapement from byte 4; the width at byte 2 is skipped. Weight is
// at byte 8 and the three style flags are bytes 10 to 12. The face name starts at byte 18 and
// stops at 32 bytes or at the first zero.
FontObj Font(const Bytes& a) {
    FontObj f;
    f.height = a.I16(0);
    f.escapement = a.I16(4);
    f.weight = a.I16(8);
    f.italic = a.U8(10) != 0;
    f.underline = a.U8(11) != 0;
    f.strikeOut = a.U8(12) != 0;
    for (size_t i = 18; i < 18 + 32 && a.Has(i, 1) && a.U8(i) != 0; ++i) f.face.push_back(char(a.U8(i)));
    return f;
}

// Source rectangle of a blit from a bitmap stored bottom-up, where y counts from the bottom.
double SourceTop(const QImage& image, double ySrc, double height, bool fromBottom) {
    // For example, an image 100 rows high with ySrc 10 and height 20 gives 100 - (10 + 20) = 70
    // when fromBottom is set.
    return fromBottom ? image.height() - (ySrc + height) : ySrc;
}

// Record plays one record. Here a holds only the parameters after the 6-byte head, and function
// numbers with no case are ignored.
void Record(Player& p, uint16_t fn, const Bytes& a) {
    DcState& dc = p.Dc();
    switch (fn) {
    case wmf::kSetBkColour:
        dc.bkColour = a.U32(0);
        break;
    case wmf::kSetBkMode:
        dc.bkMode = a.U16(0);
        break;
    case wmf::kSetRop2:
        dc.rop2 = a.U16(0);
        break;
    case wmf::kSetTextColour:
        dc.textColour = a.U32(0);
        break;
    case wmf::kSetTextAlign:
        dc.textAlign = a.U16(0);
        break;
    case wmf::kSetWindowOrg:
        p.SetWindowOrg(Pt(a, 0));
        break;
    case wmf::kSetWindowExt:
        p.SetWindowExt(Pt(a, 0));
        break;
    case wmf::kOffsetWindowOrg:
        // The parameters are y then x. The offset goes straight into dc.winOrg, whereas an
        // absolute origin goes through Player::SetWindowOrg.
        dc.winOrg = {dc.winOrg.x + a.I16(2), dc.winOrg.y + a.I16(0)};
        break;
    case wmf::kScaleWindowExt: {  // scale window extent: y denominator, y numerator, x denominator, x numerator
        const int16_t yDen = a.I16(0), yNum = a.I16(2), xDen = a.I16(4), xNum = a.I16(6);
        // The current extent is scaled per axis. For example, an x extent of 1000 with numerator 1
        // and denominator 2 becomes 500. A zero denominator leaves the extent unchanged.
        if (xDen != 0 && yDen != 0) p.SetWindowExt({dc.winExt.x * xNum / xDen, dc.winExt.y * yNum / yDen});
        break;
    }
    case wmf::kLineTo:
        p.LineTo(Pt(a, 0));
        break;
    case wmf::kMoveTo:
        p.MoveTo(Pt(a, 0));
        break;
    case wmf::kRectangle:
        // Rectangles are stored bottom, right, top, left, so reading from offset 6 downward passes
        // left, top, right, bottom.
        p.Rectangle(a.I16(6), a.I16(4), a.I16(2), a.I16(0));
        break;
    case wmf::kEllipse:
        p.Ellipse(a.I16(6), a.I16(4), a.I16(2), a.I16(0));
        break;
    case wmf::kRoundRect:
        // The corner height and width come first in storage. Reading from offset 10 down yields
        // left, top, right, bottom, width, height.
        p.RoundRect(a.I16(10), a.I16(8), a.I16(6), a.I16(4), a.I16(2), a.I16(0));
        break;
    case wmf::kArc:
    case wmf::kPie:
    case wmf::kChord: {
        const ArcKind kind = fn == 0x0817 ? ArcKind::Arc : fn == 0x081A ? ArcKind::Pie : ArcKind::Chord;
        // The box is at offsets 8 to 14. The start point is the y/x pair at 4 and the end point
        // the pair at 0, since the end is stored first.
        p.ArcShape(kind, a.I16(14), a.I16(12), a.I16(10), a.I16(8), Pt(a, 4), Pt(a, 0));
        break;
    }
    case wmf::kPolygon:
    case wmf::kPolyline: {
        const int16_t n = a.I16(0);
        // A zero or negative count draws nothing.
        if (n <= 0) break;
        const std::vector<PointD> pts = Points(a, 2, size_t(n));
        // 0x0324 is kPolygon, so only that function closes the shape; the polyline is passed
        // false.
        if (fn == 0x0324)
            p.Polygon(pts);
        else
            p.Polyline(pts, false);
        break;
    }
    case wmf::kPolyPolygon: {
        const uint16_t polys = a.U16(0);
        // The table of per-ring point counts must fit before any ring is read. Each ring's points
        // follow the whole table in turn.
        if (!a.Has(2, size_t(polys) * 2)) break;
        std::vector<std::vector<PointD>> rings;
        size_t at = 2 + size_t(polys) * 2;
        for (uint16_t i = 0; i < polys; ++i) {
            const size_t n = a.U16(2 + 2 * size_t(i));
            // Any ring that runs past the data drops the whole record, so nothing from it reaches
            // PolyPolygon.
            if (!a.Has(at, n * 4)) return;
            rings.push_back(Points(a, at, n));
            at += n * 4;
        }
        p.PolyPolygon(rings);
        break;
    }
    case wmf::kSetPixel:
        p.SetPixel(Pt(a, 4), a.U32(0));
        break;
    case wmf::kTextOut: {
        const int16_t n = a.I16(0);
        if (n <= 0) break;
        // The string is padded to an even byte count before the y/x pair. For example, 5
        // characters take 6 bytes, so the point is read at offset 8.
        const size_t padded = (size_t(n) + 1) & ~size_t(1);
        p.Text(Pt(a, 2 + padded), Latin1(a, 2, size_t(n)));
        break;
    }
    case wmf::kExtTextOut: {
        // The layout is y, x, character count, options, an optional rectangle, then the string.
        const int16_t n = a.I16(4);
        const uint16_t options = a.U16(6);
        size_t at = 8;
        double rect[4];
        // Either of bits 0x0002 or 0x0004 means four rectangle values follow, which moves the
        // string from offset 8 to offset 16. Only bit 0x0002 hands the rectangle to Text.
        const bool hasRect = (options & 0x0006) != 0;
        if (hasRect) {
            rect[0] = a.I16(8), rect[1] = a.I16(10), rect[2] = a.I16(12), rect[3] = a.I16(14);
            at = 16;
        }
        if (n > 0) p.Text(Pt(a, 0), Latin1(a, at, size_t(n)), hasRect && (options & 0x0002) ? rect : nullptr);
        break;
    }
    case wmf::kCreatePenIndirect:
        // The pen takes its style from offset 0, the absolute x width from offset 2 and the colour
        // from offset 6. The value at offset 4 is skipped.
        p.AddObject(PenObj{a.U32(6), a.U16(0), double(std::abs(a.I16(2))), false});
        break;
    case wmf::kCreateBrushIndirect:
        // The brush takes its style from offset 0, its colour from offset 2 and its hatch from
        // offset 6.
        p.AddObject(BrushObj{a.U32(2), a.U16(0), a.U16(6)});
        break;
    case wmf::kCreateFontIndirect:
        p.AddObject(Font(a));
        break;
    case wmf::kDibCreatePatternBrush:
        // The bitmap starts 4 bytes in. The brush keeps only the bitmap's average colour, not its
        // pattern.
        p.AddObject(BrushObj{AverageColour(DecodePackedDib(a.From(4))), 0, 0});
        break;
    case wmf::kCreatePatternBrush:
        p.AddObject(BrushObj{0xC0C0C0, 0, 0});
        break;
    case wmf::kCreatePalette:
    case wmf::kCreateRegion:
        // Palettes and regions still take an object slot, so the indices of later objects used by
        // SelectObject and DeleteObject stay in step with the file.
        p.AddObject(OtherObj{});
        break;
    case wmf::kSelectObject:
        p.SelectObject(a.U16(0));
        break;
    case wmf::kDeleteObject:
        p.DeleteObject(a.U16(0));
        break;
    case wmf::kSaveDc:
        p.SaveDc();
        break;
    case wmf::kRestoreDc:
        p.RestoreDc(a.I16(0));
        break;
    case wmf::kIntersectClipRect:
        p.IntersectClip(a.I16(6), a.I16(4), a.I16(2), a.I16(0));
        break;
    case wmf::kPatBlt:
        p.PatBlt(a.I16(10), a.I16(8), a.I16(6), a.I16(4), a.U32(0));
        break;
    case wmf::kDibStretchBlt:
        // A record of 22 bytes or fewer cannot hold a bitmap, so its destination is filled with
        // the raster operation at offset 0. The destination is read from offset 20 down as x, y,
        // width, height.
        if (a.Size() <= 22) {  // no bitmap: a pattern blit
            p.PatBlt(a.I16(20), a.I16(18), a.I16(16), a.I16(14), a.U32(0));
        } else {
            const QImage img = DecodePackedDib(a.From(20));
            const double sh = a.I16(4), sw = a.I16(6);
            // The source width and height at offsets 6 and 4 may differ from the destination size
            // at offsets 14 and 12, which is what stretches the image.
            p.StretchImage(a.I16(18), a.I16(16), a.I16(14), a.I16(12), img, a.I16(10),
                           SourceTop(img, a.I16(8), sh, false), sw, sh);
        }
        break;
    case wmf::kDibBitBlt:
        if (a.Size() <= 18) {
            p.PatBlt(a.I16(16), a.I16(14), a.I16(12), a.I16(10), a.U32(0));
        } else {
            const QImage img = DecodePackedDib(a.From(16));
            // The width and height at offsets 10 and 8 serve as both the source and the
            // destination size, so this blit never scales.
            const double h = a.I16(8), w = a.I16(10);
            p.StretchImage(a.I16(14), a.I16(12), w, h, img, a.I16(6), SourceTop(img, a.I16(4), h, false), w, h);
        }
        break;
    case wmf::kStretchDib: {
        const QImage img = DecodePackedDib(a.From(22));
        const double sh = a.I16(6), sw = a.I16(8);
        // The source rectangle of a device-independent bitmap counts y from the bottom of a bottom-up picture.
        const bool bottomUp = a.I32(22 + 8) > 0;
        p.StretchImage(a.I16(20), a.I16(18), a.I16(16), a.I16(14), img, a.I16(12),
                       SourceTop(img, a.I16(10), sh, bottomUp), sw, sh);
        break;
    }
    default:
        // Any function number with no case lands here and leaves the player unchanged.
        break;  // mapping mode, fill mode, escapes, palettes: nothing to draw
    }
}

}  // namespace

// WmfPixelSize converts the box to pixels. For example, a box 1440 units wide at 1440 units per
// inch gives 1440 × 96 / 1440 = 96 pixels. Sizes that PictureSizeAllowed refuses give nothing.
std::optional<CanvasSize> WmfPixelSize(std::span<const uint8_t> bytes) {
    const auto h = ReadHeader(Bytes(bytes));
    if (!h) return std::nullopt;
    // The box is in units of 1/inch inch; the picture is shown at 96 dots per inch.
    const int64_t w = std::llround(std::abs(double(h->right) - h->left) * 96.0 / h->inch);
    const int64_t ht = std::llround(std::abs(double(h->bottom) - h->top) * 96.0 / h->inch);
    if (!PictureSizeAllowed(w, ht)) return std::nullopt;
    return CanvasSize{int32_t(w), int32_t(ht)};
}

// PlayWmf returns false only when the headers are rejected. Records are played in file order until
// the player stops, the data ends or a record is malformed.
bool PlayWmf(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target, MetafileWork& work) {
    const Bytes all(bytes);
    const auto h = ReadHeader(all);
    if (!h) return false;
    Player p(canvas, Xform{}, 0, 0, work);
    // The object count is the 16-bit value 10 bytes into the metafile header, the field where
    // WmfWriter::Finish writes slots_.size().
    p.SetObjectTableSize(all.U16(kPlaceableSize + 10));
    // The picture's window starts as its box and is mapped onto the target;
    // window records move and stretch it, as they do on a real device.
    p.SetMapMode(MmAnisotropic);
    p.SetWindowOrg({double(h->left), double(h->top)});
    p.SetWindowExt({double(h->right) - h->left, double(h->bottom) - h->top});
    p.SetViewportOrg({double(target.left), double(target.top)});
    p.SetViewportExt({double(target.right) - target.left, double(target.bottom) - target.top});
    // Records begin after the header's declared word count, which ReadHeader has already checked
    // is nine: 22 + 18 = 40 bytes.
    size_t pos = kPlaceableSize + size_t(all.U16(kPlaceableSize + 2)) * 2;
    while (p.Going() && all.Has(pos, 6)) {
        const uint64_t words = all.U32(pos);
        const uint16_t fn = all.U16(pos + 4);
        // Playback stops on a size below the 3-word record head, a record longer than the
        // remaining bytes, or the end function. words is 64-bit, so doubling it cannot wrap.
        if (words < 3 || words * 2 > all.Size() - pos || fn == 0) break;
        p.CountRecord();
        // The player gets only the parameter bytes: the record's words times 2, less its 6-byte
        // head.
        Record(p, fn, all.Sub(pos + 6, size_t(words) * 2 - 6));
        pos += size_t(words) * 2;
    }
    return true;
}

}  // namespace krvvu::metafile
