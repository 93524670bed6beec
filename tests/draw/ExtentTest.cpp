#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "draw/canvas/RasterCanvas.h"
#include "draw/geometry/Geometry.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/render/TwoHalves.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

namespace w = writer;

constexpr int32_t kBig = 2147483647;
const ExtentBox kNothing{kBig, kBig, 0, 0};

class ExtentTest : public ::testing::Test {
protected:
    DrawContext ctx;
    ExtentTest() : settings_(ctx.settings) {}
    ~ExtentTest() override { ctx.settings = settings_; }
    Settings settings_;
    RasterCanvas measuring_{1, 1};
};

Plan PlanOf(const std::vector<ElementRec>& elements) {
    Plan plan;
    for (const ElementRec& e : elements) {
        plan.Add(e);
        plan.Layers().AddLayer(e.LayerName());
    }
    return plan;
}

ExtentBox ExtentOf(DrawContext& ctx, Plan& plan) {
    return ComputePlanExtent(ctx, plan);
}

ElementRec PolygonWithCount(std::vector<PlanPoint> points, uint8_t count) {
    ElementRec r = w::Polygon(points);
    r.SetNumPts(count);
    return r;
}

ElementRec ImageTurned(PlanPoint a, PlanPoint b, int32_t turn, int32_t width, int32_t height) {
    ElementRec r = w::Image(a, b, "x.bmp", turn);
    r.SetPt(1, {100, 100});
    r.SetI32(314, width);
    r.SetI32(318, height);
    return r;
}

ElementRec Kind(ElementRec r, uint8_t task) {
    r.SetTask(task);
    return r;
}

TEST_F(ExtentTest, PlanExtents) {
    struct Case {
        const char* name;
        std::vector<ElementRec> elements;
        std::vector<std::string> hidden;
        ExtentBox want;
    };
    const std::vector<Case> cases = {
        {"empty plan", {}, {}, kNothing},
        {"all layers hidden",
         {w::Line({10, 20}, {30, 40}, 0, 1, 0, "A"), w::Line({1, 2}, {3, 4}, 0, 1, 0, "b")},
         {"a", "B"},
         kNothing},
        {"one layer hidden",
         {w::Line({10, 20}, {30, 40}, 0, 1, 0, "A"), w::Line({1, 2}, {300, 400}, 0, 1, 0, "B")},
         {"b"},
         {10, 20, 30, 40}},
        // The maxima start at 0, so a plan left of and above the origin keeps them there.
        {"negative line", {w::Line({-500, -300}, {-100, -200})}, {}, {-500, -300, 0, 0}},
        {"upright circle", {w::Ellipse({1000, 1000}, 320, 320)}, {}, {680, 680, 1320, 1320}},
        {"ellipse turned 90 swaps its radii", {w::Ellipse({1000, 1000}, 320, 160, 90)}, {}, {840, 680, 1160, 1320}},
        // From the top of the circle (y = 900) down to the chord (y = 1000).
        {"half circle", {w::Arc({1000, 1000}, {1100, 900}, {1200, 1000})}, {}, {1000, 900, 1200, 1000}},
        {"arc on a line measures its BegPt",
         {w::Arc({1000, 1000}, {1100, 1000}, {1200, 1000})},
         {},
         {1000, 1000, 1000, 1000}},
        {"rectangle", {w::Rectangle({100, 50}, {400, 250})}, {}, {100, 50, 400, 250}},
        {"door uses three points", {w::Door({100, 100}, {300, 100}, {100, 300})}, {}, {100, 100, 300, 300}},
        {"polygon points in use",
         {PolygonWithCount({{100, 100}, {500, 700}, {9000, 9000}}, 2)},
         {},
         {100, 100, 500, 700}},
        {"polygon without points", {PolygonWithCount({{100, 100}, {500, 700}}, 0)}, {}, kNothing},
        // A wall's other face lies its thickness to the right of its direction (down for a wall going right).
        {"wall band", {w::Wall({100, 100}, {1100, 100}, 6, 1, 0, 32, -1)}, {}, {100, 100, 1100, 292}},
        {"picture upright", {ImageTurned({100, 200}, {740, 680}, 90, 480, 640)}, {}, {100, 200, 740, 680}},
        {"figure adds nothing", {w::Figure({5000, 5000}, 0, 1)}, {}, kNothing},
        {"damaged record adds nothing", {Kind(w::Line({5, 5}, {9, 9}), TaskUndefined)}, {}, kNothing},
        {"other kinds measure their ends", {Kind(w::Line({70, 80}, {20, 30}), 11)}, {}, {20, 30, 70, 80}},
    };
    for (const Case& c : cases) {
        Plan plan = PlanOf(c.elements);
        for (const std::string& layer : c.hidden) plan.Layers().SetLayerVisible(layer, false);
        EXPECT_EQ(ExtentOf(ctx, plan), c.want) << c.name;
    }
}

