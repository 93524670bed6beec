/*
 * Encodes drawing calls as WMF and EMF byte streams. Each call appends one record to a buffer,
 * words_ for WMF and records_ for EMF, while the writer tracks what the headers need: the largest
 * record, object slots and record count. Finish builds the headers from those totals, places them
 * before the records and appends the end record, so it is meant to be called once all drawing
 * calls are done. WMF parameters are stored last argument first, the order the reader in
 * MetafileWmf.cpp undoes. DibHeader and DibBits together give both formats one 24-bit bottom-up
 * bitmap encoding.
 */
#include "draw/metafile/MetafileWriter.h"

#include <algorithm>
#include <cstring>

#include "draw/metafile/MetafileRecords.h"

namespace krvvu::metafile {

namespace {

// Put16 writes the low byte first, so 0x1234 is stored as 0x34 then 0x12. Every multi-byte value
// in both formats goes through this function.
void Put16(QByteArray& b, uint16_t v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void Put32(QByteArray& b, uint32_t v) {
    Put16(b, uint16_t(v & 0xFFFF));
    Put16(b, uint16_t(v >> 16));
}

// The float's IEEE bit pattern is copied unchanged into a 32-bit value, so no numeric conversion
// takes place.
void PutF(QByteArray& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    Put32(b, v);
}

uint16_t Lo(uint32_t v) {
    return uint16_t(v & 0xFFFF);
}
uint16_t Hi(uint32_t v) {
    return uint16_t(v >> 16);
}
// W reinterprets a signed value as a word, so -1 is written as 0xFFFF and the reader's I16 reads
// it back as -1.
uint16_t W(int16_t v) {
    return uint16_t(v);
}

}  // namespace

// DibHeader writes the 40-byte info header. Its image-size field calls DibBits, so the pixel
// conversion runs once here and again when the caller adds the bits.
QByteArray DibHeader(const QImage& image) {
    QByteArray h;
    Put32(h, 40);
    Put32(h, uint32_t(image.width()));
    Put32(h, uint32_t(image.height()));  // positive: rows bottom-up
    Put16(h, 1);
    Put16(h, 24);
    Put32(h, 0);  // BI_RGB
    Put32(h, uint32_t(DibBits(image).size()));
    Put32(h, 3780);  // 96 dots per inch
    Put32(h, 3780);
    Put32(h, 0);
    Put32(h, 0);
    return h;
}

QByteArray DibBits(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Each row of 3-byte pixels is rounded up to a multiple of 4 bytes. For example, a width of 5
    // gives 15 bytes, padded to 16.
    const int stride = (rgb.width() * 3 + 3) / 4 * 4;
    QByteArray bits(qsizetype(stride) * rgb.height(), '\0');
    for (int y = 0; y < rgb.height(); ++y) {
        // Image row y is written to row height-1-y, which makes the top row last. This matches the
        // positive height in DibHeader.
        char* row = bits.data() + qsizetype(rgb.height() - 1 - y) * stride;
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            // Pixels are stored blue, green, red.
            row[3 * x] = char(qBlue(p));
            row[3 * x + 1] = char(qGreen(p));
            row[3 * x + 2] = char(qRed(p));
        }
    }
    return bits;
}

// ---- WMF ----

WmfWriter::WmfWriter(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t unitsPerInch)
    : box_{left, top, right, bottom}, inch_(unitsPerInch) {}

// Record counts its size in words, including the 3-word head. For example, a MoveTo with 2
// parameters makes a 5-word record. maxRecord_ keeps the largest size for the header.
void WmfWriter::Record(uint16_t function, std::span<const uint16_t> params) {
    const uint32_t size = uint32_t(3 + params.size());
    words_.push_back(Lo(size));
    words_.push_back(Hi(size));
    words_.push_back(function);
    words_.insert(words_.end(), params.begin(), params.end());
    maxRecord_ = std::max(maxRecord_, size);
}

// AddObject returns the lowest free index, the slot a WMF player fills for each newly created
// object. That keeps the indices given to Select and Delete in step with the player's table.
int WmfWriter::AddObject() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i]) {
            slots_[i] = true;
            return int(i);
        }
    }
    slots_.push_back(true);
    return int(slots_.size() - 1);
}

