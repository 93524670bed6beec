// Pixel rules of the raster canvas, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "draw/Golden.h"
#include "draw/canvas/CanvasQt.h"
#include "draw/canvas/RasterCanvas.h"

namespace krvvu {
namespace {

// Colours use the ColourRef layout that Rgb unpacks: red in the lowest byte and blue in the
// highest. So kRed is 0x0000FF and kBlue is 0xFF0000.
constexpr ColourRef kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF;

QRgb Rgb(ColourRef c) {
    // Reorders a ColourRef into Qt's layout. For example, the test pen 0x3C96F0 becomes red 0xF0,
    // green 0x96 and blue 0x3C.
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

using PixelSet = std::set<std::pair<int, int>>;

// Pixels of `image` that differ from `background`.
PixelSet Changed(const QImage& image, ColourRef background = kWhite) {
    // Only the low 24 bits are compared, so the alpha byte in a QImage pixel never counts as a
    // change. Pixels are stored as (x, y) pairs, which lets whole sets be compared with EXPECT_EQ.
    PixelSet out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (Rgb(background) & 0xFFFFFF)) out.insert({x, y});
    return out;
}

// Same scan as Changed, but it keeps the pixels equal to `colour` instead of those that differ
// from the background.
PixelSet OfColour(const QImage& image, ColourRef colour) {
    PixelSet out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (Rgb(colour) & 0xFFFFFF)) out.insert({x, y});
    return out;
}

// Each call builds a new canvas filled with `background`, hands it to `draw`, and returns what
// Image() gives afterwards. Because of this, no state carries over between drawings in a test.
QImage Draw(int w, int h, const std::function<void(Canvas&)>& draw, ColourRef background = kWhite) {
    RasterCanvas c(w, h, background);
    draw(c);
    return c.Image();
}

// A solid pen one pixel wide, so the pixel counts in the tests below are exact.
CanvasPen ThinPen(ColourRef colour, RasterMode mode = RasterMode::CopyPen) {
    return {colour, 1, PenStyle::Solid, mode};
}

// Each end is reached from (20,20) with a one-pixel pen, and the expected pixel count is the
// larger of the two axis distances. For example, towards (37,24) that is max(17, 4) = 17 pixels:
// the start pixel is included and (37,24) itself is left out. Towards (21,20) only the start pixel
// is drawn.
TEST(RasterCanvas, LinesLeaveOutTheirEndPixel) {
    const DevicePoint from{20, 20};
    const DevicePoint ends[] = {{30, 20}, {20, 30}, {10, 20}, {20, 10}, {37, 24}, {3, 16},  {24, 37}, {16, 3},
                                {30, 30}, {10, 10}, {31, 9},  {9, 31},  {21, 21}, {21, 20}, {39, 38}};
    for (const DevicePoint to : ends) {
        const QImage img = Draw(40, 40, [&](Canvas& c) {
            c.SetPen(ThinPen(kBlack));
            c.MoveTo(from);
            c.LineTo(to);
        });
        const PixelSet px = Changed(img);
        // The expected count is the Chebyshev distance: the number of steps along the major axis.
        // The end pixel is not drawn, so it adds nothing.
        const int expected = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        EXPECT_EQ(int(px.size()), expected) << to.x << "," << to.y;
        EXPECT_TRUE(px.count({from.x, from.y})) << "start pixel missing towards " << to.x << "," << to.y;
        EXPECT_FALSE(px.count({to.x, to.y})) << "end pixel drawn towards " << to.x << "," << to.y;
    }
}

// The expected length is the sum of the segments' Chebyshev distances. It holds only if each
// segment leaves out its end pixel, which the next segment then draws as its start. The last point
// repeats the first, so the closing corner must not be drawn a second time.
TEST(RasterCanvas, ChainOfLinesDrawsEachPixelOnce) {
    // In xor mode a pixel drawn twice would come back to white.
    const DevicePoint pts[] = {{5, 5}, {30, 8}, {34, 30}, {12, 36}, {3, 20}, {5, 5}};
    int length = 0;
    for (size_t i = 1; i < std::size(pts); ++i)
        length += std::max(std::abs(pts[i].x - pts[i - 1].x), std::abs(pts[i].y - pts[i - 1].y));
    const QImage chained = Draw(40, 40, [&](Canvas& c) {
        // White xor white gives black, so each pixel drawn once turns black. A pixel drawn twice
        // turns white again and drops out of Changed.
        c.SetPen(ThinPen(kWhite, RasterMode::XorPen));
        c.MoveTo(pts[0]);
        for (size_t i = 1; i < std::size(pts); ++i) c.LineTo(pts[i]);
    });
    EXPECT_EQ(int(Changed(chained).size()), length);
    const QImage polyline = Draw(40, 40, [&](Canvas& c) {
        c.SetPen(ThinPen(kWhite, RasterMode::XorPen));
        c.Polyline(pts);
    });
    // Polyline must produce exactly the pixels of the equivalent MoveTo/LineTo chain.
    EXPECT_EQ(test::CountDifferentPixels(chained, polyline), 0);
}

// What each raster mode gives, written out independently of the canvas.
uint32_t Expected(int mode, uint32_t pen, uint32_t dst) {
    // Indexed by the integer mode, which the test casts straight to RasterMode. The test therefore
    // requires the enum's numbering to follow this order. The operations work per bit, so pen and
    // dst only need to share one byte layout.
    const uint32_t table[16] = {0,          ~0u,          dst,        ~dst,        pen,       ~pen,
                                pen | ~dst, pen & ~dst,   ~pen | dst, ~pen & dst,  pen | dst, ~(pen | dst),
                                pen & dst,  ~(pen & dst), pen ^ dst,  ~(pen ^ dst)};
    // Entries using ~ also set the top byte, so the mask keeps just the 24 colour bits that the
    // pixel comparison uses.
    return table[mode] & 0xFFFFFF;
}

// Each of the 16 modes is tried against backgrounds that include pure black, pure white and mixed
// values, so every bit combination of pen and destination occurs.
TEST(RasterCanvas, RasterModesCombinePenAndDestination) {
    const ColourRef backgrounds[] = {kBlack, kWhite, 0x123456, 0xA5C3E1, 0x00FF80};
    const ColourRef pen = 0x3C96F0;
    for (int mode = 0; mode < 16; ++mode) {
        for (ColourRef bg : backgrounds) {
            for (int width : {1, 3}) {
                const QImage img = Draw(
                    20, 9,
                    [&](Canvas& c) {
                        c.SetPen({pen, width, PenStyle::Solid, RasterMode(mode)});
                        c.MoveTo(2, 4);
                        c.LineTo(18, 4);
                    },
                    bg);
                // (10,4) lies on the line for both widths. For width 3 it is the centre row, so
                // only one blend per pixel is checked.
                EXPECT_EQ(img.pixel(10, 4) & 0xFFFFFF, Expected(mode, Rgb(pen), Rgb(bg)))
                    << "mode " << mode << " width " << width << " background " << std::hex << bg;
            }
        }
    }
}

// A shape drawn twice in not-xor mode leaves no trace, as rubber bands need;
// filled shapes go through every pixel once per drawing.
TEST(RasterCanvas, NotXorTwiceRestoresThePicture) {
    // The shapes cover open figures, closed figures and filled figures. The bezier's control
    // points lie outside the 56x42 canvas.
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> shapes = {
        {"line", [](Canvas& c) { c.MoveTo(3, 4), c.LineTo(50, 37); }},
        {"polyline",
         [](Canvas& c) {
             const DevicePoint p[] = {{2, 2}, {50, 10}, {10, 30}, {45, 38}};
             c.Polyline(p);
         }},
        {"polygon",
         [](Canvas& c) {
             const DevicePoint p[] = {{5, 5}, {50, 20}, {5, 35}, {40, 2}, {30, 38}};
             c.Polygon(p);
         }},
        {"rectangle",
         [](Canvas& c) {
             c.Rectangle({4, 4, 40, 30});
         }},
        {"ellipse",
         [](Canvas& c) {
             c.Ellipse({4, 4, 45, 33});
         }},
        {"arc",
         [](Canvas& c) {
             c.Arc({4, 4, 45, 33}, {45, 10}, {4, 30});
         }},
        {"pie",
         [](Canvas& c) {
             c.Pie({4, 4, 45, 33}, {45, 10}, {4, 30});
         }},
        {"bezier",
         [](Canvas& c) {
             const DevicePoint p[] = {{2, 30}, {20, -10}, {40, 60}, {50, 5}};
             c.PolyBezier(p);
         }},
    };
    for (const auto& [name, shape] : shapes) {
        for (int width : {1, 4}) {
            for (PenStyle style : {PenStyle::Solid, PenStyle::Dot}) {
                // The left half is cross-hatched yellow and the right half is plain, so the pen
                // passes over several different destination colours.
                RasterCanvas c(56, 42, 0x3080C0);
                c.SetBrush({kYellow, BrushStyle::Cross, {}});
                c.FillRect({0, 0, 28, 42});
                const QImage before = c.Image();
                // Not-xor applied twice restores the destination: ~(p ^ ~(p ^ d)) = d. This works
                // only if each shape, including its fill under the outline and the gaps of dotted
                // or wide pens, touches every pixel exactly once per drawing.
                c.SetPen({kRed, width, style, RasterMode::NotXorPen});
                c.SetBrush({0x40FF40, BrushStyle::Solid, {}});
                shape(c);
                // The first drawing must change something; otherwise the restore check would pass
                // trivially.
                EXPECT_GT(test::CountDifferentPixels(before, c.Image()), 0) << name;
                shape(c);
                EXPECT_EQ(test::CountDifferentPixels(before, c.Image()), 0) << name << " width " << width;
            }
        }
    }
}

// The rectangle {3,4,13,10} excludes its right and bottom edges. The border is therefore columns 3
// and 12 and rows 4 and 9, and the red inside is the 8x4 block between them.
TEST(RasterCanvas, RectangleCoversLeftToRightMinusOne) {
    const QImage outlined = Draw(20, 20, [](Canvas& c) {
        c.SetPen(ThinPen(kBlack));
        c.SetBrush({kRed, BrushStyle::Solid, {}});
        c.Rectangle({3, 4, 13, 10});
    });
    PixelSet border, inside;
    for (int y = 4; y < 10; ++y)
        for (int x = 3; x < 13; ++x) (x == 3 || x == 12 || y == 4 || y == 9 ? border : inside).insert({x, y});
    EXPECT_EQ(OfColour(outlined, kBlack), border);
    EXPECT_EQ(OfColour(outlined, kRed), inside);
    // Without a pen the fill is one pixel smaller; reversed corners are the same rectangle.
    const QImage bare = Draw(20, 20, [](Canvas& c) {
        c.SetPen({kBlack, 1, PenStyle::Invisible, RasterMode::CopyPen});
        c.SetBrush({kRed, BrushStyle::Solid, {}});
        // The corners are given right-bottom first. The result must still be columns 3..11 and
        // rows 4..8, a 9x5 fill.
        c.Rectangle({13, 10, 3, 4});
    });
    PixelSet smaller;
    for (int y = 4; y < 9; ++y)
        for (int x = 3; x < 12; ++x) smaller.insert({x, y});
    EXPECT_EQ(Changed(bare), smaller);
    // A wide inside-frame pen stays in the box; a plain wide pen reaches out.
    auto bounds = [](PenStyle style) {
        int minX = 99, minY = 99, maxX = -1, maxY = -1;
        for (auto [x, y] : Changed(Draw(40, 40, [&](Canvas& c) {
                 c.SetPen({kBlack, 7, style, RasterMode::CopyPen});
                 c.SetBrushStyle(BrushStyle::Hollow);
                 c.Rectangle({10, 10, 30, 30});
             })))
            minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
        return std::array{minX, minY, maxX, maxY};
    };
    // An inside-frame pen stays on the rectangle's own pixels, 10..29.
    EXPECT_EQ(bounds(PenStyle::InsideFrame), (std::array{10, 10, 29, 29}));
    // A solid pen is centred on the outline, which runs along 10..29. Its half width of 3 pushes
    // it out to 7..32.
    EXPECT_EQ(bounds(PenStyle::Solid), (std::array{7, 7, 32, 32}));
}

// The widths run through 1..24 and the heights through a spread of small and large values, so
// degenerate ellipses one or two pixels thin are covered.
TEST(RasterCanvas, EllipsesFitTheirBoxAndAreSymmetric) {
    for (int w = 1; w <= 24; w += 1) {
        for (int h : {1, 2, 3, 5, 8, 13, 21}) {
            const QImage img = Draw(30, 30, [&](Canvas& c) {
                c.SetPen(ThinPen(kBlack));
                c.SetBrush({kRed, BrushStyle::Solid, {}});
                c.Ellipse({2, 3, 2 + w, 3 + h});
            });
            const PixelSet outline = OfColour(img, kBlack), fill = OfColour(img, kRed);
            ASSERT_FALSE(outline.empty()) << w << "x" << h;
            int minX = 99, maxX = -1, minY = 99, maxY = -1;
            for (auto [x, y] : outline) {
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                // Mirroring maps x to left + inclusive right - x. For example, with w = 5 the
                // columns are 2..6, so column 2 maps to column 6.
                EXPECT_TRUE(outline.count({2 + 2 + w - 1 - x, y})) << "not mirrored left-right " << w << "x" << h;
                EXPECT_TRUE(outline.count({x, 3 + 3 + h - 1 - y})) << "not mirrored top-bottom " << w << "x" << h;
            }
            // The outline must reach all four sides of the box exactly: columns 2..2+w-1 and rows
            // 3..3+h-1, the right and bottom edges excluded.
            EXPECT_EQ(std::make_pair(minX, maxX), std::make_pair(2, 2 + w - 1)) << w << "x" << h;
            EXPECT_EQ(std::make_pair(minY, maxY), std::make_pair(3, 3 + h - 1)) << w << "x" << h;
            // The fill lies strictly inside the outline, row by row.
            for (auto [x, y] : fill) {
                // A fill pixel counts as inside when the same row has outline pixels both to its
                // left and to its right.
                bool left = false, right = false;
                for (auto [ox, oy] : outline)
                    if (oy == y) left |= ox<x, right |= ox> x;
                EXPECT_TRUE(left && right) << w << "x" << h << " fill pixel " << x << "," << y;
            }
        }
    }
}

TEST(RasterCanvas, ArcAndItsComplementMakeTheEllipse) {
    const CanvasRect box{3, 5, 41, 30};
    // The start and end points only give directions from the box centre. Several of them lie
    // outside the box or off the 48x40 device.
    const std::pair<DevicePoint, DevicePoint> rays[] = {
        {{41, 17}, {22, 5}}, {{3, 30}, {41, 0}}, {{22, 40}, {22, -10}}, {{0, 0}, {50, 50}}};
    // The reference is the whole ellipse outline, drawn with the canvas's default pen. Changed
    // compares only against white, so the pen colour does not matter.
    const PixelSet ellipse = Changed(Draw(48, 40, [&](Canvas& c) {
        c.SetBrushStyle(BrushStyle::Hollow);
        c.Ellipse(box);
    }));
    for (const auto& ray : rays) {
        const DevicePoint s = ray.first, e = ray.second;
        // In xor mode a pixel in both halves would vanish.
        const QImage both = Draw(48, 40, [&](Canvas& c) {
            c.SetPen(ThinPen(kWhite, RasterMode::XorPen));
            c.Arc(box, s, e);
            c.Arc(box, e, s);
        });
        EXPECT_EQ(Changed(both), ellipse) << s.x << "," << s.y << " / " << e.x << "," << e.y;
        const PixelSet part = Changed(Draw(48, 40, [&](Canvas& c) { c.Arc(box, s, e); }));
        // Each single arc must be a proper part of the ellipse, neither empty nor the whole.
        EXPECT_GT(part.size(), 0u);
        EXPECT_LT(part.size(), ellipse.size());
    }
}

// The box {2,2,42,42} has its centre near (22,22). Going counter-clockwise on screen from the east
// ray to the north ray passes only through the upper-right quarter.
TEST(RasterCanvas, ArcRunsCounterClockwiseFromStartToEnd) {
    // From the east ray to the north ray: the upper-right quarter only.
    const PixelSet px = Changed(Draw(44, 44, [](Canvas& c) { c.Arc({2, 2, 42, 42}, {42, 21}, {21, 2}); }));
    ASSERT_FALSE(px.empty());
    for (auto [x, y] : px) {
        // The bounds leave a couple of pixels of slack around the centre lines for where the arc
        // meets its end rays.
        EXPECT_GE(x, 20);
        EXPECT_LE(y, 22);
    }
}

// Setting a colour on a hollow brush makes it solid. A hatched brush keeps its style and only
// changes colour.
TEST(RasterCanvas, BrushColourMakesAHollowBrushSolid) {
    RasterCanvas c(4, 4);
    c.SetBrushStyle(BrushStyle::Hollow);
    c.SetBrushColour(kRed);
    EXPECT_EQ(c.Brush().style, BrushStyle::Solid);
    c.SetBrushStyle(BrushStyle::Horizontal);
    c.SetBrushColour(kBlue);
    EXPECT_EQ(c.Brush().style, BrushStyle::Horizontal);
    EXPECT_EQ(c.Brush().colour, kBlue);
}

TEST(RasterCanvas, PatternZeroBitsTakeTheTextColour) {
    const BrushPattern rows = {0x80, 0x01, 0xFF, 0x00, 0xAA, 0x55, 0x0F, 0xF0};
    const QImage img = Draw(16, 16, [&](Canvas& c) {
        c.SetTextColour(kRed);
        c.SetBackgroundColour(kYellow);
        c.SetBrushPattern(rows);
        c.FillRect({0, 0, 16, 16});
    });
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Bit 7 of each row byte is the leftmost column, and the 8x8 tile repeats in both
            // directions. For example, x = 9 reads bit 6 of rows[y % 8].
            const bool one = (rows[y % 8] >> (7 - x % 8)) & 1;
            // Set bits take the background colour and clear bits take the text colour.
            EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, Rgb(one ? kYellow : kRed) & 0xFFFFFF) << x << "," << y;
        }
}

