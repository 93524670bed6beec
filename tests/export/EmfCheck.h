// Reading back the EMF files the export writes: the records one by one,
// with the frame of the format checked on the way, for tests to look at
// their types, sizes and fields.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace krvvu::test {

// Record types of the format, by their names there.
namespace emf {
enum : uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kEof = 14,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kArc = 45,
    kPie = 47,
    kExtFloodFill = 53,
    kLineTo = 54,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutW = 84,
    kCreateMonoBrush = 93,
    kTransparentBlt = 116,
};
}  // namespace emf

struct EmfRecord {
    uint32_t type = 0;
    QByteArray bytes;  // the whole record
    uint32_t Size() const { return uint32_t(bytes.size()); }
    uint32_t U32(int at) const;
    int32_t I32(int at) const { return int32_t(U32(at)); }
    uint16_t U16(int at) const { return uint16_t(U32(at) & 0xFFFF); }
    uint8_t U8(int at) const { return uint8_t(U32(at) & 0xFF); }
};

// The records of an EMF, checked for the frame of the format: a header
// first whose byte and record counts are right, sizes that are multiples
// of four and stay inside the file, the end record last (failures are
// reported to the running test).
std::vector<EmfRecord> ParseEmf(const QByteArray& emf);

std::vector<uint32_t> Types(const std::vector<EmfRecord>& records);
std::vector<const EmfRecord*> OfType(const std::vector<EmfRecord>& records, uint32_t type);

}  // namespace krvvu::test
