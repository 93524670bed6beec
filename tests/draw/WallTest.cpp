#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/geometry/Geometry.h"
#include "draw/render/DimensionRender.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/WallRender.h"
#include "draw/render/WallWalk.h"
#include "draw/view/ViewState.h"
#include "plan/PlanWriter.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

namespace w = writer;

constexpr int32_t kFoot = 384;  // plan units at 32 per inch
constexpr ColourRef kLime = 0x00FF00;

class WallTest : public ::testing::Test {
protected:
    DrawContext ctx;
    WallTest() { ctx.settings.drawCenterReferenceLine = 0; }
};

// A wall whose stored face runs from a to b; thickness in inches (32 plan
// units each); style and wall colour.
ElementRec Wall(PlanPoint a, PlanPoint b, int32_t inches, int32_t style, int32_t colour = 0) {
    return w::Wall(a, b, inches, style, colour);
}

DisplayList Record(DrawContext& ctx, const ElementRec& e, CanvasSize size = {400, 300}, bool highlight = false,
                   bool rubberBand = false) {
    RecordingCanvas rec(size);
    DrawElement(ctx, e, rec, highlight, 0, rubberBand);
    return rec.List();
}

std::vector<CanvasRecord> Of(const DisplayList& list, CanvasOp op) {
    std::vector<CanvasRecord> out;
    for (const CanvasRecord& r : list.Records())
        if (r.op == op) out.push_back(r);
    return out;
}

std::vector<DevicePoint> BandOf(const DisplayList& list) {
    const auto polygons = Of(list, CanvasOp::Polygon);
    if (polygons.size() != 1) return {};
    const auto pts = list.Points(polygons[0]);
    return {pts.begin(), pts.end()};
}

using test::Pixel;

// Draws the walls through the dispatcher with the canvas's logical (0, 0)
// moved to device `shift`.
QImage Paint(DrawContext& ctx, int width, int height, const std::vector<ElementRec>& walls,
             DevicePoint shift = {10, 10}) {
    return test::DrawBothWays(width, height, [&](Canvas& c) {
        c.SetWindowOrigin({-shift.x, -shift.y});
        for (const ElementRec& e : walls) DrawElement(ctx, e, c, false, 0, false);
    });
}

TEST_F(WallTest, TenFootBandLiesBelowAFaceDrawnLeftToRight) {
    const ElementRec e = Wall({0, 0}, {10 * kFoot, 0}, 6, kWallSolid, 7);
    EXPECT_EQ(BandOf(Record(ctx, e)), (std::vector<DevicePoint>{{0, 0}, {120, 0}, {120, 6}, {0, 6}}));
    // Drawn the other way round, the band lies above the face.
    const ElementRec back = Wall({10 * kFoot, 0}, {0, 0}, 6, kWallSolid, 7);
    EXPECT_EQ(BandOf(Record(ctx, back)), (std::vector<DevicePoint>{{120, 0}, {0, 0}, {0, -6}, {120, -6}}));

    const QImage img = Paint(
        ctx, 140, 44,
        {Wall({0, 0}, {10 * kFoot, 0}, 6, kWallSolid, 7), Wall({10 * kFoot, 24 * 32}, {0, 24 * 32}, 6, kWallSolid, 7)});
    EXPECT_EQ(Pixel(img, 70, 10), 0u);         // the outline along the stored face
    EXPECT_EQ(Pixel(img, 70, 13), 0x808080u);  // the grey band below it
    EXPECT_EQ(Pixel(img, 70, 18), 0xFFFFFFu);
    EXPECT_EQ(Pixel(img, 70, 31), 0x808080u);  // the reversed wall: band above its face at 34
    EXPECT_EQ(Pixel(img, 70, 36), 0xFFFFFFu);
    EXPECT_TRUE(test::MatchesGolden(img, "walls/band.png"));
}

