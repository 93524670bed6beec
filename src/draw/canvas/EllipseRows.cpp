// EllipseTrace::TraceRows: the rows of the traced ellipse outline without
// walking to them.
//
// Trace walks the lower-left quarter of the outline from the left tip down to
// the bottom, one pixel at a time, deciding each step by the sign of the
// ellipse's equation at neighbouring lattice points. The walk keeps no other
// memory: where it goes next depends only on where it is. Here the same
// decisions are made, but long straight runs are crossed in one search (a row
// run or a column run ends where a monotone sign test turns), and the walk is
// started close to the rows asked for: from a point known to lie at or before
// the walk's true position and from one known to lie at or after it. The step
// rule is monotone, so the true walk stays between the two; once they meet,
// the walk from there on is exact.
//
// Coordinates are doubled and relative to the centre, so that they are whole
// numbers for every box: X = 2x - (left + right), Y = 2y - (top + bottom),
// with a = right - left and b = bottom - top. The equation is
// F(X, Y) = b^2 X^2 + a^2 Y^2 - a^2 b^2, whose terms reach 2^140 for the
// largest boxes; it is evaluated in 256-bit unsigned integers.
#include <algorithm>
#include <utility>
#include <vector>

#include "draw/canvas/CanvasScan.h"

namespace krvvu::scan {

namespace {

using U128 = unsigned __int128;

struct U256 {
    U128 lo = 0, hi = 0;
    friend auto operator<=>(const U256& p, const U256& q) { return p.hi != q.hi ? p.hi <=> q.hi : p.lo <=> q.lo; }
    friend bool operator==(const U256&, const U256&) = default;
};

U256 Add(U256 p, U256 q) {
    U256 r;
    r.lo = p.lo + q.lo;
    r.hi = p.hi + q.hi + (r.lo < p.lo ? 1 : 0);
    return r;
}

U256 Mul(U128 x, U128 y) {
    const uint64_t x0 = uint64_t(x), x1 = uint64_t(x >> 64), y0 = uint64_t(y), y1 = uint64_t(y >> 64);
    U256 r{U128(x0) * y0, U128(x1) * y1};
    for (const U128 middle : {U128(x0) * y1, U128(x1) * y0}) r = Add(r, U256{middle << 64, middle >> 64});
    return r;
}

U128 Square(int64_t v) {
    const U128 m = v < 0 ? U128(-(__int128)v) : U128(v);
    return m * m;
}

constexpr int64_t kEnded = INT64_MAX;  // the walk has left the quarter

// The quarter walk of one ellipse. A position (X, Y) is a pixel of the walk;
// X runs from -a up to XMax() in steps of 2, Y from b & 1 down to b.
class QuarterWalk {
public:
    QuarterWalk(int64_t a, int64_t b)
        : a_(a), b_(b), a2_(U128(a) * U128(a)), b2_(U128(b) * U128(b)), twoA2B2_(Add(Mul(a2_, b2_), Mul(a2_, b2_))) {}

    int64_t XMax() const { return a_ & 1 ? -1 : 0; }
    int64_t FirstY() const { return b_ & 1; }

    // The walk steps down from (X, Y) when F(X+2, Y) + F(X+2, Y+2) <= 0.
    bool StepsDown(int64_t x, int64_t y) const { return Sign(x + 2, x + 2, y, y + 2) <= 0; }
    // It steps right when F(X, Y+2) + F(X+2, Y+2) >= 0, or when it steps down
    // and would not step down again from the pixel below.
    bool StepsRight(int64_t x, int64_t y, bool down) const {
        return Sign(x, x + 2, y + 2, y + 2) >= 0 || (down && Sign(x + 2, x + 2, y + 2, y + 4) > 0);
    }

    // Where the walk, arriving in row y at x, leaves the row downward
    // (kEnded when it runs out of the quarter first). F(X+2, .) falls while
    // X + 2 < 0 and rises after, so the test holds on one interval of X.
    int64_t RowExit(int64_t x, int64_t y) const {
        if (x > XMax()) return kEnded;
        if (StepsDown(x, y)) return x;
        const int64_t peak = -2 - (a_ & 1);  // the X nearest -2
        if (x >= peak) return kEnded;
        const int64_t found = FirstTrue(x + 2, peak, [&](int64_t v) { return StepsDown(v, y); });
        return found <= peak ? found : kEnded;
    }

    // Where the walk, arriving in column x at row y with a step down due
    // there, leaves the column: at the first row whose right-step test
    // holds, no later than `limit` (returned when it does not hold before).
    // That is the first row where F(X, Y+2) + F(X+2, Y+2) >= 0, or the last
    // one where it still steps down, whichever comes first; both tests move
    // one way as Y grows.
    int64_t ColumnExit(int64_t x, int64_t y, int64_t limit) const {
        const int64_t right = FirstTrue(y, limit, [&](int64_t v) { return Sign(x, x + 2, v + 2, v + 2) >= 0; });
        const int64_t lastDown = FirstTrue(y, limit, [&](int64_t v) { return !StepsDown(x, v + 2); });
        return std::min({right, lastDown, limit});
    }