// A hatch is opaque: pixels outside the hatch lines take the background colour instead of keeping
// the white canvas.
TEST(RasterCanvas, HatchesPaintTheBackgroundBehindThem) {
    const QImage img = Draw(8, 8, [](Canvas& c) {
        c.SetBackgroundColour(kYellow);
        c.SetBrush({kBlue, BrushStyle::ForwardDiagonal, {}});
        c.FillRect({0, 0, 8, 8});
    });
    // Lines from top-left to bottom-right; everything else the background.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, Rgb(x == y ? kBlue : kYellow) & 0xFFFFFF) << x << "," << y;
}

// Device = logical - window origin + viewport origin. For example, x: 110 - 100 + 3 = 13 and y:
// -40 + 50 + 4 = 14. The exclusive right and bottom edges leave a 2x2 block.
TEST(RasterCanvas, OriginsMoveLogicalPoints) {
    const PixelSet px = Changed(Draw(30, 30, [](Canvas& c) {
        c.SetWindowOrigin({100, -50});
        c.SetViewportOrigin({3, 4});
        c.SetBrush({kRed, BrushStyle::Solid, {}});
        c.FillRect({110, -40, 112, -38});
    }));
    EXPECT_EQ(px, (PixelSet{{13, 14}, {14, 14}, {13, 15}, {14, 15}}));
}