TEST_F(WallTest, BandColoursByStyle) {
    struct Case {
        int32_t style;
        int32_t wallColour;
        bool blackAndWhite;
        BrushStyle brush;
        ColourRef fill;
        ColourRef outline;
    };
    const std::vector<Case> cases = {
        {kWallSolid, 9, false, BrushStyle::Solid, 0x0000FF, 0x800000},
        {kWallForwardHatch, 9, false, BrushStyle::ForwardDiagonal, 0x0000FF, 0x800000},
        {kWallBackwardHatch, 9, false, BrushStyle::BackwardDiagonal, 0x0000FF, 0x800000},
        {kWallCrossHatch, 9, false, BrushStyle::DiagonalCross, 0x0000FF, 0x800000},
        {kWallFramed, 9, false, BrushStyle::Solid, 0xFFFFFF, 0x800000},
        {kWallCentreStrip, 9, false, BrushStyle::Solid, 0xFFFFFF, 0x800000},
        {kWallInsulated, 9, false, BrushStyle::Solid, 0xFFFFFF, 0x800000},
        {kWallDimensioned, 9, false, BrushStyle::Solid, 0xFFFFFF, 0x800000},
        {0, 9, false, BrushStyle::Solid, 0x0000FF, 0x800000},
        {99, 0x123456, false, BrushStyle::Solid, 0x123456, 0x800000},
        {0, 15, false, BrushStyle::Solid, 0xFFFFFF, 0x800000},  // a white band, outlined
        // Black and white: the hatch turns black, a white wall stays white.
        {kWallForwardHatch, 9, true, BrushStyle::ForwardDiagonal, 0x000000, 0},
        {kWallForwardHatch, 15, true, BrushStyle::ForwardDiagonal, 0xFFFFFF, 0},
        {kWallSolid, 0xFFFFFF, true, BrushStyle::Solid, 0xFFFFFF, 0},
        {kWallFramed, 9, true, BrushStyle::Solid, 0xFFFFFF, 0},
    };
    for (const Case& c : cases) {
        ctx.blackAndWhite = c.blackAndWhite;
        ElementRec e = Wall({0, 0}, {10 * kFoot, 0}, 6, c.style, c.wallColour);
        e.SetLnColour(4);  // navy outline
        const DisplayList list = Record(ctx, e);
        const auto polygons = Of(list, CanvasOp::Polygon);
        ASSERT_EQ(polygons.size(), 1u) << c.style;
        const CanvasRecordState& s = polygons[0].state;
        EXPECT_EQ(s.brush.style, c.brush) << c.style << " " << c.wallColour;
        EXPECT_EQ(s.brush.colour, c.fill) << c.style << " " << c.wallColour;
        EXPECT_EQ(s.pen.colour, c.outline) << c.style << " " << c.wallColour;
        EXPECT_EQ(s.background, 0xFFFFFFu) << c.style;
    }
    // Hatched in black on white only.
    ctx.blackAndWhite = true;
    const QImage img = Paint(ctx, 140, 30, {Wall({0, 0}, {10 * kFoot, 0}, 12, kWallForwardHatch, 9)});
    int black = 0;
    for (int y = 11; y < 22; ++y)
        for (int x = 11; x < 129; ++x) {
            const ColourRef p = Pixel(img, x, y);
            EXPECT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
            black += p == 0;
        }
    EXPECT_GT(black, 100);
}

TEST_F(WallTest, HighlightAndRubberBandDrawInCopyMode) {
    ElementRec e = Wall({0, 0}, {10 * kFoot, 0}, 6, kWallSolid, 9);
    e.SetLnMode(uint8_t(RasterMode::XorPen));
    const auto highlighted = Of(Record(ctx, e, {400, 300}, true, false), CanvasOp::Polygon).at(0).state.pen;
    EXPECT_EQ(highlighted.colour, kHighlightColour);
    EXPECT_EQ(highlighted.mode, RasterMode::CopyPen);
    const auto band = Of(Record(ctx, e, {400, 300}, true, true), CanvasOp::Polygon).at(0).state.pen;
    EXPECT_EQ(band.mode, RasterMode::CopyPen);
    EXPECT_EQ(band.colour, kHighlightColour);

    // Drawn twice as a rubber band, the wall stays (a not-xor pen would erase it).
    const QImage img = test::DrawBothWays(140, 30, [&](Canvas& c) {
        c.SetWindowOrigin({-10, -10});
        DrawElement(ctx, e, c, true, 0, true);
        DrawElement(ctx, e, c, true, 0, true);
    });
    EXPECT_EQ(Pixel(img, 70, 10), kHighlightColour);
    EXPECT_EQ(Pixel(img, 70, 13), 0x0000FFu);
}

