// Pixel-exact scan conversion for the raster canvas, in the platform's rules:
// one-pixel lines without their end pixel, ellipses traced within their box,
// polygon fills that meet their outline, and a bounded flood fill. All work
// is limited to the device, so geometry far outside it costs nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace krvvu::scan {

struct Point64 {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const Point64&, const Point64&) = default;
};

// Calls plot(x, y, i) for every pixel of the one-pixel line from a to b,
// without b's pixel, that lies in 0 <= x < width, 0 <= y < height; i is the
// pixel's place along the whole line (for pen styles). Returns the number of
// pixels the whole line has. On each step the major coordinate moves by one
// and the minor one follows the exact line, rounding halves toward a.
template <class Plot>
int64_t LinePixels(Point64 a, Point64 b, int width, int height, Plot&& plot) {
    const int64_t adx = std::llabs(b.x - a.x), ady = std::llabs(b.y - a.y);
    const int64_t sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
    if (n == 0) return 0;
    // Only the steps whose major coordinate is on the device matter.
    const int64_t major0 = xMajor ? a.x : a.y, smaj = xMajor ? sx : sy, limit = xMajor ? width : height;
    int64_t i0, i1;
    if (smaj > 0) {
        i0 = -major0, i1 = limit - major0;
    } else {
        i0 = major0 - limit + 1, i1 = major0 + 1;
    }
    i0 = i0 < 0 ? 0 : i0;
    i1 = i1 > n ? n : i1;
    if (i0 >= i1) return n;
    // Minor offset at step i: floor((2 i m + n - 1) / 2n), kept incrementally.
    const __int128 num = __int128(2) * i0 * m + n - 1;
    int64_t off = int64_t(num / (2 * n));
    int64_t rem = int64_t(num % (2 * n));
    const int64_t minor0 = xMajor ? a.y : a.x, smin = xMajor ? sy : sx, minorLimit = xMajor ? height : width;
    for (int64_t i = i0; i < i1; ++i) {
        const int64_t major = major0 + smaj * i, minor = minor0 + smin * off;
        if (minor >= 0 && minor < minorLimit) {
            if (xMajor)
                plot(int(major), int(minor), i);
            else
                plot(int(minor), int(major), i);
        }
        rem += 2 * m;
        if (rem >= 2 * n) rem -= 2 * n, ++off;
    }
    return n;
}

// The outline of the ellipse inscribed in the pixel box left..right,
// top..bottom (inclusive), as one run of pixels per row on the left side; the
// right side is its mirror image about (left + right) / 2.
class EllipseTrace {
public:
    // Largest box side Trace takes; larger ellipses go through TraceRows.
    static constexpr int64_t kMaxSide = 1 << 15;

    // Walks the whole outline: every row of the box, in time and memory
    // proportional to the box.
    void Trace(int64_t left, int64_t top, int64_t right, int64_t bottom);
    // The same pixels, for the rows firstRow..lastRow of the box only. Each
    // row is found from the ellipse's equation in exact integer arithmetic,
    // so the cost follows the number of rows asked for, not the box size
    // (boxes up to 2^34 pixels a side).
    void TraceRows(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t firstRow, int64_t lastRow);

    // The traced rows; Bottom() < Top() when none.
    int64_t Top() const { return top_; }
    int64_t Bottom() const { return top_ + int64_t(start_.size()) - 1; }
    // Left run of row y: start..end, inclusive.
    int64_t RunStart(int64_t y) const { return left_ + start_[size_t(y - top_)]; }
    int64_t RunEnd(int64_t y) const { return left_ + end_[size_t(y - top_)]; }
    int64_t Mirror(int64_t x) const { return left_ + right_ - x; }

private:
    int64_t left_ = 0, top_ = 0, right_ = 0;
    std::vector<int64_t> start_, end_;  // relative to left_
};

enum class FillRule {
    OddEven,  // inside where a ray from the point crosses the outline an odd number of times
    NonZero,  // inside where the outline winds around the point
};

// Spans of a polygon fill. Vertex (x, y) is the pixel (x, y), as for the
// one-pixel outline that runs through the vertices' pixels, and pixel (x, y)
// is inside when the point (x, y) is; a pixel on an edge counts as inside
// when the edge is on its left or above it. The fill then ends where the
// outline is drawn: it never reaches beyond the outline's pixels and leaves
// no gap before them, at any slope, and a rectangle covers left..right-1,
// top..bottom-1.
class PolygonScanner {
public:
    // out(y, x0, x1) for each span x0..x1-1 on the device, row by row.
    template <class Emit>
    void Scan(std::span<const Point64> polygon, int width, int height, FillRule rule, Emit&& out) {
        int y0, y1;
        if (!Prepare(polygon, height, y0, y1)) return;
        for (int y = y0; y < y1; ++y) {
            RowCrossings(y);
            int winding = 0;
            for (size_t k = 0; k + 1 < xs_.size(); ++k) {
                winding += rule == FillRule::OddEven ? 1 - 2 * (winding & 1) : xs_[k].direction;
                if (winding == 0) continue;
                const int64_t a = std::max<int64_t>(Ceil(xs_[k].x), 0);
                const int64_t b = std::min<int64_t>(Ceil(xs_[k + 1].x), width);
                if (a < b) out(y, int(a), int(b));
            }
        }
    }

private:
    struct Edge {
        int yFirst, yEnd;  // rows it crosses: yFirst..yEnd-1
        double x0, y0, dxdy;
        int direction;  // +1 downward, -1 upward
    };
    struct Crossing {
        double x;
        int direction;
    };
    static int64_t Ceil(double v);
    bool Prepare(std::span<const Point64> polygon, int height, int& y0, int& y1);
    void RowCrossings(int y);

    std::vector<Edge> edges_;
    std::vector<size_t> active_;
    size_t nextEdge_ = 0;
    std::vector<Crossing> xs_;
};

// The 4-connected area around (x, y) of pixels for which fillable(x, y)
// holds, reported as spans out(y, x0, x1) (x1 outside), each pixel once.
// Memory is bounded by the device size.
class FloodScanner {
public:
    template <class Fillable, class Emit>
    void Fill(int width, int height, int x, int y, Fillable&& fillable, Emit&& out);

private:
    struct Seed {
        int x, y;
    };
    std::vector<uint8_t> visited_;
    std::vector<Seed> stack_;
};

template <class Fillable, class Emit>
void FloodScanner::Fill(int width, int height, int x, int y, Fillable&& fillable, Emit&& out) {
    if (x < 0 || y < 0 || x >= width || y >= height || !fillable(x, y)) return;
    visited_.assign(size_t(width) * size_t(height), 0);
    stack_.clear();
    stack_.push_back({x, y});
    auto open = [&](int px, int py) { return !visited_[size_t(py) * width + px] && fillable(px, py); };
    while (!stack_.empty()) {
        const Seed s = stack_.back();
        stack_.pop_back();
        if (!open(s.x, s.y)) continue;
        int left = s.x, right = s.x + 1;
        while (left > 0 && open(left - 1, s.y)) --left;
        while (right < width && open(right, s.y)) ++right;
        uint8_t* row = &visited_[size_t(s.y) * width];
        for (int i = left; i < right; ++i) row[i] = 1;
        out(s.y, left, right);
        // One seed per run of open pixels in the rows above and below.
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            bool inRun = false;
            for (int i = left; i < right; ++i) {
                const bool o = open(i, ny);
                if (o && !inRun) stack_.push_back({i, ny});
                inRun = o;
            }
        }
    }
}

}  // namespace krvvu::scan
