// The enhanced metafile reader: records of a 32-bit type and a 32-bit byte
// size, the first one the header with the picture's frame (in hundredths of
// a millimetre) and the reference device it was made for. Coordinates are
// 32-bit (16-bit in the "16" variants of the polygon records); offsets
// inside a record are checked against the record before use.
#include <QString>
#include <cmath>
#include <string>
#include <vector>

#include "draw/metafile/Metafile.h"
#include "draw/metafile/MetafilePlayer.h"
#include "draw/metafile/PictureLimits.h"

namespace krvvu::metafile {

namespace {

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// Caps the point count of one polygon record and the ring count of one poly-polygon record. This
// keeps count times point size far from overflowing size_t and bounds every reserve.
constexpr size_t kMaxPoints = 1 << 20;

// Values read from fixed offsets of the header record. The bounds are inclusive reference-device
// pixels, and handles sizes the object table.
struct Header {
    int32_t boundsL, boundsT, boundsR, boundsB;
    int32_t frameL, frameT, frameR, frameB;
    uint16_t handles;
    int32_t deviceCx, deviceCy, mmCx, mmCy;
};

std::optional<Header> ReadHeader(const Bytes& b) {
    // Demands type 1, the signature, a declared record size of at least 88 and 88 bytes actually
    // present, so every field read below lies inside the buffer.
    if (b.U32(0) != 1 || b.U32(40) != kEmfSignature || b.U32(4) < 88 || !b.Has(0, 88)) return std::nullopt;
    return Header{b.I32(8),  b.I32(12), b.I32(16), b.I32(20), b.I32(24), b.I32(28), b.I32(32),
                  b.I32(36), b.U16(56), b.I32(72), b.I32(76), b.I32(80), b.I32(84)};
}

double PixelsPerMm(int32_t pixels, int32_t mm) {
    // When either value is not positive, this falls back to 96 dots per inch over 25.4 mm per
    // inch, about 3.78 pixels per millimetre.
    return pixels > 0 && mm > 0 ? double(pixels) / mm : 96 / 25.4;
}

// The picture's frame in pixels of the reference device: from the frame
// when it is given, else from the bounds (which are already in pixels).
struct FramePx {
    double left, top, width, height;
};
std::optional<FramePx> Frame(const Header& h) {
    // Pixels per hundredth of a millimetre. For example, a device of 1920 pixels over 508 mm gives
    // 3.78 per mm, so 0.0378 per unit, and a frame 10000 units wide becomes about 378 pixels.
    const double px = PixelsPerMm(h.deviceCx, h.mmCx) / 100, py = PixelsPerMm(h.deviceCy, h.mmCy) / 100;
    if (h.frameR != h.frameL && h.frameB != h.frameT)
        return FramePx{h.frameL * px, h.frameT * py, (double(h.frameR) - h.frameL) * px,
                       (double(h.frameB) - h.frameT) * py};
    // The bounds are inclusive, hence the +1: bounds 0..99 are 100 pixels wide. Inverted bounds
    // with no usable frame give no frame, and the play is refused.
    if (h.boundsR >= h.boundsL && h.boundsB >= h.boundsT)
        return FramePx{double(h.boundsL), double(h.boundsT), double(h.boundsR) - h.boundsL + 1,
                       double(h.boundsB) - h.boundsT + 1};
    return std::nullopt;
}

PointD Pt32(const Bytes& r, size_t at) {
    return {double(r.I32(at)), double(r.I32(at + 4))};
}

std::vector<PointD> Points(const Bytes& r, size_t at, uint64_t count, bool small) {
    std::vector<PointD> pts;
    const size_t each = small ? 4 : 8;
    // A count above the cap or points running past the record give an empty list. Every caller
    // treats an empty list as nothing to draw.
    if (count > kMaxPoints || !r.Has(at, size_t(count) * each)) return pts;
    pts.reserve(size_t(count));
    for (size_t i = 0; i < count; ++i) {
        const size_t o = at + i * each;
        pts.push_back(small ? PointD{double(r.I16(o)), double(r.I16(o + 2))} : Pt32(r, o));
    }
    return pts;
}

std::vector<std::vector<PointD>> Rings(const Bytes& r, bool small) {
    std::vector<std::vector<PointD>> rings;
    const uint32_t polys = r.U32(24);
    // The layout is the ring count at 24, one 32-bit point count per ring from 32, and then all
    // points packed one ring after another.
    if (polys > kMaxPoints || !r.Has(32, size_t(polys) * 4)) return rings;
    size_t at = 32 + size_t(polys) * 4;
    const size_t each = small ? 4 : 8;
    for (uint32_t i = 0; i < polys; ++i) {
        const uint32_t n = r.U32(32 + 4 * size_t(i));
        // One ring that does not fit discards every ring of the record, not just the rest, so a
        // lying record draws nothing rather than part of itself.
        if (n > kMaxPoints || !r.Has(at, size_t(n) * each)) return {};
        rings.push_back(Points(r, at, n, small));
        at += size_t(n) * each;
    }
    return rings;
}

std::string Utf16ToLatin1(const Bytes& r, size_t at, size_t chars) {
    QString s;
    // Stops at the first zero code unit, after `chars` units, or at the record's end, whichever
    // comes first.
    for (size_t i = 0; i < chars && r.Has(at + 2 * i, 2); ++i) {
        const uint16_t u = r.U16(at + 2 * i);
        if (u == 0) break;
        s.append(QChar(u));
    }
    // Characters that Latin-1 cannot hold do not come through unchanged.
    const QByteArray latin = s.toLatin1();
    return std::string(latin.constData(), size_t(latin.size()));
}

FontObj Font(const Bytes& r) {
    FontObj f;
    f.height = r.I32(12);
    f.escapement = r.I32(20);
    f.weight = r.I32(28);
    f.italic = r.U8(32) != 0;
    f.underline = r.U8(33) != 0;
    f.strikeOut = r.U8(34) != 0;
    // The face name is read as at most 32 UTF-16 units starting at offset 40.
    f.face = Utf16ToLatin1(r, 40, 32);
    return f;
}

std::optional<Xform> ReadXform(const Bytes& r, size_t at) {
    Xform x{r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12), r.F32(at + 16), r.F32(at + 20)};
    for (double v : {x.m11, x.m12, x.m21, x.m22, x.dx, x.dy})
        if (!std::isfinite(v) || std::abs(v) > 1e12) return std::nullopt;
    return x;
}

QImage RecordDib(const Bytes& r, size_t offBmiAt) {
    // The offsets count from the start of this record. Sub gives an empty range when a part lies
    // outside the record, and DecodeDib then yields a null image.
    const uint32_t offBmi = r.U32(offBmiAt), cbBmi = r.U32(offBmiAt + 4);
    const uint32_t offBits = r.U32(offBmiAt + 8), cbBits = r.U32(offBmiAt + 12);
    if (cbBmi == 0) return {};
    return DecodeDib(r.Sub(offBmi, cbBmi), r.Sub(offBits, cbBits));
}

void Text(Player& p, const Bytes& r, bool wide) {
    // The reference point is at 36, the character count at 44, the string offset at 48, the
    // options at 52 and the clipping rectangle from 56 to 68.
    const uint32_t chars = r.U32(44), offString = r.U32(48), options = r.U32(52);
    std::string s;
    if (wide) {
        // The count is capped at 2^20 only for this length check. Utf16ToLatin1 stops at the
        // record's end anyway.
        if (!r.Has(offString, size_t(std::min<uint32_t>(chars, 1u << 20)) * 2)) return;
        s = Utf16ToLatin1(r, offString, chars);
    } else {
        if (!r.Has(offString, chars)) return;
        // Zero bytes in a narrow string are skipped rather than ending it.
        for (uint32_t i = 0; i < chars; ++i)
            if (const char c = char(r.U8(offString + i)); c != 0) s.push_back(c);
    }
    const double rect[4] = {double(r.I32(56)), double(r.I32(60)), double(r.I32(64)), double(r.I32(68))};
    // Options bit 0x0002 makes the rectangle an opaque background filled before the text.
    p.Text(Pt32(r, 36), s, (options & 0x0002) ? rect : nullptr);
}

void Record(Player& p, uint32_t type, const Bytes& r) {
    DcState& dc = p.Dc();
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89: {
        const bool small = type >= 85;
        // Types 85 to 89 map onto 2 to 6. For example, 87 - 83 = 4 is a plain polyline. Kinds 5
        // and 6 continue from the current position, and kinds 2 and 5 are Bézier curves.
        const uint32_t kind = small ? type - 83 : type;  // the 16-bit records follow the same order
        const std::vector<PointD> pts = Points(r, 28, r.U32(24), small);
        if (pts.empty()) break;
        if (kind == 2 || kind == 5)
            p.PolyBezier(pts, kind == 5);
        else if (kind == 3)
            p.Polygon(pts);
        else
            p.Polyline(pts, kind == 6);
        break;
    }
    case 7:
    case 8:
    case 90:
    case 91: {
        const bool small = type >= 90;
        const auto rings = Rings(r, small);
        // Types 8 and 91 fill their rings as one shape, while 7 and 90 stroke each ring as a
        // separate open line.
        if (type == 8 || type == 91) {
            p.PolyPolygon(rings);
        } else {
            for (const auto& ring : rings) p.Polyline(ring, false);
        }
        break;
    }
    case 9:
        p.SetWindowExt(Pt32(r, 8));
        break;
    case 10:
        p.SetWindowOrg(Pt32(r, 8));
        break;
    case 11:
        p.SetViewportExt(Pt32(r, 8));
        break;
    case 12:
        p.SetViewportOrg(Pt32(r, 8));
        break;
    case 15:
        p.SetPixel(Pt32(r, 8), r.U32(16));
        break;
    case 17:
        p.SetMapMode(r.I32(8));
        break;
    case 18:
        dc.bkMode = r.I32(8);
        break;
    case 20:
        dc.rop2 = r.I32(8);
        break;
    case 22:
        dc.textAlign = r.U32(8);
        break;
    case 24:
        dc.textColour = r.U32(8);
        break;
    case 25:
        dc.bkColour = r.U32(8);
        break;
    case 27:
        p.MoveTo(Pt32(r, 8));
        break;
    case 30:
        p.IntersectClip(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
        break;
    case 31:
    case 32: {
        const int32_t xNum = r.I32(8), xDen = r.I32(12), yNum = r.I32(16), yDen = r.I32(20);
        // A zero denominator makes the record be ignored. Otherwise the extent is scaled: an
        // extent of 1000 with 1/2 becomes 500.
        if (xDen == 0 || yDen == 0) break;
        // The extent is copied into `scaled` before the setter runs, so the reference into dc
        // cannot see its own update.
        const PointD& e = type == 31 ? dc.vpExt : dc.winExt;
        const PointD scaled{e.x * xNum / xDen, e.y * yNum / yDen};
        if (type == 31)
            p.SetViewportExt(scaled);
        else
            p.SetWindowExt(scaled);
        break;
    }
    case 33:
        p.SaveDc();
        break;
    case 34:
        p.RestoreDc(r.I32(8));
        break;
    case 35:
        if (auto x = ReadXform(r, 8)) dc.world = *x;
        break;
    case 36:
        if (auto x = ReadXform(r, 8)) {
            // Mode 1 resets to identity but still needs a valid matrix in the record. Mode 2
            // applies the record's matrix before the current one, 3 applies it after, 4 replaces
            // the current one, and any other mode changes nothing.
            switch (r.U32(32)) {
            case 1:
                dc.world = Xform{};
                break;
            case 2:
                dc.world = Then(*x, dc.world);
                break;
            case 3:
                dc.world = Then(dc.world, *x);
                break;
            case 4:
                dc.world = *x;
                break;
            default:
                break;
            }
        }
        break;
    case 37:
        p.SelectObject(r.U32(8));
        break;
    case 38:
        // The colour is at 24, the style at 12 and the width at 16. The width is negated in 64
        // bits so that INT32_MIN cannot overflow, and it is geometric (not cosmetic), so it scales
        // with the mapping.
        p.PutObject(r.U32(8), PenObj{r.U32(24), r.U32(12), double(std::abs(int64_t(r.I32(16)))), false});
        break;
    case 39:
        // The colour is at 16, the style at 12 and the hatch at 20.
        p.PutObject(r.U32(8), BrushObj{r.U32(16), r.U32(12), r.U32(20)});
        break;
    case 40:
        p.DeleteObject(r.U32(8));
        break;
    case 42:
        p.Ellipse(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
        break;
    case 43:
        p.Rectangle(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
        break;
    case 44:
        p.RoundRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20), r.I32(24), r.I32(28));
        break;
    case 45:
    case 46:
    case 47:
    case 55: {
        const ArcKind kind = type == 46 ? ArcKind::Chord : type == 47 ? ArcKind::Pie : ArcKind::Arc;
        // Type 55 continues from the current position: a line is drawn to the arc's start, and the
        // position ends at the arc's end.
        p.ArcShape(kind, r.I32(8), r.I32(12), r.I32(16), r.I32(20), Pt32(r, 24), Pt32(r, 32), type == 55);
        break;
    }
    case 49:
        // Objects of types this player does not use still take their slot. Selecting one changes
        // nothing, and AddObject will not reuse it until it is deleted.
        p.PutObject(r.U32(8), OtherObj{});
        break;
    case 54:
        p.LineTo(Pt32(r, 8));
        break;
    case 57:
        // Only the value 2 selects clockwise arcs; every other value means counter-clockwise.
        dc.clockwiseArcs = r.U32(8) == 2;
        break;
    case 59:
        p.BeginPath();
        break;
    case 60:
        p.EndPath();
        break;
    case 61:
        p.CloseFigure();
        break;
    case 62:
        p.FillPath(false, true);
        break;
    case 63:
        p.FillPath(true, true);
        break;
    case 64:
        p.FillPath(true, false);
        break;
    case 67:
    case 68:
        p.AbortPath();
        break;
    case 75:
        // Only a record carrying exactly these two values resets the clip; every other region
        // selection is skipped.
        if (r.U32(12) == 5 && r.U32(8) == 0) p.ResetClip();  // back to no clip
        break;
    case 76:
    case 77: {
        // The destination is at 24..36 and the raster operation at 40, with the bitmap offsets and
        // sizes from 84.
        const double x = r.I32(24), y = r.I32(28), w = r.I32(32), h = r.I32(36);
        const uint32_t rop = r.U32(40);
        const QImage img = RecordDib(r, 84);
        // A zero bitmap-header size at 88 means the record has no source picture, so it fills with
        // the brush instead.
        if (r.U32(88) == 0) {
            p.PatBlt(x, y, w, h, rop);
            break;
        }
        // Type 77 carries its own source size at 100 and 104; type 76 copies source and target one
        // to one.
        const double sw = type == 77 ? r.I32(100) : w, sh = type == 77 ? r.I32(104) : h;
        p.StretchImage(x, y, w, h, img, r.I32(44), r.I32(48), sw, sh);
        break;
    }
    case 80:
    case 81: {
        const QImage img = RecordDib(r, 48);
        const double sx = r.I32(32), sy = r.I32(36), sw = r.I32(40), sh = r.I32(44);
        if (type == 80 && r.U32(68) != 0) break;  // banded pictures are left out
        // Type 80 stretches nothing: its target size is its source size.
        const double w = type == 81 ? r.I32(72) : sw, h = type == 81 ? r.I32(76) : sh;
        // y of the source counts from the bottom of a bottom-up picture.
        const bool bottomUp = r.I32(r.U32(48) + 8) > 0;
        // For example, a bottom-up picture 100 rows high with sy 10 and sh 20 takes rows 70..90 of
        // the decoded top-down image. A header offset outside the record reads height 0, which is
        // taken as top-down.
        const double top = bottomUp ? img.height() - (sy + sh) : sy;
        p.StretchImage(r.I32(24), r.I32(28), w, h, img, sx, top, sw, sh);
        break;
    }
    case 82:
        p.PutObject(r.U32(8), Font(r));
        break;
    case 83:
    case 84:
        Text(p, r, type == 84);
        break;
    case 93:
    case 94:
        p.PutObject(r.U32(8),
                    BrushObj{AverageColour(DecodeDib(r.Sub(r.U32(16), r.U32(20)), r.Sub(r.U32(24), r.U32(28)))), 0, 0});
        break;
    case 95: {
        const uint32_t style = r.U32(28);
        // The colour is at 40 and the width at 32 with its top bit dropped. The pen is cosmetic,
        // meaning one device pixel wide, when bits 16 to 19 of the style are all zero.
        PenObj pen{r.U32(40), style & 0xF, double(r.U32(32) & 0x7FFFFFFF), (style & 0x000F0000) == 0};
        if (r.U32(36) == 1) pen.style = 5;  // a pen with a hollow brush draws nothing
        p.PutObject(r.U32(8), pen);
        break;
    }
    default:
        break;  // comments, palettes, colour management and the like
    }
}

}  // namespace