TEST_F(WallTest, FramingMembersEverySpacing) {
    // Spacing 16 and member 2 inches at Z = R = 32: pairs of edges 2 pixels
    // apart every 16 pixels, the first member against the A end and the last
    // against the B end.
    const DisplayList list = Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, 6, kWallFramed, 12));
    std::vector<int32_t> xs;
    for (const CanvasRecord& l : Of(list, CanvasOp::Line)) {
        EXPECT_EQ(l.p1.x, l.p2.x);
        EXPECT_EQ(l.p1.y, 0);
        EXPECT_EQ(l.p2.y, 6);
        EXPECT_EQ(l.state.pen.colour, 0xFF0000u);  // the wall colour
        xs.push_back(l.p1.x);
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{2, 16, 18, 32, 34, 48, 50, 64, 66, 80, 82, 96, 98, 112, 114, 118}));

    const QImage img = Paint(ctx, 140, 28, {Wall({0, 0}, {10 * kFoot, 0}, 6, kWallFramed, 12)});
    EXPECT_EQ(Pixel(img, 10 + 16, 13), 0xFF0000u);
    EXPECT_EQ(Pixel(img, 10 + 17, 13), 0xFFFFFFu);
    EXPECT_TRUE(test::MatchesGolden(img, "walls/framing.png"));
}

TEST_F(WallTest, FramingWithoutSpacingDrawsTheEndMembersOnly) {
    for (int32_t spacing : {0, -16}) {
        ElementRec e = Wall({0, 0}, {10 * kFoot, 0}, 6, kWallFramed);
        e.SetI32(rec::WallFramingSpacing, spacing);
        std::vector<int32_t> xs;
        for (const CanvasRecord& l : Of(Record(ctx, e), CanvasOp::Line)) xs.push_back(l.p1.x);
        EXPECT_EQ(xs, (std::vector<int32_t>{2, 118})) << spacing;
    }
}

TEST_F(WallTest, CentreStrip) {
    const DisplayList list = Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, 12, kWallCentreStrip, 12));
    const auto strips = Of(list, CanvasOp::Polyline);
    ASSERT_EQ(strips.size(), 1u);
    const auto pts = list.Points(strips[0]);
    EXPECT_EQ(std::vector<DevicePoint>(pts.begin(), pts.end()),
              (std::vector<DevicePoint>{{5, 5}, {115, 5}, {115, 7}, {5, 7}, {5, 5}}));
    EXPECT_EQ(strips[0].state.pen.colour, 0xFF0000u);
}

TEST_F(WallTest, InsulationArcsAlternateAlongTheMiddle) {
    // 12 inches thick: k = 6; arcs from the B end every 6 pixels while they fit.
    const DisplayList list = Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, 12, kWallInsulated, 12));
    const auto arcs = Of(list, CanvasOp::Arc);
    ASSERT_EQ(arcs.size(), 19u);
    // The first runs from (117, 6) to (111, 6) bulging up to (115, 0): the
    // circle about (114, 3.67) of radius 3.8.
    EXPECT_EQ(arcs[0].rect, (CanvasRect{110, 0, 118, 8}));
    EXPECT_EQ(arcs[1].rect, (CanvasRect{104, 4, 112, 12}));  // bulging down to (109, 12)
    EXPECT_EQ(arcs.back().rect.left, 110 - 18 * 6);
    EXPECT_EQ(arcs[0].state.pen.colour, 0xFF0000u);

    // Too thin for the symbol: only the band.
    EXPECT_TRUE(Of(Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, 3, kWallInsulated)), CanvasOp::Arc).empty());
    EXPECT_TRUE(Of(Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, 0, kWallInsulated)), CanvasOp::Arc).empty());

    const QImage img = Paint(ctx, 140, 32, {Wall({0, 0}, {10 * kFoot, 0}, 12, kWallInsulated, 12)});
    EXPECT_TRUE(test::MatchesGolden(img, "walls/insulation.png"));
}

