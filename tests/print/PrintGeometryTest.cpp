// The print arithmetic against worked cases: print factors, the scale
// correction, the fill scale's two branches and its rounding, preset
// fitting, the texts, the page origin, margins and the user paper.
#include <gtest/gtest.h>

#include "draw/geometry/Geometry.h"
#include "print/PrintGeometry.h"

namespace krvvu {
namespace {

// A US Letter sheet at 600 dpi with a quarter-inch unprintable border.
PrinterMetrics Letter600() {
    return {4800, 6300, 600, 600, 5100, 6600, 150, 150};
}

GeometryInputs Inputs(PlanExtent extent, bool metric = false) {
    GeometryInputs in;
    in.printer = Letter600();
    in.extent = extent;
    in.metricMode = metric;
    return in;
}

TEST(PrintGeometry, FixedScalesGiveExactPrintFactors) {
    struct Row {
        const char* what;
        bool metric;
        int n;
        int32_t wallUnits;  // a wall along x from 0
        double sx;          // printer pixels per plan unit
        double wallInches;  // printed length
    };
    const Row rows[] = {
        // 600 / 48 / 32: a 10-foot wall (3840 units) prints 1500 pixels.
        {"quarter inch per foot", false, 48, 3840, 0.390625, 2.5},
        {"eighth inch per foot", false, 96, 3840, 0.1953125, 1.25},
        // 600 / 100 / 25.4 per millimetre: 10 m prints exactly 100 mm.
        {"metric 1:100", true, 100, 10000, 600.0 / 100 / 25.4, 100 / 25.4},
        {"metric 1:50", true, 50, 4000, 600.0 / 50 / 25.4, 80 / 25.4},
    };
    for (const Row& r : rows) {
        const PrintGeometry g = RecomputeGeometry(Inputs({0, 0, r.wallUnits, 100}, r.metric), r.n);
        EXPECT_NEAR(g.sx, r.sx, 1e-12) << r.what;
        EXPECT_NEAR(g.sy, r.sx, 1e-12) << r.what;
        EXPECT_EQ(g.n, r.n) << r.what;
        EXPECT_NEAR(r.wallUnits * g.sx / 600.0, r.wallInches, 1e-9) << r.what;
        EXPECT_NEAR(g.printedW, r.wallInches, 1e-9) << r.what;
    }
    // What the float print factor of the drawing gives for the 10-foot wall.
    const PrintGeometry g = RecomputeGeometry(Inputs({0, 0, 3840, 100}), 48);
    EXPECT_EQ(3840 * float(g.sx), 1500.0f);
}

TEST(PrintGeometry, ScaleCorrectionStretchesTheResolutionButNotTheRoom) {
    GeometryInputs in = Inputs({0, 0, 3840, 3840});
    in.correctionX = in.correctionY = 102;
    const PrintGeometry g = RecomputeGeometry(in, 48);
    EXPECT_EQ(g.dpiX, 612);
    EXPECT_EQ(g.dpiY, 612);
    EXPECT_NEAR(g.availW, 8.5 - 1.6, 1e-9);  // from 600 dpi
    EXPECT_NEAR(g.availH, 11.0 - 1.6, 1e-9);
    EXPECT_NEAR(g.sx, 612.0 / 48 / 32, 1e-12);
}

TEST(PrintGeometry, FillTakesTheTighterAxisAndCentresTheOther) {
    struct Row {
        const char* what;
        PlanExtent extent;
        bool widthLimits;
    };
    // The room inside 0.8-inch margins on Letter is 6.9 by 9.4 inches.
    const Row rows[] = {
        // Exactly as wide as the room at 1:48 (6.9 in x 48 x 32 units) and shallower.
        {"wide plan", {0, 0, 10598, 3000}, true},
        {"tall plan", {0, 0, 3000, 20000}, false},
    };
    for (const Row& r : rows) {
        const PrintGeometry g = RecomputeGeometry(Inputs(r.extent), 0);
        if (r.widthLimits) {
            EXPECT_NEAR(g.printedW, 6.9, 1e-9) << r.what;
            EXPECT_EQ(g.centreX, 0) << r.what;
            EXPECT_NEAR(g.centreY, (9.4 - g.printedH) / 2, 1e-9) << r.what;
        } else {
            EXPECT_NEAR(g.printedH, 9.4, 1e-9) << r.what;
            EXPECT_EQ(g.centreY, 0) << r.what;
            EXPECT_NEAR(g.centreX, (6.9 - g.printedW) / 2, 1e-9) << r.what;
        }
        // Both axes keep the plan's shape.
        EXPECT_NEAR(g.sx, g.sy, 1e-12) << r.what;
        EXPECT_NEAR(g.printedW / g.printedH, double(r.extent.maxX) / r.extent.maxY, 1e-9) << r.what;
    }
    EXPECT_EQ(RecomputeGeometry(Inputs({0, 0, 10598, 3000}), 0).fitN, 48);
}

TEST(PrintGeometry, FillScaleIsRoundedToAWholeRatio) {
    // 6.9 in of room x 47.4 = 327.06 in of plan: the fill scale is 1:47, and
    // the plan printed at it is wider than the room by less than half a step.
    const int32_t units = int32_t(6.9 * 47.4 * 32);
    const PrintGeometry fill = RecomputeGeometry(Inputs({0, 0, units, 100}), 0);
    EXPECT_EQ(fill.fitN, 47);
    const PrintGeometry at = RecomputeGeometry(Inputs({0, 0, units, 100}), fill.fitN);
    EXPECT_GT(at.printedW, at.availW);
    EXPECT_LT(at.printedW, double(units) / 32 / 46.5);
    // The fill scale is known whatever ratio is chosen.
    EXPECT_EQ(RecomputeGeometry(Inputs({0, 0, units, 100}), 200).fitN, 47);
}

TEST(PrintGeometry, PresetsAreEnabledOnlyWhenThePlanFits) {
    // 40 ft by 20 ft: 10 in wide at 1:48 (too wide for 6.9 in), 5 in at 1:96.
    const PrintGeometry g = RecomputeGeometry(Inputs({0, 0, 40 * 12 * 32, 20 * 12 * 32}), 0);
    EXPECT_EQ(g.presetEnabled, (std::array<bool, 5>{false, true, true, true, true}));
    GeometryInputs landscape = Inputs({0, 0, 40 * 12 * 32, 20 * 12 * 32});
    landscape.printer = {6300, 4800, 600, 600, 6600, 5100, 150, 150};
    // On its side the room is 9.4 in wide: still too narrow for 10 in.
    EXPECT_FALSE(RecomputeGeometry(landscape, 0).presetEnabled[0]);
    landscape.margins = {0.25, 0.25, 0.25, 0.25};
    EXPECT_TRUE(RecomputeGeometry(landscape, 0).presetEnabled[0]);
}

TEST(PrintGeometry, AnEmptyPlanOrPrinterCausesNoDivisionByZero) {
    GeometryInputs in = Inputs({0, 0, 0, 0});
    PrintGeometry g = RecomputeGeometry(in, 0);
    EXPECT_EQ(g.planW, 1);
    EXPECT_EQ(g.planH, 1);
    in.printer = {};
    g = RecomputeGeometry(in, 100);
    EXPECT_EQ(g.sx, 0);
    EXPECT_EQ(g.paperW, 0);
    // A device without a physical size counts its printable area as the sheet.
    in.printer = {4800, 6300, 600, 600, 0, 0, 0, 0};
    g = RecomputeGeometry(in, 100);
    EXPECT_EQ(g.physW, 4800);
    EXPECT_EQ(g.unprintR, 0);
}

TEST(PrintGeometry, Texts) {
    struct Row {
        int n;
        bool metric;
        const char* ratio;
        const char* caption;
    };
    const Row rows[] = {
        {48, false, "1/4\" per Foot", "1\" : 48\""},
        {96, false, "1/8\" per Foot", "1\" : 96\""},
        {128, false, "1\" : 128\"", "1\" : 128\""},
        {192, false, "1/16\" per Foot", "1\" : 192\""},
        {384, false, "1/32\" per Foot", "1\" : 384\""},
        {100, false, "1\" : 100\"", "1\" : 100\""},
        {25, true, "1:25", "1:25"},
        {75, true, "1 : 75", "1:75"},
        {100, true, "1:100", "1:100"},
        {200, true, "1:200", "1:200"},
        {48, true, "1 : 48", "1:48"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(RatioText(r.n, r.metric), r.ratio) << r.n;
        EXPECT_EQ(ManualRatioCaption(r.n, r.metric), r.caption) << r.n;
    }
    const PrintGeometry g = RecomputeGeometry(Inputs({0, 0, 100, 100}), 100);
    EXPECT_EQ(PaperSizeText(g, false), "8.5\"  x  11.0\"");
    EXPECT_EQ(PaperSizeText(g, true), "216mm  x  279mm");
    EXPECT_NEAR(g.paperW, 8.5, 1e-9);
    EXPECT_NEAR(RecomputeGeometry(Inputs({0, 0, 100, 100}, true), 100).paperW, 8.5 * 2.54, 1e-9);
}

TEST(PrintGeometry, PageOriginFromTheSheetWhenCentredElseFromThePrintableArea) {
    // 6.9 in wide plan at 1:48 is 3 in high: centred it starts 3.2 in down
    // the room, less the printable area's quarter-inch offset.
    const PrintGeometry g = RecomputeGeometry(Inputs({0, 0, 10598, 4608}), 48);
    const PageMargins m;
    const PageOrigin centred = PageOriginOf(g, m, true);
    EXPECT_EQ(centred.x, RoundInt(((6.9 - 10598.0 / 32 / 48) / 2 - 0.25 + 0.8) * 600));
    EXPECT_EQ(centred.y, RoundInt(((9.4 - 3.0) / 2 - 0.25 + 0.8) * 600));
    EXPECT_EQ(PageOriginOf(g, m, false), (PageOrigin{480, 480}));
}

TEST(PrintGeometry, PrinterPixelsToScreenPixels) {
    PrintGeometry g = RecomputeGeometry(Inputs({0, 0, 100, 100}), 100);
    EXPECT_EQ(PrinterToScreenX(g, 600), 96);
    EXPECT_EQ(PrinterToScreenY(g, 5100), 816);
    g.dpiX = 0;
    EXPECT_EQ(PrinterToScreenX(g, 3), 288);  // a zero resolution counts as 1
}

TEST(PrintGeometry, MarginsInDisplayUnitsAndTheirLimit) {
    EXPECT_NEAR(MarginToDisplay(0.8, true), 2.032, 1e-12);
    EXPECT_EQ(MarginToDisplay(0.8, false), 0.8);
    // Shown and stored again, a margin stays what it was.
    EXPECT_NEAR(MarginFromDisplay(MarginToDisplay(0.8, true), true), 0.8, 1e-12);
    // An 8.5 in sheet with a 0.8 in opposite margin leaves at most 6.7 in.
    EXPECT_NEAR(ClampMargin(7.5, 0.8, 8.5), 6.7, 1e-12);
    EXPECT_EQ(ClampMargin(2.0, 0.8, 8.5), 2.0);
}

TEST(PrintGeometry, UserPaper) {
    UserPaperResult r = UserPaperToMillimetres("21", "29.7", true);
    EXPECT_TRUE(r.error.empty());
    EXPECT_NEAR(r.widthMm, 210, 1e-9);
    EXPECT_NEAR(r.heightMm, 297, 1e-9);
    r = UserPaperToMillimetres("8.5", "11", false);
    EXPECT_NEAR(r.widthMm, 215.9, 1e-9);
    EXPECT_NEAR(r.heightMm, 279.4, 1e-9);
    EXPECT_EQ(UserPaperToMillimetres("", "11", false).error, "Enter a valid paper width");
    EXPECT_EQ(UserPaperToMillimetres("8.5", "1.1.", false).error, "Enter a valid paper height");
    for (char c : std::string("-.0123456789")) EXPECT_TRUE(UserPaperCharAllowed(c)) << c;
    for (char c : std::string("a,e \b")) EXPECT_FALSE(UserPaperCharAllowed(c)) << int(c);
}

TEST(PrintGeometry, WhatIfSizeIgnoresTheCorrection) {
    GeometryInputs in = Inputs({0, 0, 3840, 1920});
    in.correctionX = 150;
    const PrintedSize s = WhatIfSize(in, 48);
    EXPECT_NEAR(s.w, 2.5, 1e-12);
    EXPECT_NEAR(s.h, 1.25, 1e-12);
}

}  // namespace
}  // namespace krvvu
