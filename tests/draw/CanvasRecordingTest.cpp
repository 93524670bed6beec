// The display list of the recording canvas: what it holds, and that replay
// draws what direct drawing draws.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"

namespace krvvu {
namespace {

constexpr ColourRef kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF;

Bitmap SmallBitmap() {
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    return BitmapFromImage(img);
}

// Setter calls and MoveTo add no record of their own. Each of the six drawing calls adds one
// record, which carries a snapshot of the pen, brush, clip, colours and origins in force when it
// was made.
TEST(RecordingCanvas, RecordsHoldTheirCallsAndState) {
    RecordingCanvas rec({200, 100});
    rec.SetWindowOrigin({10, 20});
    rec.SetViewportOrigin({1, 2});
    rec.SetPen({kRed, 2, PenStyle::Dash, RasterMode::XorPen});
    rec.MoveTo(11, 22);
    rec.LineTo(33, 44);
    const DevicePoint clip[] = {{0, 0}, {50, 0}, {50, 50}};
    rec.SetClipPolygon(clip);
    rec.SetBrush({kYellow, BrushStyle::Cross, {}});
    rec.SetBackgroundColour(kBlue);
    const DevicePoint poly[] = {{1, 1}, {9, 1}, {5, 8}};
    rec.Polygon(poly);
    rec.ClearClip();
    CanvasFont f;
    f.face = "Times New Roman";
    f.height = -12;
    f.escapement = 900;
    rec.SetFont(f);
    rec.SetTextColour(kBlue);
    rec.TextOut({5, 6}, "caf\xE9");
    rec.TextOut({5, 30}, "again");
    // The bitmap is kept so that record 4 can be compared with it by equality.
    const Bitmap bmp = SmallBitmap();
    rec.StretchDrawTransparent({0, 0, 8, 8}, bmp);
    rec.FloodFill({3, 4}, kRed);

    const DisplayList& list = rec.List();
    const std::vector<CanvasRecord>& r = list.Records();
    // Six drawing calls give six records, in the order they were called.
    ASSERT_EQ(r.size(), 6u);
    std::vector<CanvasOp> ops;
    for (const CanvasRecord& x : r) ops.push_back(x.op);
    EXPECT_EQ(ops, (std::vector{CanvasOp::Line, CanvasOp::Polygon, CanvasOp::Text, CanvasOp::Text,
                                CanvasOp::StretchDrawTransparent, CanvasOp::FloodFill}));

    EXPECT_EQ(r[0].p1, (DevicePoint{11, 22}));
    EXPECT_EQ(r[0].p2, (DevicePoint{33, 44}));
    EXPECT_EQ(r[0].state.pen, (CanvasPen{kRed, 2, PenStyle::Dash, RasterMode::XorPen}));
    // A clip of -1 means no clip polygon was set; the line came before SetClipPolygon.
    EXPECT_EQ(r[0].state.clip, -1);
    // ToDevice takes away the window origin and adds the viewport origin: 11 - 10 + 1 = 2 and 22 -
    // 20 + 2 = 4.
    EXPECT_EQ(r[0].state.ToDevice(r[0].p1), (DevicePoint{2, 4}));

    // Points and Clip return spans into the list's own storage, found through the record or its
    // state.
    const std::span<const DevicePoint> pts = list.Points(r[1]);
    EXPECT_TRUE(std::equal(pts.begin(), pts.end(), std::begin(poly), std::end(poly)));
    EXPECT_EQ(r[1].state.brush.style, BrushStyle::Cross);
    EXPECT_EQ(r[1].state.background, kBlue);
    ASSERT_GE(r[1].state.clip, 0);
    const std::span<const DevicePoint> c = list.Clip(r[1].state);
    EXPECT_TRUE(std::equal(c.begin(), c.end(), std::begin(clip), std::end(clip)));

    // ClearClip ran before the texts, so their clip is back to -1.
    EXPECT_EQ(r[2].state.clip, -1);
    EXPECT_EQ(list.Text(r[2]), "caf\xE9");
    EXPECT_EQ(list.Font(r[2]), f);
    // SetFont was not called between the two TextOut calls, so both records name the same font
    // entry.
    EXPECT_EQ(r[2].font, r[3].font) << "an unchanged font is kept once";
    EXPECT_EQ(r[2].state.textColour, kBlue);
    EXPECT_EQ(list.Text(r[3]), "again");

    EXPECT_EQ(list.BitmapOf(r[4]), bmp);
    EXPECT_EQ(r[4].rect, (CanvasRect{0, 0, 8, 8}));
    EXPECT_EQ(r[5].border, kRed);
}

// Each call here draws nothing: a Nop or invisible pen, a zero-length line, a single point, five
// Bezier points, a zero-width ellipse, a rectangle whose right is left of its left, empty text, an
// empty bitmap, and a fill with a hollow brush.
TEST(RecordingCanvas, CallsThatDrawNothingAreLeftOut) {
    RecordingCanvas rec({50, 50});
    rec.SetPen({kRed, 1, PenStyle::Solid, RasterMode::Nop});
    rec.MoveTo(1, 1);
    rec.LineTo(9, 9);
    rec.Rectangle({1, 1, 9, 9});
    rec.SetPen({kRed, 1, PenStyle::Invisible, RasterMode::CopyPen});
    rec.LineTo(20, 20);
    rec.SetPen({kRed, 1, PenStyle::Solid, RasterMode::CopyPen});
    rec.LineTo(20, 20);  // no length
    const DevicePoint one[] = {{1, 1}};
    rec.Polyline(one);
    const DevicePoint five[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    rec.PolyBezier(five);
    rec.Ellipse({5, 5, 5, 30});
    rec.FillRect({10, 10, 5, 20});
    rec.TextOut({0, 0}, "");
    rec.StretchDraw({0, 0, 10, 10}, Bitmap());
    rec.SetBrushStyle(BrushStyle::Hollow);
    rec.FloodFill({1, 1}, 0);
    rec.FillRect({0, 0, 10, 10});
    EXPECT_TRUE(rec.List().Records().empty());
    // LineTo moves the current position even when it records nothing, so the last call leaves it
    // at (20, 20).
    EXPECT_EQ(rec.CurrentPosition(), (DevicePoint{20, 20}));
}

// Replay sets everything a record needs, whatever state the target was in.
TEST(RecordingCanvas, ReplayIgnoresTheTargetsEarlierState) {
    // The same calls go to the raster canvas and to the recording, so the two results can be
    // compared pixel for pixel.
    auto draw = [](Canvas& c) {
        c.SetBrush({kYellow, BrushStyle::BackwardDiagonal, {}});
        c.Rectangle({5, 5, 40, 30});
        c.SetPen({kBlue, 1, PenStyle::Dot, RasterMode::CopyPen});
        c.MoveTo(0, 35);
        c.LineTo(50, 35);
        CanvasFont f;
        f.height = -11;
        c.SetFont(f);
        c.TextOut({2, 36}, "Replay");
    };
    RasterCanvas direct(60, 50);
    draw(direct);
    RecordingCanvas rec({60, 50});
    draw(rec);
    RasterCanvas target(60, 50);
    const DevicePoint clip[] = {{0, 0}, {10, 0}, {10, 10}};
    // The target gets a clip, a moved origin, a wide xor pen and a large font that the recording
    // never set. Replay must reset each of them, or pixels would differ from the direct drawing.
    target.SetClipPolygon(clip);
    target.SetWindowOrigin({7, 7});
    target.SetPen({kRed, 5, PenStyle::Solid, RasterMode::XorPen});
    CanvasFont big;
    big.height = -30;
    target.SetFont(big);
    rec.Replay(target);
    EXPECT_EQ(test::CountDifferentPixels(direct.Image(), target.Image()), 0);
}

// The recording canvas must measure text as the raster canvas does, so that layout worked out
// while recording matches a raster replay.
TEST(RecordingCanvas, MeasuresTextAsTheRasterCanvas) {
    RecordingCanvas rec({10, 10});
    RasterCanvas raster(10, 10);
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        // The sizes cover negative heights and one positive height; the bold case is tested only
        // at -13.
        for (int32_t height : {-9, -13, -20, 15}) {
            CanvasFont f;
            f.face = face;
            f.height = height;
            f.bold = height == -13;
            rec.SetFont(f);
            raster.SetFont(f);
            EXPECT_EQ(rec.TextExtent("Measure me"), raster.TextExtent("Measure me")) << face << " " << height;
        }
    }
}

}  // namespace
}  // namespace krvvu