TEST(RasterCanvas, FloodFillStopsAtTheBorderColour) {
    // Red is the only border colour. The blue line across the middle has to be filled over, so the
    // fill can reach below it.
    auto outline = [](Canvas& c) {
        // A diamond of one-pixel lines: its diagonal steps touch only at corners.
        c.SetPen(ThinPen(kRed));
        const DevicePoint d[] = {{20, 2}, {38, 20}, {20, 38}, {2, 20}, {20, 2}};
        c.Polyline(d);
        c.SetPen(ThinPen(kBlue));
        c.MoveTo(10, 20);
        c.LineTo(30, 20);
    };
    const QImage filled = Draw(40, 40, [&](Canvas& c) {
        outline(c);
        c.SetBrush({kYellow, BrushStyle::Solid, {}});
        // The fill starts at (20,10), inside the diamond above the blue line.
        c.FloodFill({20, 10}, kRed);
    });
    const QImage plain = Draw(40, 40, outline);
    // The red border pixels must stay exactly as the unfilled drawing has them.
    EXPECT_EQ(OfColour(filled, kRed), OfColour(plain, kRed));
    EXPECT_EQ(filled.pixel(20, 20) & 0xFFFFFF, Rgb(kYellow) & 0xFFFFFF) << "the blue line is not a border";
    EXPECT_EQ(filled.pixel(20, 30) & 0xFFFFFF, Rgb(kYellow) & 0xFFFFFF);
    // The corners lie outside the diamond. A fill that stepped diagonally could slip between
    // diagonal line pixels that touch only at corners.
    EXPECT_EQ(filled.pixel(1, 1) & 0xFFFFFF, Rgb(kWhite) & 0xFFFFFF) << "leaked out of the diamond";
    EXPECT_EQ(filled.pixel(37, 37) & 0xFFFFFF, Rgb(kWhite) & 0xFFFFFF);

    // Starting on the border, outside the device or with a hollow brush: nothing.
    for (const auto& startAndStyle :
         {std::pair{DevicePoint{20, 2}, BrushStyle::Solid}, std::pair{DevicePoint{-5, 10}, BrushStyle::Solid},
          std::pair{DevicePoint{20, 10}, BrushStyle::Hollow}}) {
        const DevicePoint start = startAndStyle.first;
        const BrushStyle style = startAndStyle.second;
        // Each case must leave the plain outline unchanged: starting on a border pixel, starting
        // off the device, or filling with a hollow brush.
        const QImage none = Draw(40, 40, [&](Canvas& c) {
            outline(c);
            c.SetBrush({kYellow, style, {}});
            c.FloodFill(start, kRed);
        });
        EXPECT_EQ(test::CountDifferentPixels(none, plain), 0) << start.x << "," << start.y;
    }
}

