#include <gtest/gtest.h>

#include <functional>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/PatternRender.h"
#include "draw/view/ViewState.h"
#include "plan/PlanWriter.h"

namespace krvvu {
namespace {

namespace w = writer;

constexpr ColourRef kBlue = 0xFF0000;  // line colour 12
constexpr ColourRef kAqua = 0xFFFF00;  // line colour 14, the area
constexpr ColourRef kWhite = 0xFFFFFF;
constexpr int32_t kBlueIndex = 12, kAquaIndex = 14;

class PatternTest : public ::testing::Test {
protected:
    DrawContext ctx;
    PatternTest() {}
};

using test::Pixel;

// A Scalable Patterns area over plan a..b (upright), blue pattern on aqua.
ElementRec Area(PlanPoint a, PlanPoint b, int32_t pattern, int32_t first = 16, int32_t second = 2) {
    return w::ScalablePattern(a, b, pattern, first, second, kBlueIndex, kAquaIndex);
}

// The same with its corners given one by one (offsets from the first).
ElementRec TurnedArea(const std::vector<PlanPoint>& corners, int32_t pattern, int32_t first = 16, int32_t second = 2) {
    ElementRec r = Area(corners[0], corners[2], pattern, first, second);
    for (int i = 0; i < 4; ++i) r.SetPt(i, {corners[size_t(i)].x - corners[0].x, corners[size_t(i)].y - corners[0].y});
    return r;
}

// A Scalable Filled Poly over the absolute points, blue pattern on aqua.
ElementRec Poly(const std::vector<PlanPoint>& points, int32_t pattern, int32_t first = 16, int32_t second = 2) {
    ElementRec r = w::Base(TaskScalableFilledPoly, points[0], points[0]);
    for (size_t i = 0; i < points.size(); ++i) r.SetPt(int(i), {points[i].x - points[0].x, points[i].y - points[0].y});
    r.SetNumPts(uint8_t(points.size()));
    r.SetFillIndex(pattern);
    r.SetI32(318, first);
    r.SetI32(314, second);
    r.SetLnColour(kBlueIndex);
    r.SetFillColour(kAquaIndex);
    return r;
}

// The elements through the dispatcher, as a repaint draws them.
QImage Paint(DrawContext& ctx, const std::vector<ElementRec>& elements, int width, int height, bool highlight = false) {
    return test::DrawBothWays(width, height, [&](Canvas& c) {
        ctx.mainCanvas = &c;
        for (const ElementRec& e : elements) DrawElement(ctx, e, c, highlight, 0, false);
        ctx.mainCanvas = nullptr;
    });
}

// One element straight through its renderer with the chosen culling.
void Render(DrawContext& ctx, Canvas& c, const ElementRec& e, PatternCulling culling, bool highlight = false) {
    SetElementPen(ctx, c, e, highlight, false);
    c.SetBrushStyle(BrushStyle::Hollow);
    ElementCall call;
    call.highlight = highlight;
    if (e.Task() == TaskScalablePatterns)
        DrawScaledPattern(ctx, c, e, call, culling);
    else
        DrawScaledFilledPoly(ctx, c, e, call, culling);
}

// Positions along a row (or column) painted in the colour, between from and to.
std::vector<int> Marks(const QImage& img, bool row, int at, int from, int to, ColourRef colour) {
    std::vector<int> out;
    for (int i = from; i < to; ++i)
        if (Pixel(img, row ? i : at, row ? at : i) == colour) out.push_back(i);
    return out;
}

using Positions = std::vector<int>;

TEST_F(PatternTest, GridOfSixOn640SquareAndNoneOn96Square) {
    // 640 plan units at Z = R = 32 are 20 pixels: grid lines 6, 12 and 18 in.
    const QImage big = Paint(ctx, {Area({128, 128}, {768, 768}, 6)}, 28, 28);
    EXPECT_TRUE(test::MatchesGolden(big, "patterns/grid-640.png"));
    EXPECT_EQ(Marks(big, true, 14, 5, 24, kBlue), (Positions{10, 16, 22}));   // across row 14: the vertical lines
    EXPECT_EQ(Marks(big, false, 14, 5, 24, kBlue), (Positions{10, 16, 22}));  // down column 14: the horizontal ones
    EXPECT_EQ(Pixel(big, 13, 13), kAqua);

    // 96 units are 3 pixels: the first line would lie 6 pixels in, past the area.
    const QImage small = Paint(ctx, {Area({128, 128}, {224, 224}, 6)}, 16, 16);
    EXPECT_TRUE(test::MatchesGolden(small, "patterns/grid-96.png"));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x < 4 || y < 4 || x > 7 || y > 7) {
                EXPECT_EQ(Pixel(small, x, y), kWhite) << x << "," << y;
            }
    EXPECT_EQ(Pixel(small, 5, 5), kAqua);
}

TEST_F(PatternTest, Pattern15DirectionFollowsBkColour) {
    struct Case {
        int32_t bkColour;
        bool horizontal;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        ElementRec e = Area({0, 0}, {640, 640}, 15, 16, 5);
        e.SetLnBkColour(c.bkColour);
        const QImage img = Paint(ctx, {e}, 24, 24);
        const Positions lines{5, 10, 15};
        EXPECT_EQ(Marks(img, false, 8, 1, 20, kBlue), c.horizontal ? lines : Positions{}) << c.bkColour;
        EXPECT_EQ(Marks(img, true, 8, 1, 20, kBlue), c.horizontal ? Positions{} : lines) << c.bkColour;
        if (c.bkColour == 1 || c.bkColour == 0) {
            const char* name =
                c.bkColour == 1 ? "patterns/pattern15-horizontal.png" : "patterns/pattern15-vertical.png";
            EXPECT_TRUE(test::MatchesGolden(img, name));
        }
    }
}

TEST_F(PatternTest, ZeroSizeStepsTwoPixels) {
    for (const ElementRec& e :
         {Area({0, 0}, {320, 320}, 15, 0, 0), Poly({{0, 0}, {320, 0}, {320, 320}, {0, 320}}, 15, 0, 0)}) {
        const QImage img = Paint(ctx, {e}, 12, 12);
        EXPECT_EQ(Marks(img, true, 5, 1, 10, kBlue), (Positions{2, 4, 6, 8})) << int(e.Task());
    }
}

TEST_F(PatternTest, HighlightShowsOnlyTheOutlineExceptForBoards) {
    for (int32_t pattern : {1, 2, 6, 13, 16, 18}) {
        const QImage img = Paint(ctx, {Area({0, 0}, {640, 480}, pattern, 4, 8)}, 24, 20, true);
        int inside = 0;
        for (int y = 1; y < 14; ++y)
            for (int x = 1; x < 19; ++x) {
                const ColourRef p = Pixel(img, x, y);
                EXPECT_TRUE(p == kWhite || p == kHighlightColour) << pattern;
                inside += p == kHighlightColour;
            }
        EXPECT_EQ(Pixel(img, 0, 0), kHighlightColour) << pattern;
        if (pattern == 18) {
            EXPECT_GT(inside, 0);
            EXPECT_TRUE(test::MatchesGolden(img, "patterns/boards-highlighted.png"));
        } else {
            EXPECT_EQ(inside, 0) << pattern;
        }
    }
}

TEST_F(PatternTest, AreaLinesFollowItsSidesPolygonLinesFollowTheScreen) {
    // The same turned square as both kinds: kind 4 lines run along its sides,
    // kind 36 lines stay horizontal.
    const std::vector<PlanPoint> diamond = {{640, 64}, {1216, 640}, {640, 1216}, {64, 640}};
    std::vector<PlanPoint> shifted;
    for (PlanPoint p : diamond) shifted.push_back({p.x + 1280, p.y});
    const QImage img = Paint(ctx, {TurnedArea(diamond, 2), Poly(shifted, 2)}, 80, 40);
    EXPECT_TRUE(test::MatchesGolden(img, "patterns/turned-lines.png"));
    // Kind 36: row 14 (6 pixels apart from the top at row 2) is one blue run
    // across the diamond; kind 4: a row crosses its lines one pixel at a time.
    const Positions poly = Marks(img, true, 14, 41, 79, kBlue);
    ASSERT_FALSE(poly.empty());
    EXPECT_EQ(poly.back() - poly.front() + 1, int(poly.size()));
    EXPECT_GT(poly.size(), 20u);
    const Positions area = Marks(img, true, 21, 3, 37, kBlue);
    EXPECT_LT(area.size(), 12u);
    EXPECT_GT(area.size(), 4u);
}

TEST_F(PatternTest, FamiliesOfBothKinds) {
    // Bricks, lines, grid and boards as areas (top row) and polygons (bottom
    // row), sizes chosen to give a few pixels each.
    struct Cell {
        int32_t pattern, first, second, bk;
    };
    const Cell cells[] = {{1, 0, 0, 0}, {13, 5, 9, 0}, {3, 0, 0, 0}, {16, 4, 7, 0}, {18, 3, 9, 1}, {18, 3, 9, 2}};
    std::vector<ElementRec> els;
    int x = 64;
    for (const Cell& c : cells) {
        ElementRec a = Area({x, 64}, {x + 800, 864}, c.pattern, c.first, c.second);
        a.SetLnBkColour(c.bk);
        ElementRec p = Poly({{x, 960}, {x + 800, 960}, {x + 640, 1760}, {x + 96, 1600}}, c.pattern, c.first, c.second);
        p.SetLnBkColour(c.bk);
        els.push_back(a);
        els.push_back(p);
        x += 864;
    }
    const QImage img = Paint(ctx, els, 166, 58);
    EXPECT_TRUE(test::MatchesGolden(img, "patterns/families.png"));
    // Pattern 1 (course 8, brick 16): course lines 8 pixels apart.
    EXPECT_EQ(Marks(img, false, 12, 3, 27, kBlue), (Positions{10, 18, 26}));
}

TEST_F(PatternTest, SizeFieldsOfEachKind) {
    // Pattern 16 is a grid of first (rows) by second (columns).
    ElementRec area = Area({0, 0}, {960, 960}, 16, 4, 9);
    ElementRec poly = Poly({{0, 0}, {960, 0}, {960, 960}, {0, 960}}, 16, 4, 9);
    // Offsets 94 and 90 hold the sizes of kind 4; in kind 36 they are
    // pts[4], left free by four points: kind 36 reads 318 and 314.
    poly.SetI32(94, 7);
    poly.SetI32(90, 7);
    for (const ElementRec& e : {area, poly}) {
        const QImage img = Paint(ctx, {e}, 32, 32);
        const int first = e.Task() == TaskScalablePatterns ? 4 : 0;
        Positions rows, cols;
        for (int v = first; v < 30; v += 4) rows.push_back(v);
        for (int v = e.Task() == TaskScalablePatterns ? 9 : 0; v < 30; v += 9) cols.push_back(v);
        // Skip the outline rows and columns 0 and 29.
        auto inner = [](Positions m) {
            std::erase_if(m, [](int v) { return v == 0 || v >= 29; });
            return m;
        };
        EXPECT_EQ(inner(Marks(img, false, 13, 0, 30, kBlue)), inner(rows)) << int(e.Task());
        EXPECT_EQ(inner(Marks(img, true, 14, 0, 30, kBlue)), inner(cols)) << int(e.Task());
    }
}

TEST_F(PatternTest, PrintFactorsScaleSizesAndCorners) {
    ctx.view.printing = true;
    ctx.view.printScaleX = 3.0f;
    ctx.view.printScaleY = 2.0f;
    // Lines take PrintY: spacing 6 becomes 12 on a 640-unit square that
    // prints 60 by 40 pixels.
    const QImage lines = Paint(ctx, {Area({0, 0}, {640, 640}, 2)}, 64, 44);
    EXPECT_EQ(Marks(lines, false, 30, 1, 40, kBlue), (Positions{12, 24, 36}));
    EXPECT_EQ(Pixel(lines, 60, 20), kBlue);  // the right side, 3 times 20 pixels in
    // Bricks take PrintY for the course and PrintX for the brick: pattern 12
    // (course 3, brick 8) gives courses 6 apart and joints 24 apart.
    const QImage bricks = Paint(ctx, {Area({0, 0}, {640, 640}, 12)}, 64, 44);
    EXPECT_EQ(Marks(bricks, false, 2, 1, 20, kBlue), (Positions{6, 12, 18}));
    EXPECT_EQ(Marks(bricks, true, 3, 1, 59, kBlue), (Positions{24, 48}));  // the first course: joints at brick
    EXPECT_EQ(Marks(bricks, true, 9, 1, 59, kBlue), (Positions{12, 36}));  // the next: at half a brick
}

TEST_F(PatternTest, PolygonClipIsPutBackAndOutlineLiesOnTop) {
    const ElementRec e = Poly({{0, 0}, {640, 0}, {640, 640}, {0, 640}}, 6);
    RasterCanvas plain(24, 24);
    Render(ctx, plain, e, PatternCulling::VisibleOnly);
    EXPECT_FALSE(plain.HasClip());
    // The outline comes again over the pattern lines: every pixel of it is blue.
    const QImage& img = plain.Image();
    for (int i = 0; i <= 20; ++i) {
        EXPECT_EQ(Pixel(img, i, 0), kBlue) << i;
        EXPECT_EQ(Pixel(img, 0, i), kBlue) << i;
    }
    RasterCanvas clipped(24, 24);
    const std::vector<DevicePoint> clip = {{1, 1}, {30, 1}, {1, 30}};
    clipped.SetClipPolygon(clip);
    Render(ctx, clipped, e, PatternCulling::VisibleOnly);
    ASSERT_TRUE(clipped.HasClip());
    EXPECT_TRUE(std::ranges::equal(clipped.ClipPolygon(), clip));
}

TEST_F(PatternTest, NegativeSizesEndAndDrawLikeTheSteppedLoops) {
    // A negative spacing in a polygon never reaches the far edge; only the
    // first line lies inside the polygon.
    const QImage poly = Paint(ctx, {Poly({{0, 0}, {640, 0}, {640, 640}, {0, 640}}, 15, 16, -5)}, 24, 24);
    EXPECT_EQ(Marks(poly, true, 8, 1, 20, kBlue), Positions{});
    EXPECT_EQ(Marks(poly, false, 8, 1, 20, kBlue), Positions{});
    // Boards whose pitch prints as 0 pixels would repeat their first pair
    // forever: one pair is drawn.
    ctx.view.printing = true;
    ctx.view.printScaleX = 0.1f;
    ElementRec boards = Poly({{0, 0}, {640, 0}, {640, 640}, {0, 640}}, 18, -8, 4);
    boards.SetLnBkColour(1);
    const QImage b = Paint(ctx, {boards}, 24, 24);
    EXPECT_EQ(Marks(b, false, 1, 1, 20, kBlue), Positions{});
}

// ---- Culling: only what can show is drawn, and it shows the same ----

struct CullCase {
    const char* name;
    ElementRec element;
    std::function<void(Canvas&)> setUp;
};

std::vector<CullCase> CullCases() {
    auto turned = [](std::vector<PlanPoint> c, int32_t pattern, int32_t first, int32_t second, int32_t bk) {
        ElementRec r = TurnedArea(c, pattern, first, second);
        r.SetLnBkColour(bk);
        return r;
    };
    const std::vector<PlanPoint> wide = {{-3200, -1600}, {6400, 1600}, {5600, 4800}, {-4000, 1600}};
    const std::vector<PlanPoint> tilted = {{-9000, 700}, {9000, -300}, {9200, 2700}, {-8800, 3700}};
    // An area collapsed to a line: its lines lie end to end.
    const std::vector<PlanPoint> flat = {{-6400, 640}, {-6208, 640}, {-6208, 640}, {6400, 640}};
    auto dashed = [](ElementRec e, uint8_t style) {
        e.SetLnStyle(style);
        return e;
    };
    auto wider = [](ElementRec e) {
        e.SetLnWidth(3);
        return e;
    };
    auto pen = [](ElementRec e, int32_t width) {
        e.SetLnWidth(width);
        return e;
    };
    auto xored = [](ElementRec e) {
        e.SetLnMode(14);
        return e;
    };
    auto clip = [](Canvas& c) {
        const std::vector<DevicePoint> p = {{5, 3}, {70, 10}, {40, 55}};
        c.SetClipPolygon(p);
    };
    auto origin = [](Canvas& c) { c.SetWindowOrigin({-17, 9}); };
    std::vector<CullCase> cases = {
        {"lines", turned(wide, 2, 0, 0, 0), {}},
        {"lines-dir0", turned(tilted, 4, 0, 0, 0), {}},
        {"grid", turned(wide, 6, 0, 0, 0), {}},
        {"grid-dashed", dashed(turned(tilted, 16, 1, 2, 0), 1), {}},
        {"bricks", turned(wide, 1, 0, 0, 0), {}},
        {"bricks-small", turned(tilted, 13, 3, 2, 0), {}},
        {"bricks-wide-pen", wider(turned(wide, 9, 0, 0, 0)), {}},
        {"boards-c3", turned(wide, 18, 3, 7, 1), {}},
        {"boards-c1", turned(tilted, 18, 2, 5, 2), {}},
        {"boards-xor", xored(turned(wide, 18, 4, 5, 0)), {}},
        // A member size far below zero puts a board's two edges far apart.
        {"boards-edges-far-apart", turned(wide, 18, -60, 2, 1), {}},
        // Pens wide enough that one stroke covers the canvas: in copy mode
        // the strokes after it change nothing; in exclusive-or every one counts.
        {"bricks-covering-pen", pen(turned(wide, 13, 3, 2, 0), 240), {}},
        {"boards-covering-pen", pen(turned(tilted, 18, 2, 5, 2), 300), origin},
        {"lines-covering-pen-xor", xored(pen(turned(tilted, 4, 0, 0, 0), 240)), {}},
        {"lines-clipped", turned(wide, 3, 0, 0, 0), clip},
        {"bricks-origin", turned(tilted, 12, 0, 0, 0), origin},
        {"flat-lines-dashed-xor", xored(dashed(turned(flat, 15, 0, 6, 1), 1)), {}},
        {"flat-bricks-dashdot", dashed(turned(flat, 13, 6, 0, 0), 3), {}},
        {"poly-lines", Poly({{-3200, -800}, {5000, 300}, {2000, 3800}}, 2), {}},
        {"poly-grid", Poly({{-3200, -800}, {5000, 300}, {2000, 3800}, {-900, 2000}}, 16, 1, 3), origin},
        {"poly-bricks", Poly({{-3200, -800}, {5000, 300}, {2000, 3800}}, 14, 2, 5), {}},
        {"poly-boards-h", Poly({{-3200, -800}, {5000, 300}, {2000, 3800}}, 18, 2, 5), {}},
        {"poly-bricks-covering-pen", pen(Poly({{-3200, -800}, {5000, 300}, {2000, 3800}}, 14, 2, 5), 260), clip},
        {"poly-boards-v", dashed(Poly({{-3200, -800}, {5000, 300}, {2000, 3800}}, 18, 1, 4), 4), clip},
    };
    cases.back().element.SetLnBkColour(2);
    return cases;
}

size_t LineCount(const RecordingCanvas& rec) {
    size_t n = 0;
    for (const CanvasRecord& r : rec.List().Records()) n += r.op == CanvasOp::Line;
    return n;
}

TEST_F(PatternTest, CulledDrawingGivesTheSamePixelsWithFewerLines) {
    for (const CullCase& c : CullCases()) {
        QImage pictures[2];
        size_t lines[2];
        const PatternCulling modes[2] = {PatternCulling::None, PatternCulling::VisibleOnly};
        for (int m = 0; m < 2; ++m) {
            RasterCanvas canvas(80, 60);
            RecordingCanvas rec({80, 60});
            for (Canvas* target : {static_cast<Canvas*>(&canvas), static_cast<Canvas*>(&rec)}) {
                if (c.setUp) c.setUp(*target);
                Render(ctx, *target, c.element, modes[m]);
            }
            pictures[m] = canvas.Image();
            lines[m] = LineCount(rec);
        }
        EXPECT_EQ(test::CountDifferentPixels(pictures[0], pictures[1]), 0) << c.name;
        EXPECT_LT(lines[1], lines[0]) << c.name;
        // Pattern lines show (in the exclusive-or case in another colour).
        int marked = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                marked += Pixel(pictures[1], x, y) != kAqua && Pixel(pictures[1], x, y) != kWhite;
        EXPECT_GT(marked, 0) << c.name;
    }
}

TEST_F(PatternTest, HugeAreasWithTinySpacingDrawOnlyWhatShows) {
    // 10^8 plan units square, spacing 0 (2 pixels) or 1; at Z = 32 about 1.5
    // million lines each way, of which the 80 x 60 canvas shows a few dozen.
    constexpr int32_t kHuge = 100000000;
    const std::vector<PlanPoint> turned = {{-kHuge, 0}, {0, -kHuge}, {kHuge, 0}, {0, kHuge}};
    std::vector<ElementRec> elements = {
        Area({-kHuge / 2, -kHuge / 2}, {kHuge / 2, kHuge / 2}, 16, 0, 1),
        TurnedArea(turned, 16, 1, 0),
        TurnedArea(turned, 13, 1, 1),
        TurnedArea(turned, 18, 1, 2),
        Poly({{-kHuge, 0}, {0, -kHuge}, {kHuge, 0}, {0, kHuge}}, 16, 0, 1),
        Poly({{-kHuge, -kHuge}, {kHuge, -kHuge}, {0, kHuge}}, 14, 1, 1),
        Poly({{-kHuge, -kHuge}, {kHuge, -kHuge}, {0, kHuge}}, 18, 1, 3),
    };
    for (int32_t zoom : {32, 1}) {
        ctx.view.zoomDivisor = zoom;
        for (const ElementRec& e : elements) {
            RecordingCanvas rec({80, 60});
            Render(ctx, rec, e, PatternCulling::VisibleOnly);
            // Lines and joints on 80 x 60 pixels, a few pixels apart.
            EXPECT_GT(LineCount(rec), 10u) << int(e.Task()) << " pattern " << e.FillIndex() << " zoom " << zoom;
            EXPECT_LT(LineCount(rec), 20000u) << int(e.Task()) << " pattern " << e.FillIndex() << " zoom " << zoom;
        }
    }
}

TEST_F(PatternTest, BoardsWithEdgesFarApartDrawOnlyTheEdgesThatShow) {
    // An area 10^9 units across at Z = 1 (sizes taken as they stand) whose
    // boards have a member size of -169803776: each board's second edge lies
    // 10^8 pixels before its first. Both families of edges cross the canvas
    // every 5 pixels; the tens of millions of boards between them do not.
    ctx.view.zoomDivisor = 1;
    ctx.view.referenceZoom = 1;
    constexpr int32_t kHuge = 1000000000;
    const ElementRec e = TurnedArea({{-kHuge, 0}, {0, -kHuge}, {kHuge, 0}, {0, kHuge}}, 18, -169803776, 5);
    RecordingCanvas rec({80, 60});
    Render(ctx, rec, e, PatternCulling::VisibleOnly);
    EXPECT_GT(LineCount(rec), 20u);
    EXPECT_LT(LineCount(rec), 2000u);

    // An area 4.2 * 10^9 pixels long with a spacing of 2.4 * 10^8 (7497081
    // at the reference zoom): positions past the 32-bit range must not be
    // held at its end, where every board would seem inside the area and
    // counting them would overflow.
    ctx.view.referenceZoom = 32;
    constexpr int32_t kFar = 2100000000;
    ElementRec tall = TurnedArea({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 18, 0, 7497081);
    const PlanPoint corners[4] = {{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}};
    for (int i = 0; i < 4; ++i) tall.SetPt(i, corners[i]);
    tall.SetLnBkColour(1);
    RecordingCanvas few({80, 60});
    Render(ctx, few, tall, PatternCulling::VisibleOnly);
    EXPECT_LT(LineCount(few), 100u);
}

TEST_F(PatternTest, APenCoveringTheCanvasEndsThePattern) {
    // Bricks one pixel apart over 10^8 units with a pen 21324 pixels wide:
    // hundreds of millions of strokes reach the canvas, one of them covers
    // it, and in copy mode that one is the whole picture.
    constexpr int32_t kHuge = 50000000;
    ElementRec e = Area({-kHuge, -kHuge}, {kHuge, kHuge}, 13, 1, 1);
    e.SetLnWidth(21324);
    RecordingCanvas rec({80, 60});
    Render(ctx, rec, e, PatternCulling::VisibleOnly);
    EXPECT_GE(LineCount(rec), 1u);
    EXPECT_LT(LineCount(rec), 10u);
    RasterCanvas canvas(80, 60);
    Render(ctx, canvas, e, PatternCulling::VisibleOnly);
    for (const QPoint p : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 59), QPoint(79, 59), QPoint(40, 30)})
        EXPECT_EQ(Pixel(canvas.Image(), p.x(), p.y()), kBlue) << p.x() << "," << p.y();
}