// Always uses 96 dots per inch, whatever reference device the header names. PlayEmf stretches the
// frame to its target anyway, so only the output size depends on this.
std::optional<CanvasSize> EmfPixelSize(std::span<const uint8_t> bytes) {
    const auto h = ReadHeader(Bytes(bytes));
    if (!h) return std::nullopt;
    int64_t w = 0, ht = 0;
    if (h->frameR != h->frameL && h->frameB != h->frameT) {
        // Hundredths of a millimetre shown at 96 dots per inch.
        w = std::llround(std::abs(double(h->frameR) - h->frameL) * 96.0 / 2540.0);
        ht = std::llround(std::abs(double(h->frameB) - h->frameT) * 96.0 / 2540.0);
    } else {
        // Inclusive bounds, widened to 64 bits so that extreme values cannot overflow before
        // PictureSizeAllowed judges them.
        w = int64_t(h->boundsR) - h->boundsL + 1;
        ht = int64_t(h->boundsB) - h->boundsT + 1;
    }
    if (!PictureSizeAllowed(w, ht)) return std::nullopt;
    return CanvasSize{int32_t(w), int32_t(ht)};
}

bool PlayEmf(Canvas& canvas, std::span<const uint8_t> bytes, const CanvasRect& target, MetafileWork& work) {
    const Bytes all(bytes);
    const auto h = ReadHeader(all);
    if (!h) return false;
    const auto frame = Frame(*h);
    if (!frame || frame->width == 0 || frame->height == 0) return false;
    // Reference-device pixels of the frame onto the target rectangle.
    Xform out;
    // Stretches the frame onto the target. For example, a frame 378 pixels wide drawn into a
    // target 794 wide gives m11 ≈ 2.1, and dx moves the frame's left edge onto target.left.
    out.m11 = (double(target.right) - target.left) / frame->width;
    out.m22 = (double(target.bottom) - target.top) / frame->height;
    out.dx = target.left - frame->left * out.m11;
    out.dy = target.top - frame->top * out.m22;
    Player p(canvas, out, PixelsPerMm(h->deviceCx, h->mmCx), PixelsPerMm(h->deviceCy, h->mmCy), work);
    // The table gets one slot per handle declared in the header, capped inside the player. Indexes
    // beyond it are ignored by every object call.
    p.SetObjectTableSize(h->handles);
    size_t pos = 0;
    while (p.Going() && all.Has(pos, 8)) {
        const uint32_t type = all.U32(pos);
        const uint32_t size = all.U32(pos + 4);
        // A size of at least 8 guarantees the loop advances, and a size within the remaining bytes
        // keeps Sub whole. Type 14 ends the picture.
        if (size < 8 || size > all.Size() - pos || type == 14) break;
        // The header record was already read and is neither played nor counted.
        if (type != 1) {
            // Each record costs one unit even when it draws nothing, so a flood of empty records
            // still runs out of work.
            p.CountRecord();
            Record(p, type, all.Sub(pos, size));
        }
        pos += size;
    }
    // True even when playing stopped early on work or on a broken record; false is kept for bytes
    // whose header cannot be used.
    return true;
}

}  // namespace krvvu::metafile