// Black appears nowhere on the white canvas, so only the clip polygon can stop the fill. The clip
// is a 10x20 block: columns 5..14 and rows 5..24.
TEST(RasterCanvas, FloodFillStaysInTheClipRegion) {
    const QImage img = Draw(30, 30, [](Canvas& c) {
        const DevicePoint clip[] = {{5, 5}, {15, 5}, {15, 25}, {5, 25}};
        c.SetClipPolygon(clip);
        c.SetBrush({kRed, BrushStyle::Solid, {}});
        c.FloodFill({10, 10}, kBlack);
    });
    PixelSet expected;
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 15; ++x) expected.insert({x, y});
    EXPECT_EQ(Changed(img), expected);
}

TEST(RasterCanvas, ClipRegionIsInDevicePixels) {
    // The window origin is moved but the clip polygon is not. This shows that clip points are
    // taken as device pixels while the filled rectangle and line are logical.
    auto draw = [](Canvas& c, std::span<const DevicePoint> clip) {
        c.SetWindowOrigin({-7, 11});
        c.SetClipPolygon(clip);
        c.SetBrush({kRed, BrushStyle::Solid, {}});
        c.FillRect({-50, -50, 100, 100});
        c.SetPen({kBlue, 3, PenStyle::Solid, RasterMode::CopyPen});
        c.MoveTo(-50, 0);
        c.LineTo(100, 40);
    };
    const DevicePoint square[] = {{4, 6}, {12, 6}, {12, 16}, {4, 16}};
    const PixelSet px = Changed(Draw(30, 30, [&](Canvas& c) { draw(c, square); }));
    ASSERT_FALSE(px.empty());
    for (auto [x, y] : px) {
        // The red rectangle covers the whole device, so every pixel in the square changes. That is
        // 8 x 10 = 80 pixels, whatever the blue line adds.
        EXPECT_TRUE(x >= 4 && x < 12 && y >= 6 && y < 16) << x << "," << y;
    }
    EXPECT_EQ(px.size(), 80u);
    // Fewer than three points leave nothing to draw on; clearing restores it all.
    const DevicePoint two[] = {{0, 0}, {30, 30}};
    EXPECT_TRUE(Changed(Draw(30, 30, [&](Canvas& c) { draw(c, two); })).empty());
    const QImage cleared = Draw(30, 30, [&](Canvas& c) {
        draw(c, two);
        c.ClearClip();
        c.FillRect({-50, -50, 100, 100});
    });
    // After ClearClip the rectangle covers all 30 x 30 = 900 pixels.
    EXPECT_EQ(Changed(cleared).size(), 900u);
}

