#include <gtest/gtest.h>

#include "draw/canvas/ScreenFontMeasurer.h"

namespace krvvu {
namespace {

TEST(ScreenFontMeasurer, HeightGrowsWithSizeAndStaysSane) {
    ScreenFontMeasurer m;
    FontQuery f;
    f.face = "Arial";
    f.size = 10;
    const int h10 = m.CharHeightPixels(f);
    f.size = 20;
    const int h20 = m.CharHeightPixels(f);
    EXPECT_GT(h10, 5);
    EXPECT_GT(h20, h10);
    // Sizes from a hostile file are measured without trouble.
    for (int32_t s : {0, -12, INT32_MIN, INT32_MAX}) {
        f.size = s;
        EXPECT_GT(m.CharHeightPixels(f), 0) << s;
    }
}

}  // namespace
}  // namespace krvvu
