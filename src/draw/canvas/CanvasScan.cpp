#include "draw/canvas/CanvasScan.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace krvvu::scan {

void EllipseTrace::Trace(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    left_ = left, top_ = top, right_ = right;
    const size_t rows = size_t(bottom - top + 1);
    start_.assign(rows, INT64_MAX);
    end_.assign(rows, INT64_MIN);
    auto mark = [&](int64_t x, int64_t y) {
        if (y < top || y > bottom) return;
        const size_t r = size_t(y - top);
        const int64_t rx = x - left;
        start_[r] = std::min(start_[r], rx);
        end_[r] = std::max(end_[r], rx);
    };
    // A. Zingl's integer ellipse in a rectangle ("A Rasterizing Algorithm for
    // Drawing Curves", 2012). Only the left half is recorded: x0 + x1 stays
    // left + right throughout, so the right half is the mirror image.
    int64_t a = right - left, b = bottom - top, b1 = b & 1;
    int64_t dx = 4 * (1 - a) * b * b, dy = 4 * (b1 + 1) * a * a;
    int64_t err = dx + dy + b1 * a * a;
    int64_t x0 = left, x1 = right;
    int64_t y0 = top + (b + 1) / 2, y1 = y0 - b1;
    a = 8 * a * a;
    b1 = 8 * b * b;
    do {
        mark(x0, y0);
        mark(x0, y1);
        const int64_t e2 = 2 * err;
        if (e2 <= dy) {
            ++y0, --y1;
            err += dy += a;
        }
        if (e2 >= dx || 2 * err > dy) {
            ++x0, --x1;
            err += dx += b1;
        }
    } while (x0 <= x1);
    while (y0 - y1 <= b) {  // the tips of very flat ellipses
        mark(x0 - 1, y0++);
        mark(x0 - 1, y1--);
    }
    // Every row gets a pixel from the tracer; guard anyway so that a row
    // never holds an empty run.
    for (size_t r = 0; r < rows; ++r)
        if (start_[r] > end_[r]) start_[r] = end_[r] = (right - left) / 2;
}

int64_t PolygonScanner::Ceil(double v) {
    const double c = std::ceil(v);
    if (c <= double(INT64_MIN / 2)) return INT64_MIN / 2;
    if (c >= double(INT64_MAX / 2)) return INT64_MAX / 2;
    return int64_t(c);
}

bool PolygonScanner::Prepare(std::span<const Point64> polygon, int height, int& y0, int& y1) {
    edges_.clear();
    active_.clear();
    nextEdge_ = 0;
    const size_t n = polygon.size();
    if (n < 3) return false;
    int64_t lowest = INT64_MAX, highest = INT64_MIN;
    for (size_t i = 0; i < n; ++i) {
        Point64 p = polygon[i], q = polygon[(i + 1) % n];
        if (p.y == q.y) continue;
        const int direction = p.y < q.y ? 1 : -1;
        if (p.y > q.y) std::swap(p, q);
        // Rows p.y .. q.y-1: the top end counts, the bottom one does not.
        const int64_t first = std::clamp<int64_t>(p.y, 0, height), end = std::clamp<int64_t>(q.y, 0, height);
        if (first == end) continue;
        edges_.push_back(
            {int(first), int(end), double(p.x), double(p.y), double(q.x - p.x) / double(q.y - p.y), direction});
        lowest = std::min(lowest, first);
        highest = std::max(highest, end);
    }
    if (edges_.empty()) return false;
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.yFirst < b.yFirst; });
    y0 = int(lowest), y1 = int(highest);
    return true;
}

void PolygonScanner::RowCrossings(int y) {
    while (nextEdge_ < edges_.size() && edges_[nextEdge_].yFirst <= y) active_.push_back(nextEdge_++);
    std::erase_if(active_, [&](size_t e) { return edges_[e].yEnd <= y; });
    xs_.clear();
    for (size_t e : active_) {
        const Edge& edge = edges_[e];
        xs_.push_back({edge.x0 + (y - edge.y0) * edge.dxdy, edge.direction});
    }
    std::sort(xs_.begin(), xs_.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
}

}  // namespace krvvu::scan