TEST_F(WallTest, DimensionedWallShowsItsLength) {
    ctx.settings.dim.endStyle = 1;
    const DisplayList list = Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, 6, kWallDimensioned));
    const auto texts = Of(list, CanvasOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(list.Text(texts[0]), " 10' 0\"");
    // The line along the middle from the B end to the A end, shortened
    // arrowheads and no end bars.
    const auto lines = Of(list, CanvasOp::Line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].p1, (DevicePoint{120, 3}));
    EXPECT_EQ(lines[0].p2, (DevicePoint{0, 3}));
    EXPECT_EQ(lines[0].state.pen.width, 1);
    for (size_t i = 1; i < lines.size(); ++i) {
        const int32_t dx = std::abs(lines[i].p2.x - lines[i].p1.x), dy = std::abs(lines[i].p2.y - lines[i].p1.y);
        EXPECT_EQ(dx, dy) << i;  // arrowhead strokes at 45 degrees, no bars
    }
    // The settings and switches are back as they were.
    EXPECT_EQ(ctx.settings.dim.endStyle, 1);
    EXPECT_TRUE(ctx.dimensions.endBars);

    // The borrowed label font and units follow the dimension settings.
    ctx.settings.dim.usaType = 1;
    const DisplayList inches = Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, 6, kWallDimensioned));
    EXPECT_EQ(inches.Text(Of(inches, CanvasOp::Text).at(0)), " 120\"");

    ctx.settings.dim.usaType = 0;
    const QImage img = Paint(ctx, 140, 60,
                             {Wall({0, 0}, {10 * kFoot, 0}, 6, kWallDimensioned, 8),
                              Wall({0, 16 * 32}, {10 * kFoot, 16 * 32}, 24, kWallDimensioned, 8)});
    EXPECT_TRUE(test::MatchesGolden(img, "walls/dimensioned.png", {0, 40}));
}

TEST_F(WallTest, CentreReferenceLine) {
    struct Case {
        uint8_t setting;
        int32_t inches;
        int32_t style;
        bool printing;
        bool shown;
    };
    const std::vector<Case> cases = {
        {0, 6, kWallSolid, false, false},      {2, 6, kWallSolid, false, true}, {2, 2, kWallSolid, false, false},
        {2, 3, kWallFramed, false, true},      {2, 6, kWallSolid, true, false}, {1, 6, kWallSolid, true, true},
        {1, 1, kWallSolid, false, true},       {7, 6, kWallSolid, false, true}, {2, 6, kWallDimensioned, false, false},
        {1, 6, kWallDimensioned, true, false},
    };
    for (const Case& c : cases) {
        ctx.view.printing = c.printing;
        ctx.settings.drawCenterReferenceLine = c.setting;
        const DisplayList list = Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, c.inches, c.style));
        bool lime = false;
        for (const CanvasRecord& l : Of(list, CanvasOp::Line)) lime = lime || l.state.pen.colour == kLime;
        EXPECT_EQ(lime, c.shown) << int(c.setting) << " " << c.inches << " " << c.style << " " << c.printing;
    }
    // From the B end's centre to the A end's.
    ctx.view = ViewState{};
    ctx.settings.drawCenterReferenceLine = 2;
    const auto lines = Of(Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, 6, kWallSolid)), CanvasOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].p1, (DevicePoint{120, 3}));
    EXPECT_EQ(lines[0].p2, (DevicePoint{0, 3}));
}