void WmfWriter::SetWindowOrg(int16_t x, int16_t y) {
    // The pair is stored y first, matching the reader's Pt.
    const uint16_t p[] = {W(y), W(x)};
    Record(wmf::kSetWindowOrg, p);
}
void WmfWriter::SetWindowExt(int16_t x, int16_t y) {
    const uint16_t p[] = {W(y), W(x)};
    Record(wmf::kSetWindowExt, p);
}
void WmfWriter::SetBkColour(ColourRef c) {
    const uint16_t p[] = {Lo(c), Hi(c)};
    Record(wmf::kSetBkColour, p);
}
void WmfWriter::SetBkMode(uint16_t mode) {
    const uint16_t p[] = {mode};
    Record(wmf::kSetBkMode, p);
}
void WmfWriter::SetTextColour(ColourRef c) {
    const uint16_t p[] = {Lo(c), Hi(c)};
    Record(wmf::kSetTextColour, p);
}
void WmfWriter::SetTextAlign(uint16_t align) {
    const uint16_t p[] = {align};
    Record(wmf::kSetTextAlign, p);
}
void WmfWriter::SetRop2(uint16_t rop2) {
    const uint16_t p[] = {rop2};
    Record(wmf::kSetRop2, p);
}

int WmfWriter::CreatePen(uint16_t style, int16_t width, ColourRef c) {
    // The parameters are style, x width, a y width of zero, then the colour as low and high words,
    // which puts the colour 6 bytes in.
    const uint16_t p[] = {style, W(width), 0, Lo(c), Hi(c)};
    Record(wmf::kCreatePenIndirect, p);
    // The object is recorded before its slot is taken, and the returned index is what Select and
    // Delete expect.
    return AddObject();
}

int WmfWriter::CreateBrush(uint16_t style, ColourRef c, uint16_t hatch) {
    const uint16_t p[] = {style, Lo(c), Hi(c), hatch};
    Record(wmf::kCreateBrushIndirect, p);
    return AddObject();
}

int WmfWriter::CreateFont(int16_t height, std::string_view face, int16_t weight, int16_t escapement) {
    // The words are height, a zero width, escapement twice, weight, then four zero words that
    // clear bytes 10 to 17, including the italic, underline and strike-out flags the reader
    // checks. The face name therefore starts at byte 18.
    std::vector<uint16_t> p = {W(height), 0, W(escapement), W(escapement), W(weight), 0, 0, 0, 0};
    char name[32] = {};
    // At most 31 characters are copied, so the 32-byte name always keeps a zero terminator. It is
    // packed two bytes per word, low byte first.
    std::memcpy(name, face.data(), std::min<size_t>(face.size(), 31));
    for (int i = 0; i < 32; i += 2) p.push_back(uint16_t(uint8_t(name[i]) | uint8_t(name[i + 1]) << 8));
    Record(wmf::kCreateFontIndirect, p);
    return AddObject();
}

void WmfWriter::Select(int object) {
    const uint16_t p[] = {uint16_t(object)};
    Record(wmf::kSelectObject, p);
}

void WmfWriter::Delete(int object) {
    const uint16_t p[] = {uint16_t(object)};
    Record(wmf::kDeleteObject, p);
    // Freeing the slot lets the next Create call reuse this index. An out-of-range index still
    // emits the record but changes no slot.
    if (object >= 0 && size_t(object) < slots_.size()) slots_[size_t(object)] = false;
}

