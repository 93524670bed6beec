// Plan previews for file managers: the whole plan fitted into the asked
// size wherever it lies, the picture cut to the plan's aspect, and the plan
// left where it was.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>

#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "export/PlanThumbnail.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"

namespace krvvu {
namespace {

namespace w = writer;

// The smallest rectangle that holds every dark pixel; empty when none is.
QRect DarkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(PlanThumbnail, TheWholePlanFillsThePictureWhereverItLies) {
    struct Row {
        const char* name;
        PlanPoint a, b;  // the corners of a rectangle outline
        int size;
    };
    const Row rows[] = {
        {"wide", {1000, 500}, {21000, 10500}, 256},
        {"tall", {0, 0}, {3000, 9000}, 128},
        {"far from the corner", {1500000, 900000}, {1520000, 920000}, 256},
        {"tiny, no margin", {0, 0}, {640, 320}, 16},
        {"huge", {0, 0}, {2000000000, 1000000000}, 200},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DrawContext ctx;
        Plan plan;
        plan.Add(w::Rectangle(r.a, r.b));
        const ExtentBox before = MeasurePlanExtent(ctx, plan);
        const QImage img = DrawPlanThumbnail(ctx, plan, r.size);
        // The longer side is the size asked for, less what the whole zoom
        // leaves over.
        EXPECT_LE(std::max(img.width(), img.height()), r.size);
        EXPECT_GE(std::max(img.width(), img.height()), r.size - 2);
        const int margin = r.size >= 32 ? r.size / 32 : 0;
        const QRect dark = DarkBox(img);
        ASSERT_FALSE(dark.isEmpty());
        // The outline reaches the margin on every side, within a pixel or
        // two that the whole zoom leaves over.
        EXPECT_NEAR(dark.left(), margin, 1);
        EXPECT_NEAR(dark.top(), margin, 1);
        EXPECT_NEAR(dark.right(), img.width() - 1 - margin, 2);
        EXPECT_NEAR(dark.bottom(), img.height() - 1 - margin, 2);
        // Drawn at one zoom across and down: the plan's aspect is kept.
        const double planAspect = double(r.b.x - r.a.x) / double(r.b.y - r.a.y);
        EXPECT_NEAR(double(dark.width()) / dark.height(), planAspect, 2.0 * planAspect / dark.height());
        // The plan stays where it was, and the caller's view is untouched.
        EXPECT_EQ(MeasurePlanExtent(ctx, plan), before);
        EXPECT_EQ(ctx.view.zoomDivisor, DrawContext().view.zoomDivisor);
    }
}

TEST(PlanThumbnail, APlanWithNothingToDrawGivesABlankSquare) {
    DrawContext ctx;
    Plan plan;
    const QImage img = DrawPlanThumbnail(ctx, plan, 64);
    EXPECT_EQ(img.size(), QSize(64, 64));
    EXPECT_TRUE(DarkBox(img).isEmpty());
}

TEST(PlanThumbnail, SizesOutsideTheRangeAreHeldToIt) {
    DrawContext ctx;
    Plan plan;
    // Large enough to fill the largest side at a whole zoom of at least 1.
    plan.Add(w::Rectangle({0, 0}, {320000, 320000}));
    EXPECT_EQ(DrawPlanThumbnail(ctx, plan, 0).size(), QSize(1, 1));
    // Held to the largest side, less what the whole zoom (84 here) leaves over.
    const int width = DrawPlanThumbnail(ctx, plan, kMaxThumbnailSide * 4).width();
    EXPECT_LE(width, kMaxThumbnailSide);
    EXPECT_GE(width, kMaxThumbnailSide - kMaxThumbnailSide / 84 - 2);
}

}  // namespace
}  // namespace krvvu
