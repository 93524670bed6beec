// Golden pictures that pin the raster canvas's drawing rules. Each picture is
// drawn directly and through record and replay (DrawBothWays), which must
// agree pixel for pixel.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <array>
#include <string>

#include "draw/Golden.h"
#include "draw/canvas/Canvas.h"

namespace krvvu {
namespace {

using test::DrawBothWays;
using test::MatchesGolden;

constexpr ColourRef kRed = 0x0000FF, kGreen = 0x00A000, kBlue = 0xFF0000, kBlack = 0, kWhite = 0xFFFFFF;
constexpr ColourRef kYellow = 0x00FFFF, kTeal = 0x808000, kOrange = 0x0080FF, kGrey = 0xC0C0C0;

// A few 8 x 8 patterns: diagonal steps, a ring and a framed square.
constexpr BrushPattern kPatternSteps = {0xEF, 0xF7, 0xFB, 0x7D, 0xBE, 0xDF, 0xEF, 0xF7};
constexpr BrushPattern kPatternRing = {0x3C, 0x99, 0x81, 0xE7, 0xE7, 0x81, 0x99, 0x3C};
constexpr BrushPattern kPatternFrame = {0x00, 0x7E, 0x42, 0x5A, 0x5A, 0x42, 0x7E, 0x00};

void Fill(Canvas& c, CanvasRect r, ColourRef colour) {
    c.SetBrush({colour, BrushStyle::Solid, {}});
    c.FillRect(r);
}

// Thin lines in the seven pen styles on the left, the same 3 pixels wide on
// the right (styled wide pens draw solid; the invisible pen draws nothing),
// and a dotted chain of LineTo calls whose pattern runs on across corners.
void PenStyles(Canvas& c) {
    for (int s = 0; s <= 6; ++s) {
        const int y = 6 + s * 10;
        c.SetPen({kRed, 1, PenStyle(s), RasterMode::CopyPen});
        c.MoveTo(4, y);
        c.LineTo(76, y);
        c.SetPen({kBlue, 3, PenStyle(s), RasterMode::CopyPen});
        c.MoveTo(86, y);
        c.LineTo(150, y);
    }
    c.SetPen({kBlack, 1, PenStyle::Dot, RasterMode::CopyPen});
    c.MoveTo(4, 78);
    c.LineTo(40, 78);
    c.LineTo(40, 96);
    c.LineTo(4, 96);
    c.LineTo(4, 78);
    c.SetPen({kBlack, 1, PenStyle::DashDotDot, RasterMode::CopyPen});
    const DevicePoint zigzag[] = {{50, 96}, {70, 78}, {90, 96}, {110, 78}, {130, 96}, {150, 78}};
    c.Polyline(zigzag);
}

TEST(CanvasGolden, PenStyles) {
    EXPECT_TRUE(MatchesGolden(DrawBothWays(160, 104, PenStyles), "canvas/pen_styles.png"));
}

// Sixteen rows, one per raster mode (0 at the top): a one-pixel line and a
// three-pixel line across bands of black, white, red, teal and a blue-grey,
// drawn with an orange pen. Below, a filled rectangle, ellipse, polygon and
// pie in xor mode: where fill and outline meet, each pixel is combined once.
void RasterModes(Canvas& c) {
    const ColourRef bands[] = {kBlack, kWhite, kRed, kTeal, 0x806040};
    for (int i = 0; i < 5; ++i) Fill(c, {i * 24, 0, i * 24 + 24, 200}, bands[i]);
    for (int m = 0; m < 16; ++m) {
        const int y = 3 + m * 8;
        c.SetPen({kOrange, 1, PenStyle::Solid, RasterMode(m)});
        c.MoveTo(2, y);
        c.LineTo(118, y);
        c.SetPen({kOrange, 3, PenStyle::Solid, RasterMode(m)});
        c.MoveTo(4, y + 3);
        c.LineTo(116, y + 3);
    }
    c.SetPen({kOrange, 1, PenStyle::Solid, RasterMode::XorPen});
    c.SetBrush({kYellow, BrushStyle::Solid, {}});
    c.Rectangle({4, 134, 30, 160});
    c.Ellipse({34, 134, 62, 162});
    const DevicePoint triangle[] = {{66, 160}, {80, 134}, {94, 160}};
    c.Polygon(triangle);
    c.Pie({90, 150, 118, 178}, {118, 164}, {104, 150});
    c.SetPen({kOrange, 3, PenStyle::Solid, RasterMode::XorPen});
    c.Rectangle({6, 168, 30, 192});
    c.Ellipse({36, 168, 62, 194});
}

TEST(CanvasGolden, RasterModes) {
    EXPECT_TRUE(MatchesGolden(DrawBothWays(120, 200, RasterModes), "canvas/raster_modes.png"));
}

// Top row: the six hatches over a yellow background; second row: solid and
// three patterns (0 bits red text colour, 1 bits yellow background); third
// row: a hatched rectangle, ellipse and polygon with outlines. Drawn with the
// logical coordinates moved by (dx, dy) and the window origin moved as much,
// so the picture must not change: brushes stay aligned to the device.
void Brushes(Canvas& c, int dx, int dy) {
    c.SetWindowOrigin({dx, dy});
    c.SetBackgroundColour(kYellow);
    c.SetTextColour(kRed);
    c.SetPen({kBlack, 1, PenStyle::Solid, RasterMode::CopyPen});
    for (int h = 0; h < 6; ++h) {
        c.SetBrush({kBlue, BrushStyle(int(BrushStyle::ForwardDiagonal) + h), {}});
        c.FillRect({dx + 3 + h * 26, dy + 3, dx + 27 + h * 26, dy + 27});
    }
    c.SetBrush({kGreen, BrushStyle::Solid, {}});
    c.FillRect({dx + 3, dy + 31, dx + 27, dy + 55});
    const BrushPattern patterns[] = {kPatternSteps, kPatternRing, kPatternFrame};
    for (int p = 0; p < 3; ++p) {
        c.SetBrushPattern(patterns[p]);
        c.FillRect({dx + 31 + p * 26, dy + 31, dx + 53 + p * 26, dy + 53});
    }
    c.SetBrush({kBlue, BrushStyle::DiagonalCross, {}});
    c.Rectangle({dx + 3, dy + 59, dx + 40, dy + 90});
    c.SetBrush({kGreen, BrushStyle::Cross, {}});
    c.Ellipse({dx + 45, dy + 59, dx + 90, dy + 90});
    c.SetBrushPattern(kPatternRing);
    const DevicePoint diamond[] = {{dx + 120, dy + 58}, {dx + 150, dy + 75}, {dx + 120, dy + 92}, {dx + 95, dy + 75}};
    c.Polygon(diamond);
}

TEST(CanvasGolden, BrushesStayOnTheDeviceGrid) {
    const QImage plain = DrawBothWays(160, 96, [](Canvas& c) { Brushes(c, 0, 0); });
    EXPECT_TRUE(MatchesGolden(plain, "canvas/brushes.png"));
    for (const DevicePoint origin : {DevicePoint{13, 5}, DevicePoint{-7, 22}, DevicePoint{3, -3}}) {
        const int dx = origin.x, dy = origin.y;
        const QImage moved = DrawBothWays(160, 96, [&](Canvas& c) { Brushes(c, dx, dy); });
        EXPECT_EQ(test::CountDifferentPixels(plain, moved), 0) << "window origin " << dx << "," << dy;
    }
}

// Rectangles (one-pixel pen, null pen, wide pen, wide inside-frame pen,
// tiny ones), ellipses (the same and small sizes), an odd-even pentagram,
// arcs and pies (a quarter, three quarters, a full one) and a Bezier curve.
void Shapes(Canvas& c) {
    c.SetBrush({kYellow, BrushStyle::Solid, {}});
    c.SetPen({kBlack, 1, PenStyle::Solid, RasterMode::CopyPen});
    c.Rectangle({4, 4, 30, 24});
    c.SetPen({kBlack, 1, PenStyle::Invisible, RasterMode::CopyPen});
    c.Rectangle({34, 4, 60, 24});
    c.SetPen({kBlue, 5, PenStyle::Solid, RasterMode::CopyPen});
    c.Rectangle({68, 8, 94, 24});
    c.SetPen({kBlue, 5, PenStyle::InsideFrame, RasterMode::CopyPen});
    c.Rectangle({100, 4, 126, 24});
    c.SetPen({kRed, 1, PenStyle::Solid, RasterMode::CopyPen});
    for (int s = 1; s <= 4; ++s) c.Rectangle({130 + s * s + 2 * s, 4, 130 + s * s + 3 * s, 4 + s});

    c.SetPen({kBlack, 1, PenStyle::Solid, RasterMode::CopyPen});
    c.Ellipse({4, 30, 30, 50});
    c.SetPen({kBlack, 1, PenStyle::Invisible, RasterMode::CopyPen});
    c.Ellipse({34, 30, 60, 50});
    c.SetPen({kBlue, 5, PenStyle::Solid, RasterMode::CopyPen});
    c.Ellipse({68, 34, 94, 50});
    c.SetPen({kBlue, 5, PenStyle::InsideFrame, RasterMode::CopyPen});
    c.Ellipse({100, 30, 126, 50});
    c.SetPen({kRed, 1, PenStyle::Solid, RasterMode::CopyPen});
    for (int s = 1; s <= 6; ++s) c.Ellipse({130 + s * s, 30, 130 + s * s + s, 30 + s});
    c.SetPen({kRed, 1, PenStyle::Dash, RasterMode::CopyPen});
    c.Ellipse({150, 38, 196, 60});

    c.SetPen({kBlack, 1, PenStyle::Solid, RasterMode::CopyPen});
    c.SetBrush({kGreen, BrushStyle::Solid, {}});
    const DevicePoint star[] = {{30, 56}, {43, 96}, {9, 71}, {51, 71}, {17, 96}};
    c.Polygon(star);

    c.SetBrush({kOrange, BrushStyle::Solid, {}});
    c.Arc({60, 58, 100, 98}, {100, 78}, {80, 58});    // upper-right quarter
    c.Arc({62, 60, 98, 96}, {80, 60}, {62, 78});      // upper-left quarter, inside it
    c.Pie({104, 58, 144, 98}, {124, 58}, {144, 78});  // three quarters
    c.Pie({150, 66, 196, 92}, {196, 79}, {173, 66});  // a quarter of an ellipse
    c.SetPen({kBlue, 3, PenStyle::Solid, RasterMode::CopyPen});
    c.Arc({4, 100, 44, 136}, {44, 136}, {4, 136});  // open at the bottom, wide
    c.SetPen({kBlack, 1, PenStyle::Solid, RasterMode::CopyPen});
    c.Arc({50, 104, 76, 130}, {60, 104}, {60, 104});  // same rays: the whole ellipse
    c.SetPen({kRed, 1, PenStyle::Solid, RasterMode::CopyPen});
    const DevicePoint curve[] = {{84, 134}, {90, 96}, {130, 140}, {140, 104}, {150, 80}, {190, 140}, {196, 104}};
    c.PolyBezier(curve);
}

TEST(CanvasGolden, Shapes) {
    EXPECT_TRUE(MatchesGolden(DrawBothWays(200, 140, Shapes), "canvas/shapes.png"));
}

// Text at escapements 0, 900, 2700 and 450 in Arial, Times New Roman and
// Courier New, bold, italic, underlined and struck out; opaque cells where
// the brush is solid, transparent where it is hollow.
void Texts(Canvas& c) {
    Fill(c, {0, 0, 200, 200}, 0xE0F0FF);
    c.SetTextColour(kBlack);
    CanvasFont f;
    f.face = "Arial";
    f.height = -14;
    c.SetFont(f);
    c.SetBrushStyle(BrushStyle::Hollow);
    c.TextOut({6, 4}, "Plain 0");
    f.bold = true;
    f.underline = true;
    c.SetFont(f);
    c.SetBrush({kYellow, BrushStyle::Solid, {}});
    c.TextOut({6, 22}, "Bold under");
    f = {};
    f.face = "Times New Roman";
    f.height = -16;
    f.italic = true;
    f.strikeOut = true;
    c.SetFont(f);
    c.SetTextColour(kBlue);
    c.SetBrushStyle(BrushStyle::Hollow);
    c.TextOut({6, 42}, "Italic struck");
    f = {};
    f.face = "Courier New";
    f.height = -13;
    f.escapement = 900;
    c.SetFont(f);
    c.SetTextColour(kRed);
    c.TextOut({120, 110}, "Up 900");
    f.escapement = 2700;
    c.SetFont(f);
    c.SetBrush({kWhite, BrushStyle::Solid, {}});
    c.TextOut({140, 10}, "Down 2700");
    f = {};
    f.face = "Arial";
    f.height = -15;
    f.escapement = 450;
    f.bold = true;
    c.SetFont(f);
    c.SetTextColour(kGreen);
    c.SetBrushStyle(BrushStyle::Hollow);
    c.TextOut({10, 150}, "Slope 450");
    // The reference point of each text.
    c.SetPen({kRed, 1, PenStyle::Solid, RasterMode::CopyPen});
    for (DevicePoint p : {DevicePoint{6, 4}, DevicePoint{120, 110}, DevicePoint{140, 10}, DevicePoint{10, 150}}) {
        c.MoveTo(p.x - 3, p.y);
        c.LineTo(p.x + 4, p.y);
        c.MoveTo(p.x, p.y - 3);
        c.LineTo(p.x, p.y + 4);
    }
}

TEST(CanvasGolden, Text) {
    // Glyph rasterisation may move a few pixels between font engine versions.
    EXPECT_TRUE(MatchesGolden(DrawBothWays(200, 170, Texts), "canvas/text.png", {0, 60}));
}

// Flood fills: a closed outline of lines filled with a hatch up to its own
// colour (the fill stops at the outline and at a black bar crossing it is not
// a border), a ring whose inner area stays untouched, and a fill that starts
// on the border colour, which does nothing.
void FloodFills(Canvas& c) {
    c.SetPen({kRed, 1, PenStyle::Solid, RasterMode::CopyPen});
    const DevicePoint outline[] = {{10, 10}, {70, 20}, {60, 70}, {30, 50}, {8, 60}, {10, 10}};
    c.MoveTo(outline[0]);
    for (size_t i = 1; i < std::size(outline); ++i) c.LineTo(outline[i]);
    c.SetPen({kBlack, 3, PenStyle::Solid, RasterMode::CopyPen});
    c.MoveTo(20, 30);
    c.LineTo(50, 30);
    c.SetBrush({kBlue, BrushStyle::DiagonalCross, {}});
    c.SetBackgroundColour(kYellow);
    c.FloodFill({40, 40}, kRed);

    c.SetPen({kGreen, 1, PenStyle::Solid, RasterMode::CopyPen});
    c.SetBrushStyle(BrushStyle::Hollow);
    c.Ellipse({80, 10, 140, 70});
    c.Ellipse({95, 25, 125, 55});
    c.SetBrush({kOrange, BrushStyle::Solid, {}});
    c.FloodFill({84, 40}, kGreen);
    c.FloodFill({80, 40}, kGreen);  // on the outline itself
}

TEST(CanvasGolden, FloodFill) {
    EXPECT_TRUE(MatchesGolden(DrawBothWays(150, 80, FloodFills), "canvas/flood_fill.png"));
}

// A pentagram clip region (odd-even: the centre is outside) in device
// pixels, with the window origin moved so that the logical drawing lands on
// the device 10 pixels further left: hatch fill, lines, a wide line, an
// ellipse, text and a picture, all cut by the region. Then the region is
// cleared and a frame is drawn around everything.
void Clipped(Canvas& c) {
    const DevicePoint star[] = {{60, 4}, {95, 112}, {4, 44}, {116, 44}, {25, 112}};
    c.SetClipPolygon(star);
    c.SetWindowOrigin({10, 0});
    c.SetBackgroundColour(kYellow);
    c.SetBrush({kBlue, BrushStyle::Cross, {}});
    c.FillRect({10, 0, 130, 120});
    c.SetPen({kRed, 1, PenStyle::Solid, RasterMode::CopyPen});
    for (int y = 10; y < 120; y += 12) {
        c.MoveTo(10, y);
        c.LineTo(130, y + 10);
    }
    c.SetPen({kGreen, 5, PenStyle::Solid, RasterMode::CopyPen});
    c.MoveTo(20, 110);
    c.LineTo(120, 20);
    c.SetBrush({kOrange, BrushStyle::Solid, {}});
    c.SetPen({kBlack, 1, PenStyle::Solid, RasterMode::CopyPen});
    c.Ellipse({50, 60, 110, 100});
    CanvasFont f;
    f.height = -20;
    f.bold = true;
    c.SetFont(f);
    c.SetBrushStyle(BrushStyle::Hollow);
    c.TextOut({30, 30}, "CLIP");
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));
    c.StretchDraw({80, 60, 120, 100}, BitmapFromImage(picture));
    c.ClearClip();
    c.SetWindowOrigin({0, 0});
    c.SetBrushStyle(BrushStyle::Hollow);
    c.Rectangle({0, 0, 120, 120});
}