void WmfWriter::SaveDc() {
    // With no parameters, SaveDc writes a bare 3-word record.
    Record(wmf::kSaveDc, {});
}
void WmfWriter::RestoreDc(int16_t which) {
    const uint16_t p[] = {W(which)};
    Record(wmf::kRestoreDc, p);
}
void WmfWriter::MoveTo(int16_t x, int16_t y) {
    const uint16_t p[] = {W(y), W(x)};
    Record(wmf::kMoveTo, p);
}
void WmfWriter::LineTo(int16_t x, int16_t y) {
    const uint16_t p[] = {W(y), W(x)};
    Record(wmf::kLineTo, p);
}
void WmfWriter::Rectangle(int16_t l, int16_t t, int16_t r, int16_t b) {
    const uint16_t p[] = {W(b), W(r), W(t), W(l)};
    Record(wmf::kRectangle, p);
}
void WmfWriter::RoundRect(int16_t l, int16_t t, int16_t r, int16_t b, int16_t w, int16_t h) {
    const uint16_t p[] = {W(h), W(w), W(b), W(r), W(t), W(l)};
    Record(wmf::kRoundRect, p);
}
void WmfWriter::Ellipse(int16_t l, int16_t t, int16_t r, int16_t b) {
    const uint16_t p[] = {W(b), W(r), W(t), W(l)};
    Record(wmf::kEllipse, p);
}
void WmfWriter::ArcRecord(uint16_t function, int16_t l, int16_t t, int16_t r, int16_t b, int16_t xs, int16_t ys,
                          int16_t xe, int16_t ye) {
    // Storing the end point, then the start point, then bottom, right, top, left leaves left at
    // offset 14, where the reader's arc case expects it.
    const uint16_t p[] = {W(ye), W(xe), W(ys), W(xs), W(b), W(r), W(t), W(l)};
    Record(function, p);
}

void WmfWriter::Polygon(std::span<const PlanPoint> pts) {
    std::vector<uint16_t> p = {uint16_t(pts.size())};
    // Points are stored x then y, unlike single coordinate pairs, as the reader's Points expects.
    // The count goes in the first word.
    for (const PlanPoint& q : pts) p.insert(p.end(), {uint16_t(q.x), uint16_t(q.y)});
    Record(wmf::kPolygon, p);
}

void WmfWriter::Polyline(std::span<const PlanPoint> pts) {
    std::vector<uint16_t> p = {uint16_t(pts.size())};
    for (const PlanPoint& q : pts) p.insert(p.end(), {uint16_t(q.x), uint16_t(q.y)});
    Record(wmf::kPolyline, p);
}

void WmfWriter::PolyPolygon(const std::vector<std::vector<PlanPoint>>& rings) {
    // The layout is the ring count, then one point count per ring, then every ring's points in
    // order: the layout the reader's PolyPolygon case walks.
    std::vector<uint16_t> p = {uint16_t(rings.size())};
    for (const auto& r : rings) p.push_back(uint16_t(r.size()));
    for (const auto& r : rings)
        for (const PlanPoint& q : r) p.insert(p.end(), {uint16_t(q.x), uint16_t(q.y)});
    Record(wmf::kPolyPolygon, p);
}

void WmfWriter::TextOut(int16_t x, int16_t y, std::string_view latin1) {
    // The byte count comes first, then the text two bytes per word, then y and x. For example,
    // "abc" takes two words with a zero high byte, which is the even padding the reader skips.
    std::vector<uint16_t> p = {uint16_t(latin1.size())};
    for (size_t i = 0; i < latin1.size(); i += 2) {
        const uint8_t a = uint8_t(latin1[i]), b = i + 1 < latin1.size() ? uint8_t(latin1[i + 1]) : 0;
        p.push_back(uint16_t(a | b << 8));
    }
    p.insert(p.end(), {W(y), W(x)});
    Record(wmf::kTextOut, p);
}

void WmfWriter::SetPixel(int16_t x, int16_t y, ColourRef c) {
    // The colour is stored ahead of the y/x pair, so the reader finds it at offset 0 and the point
    // at offset 4.
    const uint16_t p[] = {Lo(c), Hi(c), W(y), W(x)};
    Record(wmf::kSetPixel, p);
}