TEST_F(ExtentTest, TurnedPictureMeasuresItsCornersInDeviceUnits) {
    // Box 640 x 640 around (960, 960), picture 640 x 320: at Z = 32 its
    // corners lie 10 and 5 pixels from the centre (30, 30). Turned by 45
    // degrees they reach 11 pixels out each way, and the box is in plan
    // units, a multiple of Z.
    Plan plan = PlanOf({ImageTurned({640, 640}, {1280, 1280}, 45, 640, 320)});
    const ExtentBox box = ExtentOf(ctx, plan);
    for (int32_t v : {box.minX, box.minY, box.maxX, box.maxY}) EXPECT_EQ(v % 32, 0) << v;
    // Corner (-10, -5) turned 45 degrees clockwise: (-3.5, -10.6) -> (-4, -11), and so on.
    EXPECT_EQ(box, (ExtentBox{(30 - 11) * 32, (30 - 11) * 32, (30 + 11) * 32, (30 + 11) * 32}));
}

TEST_F(ExtentTest, ElementPastTheRangeIsRetired) {
    Plan plan = PlanOf({w::Line({10, 20}, {30, 40}), w::Line({-7, 0}, {kBig, 5}), w::Line({50, 60}, {70, 80}),
                        w::Ellipse({kBig - 10, 100}, 20, 20)});
    const ExtentBox box = ExtentOf(ctx, plan);
    // The maxima come back; the minima keep what the retired element gave.
    EXPECT_EQ(box, (ExtentBox{-7, 0, 70, 80}));
    EXPECT_EQ(plan.At(0).Rec().Task(), TaskLine);
    EXPECT_EQ(plan.At(1).Rec().Task(), TaskUndefined);
    EXPECT_EQ(plan.At(2).Rec().Task(), TaskLine);
    EXPECT_EQ(plan.At(3).Rec().Task(), TaskUndefined);
    // Retired elements are measured no more.
    EXPECT_EQ(ExtentOf(ctx, plan), (ExtentBox{10, 20, 70, 80}));
}

TEST_F(ExtentTest, SumsPastTheRangeAreHeldNotWrapped) {
    // BegPt near the top of the range plus a point offset: the sum must not
    // wrap to a large negative minimum.
    ElementRec r = w::Polygon({{2000000000, 10}, {2100000000, 20}});
    r.SetPt(1, {500000000, 20});
    Plan plan = PlanOf({w::Line({1, 2}, {3, 4}), r});
    EXPECT_EQ(ExtentOf(ctx, plan), (ExtentBox{1, 2, 3, 4}));
    EXPECT_EQ(plan.At(1).Rec().Task(), TaskUndefined);
}

// The outline sampled point by point, as the drawing program does.
ElementBox SampledOutline(PlanPoint c, double rx, double ry, int32_t rotation) {
    const double theta = DegToRad(360.0 - rotation);
    const int64_t n = std::max<int64_t>(int64_t(std::nearbyint((rx + ry) * std::numbers::pi / 2)), 10);
    int64_t lox = kBig, loy = kBig, hix = 0, hiy = 0;
    const double ct = std::cos(theta), st = std::sin(theta);
    for (int64_t i = 1; i <= n; ++i) {
        const double t = 2 * std::numbers::pi / double(n) * double(i);
        const double u = rx * std::cos(t), v = ry * std::sin(t);
        const int64_t x = c.x + int64_t(std::nearbyint(u * ct + v * st));
        const int64_t y = c.y + int64_t(std::nearbyint(u * st - v * ct));
        lox = std::min(lox, x), loy = std::min(loy, y), hix = std::max(hix, x), hiy = std::max(hiy, y);
    }
    return {{int32_t(lox), int32_t(loy)}, {int32_t(hix), int32_t(hiy)}};
}

