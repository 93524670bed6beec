/*
 * Tests the dispatcher that turns plan elements into canvas calls: palette and fill-table mapping,
 * element pens, rotated and opaque text, colour modes, layer hiding, failure isolation, the view
 * transform, repaint arming and the hide switches. Most tests build a small Plan and pass it
 * through Repaint, which draws it via test::DrawBothWays, then check single pixels or compare
 * against another image or a golden file. The others call BrushFromFill, SetElementPen,
 * TextOutRotated or DrawElement directly on a RasterCanvas or RecordingCanvas and read back the
 * canvas state or the recorded calls.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <stdexcept>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/ElementCall.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"

namespace krvvu {
namespace {

namespace w = writer;

// Every test starts from the default view and drawing switches and leaves them so.
class DispatchTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so a test's changes to ctx never carry over into
    // the next test.
    DrawContext ctx;
    DispatchTest() {}
};

// ctx.mainCanvas points at the canvas only while RepaintView runs and is cleared afterwards, so
// ctx is never left pointing at a canvas that DrawBothWays has already discarded.
QImage Repaint(DrawContext& ctx, const Plan& plan, int w = 64, int h = 48) {
    return test::DrawBothWays(w, h, [&](Canvas& c) {
        ctx.mainCanvas = &c;
        RepaintView(ctx, &plan, c);
        ctx.mainCanvas = nullptr;
    });
}

using test::Pixel;

// Index 8 maps to a different colour in the line palette than in the fill palette. Values 16, -1
// and 0x123456 come back unchanged from both palettes.
TEST_F(DispatchTest, PalettesDifferFromEightOn) {
    EXPECT_EQ(MapLineColour(8), 0xC0C0C0u);
    EXPECT_EQ(MapFillColour(8), 0x0000FFu);
    for (int32_t c : {16, -1, 0x123456}) {
        EXPECT_EQ(MapLineColour(c), ColourRef(c));
        EXPECT_EQ(MapFillColour(c), ColourRef(c));
    }
}

TEST_F(DispatchTest, BrushFromFillTable) {
    // Each case gives a fill-table index, the element colour, whether black and white is on, and
    // the brush colour and style expected. whiteBehind says whether BrushFromFill should also set
    // the canvas background to white.
    struct Case {
        int32_t index, colour;
        bool bw;
        ColourRef want;
        BrushStyle style;
        bool whiteBehind;
    };
    const std::vector<Case> cases = {
        {0, 4, false, 0x800000, BrushStyle::Solid, false},
        {0, 0x123456, false, 0x123456, BrushStyle::Solid, false},
        {1, 4, false, 0xFFFFFF, BrushStyle::Solid, false},
        {2, 9, false, 0x000000, BrushStyle::Solid, false},
        {14, 9, false, 0xFFFF00, BrushStyle::Solid, false},
        {15, 7, false, 0x000000, BrushStyle::ForwardDiagonal, true},
        {28 + 8, 0, false, 0x0000FF, BrushStyle::BackwardDiagonal, true},
        {41 + 2, 0, false, 0x008000, BrushStyle::Cross, true},
        {54 + 12, 0, false, 0xFFFF00, BrushStyle::DiagonalCross, true},
        {67 + 9, 0, false, 0x00FF00, BrushStyle::Horizontal, true},
        {92, 0, false, 0xFFFF00, BrushStyle::Vertical, true},
        // Black and white: everything but the background colour turns black.
        {2, 0, true, 0x000000, BrushStyle::Solid, false},
        {15, 0, true, 0x000000, BrushStyle::ForwardDiagonal, true},
        {14, 0, true, 0x000000, BrushStyle::Solid, false},
        {1, 0, true, 0xFFFFFF, BrushStyle::Solid, false},
    };
    for (const auto& c : cases) {
        ctx.blackAndWhite = c.bw;
        RasterCanvas canvas(4, 4);
        // The background starts green so the test can tell a background that was switched to white
        // from one that was left alone.
        canvas.SetBackgroundColour(0x00FF00);
        BrushFromFill(ctx, canvas, c.index, c.colour);
        EXPECT_EQ(canvas.Brush().colour, c.want) << c.index;
        EXPECT_EQ(canvas.Brush().style, c.style) << c.index;
        EXPECT_EQ(canvas.BackgroundColour(), c.whiteBehind ? 0xFFFFFFu : 0x00FF00u) << c.index;
    }
}

TEST_F(DispatchTest, BrushFromFillLeavesTheBrushForOtherIndexes) {
    // For these indexes BrushFromFill must keep the hollow brush set beforehand, in both style and
    // colour.
    for (int32_t index : {-1, 93, 131, 132, 1000}) {
        RasterCanvas canvas(4, 4);
        canvas.SetBrush({0x010203, BrushStyle::Hollow, {}});
        BrushFromFill(ctx, canvas, index, 3);
        EXPECT_EQ(canvas.Brush().style, BrushStyle::Hollow) << index;
        EXPECT_EQ(canvas.Brush().colour, 0x010203u) << index;
    }
}

TEST_F(DispatchTest, ElementPen) {
    // The Line arguments are colour 9, width 3 and style 2, which the first check expects to
    // become red, width 3 and dotted. Mode 14 is expected to become XorPen.
    ElementRec e = w::Line({0, 0}, {10, 0}, 9, 3, 2);
    e.SetLnMode(14);
    RasterCanvas c(4, 4);
    SetElementPen(ctx, c, e, false, false);
    EXPECT_EQ(c.Pen(), (CanvasPen{0x0000FF, 3, PenStyle::Dot, RasterMode::XorPen}));
    // With both flags set, the pen turns magenta and the raster mode changes from XorPen to
    // NotXorPen.
    SetElementPen(ctx, c, e, true, true);
    EXPECT_EQ(c.Pen().colour, kHighlightColour);
    EXPECT_EQ(c.Pen().mode, RasterMode::NotXorPen);
    // In black and white, both the pen colour and the text colour become black, whatever the
    // element colour.
    ctx.blackAndWhite = true;
    c.SetTextColour(0x00FF00);
    SetElementPen(ctx, c, e, false, false);
    EXPECT_EQ(c.Pen().colour, 0u);
    EXPECT_EQ(c.TextColour(), 0u);
    // When the mode or style byte is out of range, the pen falls back to CopyPen and Solid.
    e.SetLnMode(200);  // a damaged mode byte
    e.SetLnStyle(77);
    SetElementPen(ctx, c, e, false, false);
    EXPECT_EQ(c.Pen().mode, RasterMode::CopyPen);
    EXPECT_EQ(c.Pen().style, PenStyle::Solid);
}

TEST_F(DispatchTest, RotatedTextAnglesFoldToTheirMagnitude) {
    auto text = [](int32_t angle) {
        return test::DrawBothWays(90, 90, [angle](Canvas& c) {
            CanvasFont f;
            f.height = -14;
            c.SetFont(f);
            TextOutRotated(c, 45, 45, true, "Ab", angle);
            // The font comes back without the escapement.
            EXPECT_EQ(c.Font().escapement, 0);
        });
    };
    // -900 and 4500 must draw the same pixels as 900, and 3600 the same pixels as 0. The check on
    // 0 against 900 makes sure rotation actually changes the output, so the equalities above are
    // not trivially true.
    const QImage a0 = text(0), a900 = text(900), m900 = text(-900), a4500 = text(4500), a3600 = text(3600);
    EXPECT_EQ(test::CountDifferentPixels(a900, m900), 0);
    EXPECT_EQ(test::CountDifferentPixels(a900, a4500), 0);
    EXPECT_EQ(test::CountDifferentPixels(a0, a3600), 0);
    EXPECT_GT(test::CountDifferentPixels(a0, a900), 20);
    QImage all(180, 90, QImage::Format_RGB32);
    QPainter p(&all);
    p.drawImage(0, 0, a0);
    p.drawImage(90, 0, a900);
    p.end();
    EXPECT_TRUE(test::MatchesGolden(all, "draw/text-rotated.png", {0, 6}));
}

// Opaque text, with false as the fourth argument, fills its cell in the brush colour even though
// the brush is hollow, so pixel (6, 6) inside "Hi" comes out cyan.
TEST_F(DispatchTest, OpaqueTextPaintsItsCellInTheBrushColour) {
    const QImage img = test::DrawBothWays(60, 30, [](Canvas& c) {
        c.SetBrush({0x00FFFF, BrushStyle::Hollow, {}});
        TextOutRotated(c, 5, 5, false, "Hi", 0);
        EXPECT_EQ(c.Brush().style, BrushStyle::Hollow);  // the brush comes back
    });
    EXPECT_EQ(Pixel(img, 6, 6), 0x00FFFFu);
}

TEST_F(DispatchTest, ColoursBlackAndWhiteAndHighlight) {
    Plan plan;
    // The lines sit at plan y 32*5, 32*10 and 32*20, and the checks read them at rows 5, 10 and
    // 20. At the default zoom, therefore, 32 plan units make one pixel.
    plan.Add(w::Line({32 * 4, 32 * 5}, {32 * 60, 32 * 5}, 9));        // red
    plan.Add(w::Line({32 * 4, 32 * 10}, {32 * 60, 32 * 10}, 15, 2));  // white: unseen on the white view
    plan.Add(w::Line({32 * 4, 32 * 20}, {32 * 60, 32 * 20}, 0x00FF8000));
    const QImage colour = Repaint(ctx, plan);
    EXPECT_EQ(Pixel(colour, 10, 5), 0x0000FFu);
    EXPECT_EQ(Pixel(colour, 10, 20), 0xFF8000u);
    EXPECT_TRUE(test::MatchesGolden(colour, "draw/lines-colour.png"));

    ctx.blackAndWhite = true;
    const QImage bw = Repaint(ctx, plan);
    EXPECT_EQ(Pixel(bw, 10, 5), 0u);
    EXPECT_EQ(Pixel(bw, 10, 20), 0u);

    // Highlighted: magenta, except that a line in the background colour stays so.
    RasterCanvas c(64, 48, 0x404040);
    DrawElement(ctx, plan.At(0).Rec(), c, true, 0, false);
    DrawElement(ctx, plan.At(1).Rec(), c, true, 1, false);
    EXPECT_EQ(Pixel(c.Image(), 10, 5), kHighlightColour);
    EXPECT_EQ(Pixel(c.Image(), 10, 10), 0xFFFFFFu);
}

// "walls" hides both "Walls" and the layer added as "WALLS". "doors" matches the visible "Doors".
// "nowhere" has no layer entry and is still drawn.
TEST_F(DispatchTest, HiddenLayersIgnoreLetterCaseAndUnknownLayersDraw) {
    Plan plan;
    plan.Add(w::Line({0, 32 * 5}, {32 * 60, 32 * 5}, 9, 1, 0, "Walls"));
    plan.Add(w::Line({0, 32 * 10}, {32 * 60, 32 * 10}, 12, 1, 0, "doors"));
    plan.Add(w::Line({0, 32 * 15}, {32 * 60, 32 * 15}, 10, 1, 0, "nowhere"));
    plan.Layers().AddLayer("WALLS");
    plan.Layers().AddLayer("Doors");
    plan.Layers().SetLayerVisible("walls", false);
    const QImage img = Repaint(ctx, plan);
    EXPECT_EQ(Pixel(img, 10, 5), 0xFFFFFFu);
    EXPECT_EQ(Pixel(img, 10, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(img, 10, 15), 0x00FF00u);  // its layer is not in the table
}

TEST_F(DispatchTest, KindsWithoutRendererDrawNothing) {
    Plan plan;
    // None of these task codes has a renderer. Only the FillRect that clears the view is recorded.
    for (uint8_t task : {uint8_t(11), uint8_t(16), uint8_t(24), uint8_t(47), uint8_t(255)}) {
        ElementRec e = w::Line({0, 0}, {32 * 60, 32 * 40}, 9);
        e.SetTask(task);
        plan.Add(e);
    }
    RecordingCanvas rec({64, 48});
    RepaintView(ctx, &plan, rec);
    // Only the clearing of the view was drawn.
    ASSERT_EQ(rec.List().Records().size(), 1u);
    EXPECT_EQ(rec.List().Records()[0].op, CanvasOp::FillRect);
}

TEST_F(DispatchTest, AFailingElementStopsNothingAndLeaksNoPen) {
    Plan plan;
    plan.Add(w::Line({0, 32 * 5}, {32 * 60, 32 * 5}, 9, 3));
    ElementRec bad = w::Line({0, 32 * 10}, {32 * 60, 32 * 10}, 12, 5, 2);
    plan.Add(bad);
    plan.Add(w::Line({0, 32 * 15}, {32 * 60, 32 * 30}, 10));
    Plan without;
    without.Add(plan.At(0).Rec());
    without.Add(plan.At(2).Rec());
    // The reference image is the same plan with the failing element left out. The final comparison
    // checks that nothing the failed renderer did leaks into the third line.
    const QImage expected = Repaint(ctx, without);

    int calls = 0;
    // Returning false for the other indexes lets them draw as usual, which is why they can match
    // the reference image pixel for pixel.
    ctx.renderOverride = [&](const DrawContext&, Canvas& c, const ElementRec&, const ElementCall& call) {
        ++calls;
        if (call.index != 1) return false;
        c.SetPenWidth(9);  // a renderer that changes the pen and brush, then fails
        c.SetBrushColour(0x0000FF);
        throw std::runtime_error("broken element");
    };
    // RepaintView absorbs the exception. The third line still draws, with its own pen, not width 9
    // or the blue brush set by the failed renderer.
    const QImage img = Repaint(ctx, plan);
    EXPECT_EQ(calls, 6);  // three elements, drawn twice (directly and recorded)
    EXPECT_EQ(test::CountDifferentPixels(img, expected), 0);

    // Outside a repaint the failure reaches the caller, with pen and brush restored.
    RasterCanvas c(64, 48);
    c.SetPen({0x123456, 2, PenStyle::Dash, RasterMode::CopyPen});
    c.SetBrush({0x654321, BrushStyle::Cross, {}});
    // A direct DrawElement call passes the exception on to the caller, but the pen and brush set
    // before the call are put back first.
    EXPECT_THROW(DrawElement(ctx, plan.At(1).Rec(), c, false, 1, false), std::runtime_error);
    EXPECT_EQ(c.Pen().width, 2);
    EXPECT_EQ(c.Pen().colour, 0x123456u);
    EXPECT_EQ(c.Brush().colour, 0x654321u);
    EXPECT_EQ(c.Brush().style, BrushStyle::Cross);
}

TEST_F(DispatchTest, ViewOriginAndZoom) {
    Plan plan;
    plan.Add(w::Line({32 * 20, 32 * 10}, {32 * 40, 32 * 10}, 9));
    // The line runs from device x 20 to 40. Subtracting the origin {10, 5} gives pixels 10 to 29,
    // since the end pixel is not drawn.
    ctx.view.viewOrigin = {10, 5};
    const QImage img = Repaint(ctx, plan);
    EXPECT_EQ(Pixel(img, 10, 5), 0x0000FFu);  // device (20, 10) less the origin
    EXPECT_EQ(Pixel(img, 29, 5), 0x0000FFu);
    EXPECT_EQ(Pixel(img, 30, 5), 0xFFFFFFu);  // the end pixel is not drawn
    ctx.view.viewOrigin = {0, 0};
    // With a divisor of 64, plan x 640 to 1280 maps to device 10 to 20, so pixels 10 to 19 are
    // drawn.
    ctx.view.zoomDivisor = 64;
    const QImage half = Repaint(ctx, plan);
    EXPECT_EQ(Pixel(half, 10, 5), 0x0000FFu);
    EXPECT_EQ(Pixel(half, 19, 5), 0x0000FFu);
    EXPECT_EQ(Pixel(half, 20, 5), 0xFFFFFFu);
}

TEST_F(DispatchTest, DisarmedRepaintIsSwallowedOnce) {
    Plan plan;
    plan.Add(w::Line({0, 32 * 5}, {32 * 60, 32 * 5}, 9));
    RasterCanvas c(64, 48, 0x00FF00);
    // A disarmed repaint draws nothing and re-arms itself, so only the next call clears and draws.
    // A null plan fills the view with the button face colour.
    ctx.repaintArmed = false;
    RepaintView(ctx, &plan, c);
    EXPECT_TRUE(ctx.repaintArmed);
    EXPECT_EQ(Pixel(c.Image(), 1, 1), 0x00FF00u);  // nothing drawn, not even cleared
    RepaintView(ctx, &plan, c);
    EXPECT_EQ(Pixel(c.Image(), 1, 1), 0xFFFFFFu);
    EXPECT_FALSE(ctx.drawing);
    RepaintView(ctx, nullptr, c);
    EXPECT_EQ(Pixel(c.Image(), 1, 1), kButtonFaceColour);
}

TEST_F(DispatchTest, HideSwitches) {
    Plan plan;
    plan.Add(w::Text({32 * 2, 32 * 2}, "Hello", 12));
    RecordingCanvas rec({64, 48});
    // hideText suppresses the text during RepaintView. With drawingFigure set, a direct
    // DrawElement draws it anyway, recording a single Text call.
    ctx.hideText = true;
    RepaintView(ctx, &plan, rec);
    EXPECT_EQ(rec.List().Records().size(), 1u);  // the clearing only
    ctx.drawingFigure = true;                    // texts inside figures ignore the switch
    RecordingCanvas rec2({64, 48});
    DrawElement(ctx, plan.At(0).Rec(), rec2, false, -1, false);
    EXPECT_EQ(rec2.List().Records().size(), 1u);
    EXPECT_EQ(rec2.List().Records()[0].op, CanvasOp::Text);
}

}  // namespace
}  // namespace krvvu
