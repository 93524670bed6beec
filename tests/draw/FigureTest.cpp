/*
 * Tests how Figure elements are drawn and measured. The fixture writes five small figure libraries
 * into a temporary folder, points a FigureRegistry at it with a ScriptedPrompter for its messages,
 * and hooks the registry into the DrawContext. Members() draws one element through DrawElement
 * with a render override that records each member handed to the dispatcher instead of painting it.
 * Nested Figure elements are passed on, so recursion still runs. The tests cover placement on the
 * truncated insertion point, scaling, turning, colour, text size, zoom and metric rules, bad
 * references, load retries, layers, golden images and extents.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/ElementCall.h"
#include "draw/render/ElementTransform.h"
#include "draw/render/Extent.h"
#include "draw/render/FigurePlace.h"
#include "draw/render/FigureRender.h"
#include "draw/view/ViewState.h"
#include "plan/FigureRegistry.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

namespace w = writer;

w::FigureSpec Fig(std::string name, int32_t width, int32_t height, std::vector<ElementRec> els) {
    return {std::move(name), width, height, std::move(els)};
}

// A box 40 x 30 pixels at the reference zoom with an arrow pointing up and a
// tick in its top-right corner, so that turns and mirrors show.
std::vector<ElementRec> ArrowBox() {
    // 1280 x 960 plan units is 40 x 30 pixels at Z = 32 (1280 / 32 = 40, 960 / 32 = 30).
    return {w::Line({0, 0}, {1280, 0}),      w::Line({1280, 0}, {1280, 960}), w::Line({1280, 960}, {0, 960}),
            w::Line({0, 960}, {0, 0}),       w::Line({640, 800}, {640, 160}), w::Line({640, 160}, {480, 360}),
            w::Line({640, 160}, {800, 360}), w::Line({1120, 0}, {1280, 160})};
}

// Library 1 ("Furniture" layer): 0 members for the colour and text rules,
// 1 the arrow box, 2 a thick bar crossed by a white line, 3 a text whose
// EndPt lies one measured width past its BegPt.
QByteArray FurnitureLibrary() {
    ElementRec text = w::MeasuredText({50, 50}, "T", 10, 13);
    // EndPt equal to BegPt gives this text no width, so a scaled figure fits it to no size
    // (FontSize 0 in TextShrunkByAScaleBelowOneTakesTheLargerScale).
    text.SetEndPt({50, 50});
    ElementRec wide = w::MeasuredText({0, 0}, "Sofa", 10, 13);
    RasterCanvas measuring(1, 1);
    // TextExtent gives pixels at the measuring font; times 32 puts EndPt in plan units at the
    // reference zoom.
    wide.SetEndPt({SetMeasuringFont(measuring, wide).TextExtent("Sofa").cx * 32, 0});
    // Colour 4, stored width 0: the member the print boldness test reads as width0.
    ElementRec thin = w::Line({0, 100}, {200, 100}, 4, 0);
    return w::FigureLibraryBytes(
        1, "Furniture", "Furniture",
        {Fig("members", 200, 100, {w::Line({10, 20}, {110, 20}, 3), w::Line({0, 0}, {200, 100}, 15), text, thin}),
         Fig("arrow box", 1280, 960, ArrowBox()),
         Fig("white over a bar", 1280, 640, {w::Line({0, 320}, {1280, 320}, 0, 9), w::Line({640, 0}, {640, 640}, 15)}),
         Fig("text", 0, 0, {wide})});
}

// Library 9, a scaled one: 0 a box with a text, 1 a plain box, 2 a line
// and an end marker (the file's last record).
QByteArray TagLibrary() {
    const std::vector<ElementRec> box = {w::Line({0, 0}, {320, 0}), w::Line({320, 0}, {320, 320}),
                                         w::Line({320, 320}, {0, 320}), w::Line({0, 320}, {0, 0})};
    std::vector<ElementRec> tagged = box;
    tagged.push_back(w::MeasuredText({100, 100}, "7", 10, 13));
    // Kept as records rather than bytes so that the end marker can be appended after the last
    // figure.
    auto recs = w::FigureLibraryRecords(
        9, "Tags", "Tags",
        {Fig("tag", 320, 320, tagged), Fig("box", 320, 320, box), Fig("ended", 100, 100, {w::Line({0, 0}, {100, 0})})});
    // A header after the last figure; drawing figure 2 must stop there and hand over only its one
    // line.
    recs.push_back(w::FigureHeader("end", 0, 0, "Tags"));
    return w::RecordBytes(recs);
}

QByteArray LineLibrary(int32_t number) {
    return w::FigureLibraryBytes(number, "Lines", "Lines", {Fig("line", 1000, 0, {w::Line({0, 0}, {1000, 0})})});
}

// Library 2: a figure that holds itself.
QByteArray SelfLibrary() {
    // Its only figure holds a Figure element naming library 2 figure 0, i.e. itself, so drawing it
    // recurses.
    return w::FigureLibraryBytes(2, "Self", "Self",
                                 {Fig("self", 100, 100, {w::Line({0, 0}, {100, 0}), w::Figure({50, 50}, 2, 0)})});
}

// One member as the dispatcher received it, with the context's drawingFigure flag at that moment.
struct Seen {
    ElementRec e;
    ElementCall call;
    bool drawingFigure = false;
};

class FigureTest : public ::testing::Test {
protected:
    DrawContext ctx;
    // EXPECT_TRUE on each Write so that a failed setup shows up in every test rather than as
    // missing members.
    FigureTest() {
        EXPECT_TRUE(dir_.Write("a.fg", FurnitureLibrary()));
        EXPECT_TRUE(dir_.Write("b.fg", TagLibrary()));
        EXPECT_TRUE(dir_.Write("c.fg", LineLibrary(3)));
        EXPECT_TRUE(dir_.Write("d.fg", LineLibrary(5)));
        EXPECT_TRUE(dir_.Write("e.fg", SelfLibrary()));
        figures_.SetFolder(dir_.Root());
        figures_.SetMessages(&prompter_);
        ctx.figures = &figures_;
    }

    // Draws the element and returns the members the dispatcher was handed
    // (nested Figure elements go on to their renderer).
    std::vector<Seen> Members(const ElementRec& figure, bool highlight = false) {
        std::vector<Seen> seen;
        // Returning true marks the member as handled so nothing is painted; returning false for
        // Figure elements lets nested figures reach their renderer and be expanded.
        ctx.renderOverride = [&seen](const DrawContext& drawing, Canvas&, const ElementRec& e,
                                     const ElementCall& call) {
            if (e.Task() == TaskFigure) return false;
            seen.push_back({e, call, drawing.drawingFigure});
            return true;
        };
        RasterCanvas c(8, 8);
        DrawElement(ctx, figure, c, highlight, 0, false);
        // The override captures seen by reference; it must be cleared before seen goes out of
        // scope.
        ctx.renderOverride = nullptr;
        return seen;
    }

    // Both the setting and the divisor are set, since the scaled library follows the zoom.
    void Zoom(int32_t z) {
        ctx.view.zoomSetting = z;
        ctx.view.zoomDivisor = z;
    }

    test::TempFolder dir_;
    ScriptedPrompter prompter_;
    FigureRegistry figures_;
};

TEST_F(FigureTest, MembersAreCentredOnTheTruncatedPointInTheFiguresColour) {
    ElementRec f = w::Figure({1000, 500}, 1, 0);
    f.SetLnColour(9);
    const auto seen = Members(f, true);
    ASSERT_EQ(seen.size(), 4u);
    // At Z = 32 the centre lands on (992, 480): the figure's top-left on (892, 430).
    EXPECT_EQ(seen[0].e.BegPt(), (PlanPoint{902, 450}));
    // Member EndPt (110, 20) plus the top-left (892, 430).
    EXPECT_EQ(seen[0].e.EndPt(), (PlanPoint{1002, 450}));
    EXPECT_EQ(seen[0].e.LnColour(), 9);
    EXPECT_EQ(seen[1].e.LnColour(), 15);  // white stays white
    EXPECT_EQ(seen[2].e.Task(), TaskText);
    EXPECT_EQ(seen[2].e.FontColour(), 9);
    EXPECT_EQ(seen[2].e.FontSize(), 10);
    // Members of the scaled library 9 get 1000 here (see ScaledLibrariesFollowTheZoomUpToTwice);
    // library 1 members must not.
    EXPECT_NE(seen[2].e.LnBkColour(), 1000);
    EXPECT_EQ(seen[3].e.LnWidth(), 0);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.e.LayerName(), "Furniture");
        // Members are drawn with index -1 but keep the caller's highlight.
        EXPECT_EQ(s.call.index, -1);
        EXPECT_TRUE(s.call.highlight);
        EXPECT_FALSE(s.call.rubberBand);
        EXPECT_TRUE(s.drawingFigure);
    }
    // After drawing, the context's figure flag and zoom are as they were before.
    EXPECT_FALSE(ctx.drawingFigure);
    EXPECT_EQ(ctx.view.zoomDivisor, 32);
    EXPECT_TRUE(figures_.Libraries().Loaded());
}

TEST_F(FigureTest, ScaledAndTurnedMembers) {
    ElementRec f = w::Figure({1000, 500}, 1, 0, 200, 50, 90);
    const auto seen = Members(f);
    ASSERT_EQ(seen.size(), 4u);
    // Moved to (902, 450)..(1002, 450), scaled about (992, 480) to (812, 465)..(1012, 465),
    // then turned a quarter clockwise about (1000, 500).
    EXPECT_EQ(seen[0].e.BegPt(), (PlanPoint{1035, 312}));
    EXPECT_EQ(seen[0].e.EndPt(), (PlanPoint{1035, 512}));
    // FontDeg is in tenths of a degree: a quarter turn clockwise gives 2700.
    EXPECT_EQ(seen[2].e.FontDeg(), 2700);
    EXPECT_EQ(seen[2].e.FillIndex(), -1);
}

TEST_F(FigureTest, TextShrunkByAScaleBelowOneTakesTheLargerScale) {
    // Twice as wide: the text is fitted to twice its height and size, and as
    // one scale is below 1 its size is taken times the larger scale again.
    auto seen = Members(w::Figure({0, 0}, 1, 3, 200, 50));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].e.FillColour(), -26);
    EXPECT_EQ(seen[0].e.FontSize(), 40);
    // Both scales above 1: fitted only.
    seen = Members(w::Figure({0, 0}, 1, 3, 200, 150));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].e.FontSize(), 20);
    // A text without width keeps no size.
    seen = Members(w::Figure({0, 0}, 1, 0, 150, 50));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].e.FontSize(), 0);
}

TEST_F(FigureTest, ScaledLibrariesFollowTheZoomUpToTwice) {
    // Texts in the scaled library take this height (checked as FontSize 9 below).
    ctx.settings.fontHeightForPredrawnFigures = 9;
    struct Case {
        int32_t zoom;
        int32_t width;  // of the box, plan units
    };
    // The 320-unit box stays 10 pixels wide: 160 / 16 = 320 / 32 = 640 / 64 = 10. At Z = 128 it
    // stops growing at 640, twice the reference size, and so shows 5 pixels wide.
    for (const Case& c : {Case{16, 160}, Case{32, 320}, Case{64, 640}, Case{128, 640}}) {
        Zoom(c.zoom);
        const auto seen = Members(w::Figure({0, 0}, 9, 0));
        ASSERT_EQ(seen.size(), 5u) << c.zoom;
        EXPECT_EQ(seen[0].e.EndPt().x - seen[0].e.BegPt().x, c.width) << c.zoom;
        EXPECT_EQ(seen[4].e.LnBkColour(), 1000);
        EXPECT_EQ(seen[4].e.FontSize(), 9);
    }
}

TEST_F(FigureTest, MetricFactorLeavesMetricLibrariesAlone) {
    struct Case {
        bool metric, setting;
        int32_t library;
        PlanPoint beg, end;
    };
    // Only a metric view with the setting on scales library 3; library 5 keeps its size in every
    // case.
    const std::vector<Case> cases = {
        {false, true, 3, {-500, 0}, {500, 0}},
        {true, false, 3, {-500, 0}, {500, 0}},
        {true, true, 3, {-391, 0}, {391, 0}},  // 0.78125 * 500 = 390.625
        {true, true, 5, {-500, 0}, {500, 0}},
    };
    for (const auto& c : cases) {
        ctx.view.metricMode = c.metric;
        ctx.settings.scaleFiguresToMetric = c.setting;
        const auto seen = Members(w::Figure({0, 0}, c.library, 0));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].e.BegPt(), c.beg) << c.metric << c.setting << c.library;
        EXPECT_EQ(seen[0].e.EndPt(), c.end) << c.metric << c.setting << c.library;
    }
}

TEST_F(FigureTest, PrintBoldnessWidensMembersOnPaper) {
    struct Case {
        bool printing, preview;
        int32_t boldness;
        int32_t width1, width0;  // of the members stored 1 and 0 wide
    };
    // Off paper the stored widths stay (1 and 0), as they do when printing with boldness 0.
    // Otherwise both members take the boldness, so a stored 0 widens too, and 25 is held at 10.
    const std::vector<Case> cases = {
        {false, false, 3, 1, 0}, {true, false, 0, 1, 0},    {true, false, 3, 3, 3},
        {false, true, 4, 4, 4},  {true, false, 25, 10, 10},
    };
    for (const auto& c : cases) {
        ctx.view.printing = c.printing;
        ctx.view.previewActive = c.preview;
        // Printing and preview draw at Z = 1.
        ctx.view.zoomDivisor = c.printing || c.preview ? 1 : 32;
        ctx.settings.printLineBoldness = c.boldness;
        const auto seen = Members(w::Figure({0, 0}, 1, 0));
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[0].e.LnWidth(), c.width1) << c.boldness;
        EXPECT_EQ(seen[3].e.LnWidth(), c.width0) << c.boldness;
    }
}

TEST_F(FigureTest, TheEndMarkerEndsTheFigure) {
    // Library 9 figure 2: one line, then the end marker.
    const auto seen = Members(w::Figure({0, 0}, 9, 2));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].e.Task(), TaskLine);
}

TEST_F(FigureTest, BadReferencesDrawNothingAndStopNothing) {
    // Figures 24, -1, 5 and the largest int lie past library 1's four figures (0 to 3); library 99
    // is not written at all.
    for (auto [library, figure] : {std::pair{1, 24}, {1, -1}, {99, 0}, {1, 2147483647}, {1, 5}}) {
        EXPECT_TRUE(Members(w::Figure({0, 0}, library, figure)).empty()) << library << " " << figure;
    }
    // A figure naming a missing library is followed by a red line (colour 9) 10 pixels long at Z =
    // 32. Finding its pixel shows that the bad figure did not stop the repaint.
    Plan plan;
    plan.Add(w::Figure({0, 0}, 77, 0));
    plan.Add(w::Line({0, 0}, {320, 0}, 9, 1));
    const QImage img = test::DrawBothWays(16, 4, [&](Canvas& c) { RepaintView(ctx, &plan, c); });
    EXPECT_EQ(img.pixel(3, 0), qRgb(255, 0, 0));
}

// With no files, each drawing retries the load and reports once per try.
TEST_F(FigureTest, LoadingIsRetriedOnEveryFigureUntilItWorks) {
    test::TempFolder empty;
    figures_.SetFolder(empty.Root());
    EXPECT_TRUE(Members(w::Figure({0, 0}, 1, 0)).empty());
    EXPECT_TRUE(Members(w::Figure({0, 0}, 1, 0)).empty());
    const QString none = QStringLiteral("no figure files (extension: .fg found)");
    EXPECT_EQ(prompter_.Texts(), (QStringList{none, none}));
    ASSERT_TRUE(empty.Write("x.fg", FurnitureLibrary()));
    // Once the file is there the load succeeds without another message.
    EXPECT_EQ(Members(w::Figure({0, 0}, 1, 0)).size(), 4u);
    EXPECT_EQ(prompter_.Texts().size(), 2);
    // Once loaded, never again.
    ASSERT_TRUE(QFile::remove(empty.Path("x.fg")));
    // The removed file is not read again; the loaded libraries are kept.
    EXPECT_EQ(Members(w::Figure({0, 0}, 1, 0)).size(), 4u);
}

TEST_F(FigureTest, ALibraryThatWillNotLoadDrawsNothing) {
    test::TempFolder bad;
    // A file that starts like a zip archive but is not one.
    ASSERT_TRUE(bad.Write("a.fgz", "PK but no archive"));
    figures_.SetFolder(bad.Root());
    EXPECT_TRUE(Members(w::Figure({0, 0}, 1, 0)).empty());
    EXPECT_EQ(prompter_.Texts(), QStringList{QStringLiteral("Unable to extract") + bad.Path("a.fgz")});
}

TEST_F(FigureTest, MembersFollowTheLibraryLayer) {
    LayerTable layers;
    layers.AddLayer("Base Layer");
    layers.AddLayer("Furniture");
    // Hidden under a lower-case name: the Furniture members are dropped, so the layer is found
    // without regard to case.
    layers.SetLayerVisible("furniture", false);
    ctx.layers = &layers;
    // The Figure element's own layer is visible; its members are not.
    EXPECT_TRUE(Members(w::Figure({0, 0}, 1, 0)).empty());
    // Library 9's members are on "Tags", which the table does not list, and they are still drawn.
    EXPECT_EQ(Members(w::Figure({0, 0}, 9, 1)).size(), 4u);
    // Reset because layers is local to this test.
    ctx.layers = nullptr;
}

TEST_F(FigureTest, AFigureHoldingItselfEnds) {
    const auto seen = Members(w::Figure({0, 0}, 2, 0));
    // Three levels deep, one line each.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(ctx.drawingFigure);
}

// Goldens: line figures on a 64 x 48 view at Z = 32.

QImage DrawFigureAt(DrawContext& ctx, PlanPoint at, int32_t library, int32_t figure, int32_t sx = 100, int32_t sy = 100,
                    int32_t angle = 0, int32_t colour = 0) {
    ElementRec f = w::Figure(at, library, figure, sx, sy, angle);
    f.SetLnColour(colour);
    return test::DrawBothWays(64, 48, [&](Canvas& c) { DrawElement(ctx, f, c, false, 0, false); });
}

TEST_F(FigureTest, GoldenAtScaleOne) {
    // At Z = 32, (1024, 768) is pixel (32, 24): the 40 x 30 box spans 12..52 and 9..39. Colour 4
    // draws navy.
    const QImage img = DrawFigureAt(ctx, {1024, 768}, 1, 1, 100, 100, 0, 4);
    EXPECT_TRUE(test::MatchesGolden(img, "figures/scale1.png"));
    // The box runs from (12, 9) to (52, 39) in navy; the arrow's tip at (32, 14).
    EXPECT_EQ(img.pixel(12, 20), qRgb(0, 0, 128));
    EXPECT_EQ(img.pixel(30, 9), qRgb(0, 0, 128));
    EXPECT_EQ(img.pixel(32, 20), qRgb(0, 0, 128));
    // One pixel left of the box's left edge is background.
    EXPECT_EQ(img.pixel(11, 20), qRgb(255, 255, 255));
}

TEST_F(FigureTest, GoldenScaledAndTurned) {
    // Scaled 120% by 60% and turned 30 degrees.
    const QImage img = DrawFigureAt(ctx, {1024, 768}, 1, 1, 120, 60, 30);
    EXPECT_TRUE(test::MatchesGolden(img, "figures/scaled_turned.png"));
}

TEST_F(FigureTest, GoldenWhiteMemberOverAColouredBar) {
    // The red bar (colour 9) is drawn, but the white member crossing it at pixel column 32 stays
    // white.
    const QImage img = DrawFigureAt(ctx, {1024, 768}, 1, 2, 100, 100, 0, 9);
    EXPECT_TRUE(test::MatchesGolden(img, "figures/white_member.png"));
    EXPECT_EQ(img.pixel(20, 24), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(32, 24), qRgb(255, 255, 255));
}

TEST_F(FigureTest, GoldenScaledLibraryKeepsItsSizeWhenZoomedOut) {
    const QImage at32 = DrawFigureAt(ctx, {1024, 768}, 9, 1);
    Zoom(64);
    // Twice the plan coordinates at twice the zoom is the same pixel centre (32, 24). The scaled
    // library keeps its pixel size, so the images must match exactly.
    const QImage at64 = DrawFigureAt(ctx, {2048, 1536}, 9, 1);
    EXPECT_TRUE(test::MatchesGolden(at32, "figures/scaled_library_z32.png"));
    EXPECT_TRUE(test::MatchesGolden(at64, "figures/scaled_library_z64.png"));
    EXPECT_EQ(test::CountDifferentPixels(at32, at64), 0);
    // Beyond twice the reference zoom the symbol shrinks again.
    Zoom(128);
    const QImage at128 = DrawFigureAt(ctx, {4096, 3072}, 9, 1);
    EXPECT_GT(test::CountDifferentPixels(at32, at128), 0);
}

TEST_F(FigureTest, FigureExtentMeasuresPlacedMembers) {
    ASSERT_TRUE(figures_.EnsureLoaded());
    const LibraryFigure& box = *figures_.Library(1)->Figure(1);
    for (int32_t z : {32, 64}) {
        Zoom(z);
        // Library 1 does not follow the zoom: 1280 wide at both Z = 32 and Z = 64. Here the scale
        // factors are plain multiples, so 2 doubles the width to 2560 and leaves the height at
        // 960.
        const FigureBox one = FigureExtent(ctx, box, {1024, 768}, 1, 1, 0, {});
        const FigureBox two = FigureExtent(ctx, box, {1024, 768}, 2, 1, 0, {});
        EXPECT_EQ(one.hi.x - one.lo.x, 1280) << z;
        EXPECT_EQ(two.hi.x - two.lo.x, 2560) << z;
        EXPECT_EQ(two.hi.y - two.lo.y, 960) << z;
    }
    Zoom(32);
    // Centred on the insertion point truncated to a multiple of Z.
    const FigureBox at = FigureExtent(ctx, box, {1000, 770}, 1, 1, 0, {});
    EXPECT_EQ(at.lo, (PlanPoint{992 - 640, 768 - 480}));
    EXPECT_EQ(at.hi, (PlanPoint{992 + 640, 768 + 480}));
    // Turned a quarter about BegPt.
    const FigureBox turned = FigureExtent(ctx, box, {1024, 768}, 1, 1, 90, {});
    EXPECT_EQ(turned.hi.x - turned.lo.x, 960);
    EXPECT_EQ(turned.hi.y - turned.lo.y, 1280);
    // The shapes the caller measures come from the caller.
    int texts = 0;
    FigureMemberBoxes boxes;
    // Text members are measured only through this callback; it returns a box 5000 wide.
    boxes.text = [&texts](const ElementRec& e) {
        ++texts;
        return FigureBox{e.BegPt(), {e.BegPt().x + 5000, e.BegPt().y}};
    };
    const LibraryFigure& tag = *figures_.Library(9)->Figure(0);
    const FigureBox withText = FigureExtent(ctx, tag, {0, 0}, 1, 1, 0, boxes);
    EXPECT_EQ(texts, 1);
    // The 320 box centred on 0 puts its left edge at -160. The text's BegPt x is then -160 + 100,
    // and the callback adds 5000.
    EXPECT_EQ(withText.hi.x, -160 + 100 + 5000);

    EXPECT_TRUE(FigureElementExtent(ctx, w::Figure({0, 0}, 1, 1), {}).has_value());
    // No value for a figure past the library's end or for a library that is not loaded.
    EXPECT_FALSE(FigureElementExtent(ctx, w::Figure({0, 0}, 1, 24), {}).has_value());
    EXPECT_FALSE(FigureElementExtent(ctx, w::Figure({0, 0}, 42, 0), {}).has_value());
}

// The plan's extent takes in its figures as placed (their libraries loaded
// on the way, as the first drawing would), and leaves out a figure whose
// library is missing.
TEST_F(FigureTest, PlanExtentCoversPlacedFigures) {
    // Cleared so that ComputePlanExtent must load the libraries itself.
    figures_.Libraries().Clear();
    Zoom(32);
    Plan plan;
    plan.Add(w::Line({5000, 5000}, {5100, 5000}));
    plan.Add(w::Figure({1024, 768}, 1, 1));
    plan.Add(w::Figure({90000, 90000}, 42, 0));
    // Each element's layer is added so that every element counts as visible.
    for (int i = 0; i < plan.Count(); ++i) plan.Layers().AddLayer(plan.At(i).Rec().LayerName());
    // The figure spans 1024 ± 640 by 768 ± 480; the line supplies the maxima (5100, 5000). The
    // library-42 figure at 90000 adds nothing.
    EXPECT_EQ(ComputePlanExtent(ctx, plan), (ExtentBox{1024 - 640, 768 - 480, 5100, 5000}));
    EXPECT_TRUE(figures_.Libraries().Loaded());
}

}  // namespace
}  // namespace krvvu
