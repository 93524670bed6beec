// Ellipses, arcs and pies far larger than the device: the pixels in view are
// the ones the outline tracer gives for small ellipses, wherever the view is
// and however large the curve.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include "draw/canvas/CanvasScan.h"
#include "draw/canvas/RasterCanvas.h"

namespace krvvu {
namespace {

constexpr ColourRef kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF;
constexpr int kW = 160, kH = 120;

using PixelSet = std::set<std::pair<int64_t, int64_t>>;  // logical x, y

bool Is(const QImage& img, int x, int y, ColourRef c) {
    const QRgb p = img.pixel(x, y);
    return (ColourRef(qRed(p)) | ColourRef(qGreen(p)) << 8 | ColourRef(qBlue(p)) << 16) == c;
}

// The pixels of colour c, in logical coordinates of a view whose top-left device pixel is `origin`.
PixelSet OfColour(const QImage& img, DevicePoint origin, ColourRef c) {
    PixelSet out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Is(img, x, y, c)) out.insert({int64_t(origin.x) + x, int64_t(origin.y) + y});
    return out;
}

QImage DrawAt(DevicePoint origin, const std::function<void(Canvas&)>& draw) {
    RasterCanvas c(kW, kH);
    c.SetWindowOrigin(origin);
    draw(c);
    return c.Image();
}

TEST(EllipseRows, GiveTheWholeWalksPixels) {
    auto same = [](int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t first, int64_t last) {
        scan::EllipseTrace whole, rows;
        whole.Trace(left, top, right, bottom);
        rows.TraceRows(left, top, right, bottom, first, last);
        const int64_t from = std::max(top, first), to = std::min(bottom, last);
        if (rows.Top() != from || rows.Bottom() != std::max(to, from - 1))
            return ::testing::AssertionFailure() << "rows " << rows.Top() << ".." << rows.Bottom();
        for (int64_t y = from; y <= to; ++y)
            if (rows.RunStart(y) != whole.RunStart(y) || rows.RunEnd(y) != whole.RunEnd(y))
                return ::testing::AssertionFailure()
                       << "row " << y << ": " << rows.RunStart(y) << ".." << rows.RunEnd(y) << ", walk gives "
                       << whole.RunStart(y) << ".." << whole.RunEnd(y);
        return ::testing::AssertionSuccess();
    };
    // Every small box, every row, wherever it lies.
    for (int64_t a = 0; a <= 40; ++a)
        for (int64_t b = 0; b <= 40; ++b) EXPECT_TRUE(same(-7, 3, -7 + a, 3 + b, -100, 100)) << a << "x" << b;
    // Boxes just under the size the walk is used for, whole and in windows
    // (round, flat, thin, and windows across the middle, the tips and the 45 degree parts).
    const int64_t m = scan::EllipseTrace::kMaxSide - 1;
    const std::array<int64_t, 4> boxes[] = {{0, 0, m, m},        {-5000, 100, m - 5000, 100 + m / 3}, {0, 0, m, 3},
                                            {0, 0, m, 1},        {1 << 20, 0, (1 << 20) + 2, m},      {0, -m, 17000, 0},
                                            {0, 0, m - 1, m - 2}};
    for (const auto& [l, t, r, b] : boxes) {
        EXPECT_TRUE(same(l, t, r, b, t - 3, b + 3)) << l << "," << t << "," << r << "," << b;
        for (const double at : {0.0, 0.1, 0.146, 0.3, 0.5, 0.85, 0.99})
            for (const int64_t rows : {1, 7, 400}) {
                const int64_t first = t + int64_t(at * double(b - t));
                EXPECT_TRUE(same(l, t, r, b, first, first + rows - 1))
                    << l << "," << t << "," << r << "," << b << " from row " << first;
            }
    }
}

// Views onto the ellipse in box (pixel box left..right-1, top..bottom-1):
// the device's top-left corner in logical coordinates, chosen so that the
// outline runs through the view at the given angle from the centre.
std::vector<DevicePoint> ViewsAround(const CanvasRect& box) {
    const double cx = (double(box.left) + box.right - 1) / 2, cy = (double(box.top) + box.bottom - 1) / 2;
    const double a = (double(box.right) - box.left - 1) / 2, b = (double(box.bottom) - box.top - 1) / 2;
    std::vector<DevicePoint> views;
    for (const double degrees : {0.0, 20.0, 45.0, 60.0, 89.0, 90.0, 135.0, 200.0, 270.0}) {
        const double t = degrees * std::numbers::pi / 180;
        views.push_back(
            {int32_t(std::lround(cx + a * std::cos(t))) - kW / 2, int32_t(std::lround(cy - b * std::sin(t))) - kH / 2});
    }
    return views;
}

// Over the size the whole walk is used for, the view shows exactly what the
// walk gives: outline pixels in the pen colour, the pixels between the left
// and right outline in the brush colour, and without a pen the fill of the
// one pixel smaller box.
TEST(RasterCanvas, LargeEllipsesShowTheTracersPixels) {
    const CanvasRect boxes[] = {
        {0, 0, 40001, 40001}, {-20000, 5, 20000, 30007}, {0, 0, 50000, 6}, {100, -300, 103, 40000}};
    for (const CanvasRect& box : boxes) {
        scan::EllipseTrace outlineTrace, bareTrace;
        outlineTrace.Trace(box.left, box.top, box.right - 1, box.bottom - 1);
        bareTrace.Trace(box.left, box.top, box.right - 2, box.bottom - 2);
        for (const DevicePoint view : ViewsAround(box)) {
            SCOPED_TRACE(::testing::Message() << "box " << box.left << "," << box.top << "," << box.right << ","
                                              << box.bottom << " view at " << view.x << "," << view.y);
            const QImage outlined = DrawAt(view, [&](Canvas& c) {
                c.SetBrush({kRed, BrushStyle::Solid, {}});
                c.Ellipse(box);
            });
            const QImage bare = DrawAt(view, [&](Canvas& c) {
                c.SetPen({kBlack, 1, PenStyle::Invisible, RasterMode::CopyPen});
                c.SetBrush({kRed, BrushStyle::Solid, {}});
                c.Ellipse(box);
            });
            PixelSet pen, brush, bareBrush;
            for (int64_t y = view.y; y < view.y + kH; ++y) {
                if (y >= outlineTrace.Top() && y <= outlineTrace.Bottom()) {
                    const int64_t s0 = outlineTrace.RunStart(y), s1 = outlineTrace.RunEnd(y);
                    for (int64_t x = view.x; x < view.x + kW; ++x) {
                        if ((x >= s0 && x <= s1) || (x >= outlineTrace.Mirror(s1) && x <= outlineTrace.Mirror(s0)))
                            pen.insert({x, y});
                        else if (x > s1 && x < outlineTrace.Mirror(s1))
                            brush.insert({x, y});
                    }
                }
                if (y >= bareTrace.Top() && y <= bareTrace.Bottom())
                    for (int64_t x = view.x; x < view.x + kW; ++x)
                        if (x >= bareTrace.RunStart(y) && x <= bareTrace.Mirror(bareTrace.RunStart(y)))
                            bareBrush.insert({x, y});
            }
            EXPECT_EQ(OfColour(outlined, view, kBlack), pen);
            EXPECT_EQ(OfColour(outlined, view, kRed), brush);
            EXPECT_EQ(OfColour(bare, view, kRed), bareBrush);
        }
    }
}

// A circle of radius R about the logical origin: its box and how far a pixel
// centre is from it, from the circle's own equation.
CanvasRect CircleBox(int32_t r) {
    return {-r, -r, r + 1, r + 1};
}
double OffCircle(int64_t x, int64_t y, int32_t r) {
    return std::abs(std::sqrt((long double)(x)*x + (long double)(y)*y) - r);
}

TEST(RasterCanvas, HugeCirclesLieOnTheirCircle) {
    for (const int32_t r : {17000, 50000, 1000000000}) {
        for (const DevicePoint view : ViewsAround(CircleBox(r))) {
            SCOPED_TRACE(::testing::Message() << "radius " << r << " view at " << view.x << "," << view.y);
            const QImage img = DrawAt(view, [&](Canvas& c) {
                c.SetBrush({kRed, BrushStyle::Solid, {}});
                c.Ellipse(CircleBox(r));
            });
            const PixelSet outline = OfColour(img, view, kBlack);
            EXPECT_GE(outline.size(), size_t(kH / 2)) << "the circle passes through the view";
            for (auto [x, y] : outline) EXPECT_LE(OffCircle(x, y, r), 0.75) << "outline pixel " << x << "," << y;
            // Away from the outline's band: the brush inside, nothing outside.
            int wrong = 0;
            std::string first;
            for (int64_t y = view.y; y < view.y + kH; ++y)
                for (int64_t x = view.x; x < view.x + kW; ++x) {
                    const bool in = std::sqrt((long double)(x)*x + (long double)(y)*y) < r;
                    if (OffCircle(x, y, r) <= 0.75 || Is(img, int(x - view.x), int(y - view.y), in ? kRed : kWhite))
                        continue;
                    if (wrong++ == 0)
                        first = (in ? "inside pixel " : "outside pixel ") + std::to_string(x) + "," + std::to_string(y);
                }
            EXPECT_EQ(wrong, 0) << "first: " << first;
        }
    }
}

TEST(RasterCanvas, WideAndStyledPensFollowHugeCircles) {
    struct PenCase {
        CanvasPen pen;
        double band;  // how far from the circle its pixels may lie
    };
    const PenCase pens[] = {{{kBlack, 9, PenStyle::Solid, RasterMode::CopyPen}, 5.5},
                            {{kBlack, 1, PenStyle::DashDot, RasterMode::CopyPen}, 1.0},
                            {{kBlack, 4, PenStyle::Solid, RasterMode::NotXorPen}, 3.0}};
    for (const int32_t r : {17000, 50000, 1000000000}) {
        for (const PenCase& p : pens) {
            for (const DevicePoint view : ViewsAround(CircleBox(r))) {
                SCOPED_TRACE(::testing::Message() << "radius " << r << " pen width " << p.pen.width << " style "
                                                  << int(p.pen.style) << " view at " << view.x << "," << view.y);
                const QImage img = DrawAt(view, [&](Canvas& c) {
                    c.SetPen(p.pen);
                    c.SetBrushStyle(BrushStyle::Hollow);
                    c.Ellipse(CircleBox(r));
                });
                // Drawn on white, not-xor black gives black as well.
                const PixelSet drawn = OfColour(img, view, kBlack);
                EXPECT_GE(drawn.size(), size_t(kH / 3));
                for (auto [x, y] : drawn) EXPECT_LE(OffCircle(x, y, r), p.band) << x << "," << y;
            }
        }
    }
}

TEST(RasterCanvas, ArcsOfHugeCirclesAppearWhereTheyPass) {
    const int32_t r = 1000000000;
    // The upper half, from the east ray to the west one; the view is at its top.
    const DevicePoint east{r, 0}, west{-r, 0}, view{-kW / 2, -r - kH / 2};
    struct PenCase {
        CanvasPen pen;
        double band;  // how far from the circle its pixels may lie
    };
    const PenCase pens[] = {{{kBlack, 1, PenStyle::Solid, RasterMode::CopyPen}, 0.75},
                            {{kBlack, 1, PenStyle::Dash, RasterMode::CopyPen}, 1.0},
                            {{kBlack, 7, PenStyle::Solid, RasterMode::CopyPen}, 4.5}};
    for (const PenCase& p : pens) {
        for (const bool pie : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "pen width " << p.pen.width << " style " << int(p.pen.style) << (pie ? " pie" : " arc"));
            auto draw = [&](DevicePoint from, DevicePoint to) {
                return OfColour(DrawAt(view,
                                       [&](Canvas& c) {
                                           c.SetPen(p.pen);
                                           c.SetBrushStyle(BrushStyle::Hollow);
                                           if (pie)
                                               c.Pie(CircleBox(r), from, to);
                                           else
                                               c.Arc(CircleBox(r), from, to);
                                       }),
                                view, kBlack);
            };
            const PixelSet upper = draw(east, west);
            EXPECT_GE(upper.size(), size_t(kW / 2));
            for (auto [x, y] : upper) EXPECT_LE(OffCircle(x, y, r), p.band) << x << "," << y;
            EXPECT_TRUE(draw(west, east).empty()) << "the lower half is far below the view";
        }
    }
    // Both halves in xor mode make the whole circle, each pixel once.
    const auto both = OfColour(DrawAt(view,
                                      [&](Canvas& c) {
                                          c.SetPen({kWhite, 1, PenStyle::Solid, RasterMode::XorPen});
                                          c.Arc(CircleBox(r), {r, -7}, {-3, -r});
                                          c.Arc(CircleBox(r), {-3, -r}, {r, -7});
                                      }),
                               view, kBlack);
    const auto circle = OfColour(DrawAt(view,
                                        [&](Canvas& c) {
                                            c.SetBrushStyle(BrushStyle::Hollow);
                                            c.Ellipse(CircleBox(r));
                                        }),
                                 view, kBlack);
    EXPECT_FALSE(circle.empty());
    EXPECT_EQ(both, circle);
}

}  // namespace
}  // namespace krvvu
