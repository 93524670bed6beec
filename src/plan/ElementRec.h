// The 323-byte element record shared by plan files, figure libraries and the
// in-memory element list. The record is kept as raw little-endian bytes so that
// a copy is always a copy of all 323 bytes and any byte pattern read from disk
// is representable; typed accessors read and write the fields at fixed offsets.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace krvvu {

struct PlanPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const PlanPoint&, const PlanPoint&) = default;
};

// Element kinds ("Task" codes).
enum Task : uint8_t {
    TaskLine = 0,
    TaskDimension = 1,
    TaskEllipse = 2,
    TaskRectangle = 3,
    TaskScalablePatterns = 4,
    TaskText = 5,
    TaskDoor = 6,
    TaskArc = 7,
    TaskPolygon = 8,
    TaskFilledPolygon = 9,
    TaskWall = 10,
    TaskClone = 11,
    TaskHide = 12,
    TaskWindow = 13,
    TaskFigure = 14,
    TaskUndefined = 16,
    TaskQuickText = 24,
    TaskImage = 34,
    TaskBezier = 35,
    TaskScalableFilledPoly = 36,
};

inline constexpr int kTaskCount = 47;

// The system's name of a task code; empty for 23, 25 and codes past 46.
std::string_view TaskName(int task);
// True for the codes the drawing engine has a renderer for.
bool TaskIsDrawn(int task);
// True for the kinds that use the text overlay (fonts and txt) in place of points.
bool TaskUsesTextOverlay(int task);

// Field offsets inside the record.
namespace rec {
inline constexpr int kSize = 323;
inline constexpr int Task = 0;
inline constexpr int BegPt = 1;
inline constexpr int EndPt = 9;
inline constexpr int LnWidth = 17;
inline constexpr int LnStyle = 21;
inline constexpr int LnMode = 22;
inline constexpr int LnColour = 25;
inline constexpr int LnBkColour = 29;
inline constexpr int LayerId = 33;
inline constexpr int LayerName = 37;  // short string, capacity 10
inline constexpr int LayerNameCap = 10;
inline constexpr int FillColour = 49;
inline constexpr int FillIndex = 53;
inline constexpr int Kind = 57;
inline constexpr int Pts = 58;  // 33 points
inline constexpr int PointCount = 33;
inline constexpr int NumPts = 322;
inline constexpr int FontName = 58;  // short string, capacity 20
inline constexpr int FontNameCap = 20;
inline constexpr int FontColour = 82;
inline constexpr int FontBkColour = 86;
inline constexpr int FontSize = 90;
inline constexpr int FontDeg = 94;
inline constexpr int FontBold = 98;
inline constexpr int FontItalic = 99;
inline constexpr int FontUnderline = 100;
inline constexpr int FontStrikeout = 101;
inline constexpr int Txt = 102;  // short string, capacity 220
inline constexpr int TxtCap = 220;
// Per-kind fields that live inside the overlays.
inline constexpr int DimLabel = 58;      // dimension label, capacity 20
inline constexpr int DimEndStyle = 186;  // pts[16].x
inline constexpr int WallInches = 98;    // wall thickness in inches
inline constexpr int WallUnits = 102;    // wall thickness in plan units
inline constexpr int WallFramingSpacing = 90;
inline constexpr int WallFramingSize = 94;
inline constexpr int ImageRotation = 58;
inline constexpr int ImageSlot = 62;
}  // namespace rec

// Text height marker stored in Fill.Index of a Text record whose Fill.color
// holds its measured font height.
inline constexpr int32_t kTextHeightMarker = 4744;
// Coordinates outside this range mark an element as invalid on reading.
inline constexpr int32_t kMaxCoordinate = 100000000;

// Values of ln.bkcolor that mark an element rather than give a colour.
// A figure text that carries its own point size (set by the figure renderer).
inline constexpr int32_t kFigureTextMark = 1000;
// A text exempt from the printed text size limit.
inline constexpr int32_t kTextSizeExemptMark = -69;
// A filled polygon drawn without a visible outline.
inline constexpr int32_t kNoOutlineMark = 244;

struct ElementRec {
    std::array<uint8_t, rec::kSize> bytes{};

    void Clear() { bytes.fill(0); }

    // Raw little-endian access at any offset; reads and writes that would fall
    // outside the record are ignored (reads give 0). Defined here so that the
    // readers, measures and renderers that read every field of every element
    // get them inline.
    int32_t I32(int offset) const {
        if (offset < 0 || offset > rec::kSize - 4) return 0;
        const uint32_t v = uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
                           uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
        return static_cast<int32_t>(v);
    }
    void SetI32(int offset, int32_t v) {
        if (offset < 0 || offset > rec::kSize - 4) return;
        const auto u = static_cast<uint32_t>(v);
        bytes[offset] = uint8_t(u);
        bytes[offset + 1] = uint8_t(u >> 8);
        bytes[offset + 2] = uint8_t(u >> 16);
        bytes[offset + 3] = uint8_t(u >> 24);
    }
    uint8_t U8(int offset) const { return offset < 0 || offset >= rec::kSize ? 0 : bytes[offset]; }
    void SetU8(int offset, uint8_t v) {
        if (offset >= 0 && offset < rec::kSize) bytes[offset] = v;
    }
    // Short string of the given capacity at the offset: the length byte is
    // clamped to the capacity, so a read never goes past the string's bytes.
    std::string ShortString(int offset, int capacity) const;
    // The same bytes in place, valid while the record lives and is unchanged.
    std::string_view ShortStringView(int offset, int capacity) const;
    // Writes the string cut to the capacity; bytes after it are left alone.
    void SetShortString(int offset, int capacity, std::string_view s);

