// The thirteen zoom steps of each drawing mode, the hints of their buttons
// and the per-pixel text of the status panel.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace krvvu {

inline constexpr int kZoomSteps = 13;
// The step the zoom bar starts on and the one a zoom outside the table shows.
inline constexpr int kDefaultZoomStep = 5;

class ZoomTable {
public:
    // Fills the table for the mode. A table filled before only gets its zoom
    // values rewritten, which is all a table holds.
    void Fill(bool metric);
    bool Filled() const { return filled_; }
    bool Metric() const { return metric_; }
    // The zoom of step s (plan units per pixel); 0 for a step outside 0..12.
    int32_t Zoom(int s) const;
    // The first step whose zoom equals z, or -1.
    int StepOf(int32_t z) const;
    // Below step 0's zoom or above step 12's.
    bool Outside(int32_t z) const;

private:
    std::array<int32_t, kZoomSteps> zoom_{};
    bool filled_ = false;
    bool metric_ = false;
};

// The hint of step button s for the mode.
QString ZoomStepHint(int s, bool metric);

// "25 mm per pixel" in metric mode; in USA mode the fraction of an inch of
// zoomStepValue / r with its leading "0" dropped, the inch mark and " per pixel".
QString PerPixelText(int32_t zoomStepValue, bool metric, int32_t r);

}  // namespace krvvu
