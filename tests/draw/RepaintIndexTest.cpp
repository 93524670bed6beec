// A repaint that visits only the elements the index finds must give the
// pixels of a repaint that visits every element, whatever the view.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "DosSamplePlan.h"
#include "FigureLibraries.h"
#include "SamplePlan.h"
#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/ScreenFontMeasurer.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/render/ExtentMover.h"
#include "draw/render/RepaintIndex.h"
#include "draw/render/TwoHalves.h"
#include "draw/render/ViewRepainter.h"
#include "draw/view/ViewState.h"
#include "plan/FigureRegistry.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 200;

struct View {
    int32_t zoom = 1;
    PlanPoint origin;
};

std::string Describe(const View& v) {
    return "zoom " + std::to_string(v.zoom) + " origin " + std::to_string(v.origin.x) + "," +
           std::to_string(v.origin.y);
}

// The figure libraries the sample plans name, written once for all tests.
class RepaintIndexTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        dir_ = new test::TempFolder;
        QString error;
        ASSERT_TRUE(figures::WriteShippedLibraries(dir_->Path("Figures"), &error)) << error.toStdString();
        registry_ = new FigureRegistry;
        registry_->SetFolder(dir_->Path("Figures"));
    }
    static void TearDownTestSuite() {
        delete registry_;
        delete dir_;
    }

public:
    DrawContext Context() const {
        DrawContext ctx;
        ctx.figures = registry_;
        return ctx;
    }
    DrawContext ContextFor(const View& v) const {
        DrawContext ctx = Context();
        ctx.view.zoomDivisor = v.zoom;
        ctx.view.viewOrigin = v.origin;
        return ctx;
    }
    QImage Full(const Plan& plan, const View& v) const { return Repaint(plan, v, nullptr); }

    QImage Repaint(const Plan& plan, const View& v, RepaintIndex* index) const {
        DrawContext ctx = ContextFor(v);
        RasterCanvas canvas(kWidth, kHeight);
        ctx.mainCanvas = &canvas;
        ctx.repaintIndex = index;
        RepaintView(ctx, &plan, canvas);
        return canvas.Image();
    }

    // Views at zooms from one showing the whole plan to ones showing a
    // small part of it, at origins anywhere over it and a little beyond.
    std::vector<View> RandomViews(const Plan& plan, int count, uint32_t seed) const {
        DrawContext ctx = Context();
        ctx.view.zoomDivisor = 1;
        ctx.layers = &plan.Layers();
        const ExtentBox ext = MeasurePlanExtent(ctx, plan);
        const int64_t span = std::max<int64_t>({int64_t(ext.maxX) - ext.minX, int64_t(ext.maxY) - ext.minY, 1});
        const int32_t fit = int32_t(std::max<int64_t>(1, span / kWidth + 1));
        std::mt19937 rng(seed);
        std::vector<View> views;
        for (int k = 0; k < count; ++k) {
            View v;
            v.zoom = std::max<int32_t>(1, fit >> std::uniform_int_distribution<int>(0, 6)(rng));
            auto pick = [&](int32_t lo, int32_t hi, int size) {
                return std::uniform_int_distribution<int32_t>(lo / v.zoom - size, hi / v.zoom)(rng);
            };
            v.origin = {pick(ext.minX, ext.maxX, kWidth), pick(ext.minY, ext.maxY, kHeight)};
            views.push_back(v);
        }
        return views;
    }

    void ExpectSamePixels(const Plan& plan, int views, uint32_t seed) const {
        // One index over every view: it must notice each change of zoom.
        RepaintIndex index;
        for (const View& v : RandomViews(plan, views, seed)) {
            const QImage full = Repaint(plan, v, nullptr);
            const QImage culled = Repaint(plan, v, &index);
            ASSERT_EQ(test::CountDifferentPixels(full, culled), 0) << Describe(v);
        }
    }

    static test::TempFolder* dir_;
    static FigureRegistry* registry_;
};

test::TempFolder* RepaintIndexTest::dir_ = nullptr;
FigureRegistry* RepaintIndexTest::registry_ = nullptr;