// Without a clip, ClipBox is the device area moved by the window origin: 100x80 starting at
// (1000,2000).
TEST(RasterCanvas, ClipBoxIsLogical) {
    RasterCanvas c(100, 80);
    c.SetWindowOrigin({1000, 2000});
    EXPECT_EQ(c.ClipBox(), (CanvasRect{1000, 2000, 1100, 2080}));
    const DevicePoint tri[] = {{10, 20}, {50, 5}, {30, 200}};
    c.SetClipPolygon(tri);
    // The clip triangle's bounds are x 10..50 and y 5..200. The bottom is cut to the device height
    // of 80, and the result is given in logical coordinates.
    EXPECT_EQ(c.ClipBox(), (CanvasRect{1010, 2005, 1050, 2080}));
}

TEST(RasterCanvas, FontHeightsAndPointSizes) {
    RasterCanvas c(10, 10);
    CanvasFont f;
    f.face = "Arial";
    // A negative height asks for an em of 16 pixels. At 96 dpi that is 16 * 72 / 96 = 12 points.
    f.height = -16;
    c.SetFont(f);
    const CanvasSize em16 = c.TextExtent("Hg");
    EXPECT_EQ(c.FontPointSize(), 12);
    // A positive height asks for that cell height (ascent + descent, the
    // height TextExtent reports), to the pixel.
    for (int32_t cell = 8; cell <= 60; cell += 4) {
        f.height = cell;
        c.SetFont(f);
        EXPECT_NEAR(c.TextExtent("Hg").cy, cell, 1) << cell;
        // For positive (cell) heights, FontPointSize reports a negative value rather than a size
        // in points.
        EXPECT_LT(c.FontPointSize(), 0);
    }
    // 12 points at 96 dpi is an em of 16 pixels.
    c.SetFontPointSize(12);
    // Setting a point size clears the pixel height to 0. Extents must then match those of height
    // -16.
    EXPECT_EQ(c.Font().height, 0);
    EXPECT_EQ(c.TextExtent("Hg"), em16);
    // The cell height includes more than the 16-pixel em, and the test expects it to fall between
    // 17 and 20.
    EXPECT_GT(em16.cy, 16);
    EXPECT_LT(em16.cy, 21);
    EXPECT_GT(c.TextExtent("Hgg").cx, em16.cx);
    c.SetFontStyle(true, false, false, false);
    EXPECT_GT(c.TextExtent("Hg").cx, em16.cx);
    EXPECT_EQ(c.TextExtent("").cx, 0);
}

// A canvas remembers what it measured; each font and text must still give
// what a canvas that never measured anything gives, whatever came before.
TEST(RasterCanvas, RemeasuredTextsGiveWhatAFreshCanvasGives) {
    // Builds one font from every attribute that could take part in measuring, so cached extents
    // must depend on all of them.
    auto font = [](std::string face, int32_t height, int32_t points, bool bold, bool italic, bool underline) {
        CanvasFont f;
        f.face = std::move(face);
        f.height = height;
        f.pointSize = points;
        f.bold = bold, f.italic = italic, f.underline = underline;
        return f;
    };
    // Each entry differs from the first in one attribute: height, sign of height, point size,
    // weight, slant, underline or face.
    const CanvasFont fonts[] = {
        font("Arial", -16, 8, false, false, false), font("Arial", -17, 8, false, false, false),
        font("Arial", 20, 8, false, false, false),  font("Arial", 0, 14, false, false, false),
        font("Arial", -16, 8, true, false, false),  font("Arial", -16, 8, false, true, false),
        font("Arial", -16, 8, false, false, true),  font("Courier New", -16, 8, false, false, false),
    };
    // The texts include a trailing space, a prefix of another text and the empty string. A cache
    // keyed too loosely on the text would return a wrong width for one of them.
    const char* texts[] = {"Room label", "Room label ", "W", "", "Room labe"};
    RasterCanvas remembering(10, 10);
    // The second round replays every pair after all the others have been measured, so entries left
    // behind by any earlier font or text get their chance to interfere.
    for (int round = 0; round < 2; ++round)
        for (const CanvasFont& f : fonts)
            for (const char* t : texts) {
                SCOPED_TRACE(f.face + " " + std::to_string(f.height) + " " + t);
                RasterCanvas fresh(10, 10);
                fresh.SetFont(f);
                remembering.SetFont(f);
                EXPECT_EQ(remembering.TextExtent(t), fresh.TextExtent(t));
            }
    // Sizes set after the font count as well.
    remembering.SetFont(fonts[0]);
    const CanvasSize before = remembering.TextExtent("Room label");
    // A point size set after SetFont must reach the next measurement, not the size cached for
    // fonts[0].
    remembering.SetFontPointSize(30);
    EXPECT_GT(remembering.TextExtent("Room label").cx, before.cx);
}