void WmfWriter::IntersectClipRect(int16_t l, int16_t t, int16_t r, int16_t b) {
    const uint16_t p[] = {W(b), W(r), W(t), W(l)};
    Record(wmf::kIntersectClipRect, p);
}

void WmfWriter::StretchDib(int16_t x, int16_t y, int16_t w, int16_t h, const QImage& image) {
    // The parameters are the copy raster operation, a zero usage word, the image's height and
    // width as the source size, a zero source origin, then h, w, y, x. The whole image is
    // stretched into the destination box.
    const uint32_t rop = 0x00CC0020;
    std::vector<uint16_t> p = {Lo(rop), Hi(rop), 0,   W(int16_t(image.height())), W(int16_t(image.width())), 0, 0, W(h),
                               W(w),    W(y),    W(x)};
    QByteArray dib = DibHeader(image) + DibBits(image);
    // Odd-length data is padded with a zero byte so that the loop below always has a pair of bytes
    // to pack into each word.
    if (dib.size() % 2) dib.append('\0');
    for (qsizetype i = 0; i < dib.size(); i += 2) p.push_back(uint16_t(uint8_t(dib[i]) | uint8_t(dib[i + 1]) << 8));
    Record(wmf::kStretchDib, p);
}

QByteArray WmfWriter::Finish() const {
    QByteArray out;
    // Placeable header, its checksum the XOR of its first ten words.
    QByteArray placeable;
    Put32(placeable, 0x9AC6CDD7);
    Put16(placeable, 0);
    // The box fills bytes 6 to 13 and the unit count byte 14, where ReadHeader reads them. Four
    // reserved zero bytes follow, then the checksum at byte 20.
    for (int16_t v : box_) Put16(placeable, uint16_t(v));
    Put16(placeable, inch_);
    Put32(placeable, 0);
    uint16_t sum = 0;
    for (int i = 0; i < 20; i += 2) sum ^= uint16_t(uint8_t(placeable[i]) | uint8_t(placeable[i + 1]) << 8);
    Put16(placeable, sum);
    out += placeable;
    // The total size in words is the 9-word header, the records, and the 3-word end record.
    const uint32_t total = uint32_t(9 + words_.size() + 3);
    Put16(out, 1);  // in memory
    Put16(out, 9);
    Put16(out, 0x0300);
    Put32(out, total);
    // slots_ never shrinks, so this is the most slots ever in use at once. The reader sizes its
    // object table from this field.
    Put16(out, uint16_t(slots_.size()));
    Put32(out, maxRecord_);
    Put16(out, 0);
    for (uint16_t w : words_) Put16(out, w);
    // A 3-word record with function zero, which ends the reader's loop.
    Put32(out, 3);  // the end record
    Put16(out, 0);
    return out;
}

// ---- EMF ----

EmfWriter::EmfWriter(int32_t frameL, int32_t frameT, int32_t frameR, int32_t frameB, int32_t devicePxX,
                     int32_t devicePxY, int32_t deviceMmX, int32_t deviceMmY)
    : frame_{frameL, frameT, frameR, frameB}, device_{devicePxX, devicePxY, deviceMmX, deviceMmY} {}

// Each record is its type, its byte size including the 8-byte head, then the body padded to a
// multiple of 4. For example, a 5-byte body is padded to 8, giving a size of 16. count_ feeds the
// header's record count.
void EmfWriter::Record(uint32_t type, const QByteArray& body) {
    QByteArray padded = body;
    while (padded.size() % 4) padded.append('\0');
    Put32(records_, type);
    Put32(records_, uint32_t(8 + padded.size()));
    records_ += padded;
    ++count_;
}

// Each value is written as one 32-bit little-endian field.
void EmfWriter::Record(uint32_t type, std::initializer_list<int32_t> values) {
    QByteArray b;
    for (int32_t v : values) Put32(b, uint32_t(v));
    Record(type, b);
}

