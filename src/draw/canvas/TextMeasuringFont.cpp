/*
 * Turns point sizes into negative pixel heights and measures text at the fixed 96 dpi screen
 * resolution. The Qt font is rebuilt from the stored font on each measurement.
 */
#include "draw/canvas/TextMeasuringFont.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/canvas/CanvasQt.h"

namespace krvvu {

// 10 points at 96 dpi is 13.33 pixels, which rounds to 13 and gives -13.
int32_t FontHeightForPoints(int32_t points, int dpi) {
    const double pixels = std::round(double(points) * dpi / 72.0);
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(-pixels, lo, hi));
}

void TextMeasuringFont::SetPointSize(int32_t points) {
    font_.pointSize = points;
    font_.height = FontHeightForPoints(points, kScreenDpi);
}

CanvasSize TextMeasuringFont::TextExtent(std::string_view text) const {
    const QFontMetrics fm(MakeQFont(font_, kScreenDpi));
    return {fm.horizontalAdvance(QString::fromLatin1(text.data(), qsizetype(text.size()))), fm.height()};
}

}  // namespace krvvu
