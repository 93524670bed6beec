/*
 * Supplies the DOS conversion's number rules: rounding half to even with clamping, strict decimal
 * and integer parsing, fixed-width field slicing and polar geometry. The geometry works in screen
 * coordinates where y grows downward, so y is negated to keep angles counter-clockwise.
 */
#include "plan/DosNumbers.h"

#include <cmath>
#include <numbers>

namespace krvvu {

namespace {

constexpr double kLimit = 1152921504606846976.0;  // 2^60

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int64_t RoundEven(double v) {
    if (std::isnan(v)) return 0;
    // Values at or beyond the limit clamp to it, infinities included; 1e30 gives 2^60.
    if (v >= kLimit) return int64_t(kLimit);
    if (v <= -kLimit) return -int64_t(kLimit);
    // nearbyint rounds half to even in the default rounding mode, which this
    // program never changes.
    return int64_t(std::nearbyint(v));
}

std::optional<double> ParseDecimal(std::string_view s) {
    s = Trimmed(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double value = 0, scale = 1;
    bool digits = false, point = false;
    for (char c : s) {
        if (IsDigit(c)) {
            digits = true;
            // Fraction digits are added at falling scales: "2.75" gives 2 + 7*0.1 + 5*0.01. "5."
            // and ".5" are accepted, while a lone "." or sign has no digits and yields nothing.
            if (point) {
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int64_t> ParseInteger(std::string_view s) {
    s = Trimmed(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        // Checked before multiplying so value*10+digit cannot pass INT64_MAX;
        // "-9223372036854775808" is therefore refused.
        if (value > (INT64_MAX - (c - '0')) / 10) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::string_view TextField(std::string_view s, size_t start, size_t width) {
    // substr clips the width, so ("abc", 1, 5) gives "bc".
    if (start >= s.size()) return {};
    return s.substr(start, width);
}

DosPoint PolarFrom(DosPoint p, double radians, double d) {
    // At 90 degrees with d 10, starting from (0,0), the result is (0,-10), which points up the
    // screen.
    return {p.x + RoundEven(std::cos(radians) * d), p.y + RoundEven(-std::sin(radians) * d)};
}

double HeadingTo(DosPoint p, DosPoint q) {
    constexpr double pi = std::numbers::pi;
    const double dy = -(double(q.y) - double(p.y));
    const double dx = double(q.x) - double(p.x);
    // Quadrants are picked by sign so the result spans -pi..pi; dx -1 with dy 0 falls to the lower
    // branch and gives -pi.
    if (dy > 0) {
        if (dx > 0) return std::atan(dy / dx);
        if (dx < 0) return std::atan(dy / dx) + pi;
        return pi / 2;
    }
    if (dx > 0) return std::atan(dy / dx);
    if (dx < 0) return std::atan(dy / dx) - pi;
    return -pi / 2;
}

double DegreesToRadians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace krvvu
