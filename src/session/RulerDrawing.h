// The two rulers beside the plan image: tick spacing by mode and zoom, the
// label texts (feet and inches or metres) and the drawing of each ruler into
// its own bitmap. No widget code, so the numbering is tested alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw/canvas/Canvas.h"

namespace krvvu {

inline constexpr int kTopRulerHeight = 16;
inline constexpr int kLeftRulerWidth = 15;

// Pixels between ticks, and how many ticks make one labelled step.
struct RulerSpacing {
    int32_t step = 12;
    int32_t major = 2;
    friend bool operator==(const RulerSpacing&, const RulerSpacing&) = default;
};
RulerSpacing RulerSpacingFor(bool metric, int32_t zoom);

// One label as written: its text, colour and size.
struct RulerLabelText {
    std::string text;
    // The part the label is centred on (the number without its mark).
    std::string number;
    ColourRef colour = 0;
    int32_t pointSize = 8;
    // Metric labels keep the canvas's current text colour.
    bool keepColour = false;
};

// Texts of the labels of one ruler redraw. Long feet numbers are thinned
// out: from the first one on, every second one loses its number.
class RulerLabeller {
public:
    RulerLabeller(bool metric, int32_t zoom, int32_t referenceZoom)
        : metric_(metric), zoom_(zoom), reference_(referenceZoom) {}
    // The label for v pixels from the ruler zero; nothing when none is written.
    std::optional<RulerLabelText> Label(int64_t v);

private:
    bool metric_;
    int32_t zoom_;
    int32_t reference_;
    bool thin_ = false;
};

// What a ruler redraw put on its bitmap, in bitmap pixels along the ruler.
struct RulerMark {
    int32_t pos = 0;
    std::string text;
    friend bool operator==(const RulerMark&, const RulerMark&) = default;
};
struct RulerDrawing {
    std::vector<int32_t> ticks;
    std::vector<RulerMark> labels;
};

// What both rulers are drawn from.
struct RulerInputs {
    bool metric = false;
    int32_t zoom = 32;
    int32_t referenceZoom = 32;
    PlanPoint rulerZero;
    PlanPoint viewOrigin;
    // The plan image's drawing area.
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    // The left ruler's width when it is shown, else 0.
    int32_t leftWidth = kLeftRulerWidth;
};

// The top ruler's bitmap width for a screen width.
int32_t TopRulerWidth(const RulerInputs& in, int32_t screenWidth);

// Draw onto a canvas already sized to the ruler (top: kTopRulerHeight high;
// left: kLeftRulerWidth wide, the drawing area high).
RulerDrawing DrawTopRuler(Canvas& c, const RulerInputs& in);
RulerDrawing DrawLeftRuler(Canvas& c, const RulerInputs& in);

}  // namespace krvvu