TEST(CanvasGolden, ClipRegion) {
    EXPECT_TRUE(MatchesGolden(DrawBothWays(120, 120, Clipped), "canvas/clip.png", {0, 20}));
}

// A 4 x 3 picture whose bottom-left pixel is magenta: stretched 8 times,
// mirrored, shrunk to 2 x 2, and drawn transparently (magenta left out) over
// a hatch, once at a scale that is not a whole number.
Bitmap TestBitmap() {
    QImage img(4, 3, QImage::Format_RGB32);
    const QRgb rows[3][4] = {{qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)},
                             {qRgb(0, 0, 0), qRgb(255, 0, 255), qRgb(255, 255, 255), qRgb(0, 128, 128)},
                             {qRgb(255, 0, 255), qRgb(255, 0, 255), qRgb(255, 128, 0), qRgb(128, 128, 128)}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) img.setPixel(x, y, rows[y][x]);
    return BitmapFromImage(img);
}

void Bitmaps(Canvas& c) {
    const Bitmap b = TestBitmap();
    c.StretchDraw({4, 4, 36, 28}, b);
    c.StretchDraw({76, 4, 44, 28}, b);  // right edge left of left edge: mirrored
    c.StretchDraw({84, 4, 86, 6}, b);   // shrunk: nearest pixels picked
    c.SetBackgroundColour(kWhite);
    c.SetBrush({kGrey, BrushStyle::DiagonalCross, {}});
    c.FillRect({0, 34, 100, 70});
    c.StretchDrawTransparent({4, 38, 36, 62}, b);
    c.StretchDrawTransparent({44, 38, 92, 68}, b);
}