Plan PlanOf(const std::vector<ElementRec>& elements) {
    Plan plan;
    for (const ElementRec& e : elements) plan.Add(e);
    return plan;
}

// The sample plan's elements (every kind the viewer draws) copied many times
// over a wide area, each with a raster mode, pen width and style of its own:
// xor and the other modes that read the picture make the order of drawing
// and every overlap count.
Plan ScatteredSample(int copies, uint32_t seed) {
    const std::vector<ElementRec> sample = sample::StartupPlanElements();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> offset(0, 60000);
    std::uniform_int_distribution<int> mode(0, 15), width(0, 7), style(0, 6), pick(0, 9);
    Plan plan;
    for (int k = 0; k < copies; ++k) {
        const PlanPoint d{offset(rng), offset(rng)};
        for (ElementRec e : sample) {
            e.SetBegPt(PointAdd(e.BegPt(), d));
            e.SetEndPt(PointAdd(e.EndPt(), d));
            const int p = pick(rng);
            if (p < 4)
                e.SetLnMode(uint8_t(RasterMode::XorPen));
            else if (p < 6)
                e.SetLnMode(uint8_t(mode(rng)));
            if (p % 3 == 0) e.SetLnWidth(width(rng));
            if (p == 7) e.SetLnStyle(uint8_t(style(rng)));
            // Pens too wide to be bounded are visited always.
            if (p == 9 && k % 5 == 0) e.SetLnWidth(200);
            plan.Add(e);
        }
    }
    return plan;
}

TEST_F(RepaintIndexTest, SamplePlanDrawsTheSameAtEveryView) {
    ExpectSamePixels(PlanOf(sample::StartupPlanElements()), 40, 1);
}

TEST_F(RepaintIndexTest, ConvertedDosSampleDrawsTheSameAtEveryView) {
    test::TempFolder dir;
    ASSERT_TRUE(writer::WriteFile(dir.Path("DosHouse.Pln"), sample::DosHousePlanBytes()));
    DrawContext ctx = Context();
    ScriptedPrompter prompter{BtnYes};
    ScreenFontMeasurer fonts;
    ExtentMover mover(ctx);
    PlanReadEnv env;
    env.prompter = &prompter;
    env.fonts = &fonts;
    env.mover = &mover;
    Plan plan;
    ASSERT_TRUE(ReadPlan(plan, dir.Path("DosHouse.Pln"), env));
    ExpectSamePixels(plan, 40, 2);
}

TEST_F(RepaintIndexTest, ScatteredPlanWithRasterModesDrawsTheSameAtEveryView) {
    ExpectSamePixels(ScatteredSample(12, 3), 60, 4);
}

// A plan large enough to be measured in two halves on two threads; the first
// query after a build walks every box, later ones use the grid: every way
// must find what visiting everything draws.
TEST_F(RepaintIndexTest, PlanMeasuredInTwoHalvesDrawsTheSameAtEveryView) {
    const int copies = kSplitElementsFrom / int(sample::StartupPlanElements().size()) + 2;
    const Plan plan = ScatteredSample(copies, 5);
    ASSERT_GE(plan.Count(), kSplitElementsFrom);
    for (const View& v : RandomViews(plan, 6, 7)) {
        RepaintIndex index;
        const QImage full = Full(plan, v);
        for (int query = 0; query < 2; ++query)
            ASSERT_EQ(test::CountDifferentPixels(full, Repaint(plan, v, &index)), 0) << Describe(v) << " " << query;
    }
}

TEST_F(RepaintIndexTest, ThickWallIsDrawnWhereOnlyItsBandReaches) {
    // At zoom 1 the band of a wall 100 inches thick lies far beyond its line
    // and the room its length label takes: views on the band's far edge, on
    // either side of the line, must still draw it.
    const int32_t thickness = 100 * 32;
    const Plan plan = PlanOf({writer::Wall({0, 0}, {20000, 0}, 100, 1)});
    ASSERT_EQ(plan.At(0).Rec().I32(rec::WallUnits), thickness);
    int inked = 0;
    for (const int32_t side : {1, -1}) {
        const View v{1, {10000, side * thickness - kHeight / 2}};
        const QImage full = Full(plan, v);
        RepaintIndex index;
        EXPECT_EQ(test::CountDifferentPixels(full, Repaint(plan, v, &index)), 0) << Describe(v);
        const QImage blank = Full(Plan(), v);
        if (test::CountDifferentPixels(full, blank) > 0) ++inked;
    }
    EXPECT_EQ(inked, 1);
}

