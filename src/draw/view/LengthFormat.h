// Lengths in plan units as text: feet and inches, decimal inches or feet,
// millimetres, decimetres, centimetres or metres, and the small picture-format
// conversion of reals that these texts are built with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace krvvu {

struct ViewState;

// A real formatted by a picture such as "0", "0.0", "00.0", "0.00" or "000":
// the zeros before the point give the least number of integer digits, those
// after it the exact number of decimals (other picture characters are not
// supported and are ignored). The real is first read to 15 significant digits
// and then rounded to the decimals, both times half away from zero, as the
// platform's conversion does (so 2.675 gives "2.68"). A negative value gets a
// "-" unless every printed digit is zero. NaN and infinities give "NAN",
// "INF" and "-INF".
std::string FormatFloatPicture(double value, std::string_view picture);

// A length a >= 0 in plan units split into inches at r units per inch.
struct InchSplit {
    int64_t wholeInches = 0;
    int64_t feet = 0;
    int64_t inchRemainder = 0;  // whole inches beyond the feet, 0..11
    int64_t numerator = 0;      // fraction of an inch, reduced while both are even
    int64_t denominator = 1;
    friend bool operator==(const InchSplit&, const InchSplit&) = default;
};
InchSplit SplitInches(int64_t a, int32_t r);
// With r = the view's reference zoom.
InchSplit SplitInches(const ViewState& view, int64_t a);

// What a length text depends on besides the length itself.
struct LengthFormatOptions {
    bool metricMode = false;
    int32_t referenceZoom = 32;
    bool convertDims = false;
    bool showMMDesignations = true;
};
LengthFormatOptions LengthFormatOptionsFromView(const ViewState& view);

// usaType: 0 feet and inches, 1 inches with fractions, 2 decimal inches,
// 3 decimal feet. metricUnit: 0 mm, 1 dm, 2 cm, 3 m. With convertDims the
// length is shown in the other measuring system.
std::string FormatLength(int32_t v, int usaType, int metricUnit, const LengthFormatOptions& options);
// With the options of the current view.
std::string FormatLength(const ViewState& view, int32_t v, int usaType, int metricUnit);

// A real number of inches as whole inches and a reduced fraction in r-ths,
// e.g. "0  1/2" for 0.5 and " 2 " for 2 (the per-pixel label's layout).
std::string FormatFraction(double x, int32_t r);
// With r = the view's reference zoom.
std::string FormatFraction(const ViewState& view, double x);

}  // namespace krvvu
