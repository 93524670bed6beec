// The view state and the conversions between plan units and
// device units that every renderer uses.
//
// A plan unit is 1/32 inch in USA mode and 1 mm in metric mode. Device units
// are pixels of the view (or printer units while a page is printed). The
// divisor Z (zoomDivisor) is the number of plan units per device unit;
// conversions divide with truncation toward zero, so plan coordinates
// -Z+1 .. Z-1 all land on device 0.
//
// Integer products and quotients are computed in 64 bits and wrapped to 32
// bits, as 32-bit arithmetic would give (INT32_MIN div -1 stays INT32_MIN);
// reals turned into integers round half to even and are clamped to the int32
// range (see Geometry.h).
#pragma once

#include <cstdint>
#include <string>

#include "draw/geometry/Geometry.h"
#include "plan/ElementRec.h"

namespace krvvu {

struct ViewState {
    bool metricMode = false;
    // R: 32 in USA mode, 25 in metric mode.
    int32_t referenceZoom = 32;
    // The zoom the user asked for, in plan units per pixel.
    int32_t zoomSetting = 32;
    // Z: plan units per device unit; 1 while the print set-up is open.
    int32_t zoomDivisor = 32;
    // Device point shown at the top-left corner of the view.
    PlanPoint viewOrigin;
    // Ruler zero in device units; also the zero of the cursor read-outs.
    PlanPoint rulerZero;
    bool printing = false;
    bool previewActive = false;
    // The part of the real size the detailed preview draws texts at (its
    // zoom); 1 everywhere else.
    float previewFraction = 1.0f;
    // Printer units per device unit while a page is printed.
    float printScaleX = 1.0f;
    float printScaleY = 1.0f;
    // Show every length in the other measuring system (not a stored setting).
    bool convertDims = false;
    // Copies of two settings values, kept here so that the conversions need
    // no settings code: "Text Scaling" (0 automatic, 1 never, 2 always) and
    // "Show MM Designations".
    int32_t textScaling = 0;
    bool showMMDesignations = true;
    friend bool operator==(const ViewState&, const ViewState&) = default;
};

// (x div Z, y div Z); with Z = 0 the point is returned unchanged.
PlanPoint PlanToDevice(const ViewState& view, PlanPoint p);
// v div Z; a Z of 0 is first set to 1 in the view.
int32_t PlanToDeviceValue(ViewState& view, int32_t v);
// Each edge divided by Z; a Z of 0 is first set to 1 in the view state.
IntRect PlanRectToDevice(ViewState& view, IntRect r);
PlanPoint DeviceToPlan(const ViewState& view, PlanPoint p);
int32_t DeviceToPlanValue(const ViewState& view, int32_t v);

// A size in pixels at the reference zoom turned into pixels at the current
// zoom: round(v * (R / Z)).
int32_t ScaleByReference(const ViewState& view, int32_t v);
// Font height at the current zoom by the "Text Scaling" mode. Mode 0 gives a
// negative height (character height, not cell height) that never grows past
// the stored height.
int32_t ScaleTextHeight(const ViewState& view, int32_t h);

// Device units to printer units while printing; unchanged otherwise.
int32_t PrintX(const ViewState& view, int32_t v);
int32_t PrintY(const ViewState& view, int32_t v);
PlanPoint PrintPoint(const ViewState& view, PlanPoint p);
// While printing: BegPt, EndPt and the points in use replaced by their
// PrintPoint. Meant for a renderer's own copy of an element.
void PrintScaleElement(const ViewState& view, ElementRec& r);

// The allowed zoom nearest to v for the measuring mode.
int32_t SnapZoomValue(int32_t v, bool metricMode);
// Snaps zoomSetting to the allowed list of the current mode.
void SnapZoom(ViewState& view);
// Metric mode snaps first; then Z = zoomSetting, or 1 when that is 0.
void ApplyZoomSetting(ViewState& view);

// The two status read-outs for the mouse at view pixel (x, y): plan
// position from the ruler zero, formatted with the given USA type and
// centimetres.
struct CursorReadout {
    std::string x;  // " X = ..."
    std::string y;  // " Y = ..."
};
CursorReadout ShowCursorPosition(const ViewState& view, int32_t x, int32_t y, int usaType);

}  // namespace krvvu