void EmfWriter::SetMapMode(int32_t mode) {
    Record(17, {mode});
}
void EmfWriter::SetWindowOrg(int32_t x, int32_t y) {
    Record(10, {x, y});
}
void EmfWriter::SetWindowExt(int32_t x, int32_t y) {
    Record(9, {x, y});
}
void EmfWriter::SetViewportOrg(int32_t x, int32_t y) {
    Record(12, {x, y});
}
void EmfWriter::SetViewportExt(int32_t x, int32_t y) {
    Record(11, {x, y});
}
void EmfWriter::SetBkMode(int32_t mode) {
    Record(18, {mode});
}
void EmfWriter::SetTextColour(ColourRef c) {
    Record(24, {int32_t(c)});
}
void EmfWriter::SetTextAlign(uint32_t align) {
    Record(22, {int32_t(align)});
}
void EmfWriter::SetBkColour(ColourRef c) {
    Record(25, {int32_t(c)});
}
void EmfWriter::SetRop2(int32_t rop2) {
    Record(20, {rop2});
}
void EmfWriter::SetPolyFillMode(int32_t mode) {
    Record(19, {mode});
}
void EmfWriter::Select(uint32_t slot) {
    Record(37, {int32_t(slot)});
}
void EmfWriter::Delete(uint32_t slot) {
    Record(40, {int32_t(slot)});
}
void EmfWriter::SaveDc() {
    Record(33, {});
}
void EmfWriter::RestoreDc(int32_t which) {
    Record(34, {which});
}
void EmfWriter::MoveTo(int32_t x, int32_t y) {
    Record(27, {x, y});
}
void EmfWriter::LineTo(int32_t x, int32_t y) {
    Record(54, {x, y});
}
void EmfWriter::Rectangle(int32_t l, int32_t t, int32_t r, int32_t b) {
    Record(43, {l, t, r, b});
}
void EmfWriter::Ellipse(int32_t l, int32_t t, int32_t r, int32_t b) {
    Record(42, {l, t, r, b});
}
void EmfWriter::BeginPath() {
    Record(59, {});
}
void EmfWriter::EndPath() {
    Record(60, {});
}
void EmfWriter::FillPath() {
    // FillPath and StrokePath send a bounds rectangle of 0, 0, -1, -1 as their only parameters.
    Record(62, {0, 0, -1, -1});
}
void EmfWriter::StrokePath() {
    Record(64, {0, 0, -1, -1});
}

void EmfWriter::ArcRecord(uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
                          int32_t ye) {
    Record(type, {l, t, r, b, xs, ys, xe, ye});
}

void EmfWriter::SetWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy) {
    QByteArray b;
    for (float f : {m11, m12, m21, m22, dx, dy}) PutF(b, f);
    Record(35, b);
}

void EmfWriter::CreatePen(uint32_t slot, uint32_t style, int32_t width, ColourRef c) {
    // maxSlot_ tracks the highest slot passed to any Create call; Finish derives the header's
    // handle count from it. Slots are chosen by the caller, not by this writer.
    maxSlot_ = std::max(maxSlot_, slot);
    Record(38, {int32_t(slot), int32_t(style), width, 0, int32_t(c)});
}

void EmfWriter::CreateBrush(uint32_t slot, uint32_t style, ColourRef c, uint32_t hatch) {
    maxSlot_ = std::max(maxSlot_, slot);
    Record(39, {int32_t(slot), int32_t(style), int32_t(c), int32_t(hatch)});
}

