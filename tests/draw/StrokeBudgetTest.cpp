// The work budget of canvases that keep every stroke: on a recording as
// large as an export of a hostile element, each pattern, wall ornament and
// ellipse outline stops at the budget's strokes per element, a drawing at
// its strokes in all, and the tally counts the elements cut short; the
// drawing goes on with the next element. A canvas of pixels keeps its own
// budget and draws what shows.
#include <gtest/gtest.h>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "support/HostileElements.h"

namespace krvvu {
namespace {

// Small limits, so that the tests run quickly; the export tests take the
// default ones.
constexpr int64_t kPerElement = 3000;
constexpr int64_t kPerDrawing = 7500;

class StrokeBudgetTest : public ::testing::Test {
protected:
    StrokeBudgetTest() {
        ctx.settings.drawCenterReferenceLine = 0;
        ctx.budget.mostKeptStrokesPerElement = kPerElement;
        ctx.budget.mostKeptStrokes = kPerDrawing;
        ctx.budget.tally = &tally;
    }
    DrawContext ctx;
    StrokeTally tally;
};

// A recording of the whole plane the hostile elements span, at the
// reference zoom (32 plan units a pixel), as the export frames it.
struct WholeSpan {
    static constexpr int32_t kHalf = kMaxCoordinate / 32;
    WholeSpan() { canvas.SetWindowOrigin({-kHalf - 10, -kHalf - 10}); }
    RecordingCanvas canvas{{2 * kHalf + 20, 2 * kHalf + 20}};
};

// Lines and arcs: what patterns, ornaments and outlines are made of.
int64_t Strokes(const DisplayList& list) {
    int64_t n = 0;
    for (const CanvasRecord& r : list.Records()) n += r.op == CanvasOp::Line || r.op == CanvasOp::Arc;
    return n;
}

TEST_F(StrokeBudgetTest, EachHostileElementStopsAtTheStrokesOfAnElement) {
    for (const test::NamedElement& e : test::HostileElements()) {
        tally = {};
        WholeSpan span;
        RecordingCanvas& rec = span.canvas;
        DrawElement(ctx, e.rec, rec, false, 0, false);
        // Up to the limit, not short of it: a framing step draws two members,
        // a wall its band's few lines beside them.
        EXPECT_GE(Strokes(rec.List()), kPerElement) << e.name;
        EXPECT_LE(Strokes(rec.List()), kPerElement + 8) << e.name;
        EXPECT_GE(tally.strokes, kPerElement) << e.name;
        EXPECT_LE(tally.strokes, kPerElement + 1) << e.name;
        EXPECT_EQ(tally.elementsCutShort, 1) << e.name;
    }
}

TEST_F(StrokeBudgetTest, ADrawingStopsAtItsStrokesAndGoesOnWithTheNextElement) {
    WholeSpan span;
    RecordingCanvas& rec = span.canvas;
    const std::vector<test::NamedElement> hostile = test::HostileElements();
    for (const test::NamedElement& e : hostile) DrawElement(ctx, e.rec, rec, false, 0, false);
    const ElementRec after = writer::Line({0, 0}, {3200, 0});
    DrawElement(ctx, after, rec, false, 0, false);

    // Two elements whole, the third stopped by the drawing's limit, the
    // fourth drawing none of its strokes; the line after them is drawn.
    ASSERT_EQ(hostile.size(), 4u);
    EXPECT_GE(tally.strokes, kPerDrawing);
    EXPECT_LE(tally.strokes, kPerDrawing + 1);
    EXPECT_EQ(tally.elementsCutShort, 4);
    EXPECT_LE(Strokes(rec.List()), kPerDrawing + 4 * 8 + 1);
    const CanvasRecord& last = rec.List().Records().back();
    EXPECT_EQ(last.op, CanvasOp::Line);
    EXPECT_EQ(last.p1, (DevicePoint{0, 0}));
    EXPECT_EQ(last.p2, (DevicePoint{100, 0}));
}

TEST_F(StrokeBudgetTest, WithoutATallyEachElementStillStops) {
    ctx.budget.tally = nullptr;
    WholeSpan span;
    RecordingCanvas& rec = span.canvas;
    for (const test::NamedElement& e : test::HostileElements()) DrawElement(ctx, e.rec, rec, false, 0, false);
    EXPECT_GE(Strokes(rec.List()), 4 * kPerElement);
    EXPECT_LE(Strokes(rec.List()), 4 * (kPerElement + 8));
}

TEST_F(StrokeBudgetTest, ACanvasOfPixelsDrawsWhatShowsWhateverTheStrokesKept) {
    // The framed wall's members, a pixel apart, fill the canvas's middle
    // row across: the limits of kept strokes do not reach a canvas of pixels.
    ctx.budget.mostKeptStrokesPerElement = 10;
    ctx.budget.mostKeptStrokes = 10;
    const ElementRec wall = test::HostileElements()[1].rec;
    RasterCanvas canvas(300, 20);
    canvas.SetWindowOrigin({-150, -5});
    DrawElement(ctx, wall, canvas, false, 0, false);
    int members = 0;
    for (int x = 0; x < 300; ++x) members += test::Pixel(canvas.Image(), x, 8) != 0xFFFFFFu;
    EXPECT_EQ(members, 300);
    EXPECT_EQ(tally.elementsCutShort, 0);
}

}  // namespace
}  // namespace krvvu