TEST_F(PatternTest, AnAbsurdPenInAnExclusiveOrModeStopsAfterAFewThousandStrokes) {
    // The same bricks in exclusive-or: every stroke changes the picture, so
    // no stroke ends the pattern; a pen this wide ends it after a few
    // thousand strokes instead of hundreds of millions.
    constexpr int32_t kHuge = 50000000;
    ElementRec e = Area({-kHuge, -kHuge}, {kHuge, kHuge}, 13, 1, 1);
    e.SetLnWidth(21324);
    e.SetLnMode(14);
    RecordingCanvas rec({80, 60});
    Render(ctx, rec, e, PatternCulling::VisibleOnly);
    EXPECT_GT(LineCount(rec), 1000u);
    EXPECT_LE(LineCount(rec), 4100u);
}

TEST_F(PatternTest, ASliverSteppingAlongItselfEndsAfterAMillionStrokes) {
    // Bricks of the first pattern in an area 6 * 10^7 pixels long and a few
    // wide, whose courses step along their own length: every one of its
    // 7.6 million course lines crosses the canvas.
    ElementRec e = Area({3072, 12672}, {7680, 14976}, 1, 0, 0);
    const PlanPoint corners[4] = {{0, 1953038336}, {101, 0}, {0, -1}, {1, 0}};
    for (int i = 0; i < 4; ++i) e.SetPt(i, corners[i]);
    RecordingCanvas rec({160, 120});
    Render(ctx, rec, e, PatternCulling::VisibleOnly);
    EXPECT_GT(LineCount(rec), 100000u);
    EXPECT_LE(LineCount(rec), 1000000u);
}

}  // namespace
}  // namespace krvvu