    // Follows the walk from (x, y) to the row target and returns where it
    // enters that row, or kEnded.
    int64_t EntryOfRow(int64_t x, int64_t y, int64_t target) const {
        while (y < target) {
            const bool down = StepsDown(x, y);
            if (!down) {  // along the row (a step right is then certain)
                x = RowExit(x + 2, y);
                if (x == kEnded) return kEnded;
                continue;
            }
            if (!StepsRight(x, y, true)) {  // down the column
                y = ColumnExit(x, y + 2, target);
                continue;
            }
            x += 2, y += 2;
            if (x > XMax()) return kEnded;
        }
        return x;
    }

    // Where the walk enters row y (kEnded when it has left the quarter).
    int64_t EntryOfRow(int64_t y) const {
        for (int64_t back = 16;; back *= 16) {
            const int64_t y0 = y - 2 * back;
            if (y0 <= FirstY()) return EntryOfRow(-a_, FirstY(), y);
            // The walk enters row y0 at or after where it leaves row y0 - 2
            // at the earliest; no row y0 - 2 exit means it ended before.
            const int64_t low = RowExit(-a_, y0 - 2);
            if (low == kEnded) return kEnded;
            // It enters row y0 at or before a column it cannot leave before
            // row y0: one where neither right-step test holds in row y0 - 2.
            const int64_t peak = -2 - (a_ & 1);
            const int64_t inside = RowExit(-a_, y0);
            const int64_t narrow = FirstTrue(-a_, peak, [&](int64_t v) { return Sign(v, v + 2, y0, y0) < 0; });
            const int64_t high = std::max(inside, narrow);
            if (inside == kEnded || high > peak) continue;
            const int64_t first = EntryOfRow(low, y0, y);
            if (first == EntryOfRow(high, y0, y)) return first;
        }
    }

private:
    // Sign of F(x1, y1) + F(x2, y2) as b^2 (x1^2 + x2^2) + a^2 (y1^2 + y2^2) - 2 a^2 b^2.
    int Sign(int64_t x1, int64_t x2, int64_t y1, int64_t y2) const {
        const U256 sum = Add(Mul(b2_, Square(x1) + Square(x2)), Mul(a2_, Square(y1) + Square(y2)));
        return sum < twoA2B2_ ? -1 : sum == twoA2B2_ ? 0 : 1;
    }

    // The first of lo, lo + 2, ..., hi where test holds (it holds from there
    // on); hi + 2 when it never does.
    template <class Test>
    static int64_t FirstTrue(int64_t lo, int64_t hi, Test&& test) {
        if (hi < lo) return hi + 2;
        int64_t l = 0, h = (hi - lo) / 2 + 1;
        while (l < h) {
            const int64_t m = l + (h - l) / 2;
            if (test(lo + 2 * m))
                h = m;
            else
                l = m + 1;
        }
        return lo + 2 * l;
    }

    int64_t a_, b_;
    U128 a2_, b2_;
    U256 twoA2B2_;
};

}  // namespace

void EllipseTrace::TraceRows(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t firstRow,
                             int64_t lastRow) {
    left_ = left, right_ = right;
    top_ = std::max(top, firstRow);
    const int64_t last = std::min(bottom, lastRow);
    start_.clear();
    end_.clear();
    const int64_t a = right - left, b = bottom - top, middle = top + bottom;
    if (last < top_ || a < 0 || b < 0) return;
    // Lower-quarter rows needed: |2y - (top + bottom)| over the rows asked for.
    const int64_t y0 = 2 * top_ - middle, y1 = 2 * last - middle;
    const int64_t lowest = y0 <= 0 && y1 >= 0 ? (b & 1) : std::min(std::abs(y0), std::abs(y1));
    const int64_t highest = std::max(std::abs(y0), std::abs(y1));

    const QuarterWalk walk(a, b);
    const int64_t xMax = walk.XMax();
    std::vector<std::pair<int64_t, int64_t>> runs;  // per lower-quarter row, doubled X
    runs.reserve(size_t((highest - lowest) / 2 + 1));
    int64_t x = walk.EntryOfRow(lowest);
    for (int64_t y = lowest; y <= highest; y += 2) {
        if (x == kEnded) {  // past the walk, Trace finishes the tip straight down
            runs.emplace_back(xMax, xMax);
            continue;
        }
        const int64_t exit = walk.RowExit(x, y);
        if (exit == kEnded) {
            runs.emplace_back(x, xMax);
            x = kEnded;
            continue;
        }
        runs.emplace_back(x, exit);
        x = exit + (walk.StepsRight(exit, y, true) ? 2 : 0);
        if (x > xMax) x = kEnded;
    }
    for (int64_t y = top_; y <= last; ++y) {
        const auto& [from, to] = runs[size_t((std::abs(2 * y - middle) - lowest) / 2)];
        start_.push_back((from + a) / 2);
        end_.push_back((to + a) / 2);
    }
}

}  // namespace krvvu::scan
