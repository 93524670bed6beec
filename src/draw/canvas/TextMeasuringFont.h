// A scratch font that measures text at screen resolution, whatever canvas the
// text is finally written on. Printed text sizes compare the printer's font
// with the size the same text has on the screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "draw/canvas/Canvas.h"

namespace krvvu {

// The font height a font of that point size has at dpi dots per inch: the
// negative character height, points * dpi / 72 rounded half away from zero.
int32_t FontHeightForPoints(int32_t points, int dpi);

class TextMeasuringFont {
public:
    // The resolution of the main view's canvas.
    static constexpr int kScreenDpi = 96;

    void Assign(const CanvasFont& font) { font_ = font; }
    void SetHeight(int32_t height) { font_.height = height; }
    // As a font set by its point size: the height follows at screen resolution.
    void SetPointSize(int32_t points);

    const CanvasFont& Font() const { return font_; }
    int32_t Height() const { return font_.height; }
    // Width and cell height of the text in this font at screen resolution.
    CanvasSize TextExtent(std::string_view text) const;

private:
    CanvasFont font_;
};

}  // namespace krvvu
