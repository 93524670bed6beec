/*
 * Copies the measuring mode and text options from the settings into the shared view state, and
 * resets the zoom to the mode's reference zoom.
 */
#include "draw/ViewSetup.h"

#include "draw/ViewState.h"
#include "settings/Settings.h"

namespace krvvu {

void SetUpMeasuringMode(bool metric) {
    ViewState& v = View();
    v.metricMode = metric;
    v.referenceZoom = metric ? 25 : 32;
    v.zoomSetting = v.referenceZoom;
    ApplyZoomSetting();
}

void SetUpViewFromSettings(const Settings& s) {
    View().textScaling = s.textScaling;
    View().showMMDesignations = s.showMmDesignations;
    SetUpMeasuringMode(s.metricMode);
}

}  // namespace krvvu