TEST_F(RepaintIndexTest, ZoomedInViewVisitsFewElementsInFileOrder) {
    const Plan plan = ScatteredSample(12, 3);
    DrawContext ctx = Context();
    ctx.view.zoomDivisor = 4;
    RepaintIndex index;
    const std::vector<int32_t>* visits = index.Visits(ctx, plan, {2000, 2000, 2000 + kWidth, 2000 + kHeight});
    ASSERT_NE(visits, nullptr);
    EXPECT_LT(visits->size(), size_t(plan.Count() / 4));
    EXPECT_TRUE(std::is_sorted(visits->begin(), visits->end()));
    EXPECT_EQ(std::adjacent_find(visits->begin(), visits->end()), visits->end());

    // Printing and an override that sees every element visit them all.
    ctx.view.printing = true;
    EXPECT_EQ(index.Visits(ctx, plan, {0, 0, 10, 10}), nullptr);
    ctx.view.printing = false;
    ctx.renderOverride = [](const DrawContext&, Canvas&, const ElementRec&, const ElementCall&) { return false; };
    EXPECT_EQ(index.Visits(ctx, plan, {0, 0, 10, 10}), nullptr);
}

TEST_F(RepaintIndexTest, ElementMovedInPlaceIsDrawnWhereItNowIs) {
    // A small plan: every record takes part in the fingerprint.
    Plan plan = PlanOf(sample::StartupPlanElements());
    RepaintIndex index;
    const View v = RandomViews(plan, 1, 5).front();
    ASSERT_EQ(test::CountDifferentPixels(Repaint(plan, v, nullptr), Repaint(plan, v, &index)), 0);
    // Every element moved to the middle of the view.
    const PlanPoint target{(v.origin.x + kWidth / 2) * v.zoom, (v.origin.y + kHeight / 2) * v.zoom};
    for (int i = 0; i < plan.Count(); ++i) {
        ElementRec& e = plan.At(i).Rec();
        const PlanPoint d = PointSub(target, e.BegPt());
        e.SetBegPt(PointAdd(e.BegPt(), d));
        e.SetEndPt(PointAdd(e.EndPt(), d));
    }
    const QImage full = Repaint(plan, v, nullptr);
    EXPECT_GT(test::CountDifferentPixels(full, QImage(Repaint(PlanOf({}), v, nullptr))), 0);
    EXPECT_EQ(test::CountDifferentPixels(full, Repaint(plan, v, &index)), 0);
}

// Scrolls a view through random steps with one repainter and canvas, as the
// window does, and checks each picture against a full repaint of that view.
// Returns how many repaints moved the picture.
int ScrollAndCompare(const RepaintIndexTest& t, const Plan& plan, View start, int steps, uint32_t seed,
                     const std::vector<int>& stepSizes) {
    std::mt19937 rng(seed);
    RepaintIndex index;
    ViewRepainter repainter;
    RasterCanvas canvas(kWidth, kHeight);
    View v = start;
    int moved = 0;
    for (int k = 0; k < steps; ++k) {
        if (k > 0) {
            const int size = stepSizes[size_t(std::uniform_int_distribution<size_t>(0, stepSizes.size() - 1)(rng))];
            const int axis = std::uniform_int_distribution<int>(0, 2)(rng);
            const int sign = std::uniform_int_distribution<int>(0, 1)(rng) ? 1 : -1;
            if (axis != 1) v.origin.x += sign * size;
            if (axis != 0) v.origin.y += sign * size;
        }
        DrawContext ctx = t.ContextFor(v);
        ctx.mainCanvas = &canvas;
        ctx.repaintIndex = &index;
        repainter.Repaint(ctx, &plan, canvas);
        moved += repainter.LastWasMoved() ? 1 : 0;
        EXPECT_EQ(test::CountDifferentPixels(canvas.Image(), t.Full(plan, v)), 0) << "step " << k << " " << Describe(v);
        if (::testing::Test::HasFailure()) break;
    }
    return moved;
}

