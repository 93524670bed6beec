// The preview picture's arithmetic: the sheet shrunk by the largest step
// that leaves 50 pixels to spare, centred; the plan inside the margins,
// centred or at their corner, at the printed size.
#include <gtest/gtest.h>

#include <cmath>

#include "print/PreviewLayout.h"

namespace krvvu {
namespace {

TEST(PreviewLayout, SheetMarginsAndPlan) {
    GeometryInputs in;
    in.printer = {4800, 6300, 600, 600, 5100, 6600, 150, 150};  // Letter at 600 dpi
    in.extent = {0, 0, 15360, 7680};                            // 40 by 20 feet
    const PrintGeometry g = RecomputeGeometry(in, 96);          // 5 by 2.5 inches
    const PageMargins m;
    struct Row {
        QSize picture;
        bool centre;
    };
    const Row rows[] = {{{350, 350}, true}, {{350, 350}, false}, {{300, 200}, true}, {{200, 350}, false}};
    for (const Row& r : rows) {
        const PreviewLayout p = LayOutPreview(g, m, r.picture, r.centre);
        const int sheetW = 816, sheetH = 1056;  // the sheet in screen pixels at 96 dpi
        // The largest shrink, in hundredths from 0.4, that leaves 50 pixels.
        EXPECT_LE(p.sheet.width(), r.picture.width() - 50);
        EXPECT_LE(p.sheet.height(), r.picture.height() - 50);
        const double bigger = p.shrink + 0.01;
        EXPECT_TRUE(std::lround(bigger * sheetW) > r.picture.width() - 50 ||
                    std::lround(bigger * sheetH) > r.picture.height() - 50);
        EXPECT_NEAR(p.sheet.left() * 2 + p.sheet.width(), r.picture.width(), 1);
        EXPECT_NEAR(p.sheet.top() * 2 + p.sheet.height(), r.picture.height(), 1);
        // The plan at its printed size, inside the margins.
        EXPECT_NEAR(p.plan.width(), p.shrink * 5.0 * 96, 1);
        EXPECT_NEAR(p.plan.height(), p.shrink * 2.5 * 96, 1);
        EXPECT_NEAR(p.margins.left() - p.sheet.left(), p.shrink * 0.8 * 96, 1);
        EXPECT_TRUE(p.margins.contains(p.plan));
        if (r.centre) {
            EXPECT_NEAR(p.plan.left() - p.margins.left(), p.margins.right() - p.plan.right(), 1);
            EXPECT_NEAR(p.plan.top() - p.margins.top(), p.margins.bottom() - p.plan.bottom(), 1);
        } else {
            EXPECT_EQ(p.plan.topLeft(), p.margins.topLeft());
        }
    }
}

TEST(PreviewLayout, ThinPlansAreWidened) {
    EXPECT_EQ(WidenThinRect(QRect(10, 10, 5, 40)), QRect(4, 10, 17, 40));
    EXPECT_EQ(WidenThinRect(QRect(10, 10, 40, 11)), QRect(10, 4, 40, 23));
    EXPECT_EQ(WidenThinRect(QRect(10, 10, 12, 12)), QRect(10, 10, 12, 12));
}

}  // namespace
}  // namespace krvvu