TEST_F(ExtentTest, LargeEllipsesMeasureAsSampledPointByPoint) {
    struct Case {
        PlanPoint c;
        int32_t rx, ry, rotation;
    };
    std::vector<Case> cases = {
        {{0, 0}, 5000, 5000, 45},   {{1000, -300}, 90000, 100, 30}, {{50, 50}, 100000, 0, 33},
        {{-7, 9}, 0, 80000, 90},    {{0, 0}, 3000, -1000, 200},     {{0, 0}, -40000, -40000, 10},
        {{0, 0}, 123457, 654, 360}, {{10, 10}, 1400, 1400, 0},
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> radius(700, 60000), small(10, 700), turn(-20, 380), at(-100000, 100000);
    for (int i = 0; i < 40; ++i)
        cases.push_back({{at(random), at(random)}, radius(random), radius(random), turn(random)});
    for (int i = 0; i < 200; ++i)
        cases.push_back({{at(random), at(random)}, small(random), small(random), turn(random)});
    // Shapes measured before, again at other centres, and shapes that differ
    // from one just measured in one of the radii or the turn only: the
    // outlines of shapes seen before must not be taken for one another.
    const size_t measured = cases.size();
    for (size_t i = 0; i < measured; ++i) {
        const Case c = cases[i];
        cases.push_back({{c.c.x + at(random), c.c.y - 77}, c.rx, c.ry, c.rotation});
        cases.push_back({c.c, c.rx + 1, c.ry, c.rotation});
        cases.push_back({c.c, c.rx, c.ry + 1, c.rotation});
        cases.push_back({c.c, c.rx, c.ry, c.rotation + 1});
        cases.push_back(c);
    }
    // More shapes than any small table of recent shapes holds, each
    // differing from the others in one field only, then all of them again.
    for (int round = 0; round < 2; ++round) {
        for (int32_t k = 0; k < 300; ++k) {
            cases.push_back({{k, -k}, 3000, 700, k});
            cases.push_back({{k, -k}, 3000, 700 + k, 33});
            cases.push_back({{k, -k}, 2000 + k, 700, 33});
        }
    }
    for (const Case& c : cases) {
        ElementRec e = w::Ellipse(c.c, c.rx, c.ry, c.rotation);
        EXPECT_EQ(EllipseOutlineBox(e), SampledOutline(c.c, c.rx, c.ry, c.rotation))
            << c.rx << " " << c.ry << " " << c.rotation;
    }
}

TEST_F(ExtentTest, HugeCircleIsMeasuredWithoutSamplingEveryPoint) {
    // About 3 * 10^8 samples if taken one by one.
    const ElementBox box = EllipseOutlineBox(w::Ellipse({0, 0}, 100000000, 100000000));
    EXPECT_EQ(box, (ElementBox{{-100000000, -100000000}, {100000000, 100000000}}));
    const ElementBox turned = EllipseOutlineBox(w::Ellipse({0, 0}, 100000000, 50000000, 90));
    EXPECT_EQ(turned, (ElementBox{{-50000000, -100000000}, {50000000, 100000000}}));
}

TEST_F(ExtentTest, TextBoxTurnsWithTheText) {
    const PlanPoint at{3200, 6400};
    ElementRec text = w::MeasuredText(at, "Kitchen", 10, 13);
    const ElementBox flat = TextBox(ctx, text, measuring_);
    const int32_t width = flat.hi.x - at.x, height = flat.hi.y - at.y;
    EXPECT_EQ(flat.lo, at);
    EXPECT_GT(width, height);
    EXPECT_GT(height, 0);
    EXPECT_EQ(width % 32, 0);
    EXPECT_EQ(height % 32, 0);
    // Turned by 90 degrees it rises from BegPt by its width, its height to the right.
    text.SetFontDeg(900);
    EXPECT_EQ(TextBox(ctx, text, measuring_), (ElementBox{{at.x, at.y - width}, {at.x + height, at.y}}));
    text.SetFontDeg(1800);
    EXPECT_EQ(TextBox(ctx, text, measuring_), (ElementBox{{at.x - width, at.y - height}, at}));
    // Zoomed in twice as far the font keeps its stored height (it never
    // grows past it), so the box in plan units halves.
    text.SetFontDeg(0);
    ctx.view.zoomDivisor = 16;
    EXPECT_EQ(TextBox(ctx, text, measuring_), (ElementBox{at, {at.x + width / 2, at.y + height / 2}}));
}

TEST_F(ExtentTest, PrintedSizeLimitsShapeTheTextBox) {
    const PlanPoint at{0, 0};
    ElementRec big = w::MeasuredText(at, "Living Room", 40, 53);
    ElementRec small = w::MeasuredText(at, "Living Room", 8, 11);
    auto width = [&](const ElementRec& e) { return TextBox(ctx, e, measuring_).hi.x; };
    const int32_t bigWidth = width(big), smallWidth = width(small);
    ctx.settings.maxPrintedTextSize = 12;
    EXPECT_LT(width(big), bigWidth);
    big.SetLnBkColour(-69);  // exempt from the maximum
    EXPECT_EQ(width(big), bigWidth);
    ctx.settings.maxPrintedTextSize = 0;
    ctx.settings.minPrintedTextSize = 20;
    EXPECT_GT(width(small), smallWidth);
    // While printing the height also follows the text size factor.
    ctx.settings.minPrintedTextSize = 0;
    ctx.settings.textSizeFactor = 200;
    EXPECT_EQ(width(small), smallWidth);
    ctx.view.previewActive = true;
    EXPECT_GT(width(small), smallWidth);
}

TEST_F(ExtentTest, MovePlanToPutsTheCornerThereAndMovesEverything) {
    const int32_t z = 32;
    ElementRec poly = w::Polygon({{1500, 700}, {2000, 900}}, 0, "A");
    Plan plan = PlanOf(
        {w::Line({1000, 500}, {2000, 900}, 0, 1, 0, "A"), poly, w::Line({300, 200}, {400, 250}, 0, 1, 0, "Hidden")});
    plan.Layers().SetLayerVisible("Hidden", false);
    const PlanPoint old = MovePlanTo(ctx, plan, 24 * z, 24 * z);
    EXPECT_EQ(old, (PlanPoint{1000, 500}));
    const PlanPoint d{1000 - 24 * z, 500 - 24 * z};
    EXPECT_EQ(plan.At(0).Rec().BegPt(), (PlanPoint{24 * z, 24 * z}));
    EXPECT_EQ(plan.At(0).Rec().EndPt(), (PlanPoint{2000 - d.x, 900 - d.y}));
    EXPECT_EQ(plan.At(1).Rec().BegPt(), (PlanPoint{1500 - d.x, 700 - d.y}));
    EXPECT_EQ(plan.At(1).Rec().Pt(1), poly.Pt(1));  // points are offsets and move with BegPt
    EXPECT_EQ(plan.At(2).Rec().BegPt(), (PlanPoint{300 - d.x, 200 - d.y}));
    EXPECT_EQ(plan.At(2).Rec().EndPt(), (PlanPoint{400 - d.x, 250 - d.y}));
    EXPECT_EQ(ExtentOf(ctx, plan), (ExtentBox{24 * z, 24 * z, 2000 - d.x, 900 - d.y}));

    // Back again with the remembered corner.
    MovePlanTo(ctx, plan, old.x, old.y);
    EXPECT_EQ(plan.At(2).Rec().BegPt(), (PlanPoint{300, 200}));
}

// A plan large enough to be moved in two halves on two threads: every
// element of both moves, by the same distance, wrapping as one element does.
TEST_F(ExtentTest, MovePlanToMovesEveryElementOfALargePlan) {
    std::vector<ElementRec> elements;
    for (int i = 0; i < kSplitElementsFrom + 3; ++i)
        elements.push_back(w::Line({1000 + i, 500 + 2 * i}, {kBig - i % 7, -kBig + i % 5}, 0, 1, 0, "A"));
    Plan plan = PlanOf(elements);
    const ExtentBox ext = ExtentOf(ctx, plan);
    // The plan reaches down to about -2^31, so the distance wraps as the move does.
    const PlanPoint d = PointSub({ext.minX, ext.minY}, {24, 100000});
    EXPECT_EQ(MoveMeasuredPlanTo(plan, ext, 24, 100000), (PlanPoint{ext.minX, ext.minY}));
    const Plan& moved = plan;
    for (int i = 0; i < moved.Count(); ++i) {
        ASSERT_EQ(moved.At(i).Rec().BegPt(), PointSub(elements[size_t(i)].BegPt(), d)) << i;
        ASSERT_EQ(moved.At(i).Rec().EndPt(), PointSub(elements[size_t(i)].EndPt(), d)) << i;
    }
}

TEST_F(ExtentTest, MovePlanToLeavesAPlanWithNothingMeasurable) {
    Plan plan = PlanOf({w::Line({300, 200}, {400, 250}, 0, 1, 0, "Hidden")});
    plan.Layers().SetLayerVisible("Hidden", false);
    EXPECT_EQ(MovePlanTo(ctx, plan, 0, 0), (PlanPoint{kBig, kBig}));
    EXPECT_EQ(plan.At(0).Rec().BegPt(), (PlanPoint{300, 200}));
}

// The keeper measures again only what a zoom changes and moves what it kept
// with the plan; over random plans (far points, runaway elements, outlines
// left of 0, hidden layers) and random zooms, moves and changes it must give
// what measuring the whole plan gives, and leave the plan as it would be.
TEST_F(ExtentTest, KeeperGivesWhatMeasuringEverythingGives) {
    std::mt19937 rng(20261214);
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    auto coordinate = [&] {
        switch (pick(0, 9)) {
        case 0:
            return pick(kBig - 3000, kBig);  // near the top of the range
        case 1:
            return pick(-kBig - 1, -kBig + 3000);  // near the bottom
        case 2:
            return pick(-400000, -1);
        default:
            return pick(0, 2000000);
        }
    };
    auto point = [&] { return PlanPoint{coordinate(), coordinate()}; };
    auto near = [&](PlanPoint p) {
        return PlanPoint{int32_t(std::clamp<int64_t>(int64_t(p.x) + pick(-90000, 90000), -kBig - 1, kBig)),
                         int32_t(std::clamp<int64_t>(int64_t(p.y) + pick(-90000, 90000), -kBig - 1, kBig))};
    };
    // Only texts when textHeavy: enough of them to be measured in two halves.
    auto element = [&](bool textHeavy = false) -> ElementRec {
        const std::string_view layer = pick(0, 5) == 0 ? "Hid" : "Base Layer";
        const PlanPoint a = point(), b = near(a), c = near(a);
        switch (textHeavy ? 8 : pick(0, 8)) {
        case 0:
            return w::Line(a, b, 0, 1, 0, layer);
        case 1:
            return w::Rectangle(a, b, 0, layer);
        case 2:
            return w::Polygon({a, b, c}, 0, layer);
        case 3:
            return w::Ellipse(a, pick(1, 90000), pick(1, 90000), pick(0, 359), -1, 0, layer);
        case 4:
            return w::Arc(a, b, c, layer);
        case 5:
            return w::Wall(a, b, pick(4, 12), 0, 0, 32, 1, layer);
        case 6:
            return w::Door(a, b, c, 0, layer);
        case 7:
            return w::Dimension(a, b, "12'", 0, layer);
        default:
            return w::Text(a, pick(0, 1) ? "Room" : "Kitchen and dining", pick(6, 30), pick(0, 3) * 450, 0, "Arial",
                           layer);
        }
    };

    // The last rounds measure plans large enough to be split between two
    // threads, the very last one with most of its texts measured that way.
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        const bool large = round >= 12, textHeavy = round == 14;
        std::vector<ElementRec> elements;
        for (int i = large ? kSplitElementsFrom + pick(1, 999) : pick(1, 40); i > 0; --i)
            elements.push_back(element(textHeavy));
        if (textHeavy) {
            ASSERT_GE(int(elements.size()), 2 * kSplitTextsFrom);
            // The texts furthest out last, in the half measured on the other
            // thread.
            elements.push_back(w::Text({-900000, -900000}, "Room", 12, 0, 0, "Arial", "Base Layer"));
            elements.push_back(w::Text({4000000, 4000000}, "Room", 12, 0, 0, "Arial", "Base Layer"));
        }
        Plan kept = PlanOf(elements), fresh = PlanOf(elements);
        PlanExtentKeeper keeper;
        DrawContext freshCtx;
        for (int step = 0; step < (large ? 10 : 40); ++step) {
            SCOPED_TRACE(step);
            switch (pick(0, 9)) {
            case 0: {
                const bool shown = pick(0, 1);
                kept.Layers().SetLayerVisible("Hid", shown);
                fresh.Layers().SetLayerVisible("Hid", shown);
                break;
            }
            case 1: {
                const ElementRec e = element();
                kept.Add(e), fresh.Add(e);
                break;
            }
            case 2:
            case 3:
                ctx.view.zoomDivisor = std::array{1, 4, 8, 16, 32, 96, 384}[size_t(pick(0, 6))];
                break;
            default:
                break;
            }
            freshCtx.view = ctx.view;
            const ExtentBox got = keeper.Compute(ctx, kept);
            const ExtentBox want = ComputePlanExtent(freshCtx, fresh);
            ASSERT_EQ(got, want);
            // Moves as the navigator makes them: to the margin, by a scroll
            // step, and now and then anywhere.
            const int32_t z = ctx.view.zoomDivisor;
            PlanPoint to{24 * z, 24 * z};
            if (pick(0, 3) == 0) to = {Wrap32(int64_t(got.minX) + 36 * z), got.minY};
            if (pick(0, 5) == 0) to = point();
            EXPECT_EQ(keeper.MoveTo(kept, got, to.x, to.y), MoveMeasuredPlanTo(fresh, want, to.x, to.y));
            const Plan& a = kept;
            const Plan& b = fresh;
            ASSERT_EQ(a.Count(), b.Count());
            for (int i = 0; i < a.Count(); ++i) ASSERT_EQ(a.At(i).Rec(), b.At(i).Rec()) << i;
        }
    }
}

}  // namespace
}  // namespace krvvu
