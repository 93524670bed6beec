/*
 * Tests the conversion of DOS plan files into plans. The header's scale n / d and the mode choose
 * the plan's zoom, each record type becomes one element (double outlines two) with fixed defaults,
 * and empty, unknown or overflowing records are dropped. Records are built with the writer::dos
 * helpers, written into a temporary folder and read back through ConvertDosPlan, ConvertDosBytes
 * or ReadPlan. ReadPlan asks before converting, keeps the file, and moves the finished plan.
 * FixedFonts measures every font as 17 pixels high, and RecordingMover captures the one move call.
 * A final test reopens a converted older plan.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <optional>
#include <vector>

#include "plan/DosPlan.h"
#include "plan/DosPlanWriter.h"
#include "plan/ElementRec.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

namespace dw = writer::dos;
using test::TempFolder;

class FixedFonts : public FontMeasurer {
public:
    // 17 shows up again as the -17 fill colour of converted texts.
    int CharHeightPixels(const FontQuery&) const override { return 17; }
};

// Remembers where the reader asked to move the converted plan.
class RecordingMover : public PlanMover {
public:
    void MoveExtentTo(Plan& plan, PlanPoint corner, int32_t zoomDivisor) override {
        ++calls;
        lastCorner = corner;
        lastZoom = zoomDivisor;
        // Counting elements here shows the move happens after all records were added.
        elementsSeen = plan.Count();
    }
    int calls = 0;
    PlanPoint lastCorner;
    int32_t lastZoom = 0;
    int elementsSeen = 0;
};

class DosTest : public ::testing::Test {
protected:
    DosTest() {
        env.prompter = &prompter;
        env.fonts = &fonts;
    }
    // The records under a header of scale n / d, converted into `plan`.
    void Convert(int n, int d, const std::vector<DosRecord>& records) {
        // Each call overwrites c.pln and starts from an empty plan, so the cases do not carry
        // elements over.
        ASSERT_TRUE(dir.Write("c.pln", dw::PlanBytes(dw::Header(n, d), records)));
        plan = Plan();
        ASSERT_TRUE(ConvertDosPlan(plan, dir.Path("c.pln"), env));
    }

    TempFolder dir;
    ScriptedPrompter prompter;
    FixedFonts fonts;
    PlanReadEnv env;
    Plan plan;
};

std::vector<PlanPoint> Points(const ElementRec& r) {
    std::vector<PlanPoint> pts;
    for (int i = 0; i < r.NumPts(); ++i) pts.push_back(r.Pt(i));
    return pts;
}

// In these cases type 10 and 11 give 1/1 and type 12 gives 2/1; type 20 gives 10/1 whatever x2
// holds (33 or -4); types 0 and 51 take x2 as the divisor (1/16, 1/2); type 50 with x2 32 gives
// 40/32.
TEST(DosScale, HeaderGivesNumeratorAndDivisor) {
    struct Case {
        int type, x2, n, d;
    };
    const std::vector<Case> cases = {{10, 1, 1, 1}, {11, 1, 1, 1},   {12, 0, 2, 1},   {50, 32, 40, 32},
                                     {51, 2, 1, 2}, {20, 33, 10, 1}, {20, -4, 10, 1}, {0, 16, 1, 16}};
    for (const auto& c : cases) {
        DosRecord h;
        h.type = uint8_t(c.type);
        h.x2 = int16_t(c.x2);
        const DosScale s = DosScaleOf(h);
        EXPECT_EQ(s.n, c.n) << c.type << " " << c.x2;
        EXPECT_EQ(s.d, c.d) << c.type << " " << c.x2;
    }
}

// USA mode is always 32 here. In metric mode 1/1 gives 25, and 1/2, 1/4, 1/8 and 1/16 give 40,
// 100, 80 and 160; 1/3, 2/2 and 2/16 fall back to 25.
TEST(DosScale, ConversionZoomByModeAndScale) {
    struct Case {
        int n, d;
        bool metric;
        int32_t zoom;
    };
    const std::vector<Case> cases = {{1, 2, false, 32}, {3, 1, false, 32}, {1, 1, true, 25},   {1, 2, true, 40},
                                     {1, 4, true, 100}, {1, 8, true, 80},  {1, 16, true, 160}, {1, 3, true, 25},
                                     {2, 2, true, 25},  {2, 16, true, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(DosConversionZoom({c.n, c.d}, c.metric), c.zoom) << c.n << "/" << c.d << " " << c.metric;
}

// One DOS record and the element it must become (scale 1 / 1 unless given,
// USA mode, so plan units are the scaled DOS units times 32).
struct RecordCase {
    const char* what;
    DosRecord record;
    uint8_t task;
    PlanPoint beg, end;
    int32_t width;
    uint8_t style;
    int32_t fillIndex;
    std::vector<PlanPoint> pts;
    int n = 1, d = 1;
};

TEST_F(DosTest, RecordsBecomeElements) {
    // Plan units are DOS units times the scale times 32. At 1/1, (10, 20) becomes (320, 640). At
    // 3/2 the scaled value rounds half to even: 1 gives 1.5, then 2, then 64; 3 gives 4.5, then 4,
    // then 128; -3 gives -4.5, then -4, then -128. The dimension (0, 3)-(100, 0) takes the mean y
    // 1.5, rounded to 2, giving 64. The window (0, 10)-(100, 14) lies on y 12, that is 384, with
    // its outline 64 either side.
    const std::vector<RecordCase> cases = {
        {"line of style 1: solid, 2 pixels",
         dw::Record(0, 10, 20, 30, 40, {}, 1),
         TaskLine,
         {320, 640},
         {960, 1280},
         2,
         0,
         -1,
         {}},
        {"line of style 2: dotted", dw::Record(0, 0, 0, 1, 0, {}, 2), TaskLine, {0, 0}, {32, 0}, 1, 2, -1, {}},
        {"line of style 3: dash-dot", dw::Record(0, 0, 0, 1, 0, {}, 3), TaskLine, {0, 0}, {32, 0}, 1, 3, -1, {}},
        {"line of style 4: dashed", dw::Record(0, 0, 0, 1, 0, {}, 4), TaskLine, {0, 0}, {32, 0}, 1, 1, -1, {}},
        {"line of style 9: solid", dw::Record(0, 0, 0, 1, 0, {}, 9), TaskLine, {0, 0}, {32, 0}, 1, 0, -1, {}},
        {"scaled 3/2, half to even", dw::Record(0, 1, 3, -1, -3), TaskLine, {64, 128}, {-64, -128}, 1, 0, -1, {}, 3, 2},
        {"dimension made horizontal on the rounded mean",
         dw::Record(8, 0, 3, 100, 0),
         TaskDimension,
         {0, 64},
         {3200, 64},
         1,
         0,
         -1,
         {}},
        {"dimension made vertical", dw::Record(8, 0, 0, 3, 10), TaskDimension, {64, 0}, {64, 320}, 1, 0, -1, {}},
        {"rectangle",
         dw::Record(3, 10, 10, 20, 30),
         TaskRectangle,
         {320, 320},
         {640, 960},
         1,
         0,
         -1,
         {{0, 0}, {320, 0}, {320, 640}, {0, 640}}},
        {"mask",
         dw::Record(6, 0, 0, 2, 1, {}, 4),
         TaskHide,
         {0, 0},
         {64, 32},
         1,
         1,
         -1,
         {{0, 0}, {64, 0}, {64, 32}, {0, 32}}},
        {"ellipse: radii in pts[0], style 0 fills with the background",
         dw::Record(4, 50, 50, 10, 5),
         TaskEllipse,
         {1600, 1600},
         {320, 160},
         1,
         0,
         1,
         {{320, 160}}},
        {"ellipse 234: fill code 3 maps to 67",
         dw::Record(234, 5, 5, 2, 2, {}, 3),
         TaskEllipse,
         {160, 160},
         {64, 64},
         1,
         0,
         67,
         {{64, 64}}},
        {"ellipse 234: fill code 140 is taken as 40",
         dw::Record(234, 5, 5, 2, 2, {}, 140),
         TaskEllipse,
         {160, 160},
         {64, 64},
         1,
         0,
         197,
         {{64, 64}}},
        {"wall (0, 0)-(100, 6): 6 thick",
         dw::Record(237, 0, 0, 100, 6),
         TaskWall,
         {0, 0},
         {3200, 192},
         1,
         0,
         0,
         {{0, 0}, {3200, 0}, {3200, 192}, {0, 192}}},
        {"upright wall starts at (x2, y1)",
         dw::Record(250, 0, 0, 6, 100),
         TaskWall,
         {0, 0},
         {192, 3200},
         1,
         0,
         0,
         {{192, 0}, {192, 3200}, {0, 3200}, {0, 0}}},
        {"window onto its middle line",
         dw::Record(239, 0, 10, 100, 14),
         TaskWindow,
         {0, 384},
         {3200, 384},
         0,
         0,
         -1,
         {{0, -64}, {3200, -64}, {3200, 64}, {0, 64}}},
        {"arc from 0 to 90 degrees, radius 10",
         dw::Record(241, 100, 100, 0, 90, "  10"),
         TaskArc,
         {3200, 3200},
         {3840, 3840},
         0,
         0,
         -1,
         {{320, 0}, {0, -320}, {224, -224}}},
        {"arc angles brought into 0..360 once",
         dw::Record(241, 0, 0, -90, 450, "10"),
         TaskArc,
         {0, 0},
         {640, 640},
         0,
         0,
         -1,
         {{0, 320}, {0, -320}, {320, 0}}},
        {"door 235: swing at the text's angle",
         dw::Record(235, 0, 0, 30, 0, "90"),
         TaskDoor,
         {0, 0},
         {960, 0},
         0,
         0,
         -1,
         {{0, 0}, {960, 0}, {0, -960}}},
        {"door 235: no angle is 0 degrees",
         dw::Record(235, 0, 0, 0, 30, "left"),
         TaskDoor,
         {0, 0},
         {0, 960},
         0,
         0,
         -1,
         {{0, 0}, {0, 960}, {960, 0}}},
        {"door 242: hinge code 6",
         dw::Record(242, 0, 0, 0, -36, "6"),
         TaskDoor,
         {0, 0},
         {0, -1152},
         0,
         0,
         -1,
         {{0, 0}, {0, -1152}, {-1152, 0}}},
        {"door 242: hinge code 3",
         dw::Record(242, 0, 0, 20, 5, "3"),
         TaskDoor,
         {0, 0},
         {640, 160},
         0,
         0,
         -1,
         {{0, 0}, {640, 160}, {0, 640}}},
        {"door 242: unknown hinge code",
         dw::Record(242, 0, 0, 20, 5, "9"),
         TaskDoor,
         {0, 0},
         {640, 160},
         0,
         0,
         -1,
         {{0, 0}, {640, 160}, {0, 0}}},
        {"filled polygon closes on its first point",
         dw::Record(240, 1, 1, 0, 0, dw::PolygonText({{1, 1}, {11, 1}, {11, 9}}), 2),
         TaskFilledPolygon,
         {32, 32},
         {0, 0},
         1,
         0,
         1,
         {{0, 0}, {320, 0}, {320, 256}, {0, 0}}},
        {"filled polygon whose y fails takes the first y",
         dw::Record(240, 0, 0, 0, 0, "   0  0  10  0  10 xx", 12),
         TaskFilledPolygon,
         {0, 0},
         {0, 0},
         1,
         0,
         54,
         {{0, 0}, {320, 0}, {320, 0}}},
        {"filled polygon scaled 2/1",
         dw::Record(240, 0, 0, 0, 0, dw::PolygonText({{0, 0}, {5, 0}, {0, 5}})),
         TaskFilledPolygon,
         {0, 0},
         {0, 0},
         1,
         0,
         0,
         {{0, 0}, {320, 0}, {0, 320}, {0, 0}},
         2,
         1},
        {"scalable pattern",
         dw::Record(7, 0, 0, 1, 1),
         TaskScalablePatterns,
         {0, 0},
         {32, 32},
         1,
         0,
         -1,
         {{0, 0}, {32, 0}, {32, 32}, {0, 32}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own file and plan, so exactly one element must come out.
        Convert(c.n, c.d, {c.record});
        ASSERT_EQ(plan.Count(), 1);
        const ElementRec& r = plan.At(0).Rec();
        EXPECT_EQ(r.Task(), c.task);
        EXPECT_EQ(r.BegPt(), c.beg);
        EXPECT_EQ(r.EndPt(), c.end);
        EXPECT_EQ(r.LnWidth(), c.width);
        EXPECT_EQ(r.LnStyle(), c.style);
        EXPECT_EQ(r.FillIndex(), c.fillIndex);
        EXPECT_EQ(Points(r), c.pts);
        // The defaults every converted element carries.
        EXPECT_EQ(r.Kind(), 1);
        EXPECT_EQ(r.LnMode(), 4);
        EXPECT_EQ(r.LayerId(), 1);
        EXPECT_EQ(r.LayerName(), "Base Layer");
        EXPECT_EQ(r.LnColour(), 0x800000);
        EXPECT_EQ(r.FillColour(), 0xFFFFFF);
    }
}

TEST_F(DosTest, WallThicknessAndPatternSizes) {
    Convert(3, 2, {dw::Record(237, 0, 0, 100, 6), dw::Record(7, 0, 0, 4, 4)});
    ASSERT_EQ(plan.Count(), 2);
    const ElementRec& wall = plan.At(0).Rec();
    // 6 DOS units times round(3 / 2) = 2, in inches and in plan units.
    EXPECT_EQ(wall.I32(rec::WallInches), 12);
    EXPECT_EQ(wall.I32(rec::WallUnits), 12 * 32);
    EXPECT_EQ(wall.I32(rec::WallFramingSpacing), 16);
    EXPECT_EQ(wall.I32(rec::WallFramingSize), 2);
    EXPECT_EQ(wall.EndPt(), (PlanPoint{150 * 32, 9 * 32}));
    // Fields 94 and 90 of the pattern element hold 2 and 16, the same values as the wall's framing
    // size and spacing.
    EXPECT_EQ(plan.At(1).Rec().I32(94), 2);
    EXPECT_EQ(plan.At(1).Rec().I32(90), 16);
}

TEST_F(DosTest, EraseLinesAreWhite) {
    Convert(1, 1,
            {dw::Record(1, 0, 0, 5, 5, {}, 1), dw::Record(0, 0, 0, 5, 5, "Erase"), dw::Record(0, 0, 0, 5, 5, "erase")});
    ASSERT_EQ(plan.Count(), 3);
    // Type 1 with style 1 draws white at width 2. The text "Erase" whitens a line, but "erase"
    // keeps the default colour, so the match is case-sensitive.
    EXPECT_EQ(plan.At(0).Rec().LnColour(), 0xFFFFFF);
    EXPECT_EQ(plan.At(0).Rec().LnWidth(), 2);
    EXPECT_EQ(plan.At(1).Rec().LnColour(), 0xFFFFFF);
    EXPECT_EQ(plan.At(2).Rec().LnColour(), 0x800000);
}

TEST_F(DosTest, TextsTakeSizeAngleAndAMeasuredHeight) {
    struct Case {
        uint8_t type;
        uint16_t style;
        int32_t size, deg;
    };
    // Style 1005 and type 238 with style 5 give size 6 at 900; styles 3, 4, 6 and 7 give sizes 4,
    // 6, 6 and 9; type 238 with style 0 and style 1000 fall to size 9 at 0.
    const std::vector<Case> cases = {{2, 1005, 6, 900}, {238, 5, 6, 900}, {2, 3, 4, 0},   {2, 4, 6, 0},
                                     {2, 6, 6, 0},      {2, 7, 9, 0},     {238, 0, 9, 0}, {2, 1000, 9, 0}};
    std::vector<DosRecord> records;
    for (const auto& c : cases) records.push_back(dw::Record(c.type, 2, 3, 0, 0, "Hall", c.style));
    Convert(1, 1, records);
    ASSERT_EQ(plan.Count(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const ElementRec& t = plan.At(int(i)).Rec();
        SCOPED_TRACE(int(cases[i].style));
        EXPECT_EQ(t.Task(), TaskText);
        EXPECT_EQ(t.FontSize(), cases[i].size);
        EXPECT_EQ(t.FontDeg(), cases[i].deg);
        EXPECT_EQ(t.Txt(), "Hall");
        EXPECT_EQ(t.FontName(), "Arial");
        EXPECT_EQ(t.FontColour(), 0x800000);
        EXPECT_EQ(t.FontBkColour(), 0xFFFFFF);
        EXPECT_EQ(t.Kind(), 0);
        // (2, 3) times 32 gives (64, 96).
        EXPECT_EQ(t.BegPt(), (PlanPoint{64, 96}));
        // Measured like any text read without a height, not the white fill.
        EXPECT_EQ(t.FillIndex(), kTextHeightMarker);
        // -17 is FixedFonts' 17-pixel height, negated.
        EXPECT_EQ(t.FillColour(), -17);
    }
}

TEST_F(DosTest, FiguresThroughTheLibraryAndTheFallbackMaps) {
    struct Case {
        const char* what;
        uint8_t type;
        std::string text;
        uint16_t style;
        std::vector<PlanPoint> pts;
    };
    const std::vector<Case> cases = {
        {"library map of style 15", 50, dw::FigureText(1.5, 0.5, 90), 15, {{1, 0}, {150, 50}, {90, 0}}},
        {"fallback map of figure 13", 115, dw::FigureText(2, 0, 45), 0, {{1, 19}, {200, 200}, {45, 0}}},
        {"a single digit is the style code", 52, "7", 1, {{14, 0}, {100, 100}, {0, 0}}},
        {"figure 23 has no fallback", 165, {}, 0, {{0, 23}, {100, 100}, {0, 0}}},
    };
    std::vector<DosRecord> records;
    for (const auto& c : cases) records.push_back(dw::Record(c.type, 10, 10, 0, 0, c.text, c.style));
    Convert(1, 1, records);
    ASSERT_EQ(plan.Count(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const ElementRec& f = plan.At(int(i)).Rec();
        EXPECT_EQ(f.Task(), TaskFigure);
        // (10, 10) at 1/1 gives (320, 320). pts[1] holds the scales in hundredths (1.5 and 0.5
        // give 150 and 50), and pts[2] holds the angle.
        EXPECT_EQ(f.BegPt(), (PlanPoint{320, 320}));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(f.Pt(k), cases[i].pts[size_t(k)]) << k;
    }
    // The scales are in hundredths divided by d.
    Convert(1, 4, {dw::Record(50, 0, 0, 0, 0, dw::FigureText(2, 3, 0), 15)});
    // 2 and 3 become 200 and 300 hundredths, divided by d 4, giving (50, 75).
    EXPECT_EQ(plan.At(0).Rec().Pt(1), (PlanPoint{50, 75}));
}

TEST_F(DosTest, DoubleOutlinesMakeTwoElements) {
    Convert(1, 1,
            {dw::Record(255, 10, 10, 0, 0), dw::Record(254, 50, 50, 20, 10, "3"), dw::Record(255, 0, 0, 20, 20, "4"),
             dw::Record(255, 0, 0, 4, 4, "2")});
    // Seven elements: three rectangle pairs and one ellipse pair would make eight, but the last
    // square adds only its outer outline.
    ASSERT_EQ(plan.Count(), 7);
    // Rectangle from the minimum to the maximum corner, then inset by 2.
    EXPECT_EQ(plan.At(0).Rec().Task(), TaskRectangle);
    // (10, 10)-(0, 0) is ordered as (0, 0)-(320, 320); with no text the inset is 2, giving (64,
    // 64)-(256, 256).
    EXPECT_EQ(plan.At(0).Rec().BegPt(), (PlanPoint{0, 0}));
    EXPECT_EQ(plan.At(0).Rec().EndPt(), (PlanPoint{320, 320}));
    EXPECT_EQ(plan.At(1).Rec().BegPt(), (PlanPoint{64, 64}));
    EXPECT_EQ(plan.At(1).Rec().EndPt(), (PlanPoint{256, 256}));
    // Ellipse, then one with both radii 3 smaller.
    EXPECT_EQ(plan.At(2).Rec().Task(), TaskEllipse);
    EXPECT_EQ(plan.At(2).Rec().Pt(0), (PlanPoint{640, 320}));
    // Radii (20, 10) minus 3 give (17, 7), times 32 is (544, 224); the centre (50, 50) is 1600.
    EXPECT_EQ(plan.At(3).Rec().Pt(0), (PlanPoint{544, 224}));
    EXPECT_EQ(plan.At(3).Rec().BegPt(), (PlanPoint{1600, 1600}));
    // With inset 4, the inner square of (0, 0)-(20, 20) begins at 4 times 32, which is 128.
    EXPECT_EQ(plan.At(5).Rec().BegPt(), (PlanPoint{128, 128}));
    // A 4-unit square inset by 2 on every side has nothing left and is not added.
    EXPECT_EQ(plan.At(6).Rec().EndPt(), (PlanPoint{128, 128}));
}

TEST_F(DosTest, WhatIsNotAdded) {
    Convert(1, 1,
            {dw::Record(3, 10, 10, 10, 10),                     // rectangle whose points coincide
             dw::Record(200, 0, 0, 5, 5),                       // unknown type
             dw::Record(240, 0, 0, 0, 0, "   0  0  10  0", 2),  // two points and the closing one... 3
             dw::Record(240, 0, 0, 0, 0, "none"),               // no point at all
             dw::Record(241, 0, 0, 0, 90, "0"),                 // arc of radius 0
             dw::Record(0, 1, 1, 1, 1)});                       // line of no length
    // Only the polygon with two points and its closing point, three in all, is kept.
    ASSERT_EQ(plan.Count(), 1);
    EXPECT_EQ(plan.At(0).Rec().Task(), TaskFilledPolygon);
    EXPECT_EQ(plan.At(0).Rec().NumPts(), 3);
}

TEST_F(DosTest, Type9EndsThePlan) {
    Convert(1, 1, {dw::Record(0, 0, 0, 5, 5), dw::Record(kDosEndOfPlan, 0, 0, 0, 0), dw::Record(0, 0, 0, 9, 9)});
    ASSERT_EQ(plan.Count(), 1);
    // Records after the end marker are not read, and the plan has only its base layer.
    EXPECT_EQ(plan.loadedCount, 1);
    EXPECT_EQ(plan.Layers().Count(), 1);
    EXPECT_EQ(plan.Layers().ActiveLayerName(), "Base Layer");
}

TEST_F(DosTest, NumbersThatOverflowDropTheElement) {
    // 40 times a 20-digit inset lies far outside any plan: the inner outline
    // is dropped, the outer one stays where the record put it.
    Convert(40, 1,
            {dw::Record(255, -30000, -30000, 30000, 30000, "99999999999999999999"),
             dw::Record(254, 0, 0, 100, 100, "-99999999999999999999"), dw::Record(241, 0, 0, 0, 2, "99999")});
    ASSERT_EQ(plan.Count(), 3);
    EXPECT_EQ(plan.At(0).Rec().Task(), TaskRectangle);
    // -30000 times 40 times 32 is -38,400,000, which still fits in 32 bits.
    EXPECT_EQ(plan.At(0).Rec().BegPt(), (PlanPoint{-30000 * 40 * 32, -30000 * 40 * 32}));
    EXPECT_EQ(plan.At(1).Rec().Task(), TaskEllipse);
    EXPECT_EQ(plan.At(1).Rec().Pt(0), (PlanPoint{100 * 40 * 32, 100 * 40 * 32}));
    // A radius of 99999 DOS units still fits (the radius is not scaled).
    EXPECT_EQ(plan.At(2).Rec().Task(), TaskArc);
    // The arc's end point is its centre, (0, 0), plus twice the radius times 32.
    EXPECT_EQ(plan.At(2).Rec().EndPt(), (PlanPoint{2 * 99999 * 32, 2 * 99999 * 32}));
}

TEST_F(DosTest, MetricScaleOneHalfBuildsAtZoom40) {
    env.referenceZoom = 25;
    Convert(1, 2, {dw::Record(0, 0, 0, 10, 3), dw::Record(239, 0, 0, 40, 0)});
    ASSERT_EQ(plan.Count(), 2);
    // At metric 1/2 plan units are scaled DOS units times 40: 10 gives 5, giving 200; 3 gives 1.5,
    // which rounds to 2, giving 80.
    EXPECT_EQ(plan.At(0).Rec().EndPt(), (PlanPoint{5 * 40, 2 * 40}));  // 1.5 rounds to 2
    // The window is 2 pixels wide at the reference zoom: round(2 * 25 / 40) = 1.
    EXPECT_EQ(plan.At(1).Rec().Pt(0), (PlanPoint{0, -40}));
    EXPECT_EQ(plan.At(1).Rec().Pt(2), (PlanPoint{20 * 40, 40}));
}

TEST_F(DosTest, ReaderAsksConvertsKeepsTheFileAndMovesThePlan) {
    RecordingMover mover;
    env.mover = &mover;
    const QByteArray bytes = dw::PlanBytes(dw::Header(2, 1), {dw::Record(0, 0, 0, 5, 5), dw::Record(3, 1, 1, 4, 4)});
    ASSERT_TRUE(dir.Write("old.PLN", bytes));
    // A stale .dos file already exists; after conversion it holds the original bytes, and the .PLN
    // file is unchanged.
    ASSERT_TRUE(dir.Write("old.dos", "stale"));
    env.convertOnDisk = true;  // the window's open keeps the promised copy
    // The plan starts with a line, a layer, a zoom and a restore flag of its own, all of which
    // conversion must replace.
    plan.Add(writer::Line({0, 0}, {1, 1}, 0, 1, 0, "Gone"));
    plan.Layers().AddLayer("Gone");
    plan.zoom = 7;
    plan.restoreFlag = 1;
    prompter.Push(BtnYes);
    ASSERT_TRUE(ReadPlan(plan, dir.Path("old.PLN"), env));
    ASSERT_EQ(prompter.Log().size(), 1u);  // the question, and nothing else
    EXPECT_EQ(dir.Read("old.PLN"), bytes);
    EXPECT_EQ(dir.Read("old.dos"), bytes);
    ASSERT_EQ(plan.Count(), 2);
    EXPECT_EQ(plan.loadedCount, 2);
    // (5, 5) at 2/1 gives 10, times 32 is 320.
    EXPECT_EQ(plan.At(0).Rec().EndPt(), (PlanPoint{320, 320}));
    ASSERT_EQ(plan.Layers().Count(), 1);
    EXPECT_EQ(plan.Layers().ActiveLayerName(), "Base Layer");
    // The view starts afresh at the reference zoom, and the plan is moved to
    // (24, 24) measured at that zoom once it is complete.
    EXPECT_EQ(plan.zoom, 32);
    EXPECT_EQ(plan.restoreFlag, 0);
    EXPECT_EQ(mover.calls, 1);
    EXPECT_EQ(mover.lastCorner, (PlanPoint{24, 24}));
    EXPECT_EQ(mover.lastZoom, 32);
    EXPECT_EQ(mover.elementsSeen, 2);

    // Answering Cancel makes ReadPlan fail without converting, so the plan is not moved again.
    prompter.Push(BtnCancel);
    EXPECT_FALSE(ReadPlan(plan, dir.Path("old.PLN"), env));
    EXPECT_EQ(mover.calls, 1);
}

TEST_F(DosTest, FileThatEndsInsideARecordKeepsWhatCameBefore) {
    QByteArray bytes = dw::PlanBytes(dw::Header(1, 1), {dw::Record(0, 0, 0, 5, 5), dw::Record(0, 0, 0, 7, 7)});
    // Cutting 10 bytes lands inside the second record, so only the first is kept, and the file
    // still counts as read.
    bytes.chop(10);
    ASSERT_TRUE(dir.Write("cut.pln", bytes));
    ASSERT_TRUE(ConvertDosPlan(plan, dir.Path("cut.pln"), env));
    EXPECT_EQ(plan.Count(), 1);
    EXPECT_FALSE(ConvertDosPlan(plan, dir.Path("missing.pln"), env));
}

TEST_F(DosTest, PlanFromMemoryIsThePlanFromItsFile) {
    QByteArray bytes = dw::PlanBytes(
        dw::Header(40, 1), {dw::Record(0, 0, 0, 5, 5), dw::Record(240, 1, 2, 30, 40), dw::Record(0, 3, 3, 7, 7)});
    // The same truncated bytes, with scale 40/1 and a filled polygon, must give elements byte for
    // byte equal to the file's, and the same zoom.
    bytes.chop(10);
    ASSERT_TRUE(dir.Write("m.pln", bytes));
    ASSERT_TRUE(ConvertDosPlan(plan, dir.Path("m.pln"), env));
    Plan fromMemory;
    ASSERT_TRUE(ConvertDosBytes(fromMemory, bytes, env));
    ASSERT_EQ(fromMemory.Count(), plan.Count());
    EXPECT_GE(plan.Count(), 1);
    for (int i = 0; i < plan.Count(); ++i) EXPECT_EQ(fromMemory.At(i).Rec().bytes, plan.At(i).Rec().bytes) << i;
    EXPECT_EQ(fromMemory.zoom, plan.zoom);
    // Less than a header converts nothing.
    EXPECT_FALSE(ConvertDosBytes(fromMemory, QByteArrayView(bytes).first(kDosRecordSize - 1), env));
}

TEST(OlderPlan, ConvertedPlanOpensAgainWhateverItsHeaderEndPtHeld) {
    TempFolder dir;
    ScriptedPrompter prompter;
    PlanReadEnv env;
    env.prompter = &prompter;
    env.convertOnDisk = true;  // the window's open converts the file
    QByteArray old = writer::OlderPlanBytes({writer::Line({0, 0}, {5, 5})});
    // The older signature covers the first twelve bytes only: EndPt x (at
    // 12) may be 0, and the converted header must still carry the current
    // signature.
    for (int i = 12; i < 16; ++i) old[i] = 0;
    old[15] = char(0x7F);
    ASSERT_TRUE(dir.Write("o.pln", old));
    Plan plan;
    ASSERT_TRUE(ReadPlan(plan, dir.Path("o.pln"), env));
    EXPECT_EQ(PlanFileKind(dir.Path("o.pln")), PlanKindCurrent);
    const QByteArray converted = dir.Read("o.pln");
    EXPECT_EQ(uint8_t(converted[12]), 0x7F);  // the rest of the header as converted
    Plan again;
    // The second open reads the converted file as current: one element, and no question at any
    // point.
    ASSERT_TRUE(ReadPlan(again, dir.Path("o.pln"), env));
    EXPECT_EQ(again.Count(), 1);
    EXPECT_TRUE(prompter.Log().empty());
}

}  // namespace
}  // namespace krvvu
