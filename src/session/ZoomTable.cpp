/*
 * Holds the zoom values of both drawing modes as fixed thirteen-entry tables and copies one into a
 * ZoomTable on Fill. Steps are looked up in that table, and the free functions build the button
 * hint and the status panel's per-pixel text from a step or a zoom value.
 */
#include "session/ZoomTable.h"

#include "draw/view/LengthFormat.h"

namespace krvvu {

namespace {

// Both tables rise from step 0 to step 12, which Outside relies on when it tests only the first
// and last entries.
constexpr std::array<int32_t, kZoomSteps> kUsaZooms = {1, 2, 4, 8, 16, 32, 64, 96, 128, 256, 512, 1024, 2048};
constexpr std::array<int32_t, kZoomSteps> kMetricZooms = {1, 5, 10, 25, 50, 100, 125, 150, 200, 225, 250, 500, 750};

constexpr std::array<const char*, kZoomSteps> kUsaHints = {
    "1/32\"", "1/16\"", "1/8\"", "1/4\"", "1/2\"", "1\"", "2\"", "3\"", "4\"", "8\"", "16\"", "32\"", "64\"",
};
constexpr std::array<const char*, kZoomSteps> kMetricHints = {
    " 1 mm",   " 5 mm",   " 10 mm",  " 25 mm", " 50 mm",  " 100 mm", " 125 mm",
    " 150 mm", " 200 mm", " 225 mm", "250 mm", " 500 mm", " 750 mm",
};

}  // namespace

void ZoomTable::Fill(bool metric) {
    zoom_ = metric ? kMetricZooms : kUsaZooms;
    metric_ = metric;
    filled_ = true;
}

int32_t ZoomTable::Zoom(int s) const {
    return s >= 0 && s < kZoomSteps ? zoom_[size_t(s)] : 0;
}

// A linear search over the thirteen entries, so when a zoom appears more than once the lowest
// matching step is returned.
int ZoomTable::StepOf(int32_t z) const {
    for (int s = 0; s < kZoomSteps; ++s)
        if (zoom_[size_t(s)] == z) return s;
    return -1;
}

bool ZoomTable::Outside(int32_t z) const {
    return z < zoom_.front() || z > zoom_.back();
}

QString ZoomStepHint(int s, bool metric) {
    if (s < 0 || s >= kZoomSteps) return {};
    // The USA hints put a blank after the colon; the metric ones carry their
    // own (the 250 mm hint has none).
    if (metric) return QStringLiteral("Min cursor moves:") + QLatin1String(kMetricHints[size_t(s)]);
    return QStringLiteral("Min cursor moves: ") + QLatin1String(kUsaHints[size_t(s)]);
}

QString PerPixelText(int32_t zoomStepValue, bool metric, int32_t r) {
    if (metric) return QString::number(zoomStepValue) + QStringLiteral(" mm per pixel");
    // A zero r would divide by zero below, so it falls back to 32.
    if (r == 0) r = 32;
    QString text = QString::fromStdString(FormatFraction(double(zoomStepValue) / r, r));
    if (text.startsWith(QLatin1Char('0'))) text.remove(0, 1);
    return text + QStringLiteral("\" per pixel");
}

}  // namespace krvvu