TEST_F(WallTest, PrintFactorsForThicknessAndFraming) {
    ctx.view.printing = true;
    ctx.view.zoomDivisor = 1;
    ctx.view.printScaleX = 0.5f;
    ctx.view.printScaleY = 0.25f;
    // Running across: thickness by the down factor, framing by the across factor.
    {
        const DisplayList list = Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, 6, kWallFramed), {4000, 4000});
        EXPECT_EQ(BandOf(list), (std::vector<DevicePoint>{{0, 0}, {1920, 0}, {1920, 48}, {0, 48}}));
        const auto lines = Of(list, CanvasOp::Line);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0].p1.x, 32);   // member 2 inches: 64 plan units, halved
        EXPECT_EQ(lines[1].p1.x, 256);  // spacing 16 inches: 512, halved
        EXPECT_EQ(lines[2].p1.x, 256 + 32);
    }
    // Running down: the other way round.
    {
        const DisplayList list = Record(ctx, Wall({0, 0}, {0, 10 * kFoot}, 6, kWallFramed), {4000, 4000});
        EXPECT_EQ(BandOf(list), (std::vector<DevicePoint>{{0, 0}, {0, 960}, {-96, 960}, {-96, 0}}));
        const auto lines = Of(list, CanvasOp::Line);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0].p1.y, 16);
        EXPECT_EQ(lines[1].p1.y, 128);
        EXPECT_EQ(lines[2].p1.y, 128 + 16);
    }
    // The length label of a dimensioned wall measures the stored face.
    const DisplayList label = Record(ctx, Wall({0, 0}, {10 * kFoot, 0}, 6, kWallDimensioned), {4000, 4000});
    EXPECT_EQ(label.Text(Of(label, CanvasOp::Text).at(0)), " 10' 0\"");
}

TEST_F(WallTest, AllStylesGolden) {
    std::vector<ElementRec> walls;
    for (int32_t style = 1; style <= 8; ++style)
        walls.push_back(Wall({0, (style - 1) * 20 * 32}, {10 * kFoot, (style - 1) * 20 * 32}, 12, style, 12));
    ctx.settings.drawCenterReferenceLine = 2;
    const QImage img = Paint(ctx, 140, 176, walls);
    EXPECT_TRUE(test::MatchesGolden(img, "walls/styles.png", {0, 40}));
}

// ---- Walks along long walls ----

// The walk as a plain loop, for comparison.
int64_t NaiveSteps(DevicePoint from, double angle, double x0, double stride, double limit) {
    int64_t j = 0;
    while (Distance(from, PolarPoint(from, angle, x0 + double(j) * stride)) <= limit) ++j;
    return j;
}

TEST_F(WallTest, WalkStepsMatchesThePlainLoop) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> angle(-3.2, 3.2);
    std::uniform_int_distribution<int> coord(-5000, 5000), small(-40, 40), stride(1, 9), limit(-20, 3000);
    for (int i = 0; i < 3000; ++i) {
        const DevicePoint from{coord(rng), coord(rng)};
        const double a = angle(rng), x0 = small(rng), s = stride(rng), l = limit(rng);
        EXPECT_EQ(WalkSteps(from, a, x0, s, l), NaiveSteps(from, a, x0, s, l))
            << from.x << "," << from.y << " a=" << a << " x0=" << x0 << " s=" << s << " l=" << l;
    }
    // Points that would wrap round the 32-bit range end the walk.
    EXPECT_LE(WalkSteps({INT32_MIN, 0}, 0, 0, 1 << 20, 4.2e9), int64_t(4.2e9) / (1 << 20) + 2);
}

TEST_F(WallTest, StepsWithin) {
    struct Case {
        WalkRange range;
        double x0, stride;
        int64_t steps;
        StepRange want;
    };
    const std::vector<Case> cases = {
        {{10, 20}, 0, 5, 100, {2, 5}},     {{10.5, 19.5}, 0, 5, 100, {3, 4}}, {{-50, -10}, 0, 5, 100, {0, 0}},
        {{10, 1e30}, 0, 5, 100, {2, 100}}, {{-1e30, 1e30}, 3, 1, 7, {0, 7}},  {{20, 10}, 0, 5, 100, {0, 0}},
    };
    for (const Case& c : cases) {
        const StepRange r = StepsWithin(c.range, c.x0, c.stride, c.steps);
        EXPECT_EQ(r.first, c.want.first) << c.range.lo;
        EXPECT_EQ(r.last, c.want.last) << c.range.lo;
    }
}

