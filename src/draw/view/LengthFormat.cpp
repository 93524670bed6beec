#include "draw/view/LengthFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "draw/geometry/Geometry.h"
#include "draw/view/ViewState.h"

namespace krvvu {

namespace {

constexpr char kFeetMark = '\'';
constexpr char kInchMark = '"';

// Rounds the significant digits to `keep` digits, half away from zero.
// `exponent` is the power of ten of the place just left of the first digit
// (value = 0.DIGITS x 10^exponent); a carry out of the first digit adds a
// leading "1" and raises it.
void RoundDigits(std::string& digits, int keep, int& exponent) {
    if (keep < 0) {
        // The rounding place lies left of every digit: the value rounds to 0.
        digits.clear();
        return;
    }
    if (size_t(keep) >= digits.size()) return;
    const bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (!up) return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        if (digits[size_t(i)] != '9') {
            ++digits[size_t(i)];
            break;
        }
        digits[size_t(i)] = '0';
    }
    if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++exponent;
    }
}

int64_t TruncInt64(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exact as a double; anything at or beyond it is clamped.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// While both are even, both are halved; a numerator of 0 ends with
// denominator 1. A denominator of 0 is left alone (it would never end).
void ReduceFraction(int64_t& numerator, int64_t& denominator) {
    while (denominator != 0 && numerator % 2 == 0 && denominator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
}

// Right-aligned in a field of `width` characters, then cut to at most `keep`
// characters (the first ones), as a fixed-length text field holds it.
std::string Field(int64_t v, size_t width, size_t keep) {
    std::string s = std::to_string(v);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    if (s.size() > keep) s.resize(keep);
    return s;
}

std::string_view MetricUnitName(int metricUnit) {
    switch (metricUnit) {
    case 0:
        return "mm";
    case 1:
        return "dm";
    case 2:
        return "cm";
    case 3:
        return "m";
    default:
        return "";
    }
}

}  // namespace

std::string FormatFloatPicture(double value, std::string_view picture) {
    int minIntegerDigits = 0;
    int decimals = 0;
    bool afterPoint = false;
    for (char c : picture) {
        if (c == '.') afterPoint = true;
        if (c == '0') ++(afterPoint ? decimals : minIntegerDigits);
    }
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    // 18 significant digits, correctly rounded from the binary value:
    // "d.ddddddddddddddddde+XX".
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 17);
    int exponent = std::atoi(buf + 20) + 1;  // value = 0.DIGITS x 10^exponent

    RoundDigits(digits, 15, exponent);
    RoundDigits(digits, exponent + decimals, exponent);

    // The scaled integer value x 10^decimals as a digit string.
    std::string scaled = digits;
    const int wanted = exponent + decimals;
    if (wanted > int(scaled.size())) scaled.append(size_t(wanted - int(scaled.size())), '0');
    const size_t firstNonZero = scaled.find_first_not_of('0');
    scaled.erase(0, firstNonZero == std::string::npos ? scaled.size() : firstNonZero);
    const bool allZero = scaled.empty();

    const size_t minLength = size_t(minIntegerDigits + decimals);
    if (scaled.size() < minLength) scaled.insert(0, minLength - scaled.size(), '0');
    if (scaled.size() < size_t(decimals)) scaled.insert(0, size_t(decimals) - scaled.size(), '0');

    std::string out;
    if (value < 0 && !allZero) out += '-';
    out.append(scaled, 0, scaled.size() - size_t(decimals));
    if (decimals > 0) {
        out += '.';
        out.append(scaled, scaled.size() - size_t(decimals), std::string::npos);
    }
    return out;
}

InchSplit SplitInches(int64_t a, int32_t r) {
    const double x = double(a) / double(r);
    const double whole = std::trunc(x);
    const double feet = std::trunc(x * (1.0 / 12.0));
    InchSplit s;
    s.wholeInches = TruncInt64(whole);
    s.feet = TruncInt64(feet);
    s.inchRemainder = TruncInt64(whole - 12.0 * feet);
    s.numerator = RoundInt((x - whole) * r);
    s.denominator = r;
    ReduceFraction(s.numerator, s.denominator);
    return s;
}

