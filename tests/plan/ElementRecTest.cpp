/*
 * Tests ElementRec, a fixed-size byte record. Each setter writes a little-endian value at a fixed
 * offset, some fields share bytes with others, and length-prefixed strings stop at their capacity.
 * Point indexes outside the record are ignored. Free helpers map stored colour numbers, task codes
 * and degenerate shapes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "plan/ElementRec.h"

namespace krvvu {
namespace {

// Each setter must land its little-endian value at the documented offset and
// touch no other byte.
struct FieldCase {
    // Field label, printed with the byte index when a byte is wrong.
    const char* name;
    // First byte of the field within the record.
    int offset;
    // Width of the field in bytes: 1 for the byte setters, 4 for the 32-bit ones.
    int size;
    std::function<void(ElementRec&)> set;  // writes 0x11223344 (or its low bytes)
};

// Each case starts from a fresh, all-zero record and applies one setter. Every byte up to
// rec::kSize is then checked: bytes in [offset, offset+size) must hold the little-endian value and
// all others must stay zero. Points sit at 58 + 8*i with x before y, so pts[32].y is at 58+256+4 =
// 318, just before numpts at 322. The font fields at 82..97 share bytes with pts[3]..pts[4].
TEST(ElementRec, FieldsSitAtTheirOffsets) {
    const std::vector<FieldCase> cases = {
        {"Task", 0, 1, [](ElementRec& r) { r.SetTask(0x44); }},
        {"BegPt.x", 1, 4,
         [](ElementRec& r) {
             r.SetBegPt({0x11223344, 0});
         }},
        {"BegPt.y", 5, 4,
         [](ElementRec& r) {
             r.SetBegPt({0, 0x11223344});
         }},
        {"EndPt.x", 9, 4,
         [](ElementRec& r) {
             r.SetEndPt({0x11223344, 0});
         }},
        {"EndPt.y", 13, 4,
         [](ElementRec& r) {
             r.SetEndPt({0, 0x11223344});
         }},
        {"ln.width", 17, 4, [](ElementRec& r) { r.SetLnWidth(0x11223344); }},
        {"ln.Style", 21, 1, [](ElementRec& r) { r.SetLnStyle(0x44); }},
        {"ln.Mode", 22, 1, [](ElementRec& r) { r.SetLnMode(0x44); }},
        {"ln.color", 25, 4, [](ElementRec& r) { r.SetLnColour(0x11223344); }},
        {"ln.bkcolor", 29, 4, [](ElementRec& r) { r.SetLnBkColour(0x11223344); }},
        {"Layer.id", 33, 4, [](ElementRec& r) { r.SetLayerId(0x11223344); }},
        {"Fill.color", 49, 4, [](ElementRec& r) { r.SetFillColour(0x11223344); }},
        {"Fill.Index", 53, 4, [](ElementRec& r) { r.SetFillIndex(0x11223344); }},
        {"Kind", 57, 1, [](ElementRec& r) { r.SetKind(0x44); }},
        {"pts[0].x", 58, 4,
         [](ElementRec& r) {
             r.SetPt(0, {0x11223344, 0});
         }},
        {"pts[16].x", 186, 4,
         [](ElementRec& r) {
             r.SetPt(16, {0x11223344, 0});
         }},
        {"pts[32].y", 318, 4,
         [](ElementRec& r) {
             r.SetPt(32, {0, 0x11223344});
         }},
        {"numpts", 322, 1, [](ElementRec& r) { r.SetNumPts(0x44); }},
        {"Recfont.FontColor", 82, 4, [](ElementRec& r) { r.SetFontColour(0x11223344); }},
        {"Recfont.BkColor", 86, 4, [](ElementRec& r) { r.SetFontBkColour(0x11223344); }},
        {"Recfont.Size", 90, 4, [](ElementRec& r) { r.SetFontSize(0x11223344); }},
        {"Recfont.Deg", 94, 4, [](ElementRec& r) { r.SetFontDeg(0x11223344); }},
    };
    // 0x11223344 written low byte first. The one-byte setters pass 0x44, so only le[0] is compared
    // for them.
    const uint8_t le[4] = {0x44, 0x33, 0x22, 0x11};
    for (const auto& c : cases) {
        ElementRec r;
        c.set(r);
        for (int i = 0; i < rec::kSize; ++i) {
            const bool inside = i >= c.offset && i < c.offset + c.size;
            // Inside the field, byte i is expected to hold le[i - offset]. For BegPt.x at 1, bytes
            // 1..4 must read 44 33 22 11.
            const uint8_t want = inside ? le[i - c.offset] : 0;
            ASSERT_EQ(r.bytes[size_t(i)], want) << c.name << " byte " << i;
        }
    }
}

TEST(ElementRec, FontFlagsAndStrings) {
    ElementRec r;
    // The four style flags take the consecutive bytes 98..101 in argument order, one byte each.
    r.SetFontStyle(true, false, true, false);
    EXPECT_EQ(r.bytes[98], 1);
    EXPECT_EQ(r.bytes[99], 0);
    EXPECT_EQ(r.bytes[100], 1);
    EXPECT_EQ(r.bytes[101], 0);
    // Each string is stored as a length byte followed by its characters. The layer name starts at
    // 37, the font name at 58 (on top of the points) and the text at 102.
    r.SetLayerName("Walls");
    EXPECT_EQ(r.bytes[37], 5);
    EXPECT_EQ(r.bytes[38], 'W');
    r.SetFontName("Arial");
    EXPECT_EQ(r.bytes[58], 5);
    EXPECT_EQ(r.bytes[59], 'A');
    r.SetTxt("Hi");
    EXPECT_EQ(r.bytes[102], 2);
    EXPECT_EQ(r.bytes[103], 'H');
}

TEST(ElementRec, LongTextEndsOnTheNumptsByte) {
    ElementRec r;
    // 219 'a' plus 'Z' is 220 characters. They start at 103, so the last one lands at 103+219 =
    // 322, the numpts byte.
    std::string t(219, 'a');
    t.push_back('Z');
    r.SetTxt(t);
    EXPECT_EQ(r.Txt(), t);
    EXPECT_EQ(r.bytes[322], 'Z');
    // NumPts reads the same byte, so it returns the character code of 'Z'.
    EXPECT_EQ(r.NumPts(), 'Z');
    // Longer texts are cut to the capacity.
    r.SetTxt(std::string(300, 'b'));
    EXPECT_EQ(r.Txt().size(), 220u);
}

// Every length byte reads 255, yet each getter returns no more than its capacity. That is 10
// characters for the layer name (38..47), 20 for the font name and 220 for the text.
TEST(ElementRec, ShortStringsNeverReadPastTheirCapacity) {
    ElementRec r;
    r.bytes.fill(0xFF);  // every length byte claims 255 characters
    EXPECT_EQ(r.LayerName().size(), 10u);
    EXPECT_EQ(r.FontName().size(), 20u);
    EXPECT_EQ(r.Txt().size(), 220u);
    // The layer name's characters end before the pad byte at 48.
    r.bytes[47] = 'x';
    r.bytes[48] = 'y';
    EXPECT_EQ(r.LayerName().back(), 'x');
}

// Point indexes 0..32 are valid. Any other index reads as {0,0}, and SetPt with such an index
// leaves every byte unchanged.
TEST(ElementRec, PointsOutsideTheRecordAreIgnored) {
    ElementRec r;
    r.bytes.fill(0x7F);
    EXPECT_EQ(r.Pt(33), (PlanPoint{0, 0}));
    EXPECT_EQ(r.Pt(-1), (PlanPoint{0, 0}));
    const ElementRec before = r;
    r.SetPt(33, {1, 2});
    r.SetPt(200, {1, 2});
    EXPECT_EQ(r, before);
    // A 32-bit read at 320 would need bytes 320..323, but the record's last byte is 322, so the
    // read yields 0.
    EXPECT_EQ(r.I32(320), 0);  // would read past byte 322
    r.SetNumPts(200);
    // A stored count of 200 is clamped to the 33 point slots. For TaskScalableFilledPoly the limit
    // is one lower, 32.
    EXPECT_EQ(r.UsedPointCount(), 33);
    r.SetTask(TaskScalableFilledPoly);
    EXPECT_EQ(r.UsedPointCount(), 32);
}

TEST(ElementRec, PenColourEncoding) {
    // Stored values 0..15 pick fixed palette entries. From 16 up, and for negatives, the stored
    // bits pass through unchanged: 16 gives 0x000010 and -1 gives 0xFFFFFFFF.
    const std::vector<std::pair<int32_t, ColourRef>> cases = {
        {0, 0x000000},  {1, 0x000080},  {8, 0xC0C0C0},    {13, 0xFF00FF},
        {15, 0xFFFFFF}, {16, 0x000010}, {-1, 0xFFFFFFFF}, {0x123456, 0x123456},
    };
    for (auto [stored, want] : cases) EXPECT_EQ(PenColour(stored), want) << stored;
}

TEST(ElementRec, FillPaletteEncoding) {
    // The fill palette covers 0..13. 14 and negative values pass through as raw bits, so -5 gives
    // 0xFFFFFFFB.
    const std::vector<std::pair<int32_t, ColourRef>> cases = {
        {0, 0x000000}, {7, 0x808080}, {8, 0x0000FF}, {12, 0xFFFF00}, {13, 0xFFFFFF}, {14, 0x00000E}, {-5, 0xFFFFFFFB},
    };
    for (auto [stored, want] : cases) EXPECT_EQ(FillPaletteColour(stored), want) << stored;
}

TEST(ElementRec, TaskNames) {
    // Names run from 0 to 46 with unnamed gaps such as 23 and 25. Codes past 46 give an empty
    // string.
    EXPECT_EQ(TaskName(0), "Line");
    EXPECT_EQ(TaskName(16), "Undefined");
    EXPECT_EQ(TaskName(21), "Calc. Distance");
    EXPECT_EQ(TaskName(23), "");
    EXPECT_EQ(TaskName(25), "");
    EXPECT_EQ(TaskName(36), "Scalable Filled Poly");
    EXPECT_EQ(TaskName(39), "Metes - Bounds");
    EXPECT_EQ(TaskName(46), "Double Rectangle");
    EXPECT_EQ(TaskName(47), "");
    EXPECT_EQ(TaskName(255), "");
    EXPECT_TRUE(TaskIsDrawn(12));
    EXPECT_FALSE(TaskIsDrawn(11));
    EXPECT_FALSE(TaskIsDrawn(24));
    EXPECT_TRUE(TaskIsDrawn(36));
}

TEST(ElementRec, DegenerateTest) {
    // Builds a record from a task, begin and end points and a point count, with every other byte
    // zero.
    auto make = [](uint8_t task, PlanPoint b, PlanPoint e, uint8_t n = 0) {
        ElementRec r;
        r.SetTask(task);
        r.SetBegPt(b);
        r.SetEndPt(e);
        r.SetNumPts(n);
        return r;
    };
    // Text and figure records are never degenerate, even with zero extent. A line is degenerate
    // exactly when begin equals end. A polygon with 2 points is degenerate; one with 3 is not,
    // even when begin equals end.
    EXPECT_FALSE(IsDegenerate(make(TaskText, {1, 1}, {1, 1})));
    EXPECT_FALSE(IsDegenerate(make(TaskFigure, {1, 1}, {1, 1})));
    EXPECT_TRUE(IsDegenerate(make(TaskLine, {1, 1}, {1, 1})));
    EXPECT_FALSE(IsDegenerate(make(TaskLine, {1, 1}, {2, 1})));
    EXPECT_TRUE(IsDegenerate(make(TaskPolygon, {1, 1}, {2, 2}, 2)));
    EXPECT_FALSE(IsDegenerate(make(TaskPolygon, {1, 1}, {1, 1}, 3)));

    // The arc uses three distinct points in slots 0..2 and distinct begin and end points. Making
    // pt2 equal pt0, pt2 equal pt1, pt1 equal pt0, or end equal begin each makes it degenerate.
    ElementRec arc = make(TaskArc, {0, 0}, {20, 20});
    arc.SetPt(0, {0, 0});
    arc.SetPt(1, {20, 0});
    arc.SetPt(2, {10, -10});
    EXPECT_FALSE(IsDegenerate(arc));
    ElementRec a2 = arc;
    a2.SetPt(2, {0, 0});
    EXPECT_TRUE(IsDegenerate(a2));
    a2 = arc;
    a2.SetPt(2, a2.Pt(1));
    EXPECT_TRUE(IsDegenerate(a2));
    a2 = arc;
    a2.SetPt(1, a2.Pt(0));
    EXPECT_TRUE(IsDegenerate(a2));
    a2 = arc;
    a2.SetEndPt(a2.BegPt());
    EXPECT_TRUE(IsDegenerate(a2));
}

TEST(ElementRec, RecObjCopiesTheWholeRecord) {
    ElementRec r;
    // Byte i holds i*7 mod 256, so a shifted or shortened copy would not compare equal.
    for (int i = 0; i < rec::kSize; ++i) r.bytes[size_t(i)] = uint8_t(i * 7);
    PlanElement obj(r);
    EXPECT_EQ(obj.Rec(), r);
    // A default PlanElement carries an all-zero record.
    PlanElement fresh;
    for (uint8_t b : fresh.Rec().bytes) ASSERT_EQ(b, 0);
}

}  // namespace
}  // namespace krvvu