// A window of the canvas shows exactly what the same window of a canvas
// holding the whole wall shows: the strides left out could not have shown.
TEST_F(WallTest, WindowsMatchTheWholeDrawing) {
    struct Case {
        PlanPoint a, b;
        int32_t inches, style, spacing;
        int32_t penWidth;
    };
    ctx.view.zoomDivisor = 1;
    ctx.view.referenceZoom = 1;  // framing fields in pixels
    const std::vector<Case> cases = {
        {{50, 50}, {1450, 50}, 12, kWallFramed, 3, 1},
        {{60, 1400}, {1400, 90}, 9, kWallFramed, 1, 1},
        {{1400, 700}, {80, 300}, 30, kWallFramed, 5, 7},
        {{100, 100}, {1300, 1350}, 5, kWallInsulated, 0, 1},
        {{1350, 80}, {90, 1200}, 40, kWallInsulated, 0, 3},
        {{700, 60}, {720, 1420}, 2, kWallFramed, 2, 1},
        {{50, 705}, {1450, 705}, 30, kWallInsulated, 0, 1},
        // Pens wide enough for one stroke to paint a whole window.
        {{60, 700}, {1440, 760}, 10, kWallFramed, 2, 300},
        {{100, 1300}, {1300, 200}, 12, kWallInsulated, 0, 300},
    };
    const std::vector<DevicePoint> windows = {{0, 0}, {600, 600}, {1400, 20}, {30, 1380}, {700, 700}, {1000, 400}};
    for (const Case& c : cases) {
        ElementRec e = Wall(c.a, c.b, c.inches, c.style, 12);
        e.SetI32(rec::WallUnits, c.inches);  // pixels at Z = 1
        e.SetI32(rec::WallFramingSpacing, c.spacing);
        e.SetI32(rec::WallFramingSize, 1);
        e.SetLnWidth(c.penWidth);
        RasterCanvas whole(1500, 1500);
        DrawElement(ctx, e, whole, false, 0, false);
        for (DevicePoint o : windows) {
            const QImage part = test::DrawBothWays(90, 70, [&](Canvas& canvas) {
                canvas.SetWindowOrigin(o);
                DrawElement(ctx, e, canvas, false, 0, false);
            });
            const QImage expected = whole.Image().copy(o.x, o.y, 90, 70);
            EXPECT_EQ(test::CountDifferentPixels(part, expected), 0)
                << c.a.x << "," << c.a.y << " style " << c.style << " window " << o.x << "," << o.y;
        }
    }
}

TEST_F(WallTest, HundredMillionUnitWallsDrawOnlyWhatShows) {
    ctx.view.zoomDivisor = 1;
    ctx.view.referenceZoom = 1;
    for (int32_t spacing : {0, 1, 3}) {
        // A window far along a very long wall looks like the same window of
        // a short wall, shifted by whole strides.
        ElementRec longWall = Wall({0, 0}, {100000000, 0}, 8, kWallFramed, 12);
        ElementRec shortWall = Wall({0, 0}, {3000, 0}, 8, kWallFramed, 12);
        for (ElementRec* e : {&longWall, &shortWall}) {
            e->SetI32(rec::WallUnits, 8);
            e->SetI32(rec::WallFramingSpacing, spacing);
            e->SetI32(rec::WallFramingSize, 1);
        }
        const int32_t far = 54321000;  // a multiple of every stride
        const QImage farPart = test::DrawBothWays(80, 30, [&](Canvas& c) {
            c.SetWindowOrigin({far + 1000, -10});
            DrawElement(ctx, longWall, c, false, 0, false);
        });
        const QImage nearPart = test::DrawBothWays(80, 30, [&](Canvas& c) {
            c.SetWindowOrigin({1000, -10});
            DrawElement(ctx, shortWall, c, false, 0, false);
        });
        EXPECT_EQ(test::CountDifferentPixels(farPart, nearPart), 0) << spacing;
        // Across the middle: no members without spacing, one in every
        // column at spacing 1, two columns of every three at spacing 3.
        int members = 0;
        for (int x = 0; x < 80; ++x) members += Pixel(farPart, x, 14) == 0xFF0000u;
        const int want = spacing == 0 ? 0 : spacing == 1 ? 80 : 53;
        EXPECT_NEAR(members, want, 1) << spacing;
    }
    // Insulation along a long wall: arcs every 4 pixels, alternating, counted
    // from the B end.
    ElementRec longWall = Wall({0, 0}, {100000000, 0}, 8, kWallInsulated, 12);
    ElementRec shortWall = Wall({100000000 - 3000, 0}, {100000000, 0}, 8, kWallInsulated, 12);
    longWall.SetI32(rec::WallUnits, 8);
    shortWall.SetI32(rec::WallUnits, 8);
    auto part = [&](const ElementRec& e) {
        return test::DrawBothWays(80, 30, [&](Canvas& c) {
            c.SetWindowOrigin({100000000 - 1000, -10});
            DrawElement(ctx, e, c, false, 0, false);
        });
    };
    const QImage farArcs = part(longWall);
    EXPECT_EQ(test::CountDifferentPixels(farArcs, part(shortWall)), 0);
    int coloured = 0;
    for (int x = 0; x < 80; ++x) coloured += Pixel(farArcs, x, 14) == 0xFF0000u;
    EXPECT_GT(coloured, 5);
}