void EmfWriter::CreateFont(uint32_t slot, int32_t height, std::u16string_view face, int32_t weight, int32_t escapement,
                           bool italic, bool underline, bool strikeOut) {
    maxSlot_ = std::max(maxSlot_, slot);
    QByteArray b;
    // The slot comes first, then height, a zero width, escapement twice and weight.
    for (int32_t v : {int32_t(slot), height, 0, escapement, escapement, weight}) Put32(b, uint32_t(v));
    b.append(char(italic));
    b.append(char(underline));
    b.append(char(strikeOut));
    b.append('\0');  // character set: ANSI
    Put32(b, 0);     // precisions, quality, pitch
    // The face name is 32 UTF-16 units. Only the first 31 characters are kept, so the name always
    // ends in a zero.
    for (size_t i = 0; i < 32; ++i) Put16(b, i < face.size() && i < 31 ? uint16_t(face[i]) : 0);
    Record(82, b);
}

void EmfWriter::CreateMonoBrush(uint32_t slot, std::span<const uint8_t, 8> rows) {
    maxSlot_ = std::max(maxSlot_, slot);
    // A one-bit bottom-up DIB with black (0) and white (1) in its colour
    // table; the player of the picture paints them in the text and the
    // background colour.
    QByteArray bmi;
    for (uint32_t v : {40u, 8u, 8u}) Put32(bmi, v);
    Put16(bmi, 1);
    Put16(bmi, 1);
    // The fields that follow the bit count are: no compression, 32 bytes of bits, the same
    // resolution as DibHeader, and two colours used and important, then the two colour-table
    // entries.
    for (uint32_t v : {0u, 32u, 3780u, 3780u, 2u, 2u, 0u, 0xFFFFFFu}) Put32(bmi, v);
    QByteArray bits;
    // Rows go from index 7 down to 0, making the bitmap bottom-up. Put32 places each row byte low,
    // followed by three zero bytes.
    for (int y = 7; y >= 0; --y) Put32(bits, rows[size_t(y)]);  // one byte per row, padded to four
    // 32 is the 8-byte record head plus the six 4-byte fields written below, so the bitmap info
    // starts right after them.
    const uint32_t offBmi = 32;
    QByteArray b;
    for (uint32_t v : {slot, 0u, offBmi, uint32_t(bmi.size()), offBmi + uint32_t(bmi.size()), uint32_t(bits.size())})
        Put32(b, v);
    Record(93, b + bmi + bits);
}

// A record of a (zero) bounds rectangle, a count and 32-bit points.
void EmfWriter::PointsRecord(uint32_t type, std::span<const PlanPoint> pts) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    Put32(b, uint32_t(pts.size()));
    for (const PlanPoint& p : pts) Put32(b, uint32_t(p.x)), Put32(b, uint32_t(p.y));
    Record(type, b);
}

void EmfWriter::Polyline(std::span<const PlanPoint> pts) {
    PointsRecord(4, pts);
}

void EmfWriter::Polygon(std::span<const PlanPoint> pts) {
    PointsRecord(3, pts);
}

void EmfWriter::PolyBezier(std::span<const PlanPoint> pts) {
    PointsRecord(2, pts);
}

void EmfWriter::Polyline16(std::span<const PlanPoint> pts) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    Put32(b, uint32_t(pts.size()));
    // This variant packs each point as two 16-bit values, 4 bytes per point instead of 8.
    for (const PlanPoint& p : pts) Put16(b, uint16_t(p.x)), Put16(b, uint16_t(p.y));
    Record(87, b);
}

void EmfWriter::PolyPolygon(const std::vector<std::vector<PlanPoint>>& rings) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    size_t total = 0;
    for (const auto& r : rings) total += r.size();
    // The ring count and the total point count both precede the per-ring counts, and all points
    // follow in ring order.
    Put32(b, uint32_t(rings.size()));
    Put32(b, uint32_t(total));
    for (const auto& r : rings) Put32(b, uint32_t(r.size()));
    for (const auto& r : rings)
        for (const PlanPoint& p : r) Put32(b, uint32_t(p.x)), Put32(b, uint32_t(p.y));
    Record(8, b);
}

