/*
 * Checks how rectangles, polygons, filled polygons and masks become device points and get drawn.
 * Results are inspected both as recorded canvas operations and as pixels, and a few pictures are
 * compared with stored goldens. Each test builds an element with the plan writer and runs it
 * through DrawElement. A RecordingCanvas exposes its points and brush state; DrawOn gives an image
 * whose single pixels are probed. Tests change the fixture's view, colour mode or settings
 * directly; the fixture copies the settings first and writes them back when the test ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/ShapeRender.h"
#include "draw/view/Patterns.h"
#include "draw/view/ViewState.h"
#include "plan/PlanWriter.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

namespace w = writer;

class ShapeTest : public ::testing::Test {
protected:
    DrawContext ctx;
    ShapeTest() : settings_(ctx.settings) {}
    ~ShapeTest() override { ctx.settings = settings_; }
    // Declared after ctx, so this copy is taken from an already constructed context; placing it
    // above ctx would copy settings before ctx is built.
    Settings settings_;
};

constexpr ColourRef kWhite = 0xFFFFFF;
constexpr ColourRef kNavy = 0x800000;  // fill palette 4
constexpr ColourRef kGrey = 0x808080;

using test::Pixel;

// Device units are plan units / 32 by default.
PlanPoint P(int x, int y) {
    // For example P(10, 2) is plan (320, 64), which at the default divisor lands on device (10,
    // 2).
    return {x * 32, y * 32};
}

std::vector<CanvasRecord> Recorded(DrawContext& ctx, const ElementRec& e, bool highlight = false) {
    RecordingCanvas c({100, 100});
    DrawElement(ctx, e, c, highlight, 0, false);
    return c.List().Records();
}

std::vector<DevicePoint> PolygonPoints(DrawContext& ctx, const ElementRec& e) {
    RecordingCanvas c({100, 100});
    DrawElement(ctx, e, c, false, 0, false);
    // Anything but exactly one polygon record, including nothing drawn at all, gives an empty
    // list. Callers can then compare sizes or let at() fail on it.
    if (c.List().Records().size() != 1 || c.List().Records()[0].op != CanvasOp::Polygon) return {};
    const auto pts = c.List().Points(c.List().Records()[0]);
    return {pts.begin(), pts.end()};
}

// Draws the elements both ways on a canvas filled with `ground`.
QImage DrawOn(DrawContext& ctx, int width, int height, ColourRef ground, const std::vector<ElementRec>& elements,
              bool highlight = false) {
    return test::DrawBothWays(width, height, [&](Canvas& c) {
        // The solid ground lets tests tell untouched pixels apart from hollow interiors and from
        // pixels painted white.
        c.SetBrush({ground, BrushStyle::Solid, {}});
        c.FillRect({0, 0, width, height});
        for (const ElementRec& e : elements) DrawElement(ctx, e, c, highlight, 0, false);
    });
}

// ---- Vertices ----

TEST_F(ShapeTest, RectanglesSumFirstAndPolygonsConvertFirst) {
    // A vertex at offset 31 from a BegPt at 31: 62 div 32 = 1, but 0 + 0 = 0.
    ElementRec rect = w::Rectangle({31, 31}, {31 + 320, 31 + 320});
    rect.SetPt(0, {31, 31});
    EXPECT_EQ(SumFirstCorners(ctx, rect)[0], (DevicePoint{1, 1}));
    ElementRec poly = w::Polygon({{31, 31}, {320, 31}, {320, 320}});
    poly.SetPt(0, {31, 31});
    EXPECT_EQ(ConvertFirstVertices(ctx, poly)[0], (DevicePoint{0, 0}));

    // The drawing path takes the same two routes: the rectangle's first point comes out at 1, the
    // polygon's at 0.
    EXPECT_EQ(PolygonPoints(ctx, rect).at(0), (DevicePoint{1, 1}));
    EXPECT_EQ(PolygonPoints(ctx, poly).at(0), (DevicePoint{0, 0}));
}

TEST_F(ShapeTest, RectangleKeepsItsFourStoredCorners) {
    // A turned rectangle: a diamond.
    ElementRec e = w::Rectangle(P(10, 2), P(10, 2));
    // Stored corners are offsets from the begin point (10, 2), so the diamond's top, right, bottom
    // and left come out at (10, 2), (18, 10), (10, 18) and (2, 10).
    e.SetPt(0, P(0, 0));
    e.SetPt(1, P(8, 8));
    e.SetPt(2, P(0, 16));
    e.SetPt(3, P(-8, 8));
    e.SetLnColour(2);
    const std::vector<DevicePoint> want = {{10, 2}, {18, 10}, {10, 18}, {2, 10}};
    EXPECT_EQ(PolygonPoints(ctx, e), want);
    const auto records = Recorded(ctx, e);
    EXPECT_EQ(records.at(0).state.brush.style, BrushStyle::Hollow);  // an outline only
    const QImage img = DrawOn(ctx, 21, 21, kWhite, {e});
    // The top vertex carries line colour 2. The centre keeps the white ground because the brush is
    // hollow.
    EXPECT_EQ(Pixel(img, 10, 2), 0x008000u);
    EXPECT_EQ(Pixel(img, 10, 10), kWhite);
    EXPECT_TRUE(test::MatchesGolden(img, "shapes/rectangle-turned.png"));
}

TEST_F(ShapeTest, PolygonPointCounts) {
    struct Case {
        const char* name;
        int numpts;
        size_t wantPoints;  // 0: nothing drawn
    };
    const std::vector<Case> cases = {
        {"none", 0, 0},
        {"one point", 1, 0},
        {"two points", 2, 2},
        {"all", 33, 33},
        {"more than the record holds", 255, 33},
    };
    std::vector<PlanPoint> pts;
    // 33 points zigzag between rows 2 and 20 with x from 0 to 64, so each count cut from them is
    // still a drawable shape.
    for (int i = 0; i < 33; ++i) pts.push_back(P(i * 2, i % 2 ? 20 : 2));
    for (const Case& c : cases) {
        ElementRec e = w::Polygon(pts);
        // The count is stored in a byte. 255 asks for more than the 33 points the record carries
        // and is cut to 33, while fewer than two points draws nothing.
        e.SetNumPts(uint8_t(c.numpts));
        EXPECT_EQ(PolygonPoints(ctx, e).size(), c.wantPoints) << c.name;
        if (c.wantPoints == 0) {
            // Nothing drawn means no record of any kind, not merely no polygon record.
            EXPECT_TRUE(Recorded(ctx, e).empty()) << c.name;
        }
    }
}

TEST_F(ShapeTest, TwoPointPolygonIsALineBackAndForth) {
    ElementRec e = w::Polygon({P(2, 3), P(12, 3)});
    e.SetLnColour(9);
    const QImage img = DrawOn(ctx, 16, 6, kWhite, {e});
    // Both ends are drawn: each is the start of one of the two strokes.
    for (int x = 2; x <= 12; ++x) EXPECT_EQ(Pixel(img, x, 3), 0x0000FFu) << x;
    EXPECT_EQ(Pixel(img, 1, 3), kWhite);
    EXPECT_EQ(Pixel(img, 13, 3), kWhite);
}

TEST_F(ShapeTest, PrintingScalesTheCopyNotThePlan) {
    // At zoom 1 with print scales 2 and 3, plan (5, 4) becomes device (10, 12). The element passed
    // in must still equal its copy afterwards.
    ctx.view.printing = true;
    ctx.view.zoomDivisor = 1;
    ctx.view.printScaleX = 2.0f;
    ctx.view.printScaleY = 3.0f;
    const ElementRec rect = w::Rectangle({1, 1}, {5, 4});
    const ElementRec before = rect;
    const std::vector<DevicePoint> want = {{2, 3}, {10, 3}, {10, 12}, {2, 12}};
    EXPECT_EQ(PolygonPoints(ctx, rect), want);
    EXPECT_EQ(rect, before);
    const std::vector<DevicePoint> poly = PolygonPoints(ctx, w::Polygon({{1, 1}, {5, 1}, {5, 4}}));
    EXPECT_EQ(poly, (std::vector<DevicePoint>{{2, 3}, {10, 3}, {10, 12}}));
}

TEST_F(ShapeTest, HugeCoordinatesStayBounded) {
    // Points near the ends of the 32-bit range, with the sums wrapping as
    // 32-bit arithmetic does; the canvas clips them to what shows.
    ctx.view.zoomDivisor = 1;
    // Fill 2 + 11 asks for a solid brush, as 2 + 9 does in the fill cases below. The 40000-unit
    // pen at zoom 1 is wide enough to blacken the middle pixel.
    ElementRec poly = w::FilledPolygon({{0, 0}, {10, 0}, {10, 10}}, 2 + 11);
    poly.SetPt(0, {-2000000000, -2000000000});
    poly.SetPt(1, {2000000000, -2000000000});
    poly.SetPt(2, {0, 2000000000});
    poly.SetNumPts(255);  // claims more than the record holds
    poly.SetLnWidth(40000);
    ElementRec rect = w::Rectangle({0, 0}, {10, 10});
    // A begin point and corner both at INT32_MAX make their sum wrap.
    rect.SetBegPt({INT32_MAX, INT32_MAX});
    rect.SetPt(2, {INT32_MAX, INT32_MAX});
    const QImage img = DrawOn(ctx, 60, 40, kWhite, {poly, rect});
    EXPECT_EQ(Pixel(img, 30, 20), 0u);  // covered by the wide black pen
}

// ---- Filled polygons ----

TEST_F(ShapeTest, PatternFillIndexHundredIsPatternEightInTheLineColour) {
    // Just as 93 gives pattern 1 and 131 gives 39 in the next test, fill 100 gives pattern 100 -
    // 92 = 8. Line colour 4 becomes the text colour and white the background.
    const ElementRec e = w::FilledPolygon({P(1, 1), P(23, 1), P(23, 17), P(1, 17)}, 100, 0, 4);
    const auto records = Recorded(ctx, e);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].state.brush.style, BrushStyle::Pattern);
    EXPECT_EQ(records[0].state.brush.pattern, Pattern(8));
    EXPECT_EQ(records[0].state.textColour, kNavy);
    EXPECT_EQ(records[0].state.background, kWhite);

    const QImage img = DrawOn(ctx, 25, 19, kGrey, {e});
    // Pattern 8 row by row (7E FF FF E7 E7 FF FF 7E): its 0 bits are navy,
    // aligned to device (0, 0).
    const PatternRows& rows = Pattern(8);
    for (int y = 2; y < 17; ++y)
        for (int x = 2; x < 23; ++x) {
            // Bit 7 - x % 8 takes each row's leftmost pixel from its top bit. At (2, 2) this is
            // bit 5 of row 2.
            const bool zeroBit = !((rows[size_t(y % 8)] >> (7 - x % 8)) & 1);
            ASSERT_EQ(Pixel(img, x, y), zeroBit ? kNavy : kWhite) << x << "," << y;
        }
    EXPECT_EQ(Pixel(img, 1, 5), MapLineColour(4));  // the outline in the line colour
    EXPECT_EQ(Pixel(img, 0, 0), kGrey);
    EXPECT_TRUE(test::MatchesGolden(img, "shapes/filled-pattern-100.png"));
}

TEST_F(ShapeTest, PatternIndexesAndOtherFills) {
    struct Case {
        int32_t fill;
        BrushStyle style;
        int pattern;  // for pattern brushes
    };
    const std::vector<Case> cases = {
        {93, BrushStyle::Pattern, 1}, {131, BrushStyle::Pattern, 39}, {92, BrushStyle::Vertical, 0},
        {132, BrushStyle::Hollow, 0}, {2 + 9, BrushStyle::Solid, 0},  {-1, BrushStyle::Hollow, 0},
    };
    for (const Case& c : cases) {
        const auto records = Recorded(ctx, w::FilledPolygon({P(1, 1), P(9, 1), P(9, 9)}, c.fill, 0, 4));
        ASSERT_EQ(records.size(), 1u) << c.fill;
        EXPECT_EQ(records[0].state.brush.style, c.style) << c.fill;
        if (c.style == BrushStyle::Pattern) {
            EXPECT_EQ(records[0].state.brush.pattern, Pattern(c.pattern)) << c.fill;
        }
    }
}

TEST_F(ShapeTest, FilledPolygonOutlineColours) {
    struct Case {
        const char* name;
        int32_t lnColour, bkColour;
        bool blackAndWhite, highlight;
        ColourRef outline;
        bool filled;
    };
    const std::vector<Case> cases = {
        {"line colour", 9, 0, false, false, 0x0000FF, true},
        {"outline-less", 9, 244, false, false, kWhite, true},
        {"highlighted", 9, 0, false, true, kHighlightColour, false},
        {"highlighted outline-less", 9, 244, false, true, kHighlightColour, false},
        {"black and white", 9, 0, true, false, 0, true},
        // Fill palette 13 is white, so the outline stays white.
        {"black and white, white line", 13, 0, true, false, kWhite, true},
        {"black and white, outline-less", 9, 244, true, false, kWhite, true},
    };
    for (const Case& c : cases) {
        ctx.blackAndWhite = c.blackAndWhite;
        // Fill 2 + 9 is solid 0x00FF00 in colour and black in black-and-white mode. A line
        // background of 244 makes the edge pixel read white instead of the line colour.
        ElementRec e = w::FilledPolygon({P(2, 2), P(17, 2), P(17, 12), P(2, 12)}, 2 + 9, 0, c.lnColour);  // green
        e.SetLnBkColour(c.bkColour);
        // The grey ground shows whether the inside was filled. Highlighting leaves it grey, so the
        // fill is skipped then.
        const QImage img = DrawOn(ctx, 20, 15, kGrey, {e}, c.highlight);
        EXPECT_EQ(Pixel(img, 2, 7), c.outline) << c.name;
        const ColourRef inside = c.blackAndWhite ? 0 : 0x00FF00;
        EXPECT_EQ(Pixel(img, 9, 7), c.filled ? inside : kGrey) << c.name;
    }
}

TEST_F(ShapeTest, HighlightedPatternPolygonShowsOnlyItsOutline) {
    const ElementRec e = w::FilledPolygon({P(1, 1), P(12, 1), P(12, 9), P(1, 9)}, 100, 0, 4);
    const QImage img = DrawOn(ctx, 14, 11, kGrey, {e}, true);
    EXPECT_EQ(Pixel(img, 1, 1), kHighlightColour);
    // Nothing inside is painted when highlighted, not even the pattern's white bits.
    for (int y = 2; y < 9; ++y)
        for (int x = 2; x < 12; ++x) ASSERT_EQ(Pixel(img, x, y), kGrey) << x << "," << y;
}

TEST_F(ShapeTest, PatternDoesNotStayOnTheBrush) {
    for (bool highlight : {false, true}) {
        RecordingCanvas c({20, 20});
        // An unusual colour with a hollow style, so any pattern brush left behind shows up in the
        // comparison.
        const CanvasBrush before{0x123456, BrushStyle::Hollow, {}};
        c.SetBrush(before);
        DrawElement(ctx, w::FilledPolygon({P(1, 1), P(9, 1), P(9, 9)}, 100, 0, 4), c, highlight, 0, false);
        EXPECT_EQ(c.Brush(), before) << highlight;
    }
}

// ---- Masks ----

// A mask over (0, 0)..(320, 320) on a grey ground, with Z = 32.
QImage Mask(DrawContext& ctx, bool hideUnderOutline, bool highlight = false) {
    // With Z = 32, plan 0..320 is the device box 0..10 on the 12 by 12 picture.
    ctx.settings.hideUnderOutline = hideUnderOutline;
    ElementRec e = w::Mask({0, 0}, {320, 320});
    return DrawOn(ctx, 12, 12, kGrey, {e}, highlight);
}

// The white area of a picture as left, top, right, bottom (inclusive).
std::array<int, 4> WhiteBox(const QImage& img) {
    // Starts inverted, so a picture with no white pixels gives {width, height, -1, -1}.
    std::array<int, 4> b{img.width(), img.height(), -1, -1};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Pixel(img, x, y) == kWhite) {
                b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
                b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
            }
    return b;
}

int WhiteCount(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += Pixel(img, x, y) == kWhite;
    return n;
}

TEST_F(ShapeTest, MaskCoversItsBoxOrOnePixelLess) {
    const QImage inward = Mask(ctx, false);
    // Without hideUnderOutline the white stays one pixel inside the box. With it the white reaches
    // the box's edges, 11 by 11 pixels.
    EXPECT_EQ(WhiteBox(inward), (std::array<int, 4>{1, 1, 9, 9}));
    EXPECT_EQ(WhiteCount(inward), 9 * 9);  // solid, no holes
    EXPECT_TRUE(test::MatchesGolden(inward, "shapes/mask-inward.png"));

    const QImage outline = Mask(ctx, true);
    EXPECT_EQ(WhiteBox(outline), (std::array<int, 4>{0, 0, 10, 10}));
    EXPECT_EQ(WhiteCount(outline), 11 * 11);
    EXPECT_TRUE(test::MatchesGolden(outline, "shapes/mask-under-outline.png"));
}

TEST_F(ShapeTest, HighlightedMaskHasAMagentaOutline) {
    const QImage img = Mask(ctx, true, true);
    EXPECT_EQ(Pixel(img, 0, 0), kHighlightColour);
    // (10, 5) lies on the right edge of the 0..10 box, so the magenta outline runs along the
    // border the mask covers.
    EXPECT_EQ(Pixel(img, 10, 5), kHighlightColour);
    EXPECT_EQ(Pixel(img, 5, 5), kWhite);
}

TEST_F(ShapeTest, MaskPutsTheBrushStyleBackAndHidesWhatIsUnder) {
    ctx.settings.hideUnderOutline = false;
    ElementRec line = w::Line(P(0, 5), P(12, 5), 9);
    ElementRec neighbour = w::Rectangle(P(0, 0), P(10, 10), 12);
    // Order matters here. The mask comes last, so it paints over the line and rectangle drawn
    // before it.
    const QImage img = DrawOn(ctx, 12, 12, kWhite, {line, neighbour, w::Mask(P(0, 0), P(10, 10))});
    EXPECT_EQ(Pixel(img, 5, 5), kWhite);      // the line is hidden inside
    EXPECT_EQ(Pixel(img, 11, 5), 0x0000FFu);  // and shows outside
    // Columns 0 and 10 are the edge the inward mask leaves uncovered, so the rectangle's outline
    // there survives.
    EXPECT_EQ(Pixel(img, 0, 5), 0xFF0000u);   // the neighbour's outline stays visible
    EXPECT_EQ(Pixel(img, 10, 5), 0xFF0000u);

    RecordingCanvas c({20, 20});
    c.SetBrush({0x123456, BrushStyle::Cross, {}});
    // Called directly, DrawHide must record one fill with a solid white brush and then restore the
    // canvas's Cross style.
    DrawHide(ctx, c, w::Mask(P(0, 0), P(10, 10)), {});
    EXPECT_EQ(c.Brush().style, BrushStyle::Cross);
    ASSERT_EQ(c.List().Records().size(), 1u);
    EXPECT_EQ(c.List().Records()[0].state.brush.style, BrushStyle::Solid);
    EXPECT_EQ(c.List().Records()[0].state.brush.colour, kWhite);
}

}  // namespace
}  // namespace krvvu
