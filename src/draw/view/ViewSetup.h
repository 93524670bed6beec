// Copies the settings the drawing code reads into the view state and makes
// the unit set-up of the measuring mode (reference zoom and zoom).
#pragma once

namespace krvvu {

struct Settings;
struct ViewState;

// R = 32 (USA) or 25 (metric), zoom = R, then the zoom is applied.
void SetUpMeasuringMode(ViewState& view, bool metric);
// The mode set-up plus the settings values the view state keeps copies of.
void SetUpViewFromSettings(ViewState& view, const Settings& s);

}  // namespace krvvu