TEST(CanvasGolden, Bitmaps) {
    EXPECT_TRUE(MatchesGolden(DrawBothWays(100, 72, Bitmaps), "canvas/bitmaps.png"));
}

// The harness itself: a missing golden file fails (unless asked to write it)
// and a mismatch leaves the actual and difference pictures behind.
TEST(GoldenHarness, FailsOnMissingFilesAndExplainsMismatches) {
    const QByteArray update = qgetenv("KRVVU_UPDATE_GOLDEN");
    qunsetenv("KRVVU_UPDATE_GOLDEN");
    QImage white(4, 4, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_FALSE(MatchesGolden(white, "canvas/no-such-picture.png"));
    if (!update.isNull()) qputenv("KRVVU_UPDATE_GOLDEN", update);
    EXPECT_FALSE(QFile::exists(KRVVU_GOLDEN_DIR "/canvas/no-such-picture.png"));

    QImage changed = QImage(KRVVU_GOLDEN_DIR "/canvas/bitmaps.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(changed.isNull());
    QFile::remove(KRVVU_TEST_OUTPUT_DIR "/canvas/bitmaps.actual.png");
    QFile::remove(KRVVU_TEST_OUTPUT_DIR "/canvas/bitmaps.diff.png");
    changed.setPixel(50, 50, changed.pixel(50, 50) ^ 0x00FFFFFFu);
    EXPECT_FALSE(MatchesGolden(changed, "canvas/bitmaps.png"));
    EXPECT_EQ(QImage(KRVVU_TEST_OUTPUT_DIR "/canvas/bitmaps.actual.png").pixel(50, 50), changed.pixel(50, 50));
    EXPECT_EQ(QImage(KRVVU_TEST_OUTPUT_DIR "/canvas/bitmaps.diff.png").pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_TRUE(MatchesGolden(changed, "canvas/bitmaps.png", {0, 1}));
    EXPECT_FALSE(MatchesGolden(changed.copy(0, 0, 99, 72), "canvas/bitmaps.png", {0, 1000}));
}

}  // namespace
}  // namespace krvvu
