/*
 * Configures a view from settings: metric views get reference zoom 25, others 32, and the zoom
 * setting is reset to that value before ApplyZoomSetting.
 */
#include "draw/view/ViewSetup.h"

#include "draw/view/ViewState.h"
#include "settings/Settings.h"

namespace krvvu {

void SetUpMeasuringMode(ViewState& v, bool metric) {
    v.metricMode = metric;
    v.referenceZoom = metric ? 25 : 32;
    v.zoomSetting = v.referenceZoom;
    ApplyZoomSetting(v);
}

void SetUpViewFromSettings(ViewState& view, const Settings& s) {
    view.textScaling = s.textScaling;
    view.showMMDesignations = s.showMmDesignations;
    SetUpMeasuringMode(view, s.metricMode);
}

}  // namespace krvvu