TEST(RasterCanvas, TextCellSitsAtThePointAndTurnsAroundIt) {
    RasterCanvas probe(10, 10);
    CanvasFont f;
    f.height = -20;
    probe.SetFont(f);
    const CanvasSize cell = probe.TextExtent("Wide cell");
    // w and h are the unturned cell's width and height, taken from a canvas that draws nothing.
    const int w = cell.cx, h = cell.cy;
    // The opaque cell's bounds (left, top, right, bottom; inclusive) when
    // turned counter-clockwise about the reference point (80, 80).
    const std::pair<int, std::array<int, 4>> cases[] = {
        {0, {80, 80, 80 + w - 1, 80 + h - 1}}, {900, {80, 80 - w, 80 + h - 1, 79}},
        {1800, {80 - w, 80 - h, 79, 79}},      {2700, {80 - h, 80, 79, 80 + w - 1}},
        {-900, {80 - h, 80, 79, 80 + w - 1}},  {4500, {80, 80 - w, 80 + h - 1, 79}},
    };
    // The cases show escapement in tenths of a degree, taken modulo a full turn: 4500 gives the
    // same bounds as 900, and -900 the same as 2700. At 900 the cell runs upward from the point,
    // covering columns 80..80+h-1 and rows 80-w..79.
    for (const auto& [escapement, bounds] : cases) {
        const int turn = escapement;
        const PixelSet px = Changed(Draw(160, 160, [&](Canvas& c) {
            CanvasFont g = f;
            g.escapement = turn;
            c.SetFont(g);
            // A solid brush makes the whole text cell opaque, so Changed finds the full turned
            // rectangle and not just the glyphs.
            c.SetBrush({kYellow, BrushStyle::Solid, {}});
            c.TextOut({80, 80}, "Wide cell");
        }));
        std::array<int, 4> found{999, 999, -1, -1};
        for (auto [x, y] : px)
            found = {std::min(found[0], x), std::min(found[1], y), std::max(found[2], x), std::max(found[3], y)};
        EXPECT_EQ(found, bounds) << "escapement " << escapement;
    }
    // A hollow brush leaves the cell alone: only glyph pixels change, in the text colour.
    const QImage hollow = Draw(160, 40, [&](Canvas& c) {
        c.SetFont(f);
        c.SetTextColour(kBlue);
        c.SetBrushStyle(BrushStyle::Hollow);
        c.TextOut({2, 2}, "Wide cell");
    });
    const PixelSet glyphs = Changed(hollow);
    // With a hollow brush only glyph pixels change. There must be more than 50 of them but fewer
    // than half the cell.
    EXPECT_GT(glyphs.size(), 50u);
    EXPECT_LT(glyphs.size(), size_t(cell.cx * cell.cy / 2));
    EXPECT_EQ(OfColour(hollow, kBlue), glyphs) << "text must not be antialiased";
}

TEST(RasterCanvas, TransparentDrawingLeavesOutTheBottomLeftColour) {
    // The 2x2 picture's bottom-left pixel (0,1) is green. That pixel sets the transparent colour,
    // and (1,1) shares it.
    QImage pic(2, 2, QImage::Format_RGB32);
    pic.setPixel(0, 0, qRgb(255, 0, 0));
    pic.setPixel(1, 0, qRgb(0, 0, 255));
    pic.setPixel(0, 1, qRgb(0, 255, 0));  // the transparent colour
    pic.setPixel(1, 1, qRgb(0, 255, 0));
    const Bitmap b = BitmapFromImage(pic);
    EXPECT_EQ(b.TransparentColour(), 0x00FF00u);
    // Stretching 2x2 to 8x8 makes each source pixel a 4x4 block. (1,1) falls in the red block,
    // (6,1) in the blue block, and the two lower blocks are skipped, leaving the canvas white.
    const QImage img = Draw(8, 8, [&](Canvas& c) { c.StretchDrawTransparent({0, 0, 8, 8}, b); });
    EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(6, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.pixel(1, 6) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(6, 6) & 0xFFFFFF, 0xFFFFFFu);
    // An opaque stretch draws the green block as it is.
    const QImage opaque = Draw(8, 8, [&](Canvas& c) { c.StretchDraw({0, 0, 8, 8}, b); });
    EXPECT_EQ(opaque.pixel(6, 6) & 0xFFFFFF, 0x00FF00u);
}