void EmfWriter::ExtTextOutW(int32_t x, int32_t y, std::u16string_view text) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) Put32(b, 0);  // bounds
    Put32(b, 1);                              // compatible graphics mode
    PutF(b, 0);
    PutF(b, 0);
    Put32(b, uint32_t(x));
    Put32(b, uint32_t(y));
    Put32(b, uint32_t(text.size()));
    const uint32_t offString = 76;
    // offString 76 is the 8-byte head plus the 68 bytes of fixed fields before the string. The
    // string takes 2n bytes rounded up to 4; for example, 3 characters take 8 bytes. The advance
    // array starts right after it.
    const uint32_t stringBytes = uint32_t(text.size() * 2 + 3) / 4 * 4;
    Put32(b, offString);
    Put32(b, 0);  // options
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    Put32(b, offString + stringBytes);
    for (char16_t ch : text) Put16(b, uint16_t(ch));
    while ((b.size() + 8) % 4) b.append('\0');
    // This overload writes a zero advance for every character.
    for (size_t i = 0; i < text.size(); ++i) Put32(b, 0);
    Record(84, b);
}

void EmfWriter::ExtTextOutW(int32_t x, int32_t y, std::u16string_view text, std::span<const int32_t> advances) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) Put32(b, 0);  // bounds
    Put32(b, 1);                              // compatible graphics mode
    PutF(b, 0);
    PutF(b, 0);
    Put32(b, uint32_t(x));
    Put32(b, uint32_t(y));
    Put32(b, uint32_t(text.size()));
    const uint32_t offString = 76;
    const uint32_t stringBytes = uint32_t(text.size() * 2 + 3) / 4 * 4;
    Put32(b, offString);
    Put32(b, 0);  // options
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    Put32(b, offString + stringBytes);
    for (char16_t ch : text) Put16(b, uint16_t(ch));
    while ((b.size() + 8) % 4) b.append('\0');
    // Characters beyond the end of advances get zero.
    for (size_t i = 0; i < text.size(); ++i) Put32(b, uint32_t(i < advances.size() ? advances[i] : 0));
    Record(84, b);
}

void EmfWriter::TransparentBlt(int32_t x, int32_t y, int32_t w, int32_t h, const QImage& image, ColourRef transparent) {
    const QByteArray header = DibHeader(image), bits = DibBits(image);
    QByteArray b;
    for (int i = 0; i < 4; ++i) Put32(b, 0);  // bounds
    for (int32_t v : {x, y, w, h}) Put32(b, uint32_t(v));
    Put32(b, transparent);
    Put32(b, 0);  // source x, y
    Put32(b, 0);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) PutF(b, f);
    Put32(b, 0xFFFFFF);  // source background
    Put32(b, 0);         // colours are RGB values
    // 108 is the 8-byte head plus the 100 bytes of fields written here, so the header and bits
    // appended below start at that offset.
    const uint32_t offBmi = 108;
    for (uint32_t v : {offBmi, uint32_t(header.size()), offBmi + uint32_t(header.size()), uint32_t(bits.size())})
        Put32(b, v);
    Put32(b, uint32_t(image.width()));
    Put32(b, uint32_t(image.height()));
    Record(116, b + header + bits);
}

void EmfWriter::PatBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) Put32(b, 0);  // bounds
    for (int32_t v : {x, y, w, h}) Put32(b, uint32_t(v));
    Put32(b, rop);
    Put32(b, 0);  // source x, y
    Put32(b, 0);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) PutF(b, f);
    // PatBlt reuses the bitmap-blit record with the source fields zeroed, so the destination is
    // filled by the raster operation alone.
    for (int i = 0; i < 6; ++i) Put32(b, 0);  // no source: background, usage, bitmap offsets and sizes
    Record(76, b);
}

void EmfWriter::ExtFloodFill(int32_t x, int32_t y, ColourRef border) {
    Record(53, {x, y, int32_t(border), 0});  // 0: bounded by the colour
}