TEST_F(WallTest, HostileWallsDrawWithoutTrouble) {
    ctx.view.zoomDivisor = 1;
    std::vector<ElementRec> walls;
    for (int32_t style = 0; style <= 9; ++style) {
        // Zero length.
        walls.push_back(Wall({40, 30}, {40, 30}, 6, style, 12));
        // Huge thicknesses, both ways.
        for (int32_t t : {INT32_MAX, INT32_MIN, -500}) {
            ElementRec e = Wall({10, 10}, {70, 50}, 1, style, 12);
            e.SetI32(rec::WallUnits, t);
            walls.push_back(e);
        }
        // Ends at the far corners of the coordinate range, huge framing.
        // (The stored face's second end wraps round to the far corner.)
        ElementRec e = Wall({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, 6, style, 12);
        e.SetPt(0, {0, 0});
        e.SetPt(1, {-1, -1});
        e.SetI32(rec::WallUnits, 4000);
        e.SetI32(rec::WallFramingSpacing, 1);
        e.SetI32(rec::WallFramingSize, -5);
        walls.push_back(e);
    }
    // Each draws in bounded time, and the replayed recording matches.
    Paint(ctx, 80, 60, walls, {0, 0});

    // A zero-length wall draws its band as a line across the thickness.
    const DisplayList list = Record(ctx, Wall({320, 320}, {320, 320}, 6, kWallSolid), {100, 100});
    const std::vector<DevicePoint> band = BandOf(list);
    ASSERT_EQ(band.size(), 4u);
    EXPECT_EQ(band[0], band[1]);
    EXPECT_EQ(band[2], band[3]);
}

TEST_F(WallTest, AnAbsurdPenHalfAPenAwayStopsAfterAFewThousandStrokes) {
    // Members every pixel along a wall 2 * 10^8 pixels long, drawn with a pen
    // 60000 pixels wide whose edge just reaches a window 30000 pixels away:
    // some 120000 strokes touch the window and none paints all of it.
    ctx.view.zoomDivisor = 1;
    ctx.view.referenceZoom = 1;
    for (int32_t style : {kWallFramed, kWallInsulated}) {
        ElementRec e = Wall({-100000000, 0}, {100000000, 0}, 8, style, 12);
        e.SetI32(rec::WallUnits, 8);
        e.SetI32(rec::WallFramingSpacing, 1);
        e.SetI32(rec::WallFramingSize, 1);
        e.SetLnWidth(60000);
        RecordingCanvas rec({80, 60});
        rec.SetWindowOrigin({0, 29990});
        DrawElement(ctx, e, rec, false, 0, false);
        size_t strokes = 0;
        for (const CanvasRecord& r : rec.List().Records()) strokes += r.op == CanvasOp::Line || r.op == CanvasOp::Arc;
        EXPECT_GT(strokes, 1000u) << style;
        EXPECT_LT(strokes, 4200u) << style;
    }
}

}  // namespace
}  // namespace krvvu
