// The arithmetic of printing to scale: from the printer's resolution and
// paper, the page margins and the plan's size to a ratio 1:N, the two print
// factors (printer pixels per plan unit) the drawing applies while it
// prints, and the place of the plan on the page. Plain values and free
// functions: no printer, no window; the callers read the printer into a
// PrinterMetrics and hand the results to the drawing context.
//
// Paper, margin and printed sizes are inches. A plan unit is 1/32 inch in
// USA mode and 1 mm in metric mode; the print arithmetic counts 25.4 mm per
// inch so that 1:N is exact in both modes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace krvvu {

// What the printer reports, in printer pixels.
struct PrinterMetrics {
    int pageW = 0;  // printable area
    int pageH = 0;
    int dpiX = 0;  // pixels per inch
    int dpiY = 0;
    int physW = 0;  // the whole sheet
    int physH = 0;
    int offX = 0;  // unprintable strip at the left and the top
    int offY = 0;
};

// Always inches.
struct PageMargins {
    double top = 0.8;
    double left = 0.8;
    double right = 0.8;
    double bottom = 0.8;
    bool operator==(const PageMargins&) const = default;
};
inline constexpr double kDefaultMargin = 0.8;

// The plan's extent in plan units over the elements on visible layers.
struct PlanExtent {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
};

// Everything a recomputation reads.
struct GeometryInputs {
    PrinterMetrics printer;
    PageMargins margins;
    PlanExtent extent;
    bool metricMode = false;
    // "Print Scale Correction", percent, for the two axes.
    int correctionX = 100;
    int correctionY = 100;
    int screenDpiX = 96;
    int screenDpiY = 96;
};

inline constexpr int kPresetCount = 5;
struct PresetScale {
    const char* imperialCaption;
    int imperialN;
    const char* metricCaption;
    int metricN;
};
extern const std::array<PresetScale, kPresetCount> kPresetScales;
int PresetN(int preset, bool metricMode);

// The manual ratio entry's range and start.
inline constexpr int kMinManualRatio = 10;
inline constexpr int kMaxManualRatio = 10000;
inline constexpr int kDefaultManualRatio = 100;

struct PrintGeometry {
    // Printer and paper.
    int pageW = 0, pageH = 0;
    int dpiX = 0, dpiY = 0;  // after the scale correction
    int physW = 0, physH = 0;
    int offX = 0, offY = 0;
    int unprintR = 0, unprintB = 0;
    double paperW = 0, paperH = 0;  // sheet, inches (centimetres in metric mode): bounds the margin entries
    double availW = 0, availH = 0;  // room inside the margins, inches
    int screenDpiX = 96, screenDpiY = 96;

    // Plan and scale.
    PlanExtent extent;
    double planW = 1, planH = 1;  // inches at 1:1
    int n = 0;                    // the ratio 1:N now chosen
    int fitN = 0;                 // the ratio at which the plan fills the room inside the margins
    double printedW = 0, printedH = 0;
    double centreX = 0, centreY = 0;
    double ratio = 0;       // inches of paper per inch of plan
    double sx = 0, sy = 0;  // printer pixels per plan unit
    std::array<bool, kPresetCount> presetEnabled{};
};

// Plan units per inch in the print arithmetic.
double PlanUnitsPerInch(bool metricMode);

// Recomputes every field at 1:scaleN, or at the fill scale when scaleN is
// 0. fitN is the fill scale either way, so a caller can bound its choice.
PrintGeometry RecomputeGeometry(const GeometryInputs& in, int scaleN);

// True when the plan printed at 1:N fits the room inside the margins.
bool PresetFits(const PrintGeometry& g, int n);

// The printed size at 1:N, inches, without the scale correction.
struct PrintedSize {
    double w = 0;
    double h = 0;
};
PrintedSize WhatIfSize(const GeometryInputs& in, int n);

// Printer pixels to screen pixels.
int PrinterToScreenX(const PrintGeometry& g, int x);
int PrinterToScreenY(const PrintGeometry& g, int y);

// The sheet as the dialog shows it: width "  x  " height, in inches ("0.0")
// or millimetres ("0").
std::string PaperSizeText(const PrintGeometry& g, bool metricMode);

// The ratio as words: a named architectural scale where there is one, else
// 1" : N" (1 : N in metric mode). It is also the PRINTSCALE macro's value.
std::string RatioText(int n, bool metricMode);
// The manual entry's caption after a change.
std::string ManualRatioCaption(int n, bool metricMode);

// Where plan point (0, 0) lands, in printer pixels from the printable
// area's corner: centred in the room inside the margins (margins from the
// sheet's edge), or at the margins from the printable area's edge.
struct PageOrigin {
    int x = 0;
    int y = 0;
    bool operator==(const PageOrigin&) const = default;
};
PageOrigin PageOriginOf(const PrintGeometry& g, const PageMargins& m, bool centre);

// Margins as shown: inches, or centimetres in metric mode; and back.
double MarginToDisplay(double inches, bool metricMode);
double MarginFromDisplay(double shown, bool metricMode);
// A margin entry pulled back so that at least one display unit stays
// between it and the opposite margin on a sheet `sheet` display units long.
double ClampMargin(double shown, double oppositeShown, double sheet);

// The user paper form's entries to millimetres, or the message to show.
struct UserPaperResult {
    double widthMm = 0;
    double heightMm = 0;
    std::string error;  // empty when both parsed
};
UserPaperResult UserPaperToMillimetres(const std::string& width, const std::string& height, bool centimetres);
// The only characters the user paper entries take.
bool UserPaperCharAllowed(char c);

}  // namespace krvvu