// SelectClipRegion copies a region into the clip. With no rectangles it sends a zero-size region.
// Otherwise it builds a 32-byte region header with the union of all rectangles as its bounds,
// followed by each rectangle. For example, (0,0,10,10) and (5,5,20,8) give bounds (0,0,20,10).
void EmfWriter::SelectClipRegion(std::span<const std::array<int32_t, 4>> rects) {
    constexpr int32_t kRgnCopy = 5;
    if (rects.empty()) {
        Record(75, {0, kRgnCopy});
        return;
    }
    std::array<int32_t, 4> bound = rects.front();
    for (const auto& r : rects) {
        bound[0] = std::min(bound[0], r[0]), bound[1] = std::min(bound[1], r[1]);
        bound[2] = std::max(bound[2], r[2]), bound[3] = std::max(bound[3], r[3]);
    }
    QByteArray data;
    for (uint32_t v : {32u, 1u, uint32_t(rects.size()), uint32_t(rects.size() * 16)}) Put32(data, v);
    for (int32_t v : bound) Put32(data, uint32_t(v));
    for (const auto& r : rects)
        for (int32_t v : r) Put32(data, uint32_t(v));
    QByteArray b;
    Put32(b, uint32_t(data.size()));
    Put32(b, uint32_t(kRgnCopy));
    Record(75, b + data);
}

void EmfWriter::StretchDiBits(int32_t x, int32_t y, int32_t w, int32_t h, const QImage& image) {
    const QByteArray header = DibHeader(image), bits = DibBits(image);
    QByteArray b;
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    for (int32_t v : {x, y, 0, 0, int32_t(image.width()), int32_t(image.height())}) Put32(b, uint32_t(v));
    // 80 is the 8-byte head plus the 72 bytes of fields written here, where the bitmap info
    // begins. The bits follow immediately after the header.
    Put32(b, 80);
    Put32(b, uint32_t(header.size()));
    Put32(b, uint32_t(80 + header.size()));
    Put32(b, uint32_t(bits.size()));
    Put32(b, 0);           // colours are RGB values
    Put32(b, 0x00CC0020);  // copy
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    b += header;
    b += bits;
    Record(81, b);
}

QByteArray EmfWriter::Finish() const {
    QByteArray eof;
    // The end record has type 14 and is 20 bytes: no palette entries, an offset of 16 and a repeat
    // of its own size.
    Put32(eof, 14);
    Put32(eof, 20);
    Put32(eof, 0);
    Put32(eof, 16);
    Put32(eof, 20);
    QByteArray h;
    Put32(h, 1);
    Put32(h, 88);
    // Bounds in reference-device pixels, from the frame.
    auto px = [&](int32_t v, int axis) {
        // The frame is in hundredths of a millimetre, so pixels are v × devicePx / (deviceMm ×
        // 100). For example, 2540 with 1024 pixels over 320 mm gives 2540 × 1024 / 32000 = 81.
        return int32_t(int64_t(v) * device_[axis] / (int64_t(device_[axis + 2]) * 100));
    };
    for (int32_t v : {px(frame_[0], 0), px(frame_[1], 1), px(frame_[2], 0), px(frame_[3], 1)}) Put32(h, uint32_t(v));
    for (int32_t v : frame_) Put32(h, uint32_t(v));
    Put32(h, 0x464D4520);
    Put32(h, 0x00010000);
    // The file size counts the 88-byte header, every record and the end record. The record count
    // adds 2 for the header and end records.
    Put32(h, uint32_t(88 + records_.size() + eof.size()));
    Put32(h, count_ + 2);
    // The handle count is one more than the highest slot used.
    Put16(h, uint16_t(maxSlot_ + 1));
    Put16(h, 0);
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, 0);
    // The reference device's pixel size is written first, then its size in millimetres, in the
    // order the constructor stored them.
    for (int32_t v : device_) Put32(h, uint32_t(v));
    return h + records_ + eof;
}

}  // namespace krvvu::metafile
