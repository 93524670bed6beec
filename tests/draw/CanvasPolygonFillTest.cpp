// A filled polygon's fill and its one-pixel outline meet: no fill pixel lies
// outside the area the outline pixels bound, and every pixel the outline
// encloses is filled as the fill rule says, without gaps along the edges.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "draw/canvas/CanvasScan.h"
#include "draw/canvas/RasterCanvas.h"

namespace krvvu {
namespace {

constexpr ColourRef kBlack = 0, kRed = 0x0000FF;
constexpr int kSize = 90;

bool Is(const QImage& img, int x, int y, ColourRef c) {
    const QRgb p = img.pixel(x, y);
    return (ColourRef(qRed(p)) | ColourRef(qGreen(p)) << 8 | ColourRef(qBlue(p)) << 16) == c;
}

// Winding number of the polygon around (x, y); nullopt when the point is
// within a pixel of an edge, where the rounding of the outline decides.
std::optional<int> WindingAround(const std::vector<DevicePoint>& poly, int x, int y) {
    int winding = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const DevicePoint p = poly[i], q = poly[(i + 1) % poly.size()];
        const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((x - p.x) * dx + (y - p.y) * dy) / len2, 0.0, 1.0) : 0.0;
        if (std::hypot(p.x + t * dx - x, p.y + t * dy - y) <= 1.0) return std::nullopt;
        // A crossing of the ray to the right, counted by the edge's direction.
        if ((p.y <= y) != (q.y <= y) && p.x + (y - p.y) * dx / dy > x) winding += q.y > p.y ? 1 : -1;
    }
    return winding;
}

// Checks a picture of the polygon filled in red and outlined in black against
// the outline drawn alone.
void ExpectFillMeetsOutline(const QImage& filled, const QImage& outlineOnly, const std::vector<DevicePoint>& poly,
                            bool winding) {
    std::vector<uint8_t> outline(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            outline[y * kSize + x] = Is(outlineOnly, x, y, kBlack);
            EXPECT_EQ(Is(filled, x, y, kBlack), bool(outline[y * kSize + x])) << "outline pixel " << x << "," << y;
        }
    // The areas the outline separates (4-connected, as a one-pixel line
    // steps diagonally): each is filled wholly or not at all.
    std::vector<int> area(kSize * kSize, -1);
    int areas = 0;
    for (int start = 0; start < kSize * kSize; ++start) {
        if (outline[start] || area[start] >= 0) continue;
        std::vector<int> stack{start}, members;
        area[start] = areas;
        bool border = false;
        std::optional<int> around;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            members.push_back(i);
            const int x = i % kSize, y = i / kSize;
            border |= x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
            if (!around) around = WindingAround(poly, x, y);
            for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
                const int j = ny * kSize + nx;
                if (!outline[j] && area[j] < 0) area[j] = areas, stack.push_back(j);
            }
        }
        ++areas;
        int red = 0;
        for (int i : members) red += Is(filled, i % kSize, i / kSize, kRed);
        const int x0 = members[0] % kSize, y0 = members[0] / kSize;
        if (border) {
            EXPECT_EQ(red, 0) << "fill outside the outline, in the area of " << x0 << "," << y0;
            continue;
        }
        EXPECT_TRUE(red == 0 || red == int(members.size()))
            << red << " of " << members.size() << " pixels filled in the area of " << x0 << "," << y0;
        if (around) {
            const bool inside = winding ? *around != 0 : *around % 2 != 0;
            EXPECT_EQ(red > 0, inside) << "area of " << x0 << "," << y0 << " winding " << *around;
        }
    }
}

struct PolygonCase {
    const char* name;
    std::vector<DevicePoint> points;
};

const PolygonCase kPolygons[] = {
    {"45 degree edges", {{20, 10}, {50, 40}, {35, 55}, {5, 25}}},
    {"the same backwards", {{5, 25}, {35, 55}, {50, 40}, {20, 10}}},
    {"rectangle", {{10, 10}, {60, 10}, {60, 40}, {10, 40}}},
    {"triangle", {{8, 60}, {40, 5}, {70, 72}}},
    {"shallow and steep", {{5, 30}, {80, 20}, {74, 48}, {9, 52}, {12, 41}}},
    {"concave", {{10, 10}, {75, 10}, {75, 75}, {42, 30}, {10, 75}}},
    {"star", {{45, 3}, {67, 79}, {6, 30}, {84, 30}, {23, 79}}},
    {"crossed bow tie", {{10, 10}, {80, 70}, {80, 10}, {10, 70}}},
};

TEST(RasterCanvas, FilledPolygonsMeetTheirOutline) {
    for (const PolygonCase& k : kPolygons) {
        SCOPED_TRACE(k.name);
        auto draw = [&](BrushStyle brush) {
            RasterCanvas c(kSize, kSize);
            c.SetPen({kBlack, 1, PenStyle::Solid, RasterMode::CopyPen});
            c.SetBrush({kRed, brush, {}});
            c.Polygon(k.points);
            return c.Image();
        };
        ExpectFillMeetsOutline(draw(BrushStyle::Solid), draw(BrushStyle::Hollow), k.points, false);
    }
}

// Both fill rules of the scanner against the same outline: the canvas fills
// odd-even; the non-zero rule fills the star's middle as well.
TEST(PolygonScanner, BothFillRulesMeetTheOutline) {
    for (const PolygonCase& k : kPolygons) {
        for (const scan::FillRule rule : {scan::FillRule::OddEven, scan::FillRule::NonZero}) {
            SCOPED_TRACE(::testing::Message() << k.name << (rule == scan::FillRule::NonZero ? " non-zero" : ""));
            RasterCanvas outline(kSize, kSize), filled(kSize, kSize);
            std::vector<scan::Point64> pts;
            for (const DevicePoint& p : k.points) pts.push_back({p.x, p.y});
            scan::PolygonScanner scanner;
            filled.SetBrush({kRed, BrushStyle::Solid, {}});
            scanner.Scan(pts, kSize, kSize, rule, [&](int y, int x0, int x1) { filled.FillRect({x0, y, x1, y + 1}); });
            for (RasterCanvas* c : {&outline, &filled}) {
                c->SetBrushStyle(BrushStyle::Hollow);
                c->Polygon(k.points);
            }
            ExpectFillMeetsOutline(filled.Image(), outline.Image(), k.points, rule == scan::FillRule::NonZero);
        }
    }
}

}  // namespace
}  // namespace krvvu