InchSplit SplitInches(const ViewState& view, int64_t a) {
    return SplitInches(a, view.referenceZoom);
}

LengthFormatOptions LengthFormatOptionsFromView(const ViewState& view) {
    return {view.metricMode, view.referenceZoom, view.convertDims, view.showMMDesignations};
}

std::string FormatLength(int32_t v, int usaType, int metricUnit, const LengthFormatOptions& options) {
    const std::string suffix(options.showMMDesignations ? MetricUnitName(metricUnit) : std::string_view());
    const double r = options.referenceZoom;
    const int64_t m = std::llabs(int64_t(v));
    std::string primary;
    std::string converted;
    if (!options.metricMode) {
        const InchSplit s = SplitInches(m, options.referenceZoom);
        std::string fraction;
        if (s.numerator > 0) {
            fraction += ' ';
            fraction += std::to_string(s.numerator);
            fraction += '/';
            fraction += std::to_string(s.denominator);
        }
        switch (usaType) {
        case 0:
            if (s.feet > 0) primary = std::to_string(s.feet) + kFeetMark;
            primary += ' ';
            primary += std::to_string(s.inchRemainder) + fraction + kInchMark;
            break;
        case 1:
            primary = std::to_string(s.wholeInches) + fraction + kInchMark;
            break;
        case 2:
            primary = FormatFloatPicture(double(m) / r, "0.00") + kInchMark;
            break;
        case 3:
            primary = FormatFloatPicture(double(m) / r / 12, "0.00") + kFeetMark;
            break;
        default:
            break;
        }
        switch (metricUnit) {
        case 0:
            converted = FormatFloatPicture(v / r * 25.4, "0") + suffix;
            break;
        case 1:
            converted = FormatFloatPicture(v / r * 0.254, "0.0") + suffix;
            break;
        case 2:
            converted = FormatFloatPicture(v / r * 2.54, "0.0") + suffix;
            break;
        case 3:
            converted = FormatFloatPicture(v / r * 0.0254, "0.00") + suffix;
            break;
        default:
            break;
        }
    } else {
        const double a = v;
        switch (metricUnit) {
        case 0:
            primary = FormatFloatPicture(std::fabs(a), "0") + suffix;
            break;
        case 1:
            primary = FormatFloatPicture(std::fabs(a) * 0.01, "0.0") + suffix;
            break;
        case 2:
            primary = FormatFloatPicture(std::fabs(a) * 0.1, "00.0") + suffix;
            break;
        case 3:
            primary = FormatFloatPicture(std::fabs(a) * 0.001, "0.00") + suffix;
            break;
        default:
            break;
        }
        converted = FormatFloatPicture(a * 0.03937, "000") + kInchMark;
    }
    // The converted text carries its own sign from the signed value.
    if (v < 0) primary.insert(primary.begin(), '-');
    return options.convertDims ? converted : primary;
}

std::string FormatLength(const ViewState& view, int32_t v, int usaType, int metricUnit) {
    return FormatLength(v, usaType, metricUnit, LengthFormatOptionsFromView(view));
}

std::string FormatFraction(double x, int32_t r) {
    const double whole = std::trunc(x);
    int64_t numerator = RoundInt(double(r) * (x - whole));
    int64_t denominator = r;
    ReduceFraction(numerator, denominator);
    const int64_t wholeValue = TruncInt64(whole);
    std::string text = wholeValue == 0 ? std::string("0") : Field(wholeValue, 2, 4);
    text += ' ';
    if (numerator != 0) text += Field(numerator, 2, 2) + "/" + Field(denominator, 0, 2);
    return text;
}

std::string FormatFraction(const ViewState& view, double x) {
    return FormatFraction(x, view.referenceZoom);
}

}  // namespace krvvu