// The sample's elements that fill with no pattern (lines, texts, dimensions,
// arcs, curves, masks), scattered: every scroll step can move the picture.
Plan ScatteredWithoutPatterns(int copies, uint32_t seed) {
    const Plan all = ScatteredSample(copies, seed);
    Plan plan;
    for (int i = 0; i < all.Count(); ++i)
        if (!MayFillWithPattern(all.At(i).Rec())) plan.Add(all.At(i).Rec());
    return plan;
}

TEST_F(RepaintIndexTest, ScrollingMovesThePictureAndDrawsTheSameAsARepaint) {
    const Plan plan = ScatteredWithoutPatterns(12, 6);
    ASSERT_GT(plan.Count(), 100);
    const View start{32, {600, 600}};
    // Steps of all sizes, some as large as the view (a full repaint).
    const int moved = ScrollAndCompare(*this, plan, start, 60, 7, {1, 3, 8, 36, 100, 250});
    EXPECT_GT(moved, 20);
}

TEST_F(RepaintIndexTest, ScrollingOverPatternsDrawsTheSameAsARepaint) {
    // Walls, ellipses and polygons filled with hatches and bitmap patterns
    // among lines and dimensions, in xor and the other modes.
    const Plan all = ScatteredSample(12, 8);
    std::mt19937 rng(10);
    std::uniform_int_distribution<int32_t> fill(15, 120);
    Plan plan;
    for (int i = 0; i < all.Count(); ++i) {
        ElementRec e = all.At(i).Rec();
        // Pens too wide for a strip to be drawn alone are left to the other tests.
        if (e.LnWidth() > 128) e.SetLnWidth(3);
        switch (e.Task()) {
        case TaskEllipse:
        case TaskFilledPolygon:
            e.SetFillIndex(fill(rng));
            [[fallthrough]];
        case TaskWall:
        case TaskLine:
        case TaskDimension:
        case TaskPolygon:
            plan.Add(e);
            break;
        default:
            break;
        }
    }
    const View start{32, {600, 600}};
    // Steps by the pattern repeat move the picture; the others must repaint
    // wherever a pattern is in view.
    const int moved = ScrollAndCompare(*this, plan, start, 50, 9, {8, 16, 36, 5});
    EXPECT_GT(moved, 5);
}

TEST_F(RepaintIndexTest, ElementAddedAndTakenAwayAgainLeavesNoTrace) {
    // The window adds a reader's dimension to the plan and takes it away
    // again, repainting in place each time.
    Plan plan = PlanOf(sample::StartupPlanElements());
    const View v = RandomViews(plan, 1, 11).front();
    RepaintIndex index;
    ViewRepainter repainter;
    RasterCanvas canvas(kWidth, kHeight);
    auto repaint = [&] {
        DrawContext ctx = ContextFor(v);
        ctx.mainCanvas = &canvas;
        ctx.repaintIndex = &index;
        repainter.Repaint(ctx, &plan, canvas);
    };
    repaint();
    repaint();
    const QImage before = Full(plan, v);
    ASSERT_EQ(test::CountDifferentPixels(canvas.Image(), before), 0);
    const PlanPoint a{v.origin.x * v.zoom, v.origin.y * v.zoom};
    plan.Add(writer::Dimension({a.x + 10 * v.zoom, a.y + 40 * v.zoom}, {a.x + 200 * v.zoom, a.y + 40 * v.zoom}));
    repaint();
    ASSERT_GT(test::CountDifferentPixels(canvas.Image(), before), 0);
    plan.RemoveLast();
    repaint();
    EXPECT_EQ(test::CountDifferentPixels(canvas.Image(), before), 0);
}

}  // namespace
}  // namespace krvvu
