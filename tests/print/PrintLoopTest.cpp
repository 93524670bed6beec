// The print loop: the pen widths "Print Line Boldness" gives, the elements
// left as they were, the print factors applied, and `Printing` cleared on
// every way out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/DrawContext.h"
#include "draw/render/ElementCall.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "print/PrintLoop.h"

namespace krvvu {
namespace {

namespace w = writer;

TEST(PrintLoop, LineBoldnessWidensSolidLinesOnly) {
    struct Row {
        int32_t width;
        uint8_t style;
        int boldness;
        int32_t printed;
    };
    const Row rows[] = {
        {2, 0, 3, 6},    // widened
        {0, 0, 3, 3},    // a hairline counts as 1
        {8, 0, 3, 3},    // so does a width above 5
        {5, 0, 3, 15},   // 5 is still a width
        {2, 0, 12, 20},  // boldness above 10 is 10
        {2, 1, 3, 2},    // a dashed line keeps its width
        {2, 0, 0, 2},    // no boldness
        {2, 0, -4, 2},
    };
    for (const Row& r : rows) {
        Plan plan;
        plan.Add(w::Line({0, 0}, {320, 0}, 0, r.width, r.style));
        DrawContext ctx;
        ctx.view.zoomDivisor = 1;
        int32_t seenWidth = -1;
        ctx.renderOverride = [&](const DrawContext&, Canvas& c, const ElementRec&, const ElementCall&) {
            seenWidth = c.Pen().width;
            return true;
        };
        RecordingCanvas canvas({100, 100});
        RunPrintLoop(ctx, plan, canvas, r.boldness);
        EXPECT_EQ(seenWidth, r.printed) << r.width << " " << int(r.style) << " " << r.boldness;
        EXPECT_EQ(plan.At(0).Rec().LnWidth(), r.width);  // the element keeps its own width
    }
}

TEST(PrintLoop, PrintingIsSetWhileDrawingAndClearedAfterAnError) {
    Plan plan;
    plan.Add(w::Line({0, 0}, {320, 0}));
    plan.Add(w::Line({0, 32}, {320, 32}));
    DrawContext ctx;
    ctx.view.zoomDivisor = 1;
    bool printingSeen = false;
    int calls = 0;
    ctx.renderOverride = [&](const DrawContext& drawing, Canvas&, const ElementRec&, const ElementCall&) {
        printingSeen = drawing.view.printing;
        if (++calls == 1) throw std::runtime_error("broken element");
        return true;
    };
    RecordingCanvas canvas({100, 100});
    EXPECT_THROW(RunPrintLoop(ctx, plan, canvas, 3), std::runtime_error);
    EXPECT_TRUE(printingSeen);
    EXPECT_EQ(calls, 1);  // the error ends the loop
    EXPECT_FALSE(ctx.view.printing);
    EXPECT_EQ(ctx.layers, nullptr);
    EXPECT_EQ(plan.At(0).Rec().LnWidth(), 1);
    RunPrintLoop(ctx, plan, canvas, 0);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(ctx.view.printing);
}

TEST(PrintLoop, PointsAreScaledByThePrintFactors) {
    Plan plan;
    // 10 feet at 1/4 inch per foot on a 600 dpi printer: 1500 printer pixels.
    plan.Add(w::Line({0, 0}, {3840, 64}));
    DrawContext ctx;
    ctx.view.zoomDivisor = 1;
    ctx.view.printScaleX = ctx.view.printScaleY = 0.390625f;
    RecordingCanvas canvas({2000, 2000});
    RunPrintLoop(ctx, plan, canvas, 0);
    const DisplayList& list = canvas.List();
    ASSERT_EQ(list.Records().size(), 1u);
    const CanvasRecord& line = list.Records()[0];
    ASSERT_EQ(line.op, CanvasOp::Line);
    EXPECT_EQ(line.p1, (DevicePoint{0, 0}));
    EXPECT_EQ(line.p2, (DevicePoint{1500, 25}));
}

TEST(PrintLoop, SkippedArcsMessage) {
    EXPECT_FALSE(SkippedArcsMessage(0));
    EXPECT_EQ(*SkippedArcsMessage(2),
              "2 arc(s) did not print because the Window's arc coordinate limit was exceeded after scaling to the "
              "printer resolution\r\n\r\nYou should delete arcs that do not print, and replace them with smaller "
              "arcs.");
}

}  // namespace
}  // namespace krvvu