// A picture drawn at its own size takes the quick path: each device pixel
// must still show the source pixel at the same offset, partly off the
// canvas, through a clip, with the transparent colour left out, and with the
// window origin moved.
TEST(RasterCanvas, PicturesAtTheirOwnSizeLandPixelForPixel) {
    constexpr int kW = 40, kH = 30, kPicW = 17, kPicH = 11;
    QImage pic(kPicW, kPicH, QImage::Format_RGB32);
    for (int y = 0; y < kPicH; ++y)
        for (int x = 0; x < kPicW; ++x) pic.setPixel(x, y, qRgb(10 * x, 20 * y, (x * 7 + y * 3) % 256));
    // Copying the key colour to the top-right pixel gives the transparent case a second pixel to
    // leave out, far from the bottom-left corner.
    pic.setPixel(kPicW - 1, 0, pic.pixel(0, kPicH - 1));  // one more pixel of the transparent colour
    const Bitmap b = BitmapFromImage(pic);
    const QRgb key = pic.pixel(0, kPicH - 1);
    const DevicePoint clip[] = {{5, 3}, {30, 3}, {30, 25}, {5, 25}};
    struct Case {
        int left, top;
        bool clipped, transparent;
        DevicePoint origin;
    };
    // Cases: fully inside; off the top-left; off the bottom-right (30 + 17 > 40, 22 + 11 > 30);
    // clipped; clipped and transparent off the left; transparent; and a window origin of (90,45)
    // that brings logical (100,50) to device (10,5).
    const Case cases[] = {{0, 0, false, false, {0, 0}},   {-5, -3, false, false, {0, 0}},
                          {30, 22, false, false, {0, 0}}, {20, 18, true, false, {0, 0}},
                          {-3, 20, true, true, {0, 0}},   {12, 8, false, true, {0, 0}},
                          {100, 50, false, false, {90, 45}}};
    for (const Case& k : cases) {
        const QImage img = Draw(kW, kH, [&](Canvas& c) {
            c.SetWindowOrigin(k.origin);
            if (k.clipped) c.SetClipPolygon(clip);
            const CanvasRect r{k.left, k.top, k.left + kPicW, k.top + kPicH};
            if (k.transparent)
                c.StretchDrawTransparent(r, b);
            else
                c.StretchDraw(r, b);
        });
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // This maps device pixel x back to picture column x + origin.x - left. For the
                // last case, device x = 10 gives 10 + 90 - 100 = 0.
                const int sx = x + k.origin.x - k.left, sy = y + k.origin.y - k.top;
                QRgb want = qRgb(255, 255, 255);
                const bool inPicture = sx >= 0 && sx < kPicW && sy >= 0 && sy < kPicH;
                // The clip polygon is the device block of columns 5..29 and rows 3..24.
                const bool inClip = !k.clipped || (x >= 5 && x < 30 && y >= 3 && y < 25);
                if (inPicture && inClip && !(k.transparent && pic.pixel(sx, sy) == key)) want = pic.pixel(sx, sy);
                // ASSERT stops at the first wrong pixel, so a broken case reports one failure
                // instead of up to 1200.
                ASSERT_EQ(img.pixel(x, y), want) << "at " << x << "," << y << " drawn at " << k.left << ","
                                                 << k.top << (k.clipped ? " clipped" : "")
                                                 << (k.transparent ? " transparent" : "");
            }
    }
}

TEST(RasterCanvas, CopiesOfTheImageStayAsTheyWere) {
    RasterCanvas c(10, 10);
    c.SetBrush({kRed, BrushStyle::Solid, {}});
    c.FillRect({0, 0, 5, 5});
    // The image taken here must keep its 25 red pixels after the canvas is drawn on further.
    const QImage first = c.Image();
    c.FillRect({5, 5, 10, 10});
    c.SetPen({kBlue, 3, PenStyle::Solid, RasterMode::CopyPen});
    c.MoveTo(0, 9);
    c.LineTo(9, 0);
    EXPECT_EQ(Changed(first).size(), 25u);
    EXPECT_GT(Changed(c.Image()).size(), 50u);
}

TEST(RasterCanvas, UnknownStylesAndModesDrawAsSolidCopy) {
    const QImage known = Draw(30, 10, [](Canvas& c) {
        c.SetPen(ThinPen(kRed));
        c.MoveTo(1, 5);
        c.LineTo(29, 5);
    });
    const QImage unknown = Draw(30, 10, [](Canvas& c) {
        // Out-of-range style and mode values must draw as a solid pen in copy mode.
        c.SetPen({kRed, 1, PenStyle(77), RasterMode(200)});
        c.MoveTo(1, 5);
        c.LineTo(29, 5);
    });
    EXPECT_EQ(test::CountDifferentPixels(known, unknown), 0);
}

