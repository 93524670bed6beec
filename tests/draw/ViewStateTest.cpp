/*
 * Tests the ViewState conversions between plan units and device pixels, the zoom-scaled values and
 * text heights, print scaling of values and element records, zoom snapping to the USA and metric
 * lists, and the cursor readout text. Each TEST_F edits the view inside a fresh DrawContext and
 * checks results worked out by hand, including 32-bit wraparound and a zero divisor.
 */
#include <gtest/gtest.h>

#include <climits>

#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"

namespace krvvu {
namespace {

class ViewStateTest : public ::testing::Test {
protected:
    DrawContext ctx;
    // r is the reference zoom and z the zoom divisor; ScaleByReference and ScaleTextHeight read
    // both.
    void SetZoom(int32_t r, int32_t z) {
        ctx.view.referenceZoom = r;
        ctx.view.zoomDivisor = z;
    }
};

TEST_F(ViewStateTest, PlanToDeviceTruncatesTowardZero) {
    struct Case {
        int32_t z;
        PlanPoint plan;
        PlanPoint device;
    };
    // Division truncates toward zero: -33/32 = -1.03 gives -1, 95/32 = 2.97 gives 2, and -49/25 =
    // -1.96 gives -1.
    const Case cases[] = {
        {32, {31, -31}, {0, 0}},
        {32, {32, 64}, {1, 2}},
        {32, {-64, 0}, {-2, 0}},
        {32, {-33, 95}, {-1, 2}},
        {25, {-49, 50}, {-1, 2}},
        {1, {INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX}},
        // INT32_MIN div -1 wraps back to INT32_MIN as 32-bit arithmetic does.
        {-1, {INT32_MIN, 5}, {INT32_MIN, -5}},
        {0, {123, -456}, {123, -456}},  // a zero divisor leaves the point alone
    };
    for (const Case& c : cases) {
        ctx.view.zoomDivisor = c.z;
        EXPECT_EQ(PlanToDevice(ctx.view, c.plan), c.device)
            << "z=" << c.z << " (" << c.plan.x << "," << c.plan.y << ")";
    }
    // Unlike the value and rect conversions tested below, the point conversion treats 0 as 1
    // without writing 1 back into the view.
    EXPECT_EQ(ctx.view.zoomDivisor, 0) << "the point conversion does not repair the divisor";
}

TEST_F(ViewStateTest, PlanToDeviceValueAndRect) {
    struct Case {
        int32_t z;
        int32_t v;
        int32_t expected;
    };
    // 7 / -2 = -3.5 truncates to -3; INT32_MAX / 1 stays put.
    const Case cases[] = {
        {32, -31, 0}, {32, 95, 2}, {32, -95, -2}, {-2, 7, -3}, {-1, INT32_MIN, INT32_MIN}, {1, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        ctx.view.zoomDivisor = c.z;
        EXPECT_EQ(PlanToDeviceValue(ctx.view, c.v), c.expected) << "z=" << c.z << " v=" << c.v;
    }

    ctx.view.zoomDivisor = 32;
    // Each coordinate is divided separately: -65/32 = -2.03 gives -2 and 33/32 gives 1.
    EXPECT_EQ(PlanRectToDevice(ctx.view, {-31, 33, 64, -65}), (IntRect{0, 1, 2, -2}));
}

TEST_F(ViewStateTest, ZeroDivisorBecomesOneForValueAndRect) {
    ctx.view.zoomDivisor = 0;
    EXPECT_EQ(PlanToDeviceValue(ctx.view, 77), 77);
    // The value conversion writes 1 into the view in place of the zero divisor.
    EXPECT_EQ(ctx.view.zoomDivisor, 1);

    ctx.view.zoomDivisor = 0;
    EXPECT_EQ(PlanRectToDevice(ctx.view, {1, -2, 3, -4}), (IntRect{1, -2, 3, -4}));
    EXPECT_EQ(ctx.view.zoomDivisor, 1);
}

TEST_F(ViewStateTest, DeviceToPlanMultipliesAndWraps) {
    ctx.view.zoomDivisor = 32;
    EXPECT_EQ(DeviceToPlan(ctx.view, {3, -2}), (PlanPoint{96, -64}));
    EXPECT_EQ(DeviceToPlanValue(ctx.view, -5), -160);
    // Round trip of the mouse position: device -> plan -> device.
    EXPECT_EQ(PlanToDevice(ctx.view, DeviceToPlan(ctx.view, {17, -9})), (PlanPoint{17, -9}));

    ctx.view.zoomDivisor = 2;
    // INT32_MAX * 2 wraps to -2 in 32-bit arithmetic, and 0x40000000 * 4 = 2^32 wraps to 0.
    EXPECT_EQ(DeviceToPlan(ctx.view, {INT32_MAX, 2}), (PlanPoint{-2, 4}));
    ctx.view.zoomDivisor = 4;
    EXPECT_EQ(DeviceToPlanValue(ctx.view, 0x40000000), 0);
}

TEST_F(ViewStateTest, ScaleByReference) {
    struct Case {
        int32_t r, z, v, expected;
    };
    // The result is v * r / z rounded half to even: 10*32/24 = 13.33 gives 13, and 2*25/10 = 5.
    const Case cases[] = {
        {32, 64, 10, 5},
        {32, 16, 10, 20},
        {32, 24, 10, 13},  // 13.33
        {32, 64, 1, 0},    // 0.5: ties go to even
        {32, 64, 3, 2},    // 1.5
        {32, 64, 5, 2},    // 2.5
        {32, 64, -5, -2},  // -2.5
        {25, 50, 10, 5},
        {25, 10, 2, 5},
        {32, 0, 10, 320},               // a zero divisor counts as 1
        {32, 1, INT32_MAX, INT32_MAX},  // clamped, not wrapped
    };
    for (const Case& c : cases) {
        SetZoom(c.r, c.z);
        EXPECT_EQ(ScaleByReference(ctx.view, c.v), c.expected) << "r=" << c.r << " z=" << c.z << " v=" << c.v;
    }
}

TEST_F(ViewStateTest, ScaleTextHeightByMode) {
    struct Case {
        int32_t mode, z, h, expected;
    };
    // For mode 0, with z = 16 and h = -12, 12*32/16 = 24 is capped at the stored 12 and made
    // negative. Mode 2 keeps the sign: -12 becomes -24.
    const Case cases[] = {
        // Mode 0: follows the zoom, never grows past the stored height, negative.
        {0, 16, -12, -12},
        {0, 64, -12, -6},
        {0, 64, 12, -6},
        {0, 32, 12, -12},
        {0, 128, 10, -2},  // 2.5 -> 2
        {0, 32, INT32_MIN, INT32_MIN},
        // Mode 1 and unknown modes: unchanged.
        {1, 16, -12, -12},
        {1, 64, 12, 12},
        {7, 64, -12, -12},
        {-1, 64, 12, 12},
        // Mode 2: follows the zoom without limit.
        {2, 16, -12, -24},
        {2, 64, 12, 6},
        {2, 64, 3, 2},  // 1.5 -> 2
        {2, 64, 5, 2},  // 2.5 -> 2
    };
    for (const Case& c : cases) {
        SetZoom(32, c.z);
        ctx.view.textScaling = c.mode;
        EXPECT_EQ(ScaleTextHeight(ctx.view, c.h), c.expected) << "mode=" << c.mode << " z=" << c.z << " h=" << c.h;
    }
}

TEST_F(ViewStateTest, PrintScalingOnlyWhilePrinting) {
    struct Case {
        bool printing;
        float sx, sy;
        PlanPoint in, out;
    };
    // Print scaling rounds half to even: 5 * 0.5 = 2.5 gives 2, and 7 * 0.5 = 3.5 gives 4.
    // INT32_MAX * 3 clamps to INT32_MAX.
    const Case cases[] = {
        {true, 0.5f, 2.0f, {5, 5}, {2, 10}},   // 2.5 -> 2
        {true, 0.5f, 0.5f, {7, -7}, {4, -4}},  // 3.5 -> 4
        {true, 0.5f, 0.5f, {-5, 3}, {-2, 2}},  // -2.5 -> -2, 1.5 -> 2
        {true, 3.0f, 1.0f, {INT32_MAX, 9}, {INT32_MAX, 9}},
        {false, 0.5f, 2.0f, {5, 5}, {5, 5}},
    };
    for (const Case& c : cases) {
        ctx.view.printing = c.printing;
        ctx.view.printScaleX = c.sx;
        ctx.view.printScaleY = c.sy;
        EXPECT_EQ(PrintX(ctx.view, c.in.x), c.out.x);
        EXPECT_EQ(PrintY(ctx.view, c.in.y), c.out.y);
        EXPECT_EQ(PrintPoint(ctx.view, c.in), c.out);
    }
}

TEST_F(ViewStateTest, PrintScaleElementScalesPointsInUse) {
    ElementRec r;
    r.SetTask(TaskPolygon);
    r.SetBegPt({10, 20});
    r.SetEndPt({-30, 40});
    // Point i is (10i, -10i), so each scaled point can be checked by hand.
    for (int i = 0; i < rec::PointCount; ++i) r.SetPt(i, {i * 10, -i * 10});
    r.SetNumPts(3);
    ctx.view.printScaleX = 2.0f;
    ctx.view.printScaleY = 0.5f;

    ctx.view.printing = false;
    ElementRec copy = r;
    // While not printing, the record comes back equal to the original in every field.
    PrintScaleElement(ctx.view, copy);
    EXPECT_EQ(copy, r);

    ctx.view.printing = true;
    PrintScaleElement(ctx.view, copy);
    // The x values are doubled and the y values halved: BegPt (10, 20) becomes (20, 10), and Pt(1)
    // (10, -10) becomes (20, -5).
    EXPECT_EQ(copy.BegPt(), (PlanPoint{20, 10}));
    EXPECT_EQ(copy.EndPt(), (PlanPoint{-60, 20}));
    EXPECT_EQ(copy.Pt(1), (PlanPoint{20, -5}));
    EXPECT_EQ(copy.Pt(2), (PlanPoint{40, -10}));
    EXPECT_EQ(copy.Pt(3), r.Pt(3)) << "points past numpts stay";
    EXPECT_EQ(copy.NumPts(), 3);
}

TEST_F(ViewStateTest, PrintScaleElementStaysInsideThePointList) {
    ctx.view.printing = true;
    ctx.view.printScaleX = 2.0f;
    ctx.view.printScaleY = 2.0f;

    // A count byte beyond the record's 33 points scales exactly those 33.
    ElementRec r;
    r.SetTask(TaskPolygon);
    for (int i = 0; i < rec::PointCount; ++i) r.SetPt(i, {1, 1});
    // 250 exceeds the point list; the count byte itself is left unchanged, as the check below it
    // shows.
    r.SetNumPts(250);
    PrintScaleElement(ctx.view, r);
    EXPECT_EQ(r.Pt(32), (PlanPoint{2, 2}));
    EXPECT_EQ(r.NumPts(), 250);

    // Scalable filled polygons keep their pattern sizes in pts[32].
    ElementRec s;
    s.SetTask(TaskScalableFilledPoly);
    for (int i = 0; i < rec::PointCount; ++i) s.SetPt(i, {3, 5});
    s.SetNumPts(33);
    PrintScaleElement(ctx.view, s);
    // Points below index 32 are scaled as usual: (3, 5) becomes (6, 10).
    EXPECT_EQ(s.Pt(31), (PlanPoint{6, 10}));
    EXPECT_EQ(s.Pt(32), (PlanPoint{3, 5}));
}

// Every range boundary of both allowed-zoom lists, and the values outside them.
TEST(SnapZoomValue, EveryRangeBoundary) {
    struct Case {
        int32_t v;
        int32_t usa;
        int32_t metric;
    };
    // Each pair of rows marks where one snapped value gives way to the next. For example, USA 80
    // gives 64 and 81 gives 96. Negative values and values past the last range give 32 (USA) or
    // 150 (metric).
    const Case cases[] = {
        {INT32_MIN, 32, 150},
        {-1, 32, 150},
        {0, 2, 1},
        {1, 2, 1},
        {2, 2, 2},
        {3, 4, 5},
        {6, 4, 5},
        {7, 8, 5},
        {8, 8, 10},
        {14, 8, 10},
        {15, 16, 10},
        {17, 16, 10},
        {18, 16, 25},
        {19, 32, 25},
        {36, 32, 25},
        {37, 64, 25},
        {38, 64, 50},
        {80, 64, 50},
        {81, 96, 50},
        {87, 96, 50},
        {88, 96, 100},
        {100, 96, 100},
        {102, 96, 100},
        {103, 128, 100},
        {112, 128, 100},
        {113, 128, 125},
        {137, 128, 125},
        {138, 128, 150},
        {140, 128, 150},
        {175, 128, 150},
        {176, 128, 200},
        {192, 128, 200},
        {193, 256, 200},
        {213, 256, 200},
        {214, 256, 225},
        {238, 256, 225},
        {239, 256, 250},
        {350, 256, 250},
        {351, 256, 500},
        {384, 256, 500},
        {385, 32, 500},
        {500, 32, 500},
        {625, 32, 500},
        {626, 32, 750},
        {800, 32, 750},
        {801, 32, 150},
        {900, 32, 150},
        {INT32_MAX, 32, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapZoomValue(c.v, false), c.usa) << "USA v=" << c.v;
        EXPECT_EQ(SnapZoomValue(c.v, true), c.metric) << "metric v=" << c.v;
    }
}

TEST_F(ViewStateTest, ApplyZoomSettingSnapsOnlyInMetricMode) {
    struct Case {
        bool metric;
        int32_t setting;
        int32_t snappedSetting;
        int32_t z;
    };
    // Z is preset to 999 to show ApplyZoomSetting overwrites it. A metric setting of 900 is out of
    // range and snaps to 150; a metric 0 snaps to 1.
    const Case cases[] = {
        {false, 19, 19, 19},   {false, 32, 32, 32}, {false, 0, 0, 1},  // USA: used unchanged, 0 gives Z = 1
        {true, 140, 150, 150}, {true, 25, 25, 25},  {true, 0, 1, 1},  {true, 900, 150, 150},
    };
    for (const Case& c : cases) {
        ctx.view.metricMode = c.metric;
        ctx.view.zoomSetting = c.setting;
        ctx.view.zoomDivisor = 999;
        ApplyZoomSetting(ctx.view);
        EXPECT_EQ(ctx.view.zoomSetting, c.snappedSetting) << c.metric << " " << c.setting;
        EXPECT_EQ(ctx.view.zoomDivisor, c.z) << c.metric << " " << c.setting;
    }

    ctx.view.metricMode = false;
    ctx.view.zoomSetting = 100;
    // In USA mode 100 snaps to 96; 100 is already on the metric list, so the metric call leaves it
    // as it is.
    SnapZoom(ctx.view);
    EXPECT_EQ(ctx.view.zoomSetting, 96);
    ctx.view.metricMode = true;
    ctx.view.zoomSetting = 100;
    SnapZoom(ctx.view);
    EXPECT_EQ(ctx.view.zoomSetting, 100);
}

TEST_F(ViewStateTest, CursorReadoutCountsFromTheRulerZero) {
    struct Case {
        bool metric;
        int32_t r, z;
        PlanPoint origin, rulerZero;
        int32_t x, y;
        const char* textX;
        const char* textY;
    };
    // In the first row, x gives 14 + 10 - 24 = 0 pixels and y gives 36 + 0 - 24 = 12 pixels; 12 *
    // Z 32 = 384 plan units, shown as 1' 0". In the third row, (14 - 10) * 25 = 100 plan units is
    // shown as 10.0cm.
    const Case cases[] = {
        {false, 32, 32, {10, 0}, {24, 24}, 14, 36, " X =  0\"", " Y = 1' 0\""},
        {false, 32, 16, {0, 0}, {0, 0}, 1, -25, " X =  0 1/2\"", " Y = -1' 0 1/2\""},
        {true, 25, 25, {0, 0}, {10, 10}, 14, 0, " X = 10.0cm", " Y = -25.0cm"},
        {true, 25, 50, {100, 0}, {0, 0}, 0, 2, " X = 500.0cm", " Y = 10.0cm"},
    };
    for (const Case& c : cases) {
        ctx.view.metricMode = c.metric;
        ctx.view.showMMDesignations = true;
        ctx.view.convertDims = false;
        SetZoom(c.r, c.z);
        ctx.view.viewOrigin = c.origin;
        ctx.view.rulerZero = c.rulerZero;
        const CursorReadout out = ShowCursorPosition(ctx.view, c.x, c.y, 0);
        EXPECT_EQ(out.x, c.textX);
        EXPECT_EQ(out.y, c.textY);
    }
}

TEST_F(ViewStateTest, CursorReadoutWrapsLikeThirtyTwoBitArithmetic) {
    ctx.view.metricMode = false;
    SetZoom(32, INT32_MAX);
    ctx.view.viewOrigin = {INT32_MAX, INT32_MIN};
    ctx.view.rulerZero = {INT32_MIN, INT32_MAX};
    // x: pixel sum wraps to 2147483646, times Z wraps to -2147483646;
    // y: pixel sum wraps to -2147483647, times Z wraps to -1.
    const CursorReadout out = ShowCursorPosition(ctx.view, INT32_MAX, INT32_MIN, 0);
    // -2147483646 plan units is 5592405 feet (2147483520 units) plus 126 units; at 32 per inch,
    // 126 units is 3 15/16 inches.
    EXPECT_EQ(out.x, " X = -5592405' 3 15/16\"");
    EXPECT_EQ(out.y, " Y = - 0 1/32\"");
}

}  // namespace
}  // namespace krvvu