    uint8_t Task() const { return bytes[rec::Task]; }
    void SetTask(uint8_t t) { bytes[rec::Task] = t; }
    PlanPoint BegPt() const { return {I32(rec::BegPt), I32(rec::BegPt + 4)}; }
    void SetBegPt(PlanPoint p) { SetI32(rec::BegPt, p.x), SetI32(rec::BegPt + 4, p.y); }
    PlanPoint EndPt() const { return {I32(rec::EndPt), I32(rec::EndPt + 4)}; }
    void SetEndPt(PlanPoint p) { SetI32(rec::EndPt, p.x), SetI32(rec::EndPt + 4, p.y); }

    int32_t LnWidth() const { return I32(rec::LnWidth); }
    void SetLnWidth(int32_t v) { SetI32(rec::LnWidth, v); }
    uint8_t LnStyle() const { return bytes[rec::LnStyle]; }
    void SetLnStyle(uint8_t v) { bytes[rec::LnStyle] = v; }
    uint8_t LnMode() const { return bytes[rec::LnMode]; }
    void SetLnMode(uint8_t v) { bytes[rec::LnMode] = v; }
    int32_t LnColour() const { return I32(rec::LnColour); }
    void SetLnColour(int32_t v) { SetI32(rec::LnColour, v); }
    int32_t LnBkColour() const { return I32(rec::LnBkColour); }
    void SetLnBkColour(int32_t v) { SetI32(rec::LnBkColour, v); }

    int32_t LayerId() const { return I32(rec::LayerId); }
    void SetLayerId(int32_t v) { SetI32(rec::LayerId, v); }
    std::string LayerName() const { return ShortString(rec::LayerName, rec::LayerNameCap); }
    void SetLayerName(std::string_view s) { SetShortString(rec::LayerName, rec::LayerNameCap, s); }

    int32_t FillColour() const { return I32(rec::FillColour); }
    void SetFillColour(int32_t v) { SetI32(rec::FillColour, v); }
    int32_t FillIndex() const { return I32(rec::FillIndex); }
    void SetFillIndex(int32_t v) { SetI32(rec::FillIndex, v); }
    uint8_t Kind() const { return bytes[rec::Kind]; }
    void SetKind(uint8_t v) { bytes[rec::Kind] = v; }

    // Points overlay. Indexes outside 0..32 read as (0, 0) and are not written.
    PlanPoint Pt(int i) const {
        if (i < 0 || i >= rec::PointCount) return {};
        return {I32(rec::Pts + 8 * i), I32(rec::Pts + 8 * i + 4)};
    }
    void SetPt(int i, PlanPoint p) {
        if (i < 0 || i >= rec::PointCount) return;
        SetI32(rec::Pts + 8 * i, p.x);
        SetI32(rec::Pts + 8 * i + 4, p.y);
    }
    uint8_t NumPts() const { return bytes[rec::NumPts]; }
    void SetNumPts(uint8_t n) { bytes[rec::NumPts] = n; }
    // numpts limited to the points the record can hold for its kind
    // (32 for Scalable Filled Poly, whose pts[32] carries pattern sizes).
    int UsedPointCount() const;

    // Text overlay.
    std::string FontName() const { return ShortString(rec::FontName, rec::FontNameCap); }
    void SetFontName(std::string_view s) { SetShortString(rec::FontName, rec::FontNameCap, s); }
    int32_t FontColour() const { return I32(rec::FontColour); }
    void SetFontColour(int32_t v) { SetI32(rec::FontColour, v); }
    int32_t FontBkColour() const { return I32(rec::FontBkColour); }
    void SetFontBkColour(int32_t v) { SetI32(rec::FontBkColour, v); }
    int32_t FontSize() const { return I32(rec::FontSize); }
    void SetFontSize(int32_t v) { SetI32(rec::FontSize, v); }
    int32_t FontDeg() const { return I32(rec::FontDeg); }
    void SetFontDeg(int32_t v) { SetI32(rec::FontDeg, v); }
    bool FontBold() const { return bytes[rec::FontBold] != 0; }
    bool FontItalic() const { return bytes[rec::FontItalic] != 0; }
    bool FontUnderline() const { return bytes[rec::FontUnderline] != 0; }
    bool FontStrikeout() const { return bytes[rec::FontStrikeout] != 0; }
    void SetFontStyle(bool bold, bool italic, bool underline, bool strikeout);
    std::string Txt() const { return ShortString(rec::Txt, rec::TxtCap); }
    std::string_view TxtView() const { return ShortStringView(rec::Txt, rec::TxtCap); }
    void SetTxt(std::string_view s) { SetShortString(rec::Txt, rec::TxtCap, s); }

    friend bool operator==(const ElementRec&, const ElementRec&) = default;
};

static_assert(sizeof(ElementRec) == rec::kSize);

// Colour values are 0x00BBGGRR.
using ColourRef = uint32_t;

// Pen colour encoding: 1..15 index a small palette, any other value is the colour.
ColourRef PenColour(int32_t stored);
// Fill palette encoding: 0..13 index a small palette, any other value is the colour.
ColourRef FillPaletteColour(int32_t stored);

// The check made before a record the system builds is added to a plan.
bool IsDegenerate(const ElementRec& r);

// One element in memory: exactly one record.
class PlanElement {
public:
    PlanElement() = default;
    explicit PlanElement(const ElementRec& r) : rec_(r) {}
    ElementRec& Rec() { return rec_; }
    const ElementRec& Rec() const { return rec_; }

private:
    ElementRec rec_;
};

}  // namespace krvvu
