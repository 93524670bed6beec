/*
 * Turns a door width in plan units into the text written along its opening, in feet and inches or
 * in a metric unit. The text form depends on the view's measuring mode and the dimension settings.
 * Both the width in the chosen system and the width converted to the other system are built. The
 * context overload only gathers these settings.
 */
#include "draw/render/DoorDimText.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "draw/geometry/Geometry.h"
#include "draw/render/DrawContext.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

constexpr char kFeetMark = '\'';
constexpr char kInchMark = '"';

std::string_view UnitName(int metricUnit) {
    static constexpr std::string_view kNames[] = {"mm", "dm", "cm", "m"};
    return metricUnit >= 0 && metricUnit <= 3 ? kNames[metricUnit] : std::string_view();
}

}  // namespace

std::string DoorDimText(int32_t w, int usaType, int metricUnit, const LengthFormatOptions& options) {
    std::string primary;
    std::string converted;
    if (!options.metricMode) {
        // x is the width in inches.
        const double x = double(w) / double(options.referenceZoom);
        // Whole inches are rounded, the feet cut: the remainder may reach 12.
        const int64_t n = RoundInt(x);
        const int64_t ft = TruncInt(x / 12);
        // For example, x = 47.7 gives n = 48 and ft = 3, so r = 12 and the text reads 3' 12".
        const int64_t r = n - 12 * ft;
        switch (usaType) {
        case 0:
            // With no whole feet the text still starts with the space, for example " 8\"".
            primary = (ft > 0 ? std::to_string(ft) + kFeetMark : std::string()) + " " + std::to_string(r) + kInchMark;
            break;
        case 1:
            primary = std::to_string(n) + kInchMark;
            break;
        case 2:
            primary = FormatFloatPicture(x, "0.00") + kInchMark;
            break;
        case 3:
            primary = FormatFloatPicture(x / 12, "0.00") + kFeetMark;
            break;
        default:
            break;
        }
        // The centimetres come from the rounded whole inches n, not from x.
        converted = FormatFloatPicture(double(n) * 2.54, "000") + "cm";
    } else {
        // An empty suffix is used when designations are off or the unit is outside 0..3. Such a
        // unit also leaves primary empty.
        const std::string suffix(options.showMMDesignations ? UnitName(metricUnit) : std::string_view());
        switch (metricUnit) {
        case 0:
            primary = FormatFloatPicture(double(w), "000") + suffix;
            break;
        case 1:
            primary = FormatFloatPicture(std::fabs(double(w)) * 0.01, "0.0") + suffix;
            break;
        case 2:
            primary = FormatFloatPicture(double(w) * 0.1, "00.0") + suffix;
            break;
        case 3:
            primary = FormatFloatPicture(double(w) * 0.001, "0.00") + suffix;
            break;
        default:
            break;
        }
        // 0.03937 is inches per millimetre, so w = 900 gives about 35.4 before formatting.
        converted = FormatFloatPicture(double(w) * 0.03937, "000") + kInchMark;
    }
    // Both strings are always built; convertDims only chooses which one is returned.
    return options.convertDims ? converted : primary;
}

std::string DoorDimText(DrawContext& ctx, int32_t w) {
    const DimensionStyle& dim = ctx.settings.dim;
    return DoorDimText(w, dim.usaType, dim.metricUnit, LengthFormatOptionsFromView(ctx.view));
}

}  // namespace krvvu