// Values from damaged files: the canvas neither crashes nor hangs, and what
// lies on the device is still drawn as it should be.
TEST(RasterCanvas, FarAwayAndHugeValuesAreHarmless) {
    constexpr int kW = 64, kH = 48;
    // This cross-hatched reference shows what any fill covering the whole device must match. The
    // comparison also requires the hatch to be anchored to the device rather than to each shape.
    const QImage hatched = Draw(kW, kH, [](Canvas& c) {
        c.SetBrush({kRed, BrushStyle::Cross, {}});
        c.FillRect({0, 0, kW, kH});
    });
    // Each vertex is at or near the 32-bit limits, yet the triangle contains the whole 64x48
    // device.
    const DevicePoint farTriangle[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, 20}, {30, INT32_MAX}};  // holds the device
    const DevicePoint farBezier[] = {{INT32_MIN, 0}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}, {INT32_MAX, 0}};
    QImage green(3, 3, QImage::Format_RGB32);
    green.fill(Qt::green);
    const Bitmap greenBitmap = BitmapFromImage(green);
    // The all-green reference is drawn by giving Draw a green background and leaving the callback
    // empty.
    const QImage allGreen = Draw(
        kW, kH, [](Canvas&) {}, 0x00FF00);

    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        std::function<void(const QImage&)> check;
    };
    // Each case draws on a fresh 64x48 canvas through Draw. Its check then inspects only the
    // device pixels.
    const Case cases[] = {
        {"horizontal line from end to end", [](Canvas& c) { c.MoveTo(INT32_MIN, 10), c.LineTo(INT32_MAX, 10); },
         [](const QImage& img) {
             PixelSet row;
             for (int x = 0; x < kW; ++x) row.insert({x, 10});
             // A line across the whole 32-bit range must still cover exactly every column of row
             // 10.
             EXPECT_EQ(Changed(img), row);
         }},
        {"diagonal from corner to corner",
         [](Canvas& c) { c.MoveTo(INT32_MIN, INT32_MIN), c.LineTo(INT32_MAX, INT32_MAX); },
         [](const QImage& img) {
             PixelSet diagonal;
             for (int k = 0; k < kH; ++k) diagonal.insert({k, k});
             // The device is 64 wide but only 48 tall, so the diagonal reaches (47,47) and ends
             // there.
             EXPECT_EQ(Changed(img), diagonal);
         }},
        {"origins at the extremes",
         [](Canvas& c) {
             // Adding the viewport origin and subtracting the window origin moves logical x by
             // INT32_MIN - INT32_MAX and logical y by INT32_MAX - INT32_MIN. Even the largest
             // logical rectangle lands wholly off the device.
             c.SetWindowOrigin({INT32_MAX, INT32_MIN});
             c.SetViewportOrigin({INT32_MIN, INT32_MAX});
             c.MoveTo(INT32_MAX, 10), c.LineTo(0, 0);
             c.FillRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
         },
         [](const QImage& img) { EXPECT_TRUE(Changed(img).empty()); }},
        // Origins that carry a 32-bit rectangle past the range of int once
        // moved to the device: to the right of it and far to its left.
        {"spans whose device columns leave the range of int",
         [](Canvas& c) {
             c.SetBrush({kRed, BrushStyle::Solid, {}});
             c.SetPen({kRed, 5, PenStyle::Solid, RasterMode::CopyPen});
             // With the window origin at INT32_MIN, logical column 0 lands at device column
             // 2147483648, past the range of int. With the origin at INT32_MAX, everything up to
             // logical -10 lands far to the left. Nothing may appear.
             c.SetWindowOrigin({INT32_MIN, 0});
             c.FillRect({0, 0, INT32_MAX, kH});
             c.MoveTo(0, 10), c.LineTo(INT32_MAX, 10);
             c.SetWindowOrigin({INT32_MAX, 0});
             c.FillRect({INT32_MIN, 0, -10, kH});
             c.MoveTo(INT32_MIN, 10), c.LineTo(-10, 10);
         },
         [](const QImage& img) { EXPECT_TRUE(Changed(img).empty()); }},
        {"filled polygon and ellipses around the device",
         [&](Canvas& c) {
             // Every shape here either covers the whole device with the same cross brush or passes
             // outside it, so the picture must equal the hatched reference.
             c.SetBrush({kRed, BrushStyle::Cross, {}});
             c.Polygon(farTriangle);
             c.Ellipse({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
             c.Ellipse({-1000000, -1000000, 1000030, 1000030});
             c.Pie({-3000000, -3000000, 3000000, 3000000}, {0, -5}, {-5, 0});
         },
         [&](const QImage& img) { EXPECT_EQ(test::CountDifferentPixels(img, hatched), 0); }},
        {"pen wider than everything, in xor mode",
         [](Canvas& c) {
             // An INT32_MAX-wide pen covers the device. In xor mode each pixel must be flipped
             // exactly once to end up changed.
             c.SetPen({kWhite, INT32_MAX, PenStyle::Solid, RasterMode::XorPen});
             c.MoveTo(10, 10), c.LineTo(20, 20);
         },
         [&](const QImage& img) { EXPECT_EQ(int(Changed(img).size()), kW * kH); }},
        {"far curves",
         [&](Canvas& c) {
             // The ellipse's top edge passes near row 5, inside the device, and both rays point
             // above its centre. Some of the arc must be drawn, as must the beziers whose control
             // points sit at the limits.
             c.Arc({-300000, 5, 300000, 600005}, {INT32_MAX, 0}, {INT32_MIN, 0});
             c.PolyBezier(farBezier);
             c.SetPen({kBlue, 9, PenStyle::Solid, RasterMode::CopyPen});
             c.PolyBezier(farBezier);
         },
         [](const QImage& img) { EXPECT_FALSE(Changed(img).empty()); }},
        {"far clip polygon holding the device",
         [&](Canvas& c) {
             // The clip triangle contains the device, so the clipped fill must cover everything.
             // The flood fill then repaints with the same device-anchored hatch, which changes
             // nothing.
             c.SetClipPolygon(farTriangle);
             c.SetBrush({kRed, BrushStyle::Cross, {}});
             c.FillRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
             c.FloodFill({5, 5}, 0x123456);
         },
         [&](const QImage& img) { EXPECT_EQ(test::CountDifferentPixels(img, hatched), 0); }},
        {"picture stretched beyond the device",
         [&](Canvas& c) {
             // The first stretch covers the device in green. The second has reversed corners and a
             // source whose bottom-left colour, green, is all of it, so every pixel is left out.
             c.StretchDraw({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, greenBitmap);
             c.StretchDrawTransparent({INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, greenBitmap);
         },
         [&](const QImage& img) { EXPECT_EQ(test::CountDifferentPixels(img, allGreen), 0); }},
        {"huge fonts",
         [](Canvas& c) {
             CanvasFont f;
             // INT32_MIN, INT32_MAX and 0 heights are each combined with extreme point size and
             // escapement. Text is drawn both at the origin and at the far corner of the
             // coordinate range.
             for (int32_t h : {INT32_MIN, INT32_MAX, 0}) {
                 f.height = h;
                 f.pointSize = INT32_MIN;
                 f.escapement = INT32_MAX;
                 c.SetFont(f);
                 c.SetBrushStyle(BrushStyle::Hollow);
                 c.TextOut({0, 0}, "Huge");
                 c.TextOut({INT32_MAX, INT32_MIN}, "Huge");
                 const CanvasSize size = c.TextExtent("Huge");
                 EXPECT_GT(size.cx, 0);
                 // The extent must stay positive, and the height must stay within the
                 // kMaxFontPixels limit plus a fifth for the cell.
                 EXPECT_LE(size.cy, kMaxFontPixels * 12 / 10);
             }
         },
         [](const QImage&) {}},
    };
    for (const Case& k : cases) {
        // SCOPED_TRACE names the case in any failure raised by its draw or check lambdas.
        SCOPED_TRACE(k.name);
        k.check(Draw(kW, kH, k.draw));
    }
}

}  // namespace
}  // namespace krvvu
