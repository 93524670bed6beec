// Measures plan fonts with the real fonts of this machine, as they would show
// on the screen; needs a QGuiApplication.
#pragma once

#include "plan/ReadServices.h"

namespace krvvu {

class ScreenFontMeasurer : public FontMeasurer {
public:
    int CharHeightPixels(const FontQuery& font) const override;
};

}  // namespace krvvu
