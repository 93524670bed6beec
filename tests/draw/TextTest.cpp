#include <gtest/gtest.h>

#include <QPainter>
#include <climits>
#include <string>
#include <vector>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/canvas/TextMeasuringFont.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/TextRender.h"
#include "draw/view/ViewState.h"
#include "plan/PlanWriter.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

namespace w = writer;

class TextTest : public ::testing::Test {
protected:
    DrawContext ctx;
    TextTest() { ctx.settings.fontHeightForPredrawnFigures = 7; }
    ~TextTest() override { ctx.settings = settings_; }
    Settings settings_ = ctx.settings;
};

using test::Pixel;

struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;  // inclusive
    int count = 0;
    int Height() const { return count ? bottom - top + 1 : 0; }
    int Width() const { return count ? right - left + 1 : 0; }
};

// Where the pixels of that colour are.
Box InkOf(const QImage& img, ColourRef colour = 0) {
    Box b;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Pixel(img, x, y) == colour) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

// A text as the plan reader leaves it: v is its stored height at the reference zoom.
ElementRec TextAt(DrawContext& ctx, DevicePoint at, std::string_view s, int32_t v, int32_t size = 9) {
    const int32_t z = ctx.view.zoomDivisor;
    ElementRec e = w::MeasuredText({at.x * z, at.y * z}, s, size, 12);
    e.SetFillColour(v);
    return e;
}

// The font the text was written with, through the dispatcher's text step.
CanvasFont WrittenFont(DrawContext& ctx, const ElementRec& e, int dpi = 96) {
    RecordingCanvas rec({200, 200}, dpi);
    DrawElement(ctx, e, rec, false, 0, false);
    for (const CanvasRecord& r : rec.List().Records())
        if (r.op == CanvasOp::Text) return rec.List().Font(r);
    ADD_FAILURE() << "no text written";
    return {};
}

// ---- Heights ----

TEST_F(TextTest, ScreenHeights) {
    struct Case {
        int mode;
        int32_t v, zoom;
        bool figure;
        int32_t mark, size, figureHeight;
        int32_t want;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {0, -12, 32, false, 0, 9, 7, -12},
        {0, -12, 16, false, 0, 9, 7, -12},  // does not grow past the stored height
        {0, -12, 64, false, 0, 9, 7, -6},
        {1, -12, 16, false, 0, 9, 7, -12},
        {1, -12, 64, false, 0, 9, 7, -12},
        {2, -12, 16, false, 0, 9, 7, -24},
        {2, -12, 64, false, 0, 9, 7, -6},
        {5, -12, 16, false, 0, 9, 7, -12},  // an unknown mode keeps the stored height
        {0, 0, 32, false, 0, 9, 7, 0},      // the dispatcher makes it 1
        // Figure texts: their own point size as pixels, else the figure text height.
        {0, -12, 16, true, 1000, 9, 7, -9},
        {2, -12, 64, true, 1000, -9, 7, -9},
        {0, -12, 16, true, 0, 9, 7, -14},
        {0, -12, 64, true, 0, 9, 7, -4},  // -3.5 rounds to even
        {0, -12, 32, true, 0, 9, -7, -7},
    };
    // clang-format on
    for (const Case& k : cases) {
        ctx.view.textScaling = k.mode;
        ctx.view.zoomDivisor = k.zoom;
        ctx.drawingFigure = k.figure;
        ctx.settings.fontHeightForPredrawnFigures = k.figureHeight;
        ElementRec e = TextAt(ctx, {0, 0}, "Hg", k.v, k.size);
        e.SetLnBkColour(k.mark);
        RasterCanvas c(4, 4);
        SetUpTextFont(ctx, c, e, false);
        EXPECT_EQ(c.Font().height, k.want) << "mode " << k.mode << " Z " << k.zoom << " figure " << k.figure;
    }
}

TEST_F(TextTest, PrintedHeights) {
    ctx.view.printing = true;
    ctx.view.zoomDivisor = 1;
    struct Case {
        int mode;
        float scale;
        bool figure;
        int32_t mark;
        int32_t height, points;  // points counts only when height is 0
    };
    // Size 9 points, stored height -12 pixels; the page is at 600 dpi, where
    // 9 points are 75 pixels; on the screen they are 12, at the reference zoom
    // 12 * 32 = 384 plan units.
    // clang-format off
    const std::vector<Case> cases = {
        {0, 1.0f, false, 0, -75, 0},   // the point size: the plan scale would be larger
        {0, 0.1f, false, 0, -38, 0},   // the plan scale makes it smaller
        {1, 0.1f, false, 0, 0, 9},     // always the point size
        {2, 0.1f, false, 0, -38, 0},   // always the plan scale
        {2, 1.0f, false, 0, -384, 0},
        {6, 0.1f, false, 0, -12, 0},   // unknown mode: the screen height
        {0, 0.1f, true, 1000, 0, 9},   // a figure text with its own size
        {0, 0.1f, true, 0, 22, 0},     // figure text height 7 at the reference zoom, scaled
    };
    // clang-format on
    for (const Case& k : cases) {
        ctx.view.textScaling = k.mode;
        ctx.view.printScaleX = ctx.view.printScaleY = k.scale;
        ctx.drawingFigure = k.figure;
        ElementRec e = TextAt(ctx, {0, 0}, "Hg", -12, 9);
        e.SetLnBkColour(k.mark);
        RecordingCanvas c({4, 4}, 600);
        SetUpTextFont(ctx, c, e, false);
        EXPECT_EQ(c.Font().height, k.height) << "mode " << k.mode << " scale " << k.scale << " figure " << k.figure;
        if (k.height == 0) {
            EXPECT_EQ(c.Font().pointSize, k.points) << "mode " << k.mode;
        }
    }
}

TEST_F(TextTest, HeightsAsWrittenAtTheScalingEdges) {
    struct Case {
        int mode;
        int32_t v, zoom;
        bool figure;
        int32_t want;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {0, -12, 16, false, -12}, {0, -12, 64, false, -6}, {2, -12, 16, false, -24},
        {0, 0, 32, false, 1},     // a text without height is written 1 high
        {0, -12, 16, true, -9},   {0, -12, 64, true, -9},  // figure text marked 1000, size 9
    };
    // clang-format on
    QImage all(6 * 56, 36, QImage::Format_RGB32);
    QPainter p(&all);
    std::vector<Box> ink;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        ctx.view.textScaling = k.mode;
        ctx.view.zoomDivisor = k.zoom;
        ctx.drawingFigure = k.figure;
        ElementRec e = TextAt(ctx, {4, 4}, "Hg", k.v, 9);
        if (k.figure) e.SetLnBkColour(kFigureTextMark);
        EXPECT_EQ(WrittenFont(ctx, e).height, k.want) << i;
        const QImage img = test::DrawBothWays(56, 36, [&](Canvas& c) { DrawElement(ctx, e, c, false, 0, false); });
        ink.push_back(InkOf(img));
        p.drawImage(int(i) * 56, 0, img);
    }
    p.end();
    // Twice the height, about twice the ink; a figure text is the same at every zoom.
    EXPECT_NEAR(ink[2].Height(), 2 * ink[0].Height(), 2);
    EXPECT_NEAR(ink[1].Height() * 2, ink[0].Height(), 2);
    EXPECT_LE(ink[3].Height(), 1);
    EXPECT_EQ(ink[4].Height(), ink[5].Height());
    EXPECT_GT(ink[4].count, 0);
    EXPECT_TRUE(test::MatchesGolden(all, "text/scaling.png", {0, 12}));
}

// ---- Face, style and colour ----

TEST_F(TextTest, FaceAndStyleFromTheRecord) {
    ElementRec e = TextAt(ctx, {0, 0}, "Hg", -12);
    e.SetFontName("Times New Roman");
    e.SetFontStyle(true, false, true, false);
    RasterCanvas c(4, 4);
    CanvasFont before;
    before.face = "Courier New";
    before.italic = true;
    before.strikeOut = true;
    before.escapement = 450;
    c.SetFont(before);
    SetUpTextFont(ctx, c, e, false);
    const CanvasFont f = c.Font();
    EXPECT_EQ(f.face, "Times New Roman");
    EXPECT_TRUE(f.bold);
    EXPECT_FALSE(f.italic);
    EXPECT_TRUE(f.underline);
    EXPECT_FALSE(f.strikeOut);
    EXPECT_EQ(f.escapement, 450);  // the writing of the text turns it
}

TEST_F(TextTest, Colours) {
    struct Case {
        bool highlight, blackAndWhite;
        int32_t stored;
        ColourRef want;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {false, false, 9, 0x0000FF},  // the pen palette
        {false, false, 0x123456, 0x123456},
        {true, false, 9, kHighlightColour},
        {false, true, 9, 0x000000},
        {true, true, 9, kHighlightColour},
    };
    // clang-format on
    QImage all(5 * 40, 24, QImage::Format_RGB32);
    QPainter p(&all);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        ctx.blackAndWhite = k.blackAndWhite;
        ElementRec e = TextAt(ctx, {4, 4}, "Hg", -14);
        e.SetFontColour(k.stored);
        RasterCanvas c(4, 4);
        SetUpTextFont(ctx, c, e, k.highlight);
        EXPECT_EQ(c.TextColour(), k.want) << i;
        const QImage img =
            test::DrawBothWays(40, 24, [&](Canvas& c) { DrawElement(ctx, e, c, k.highlight, 0, false); });
        const Box ink = InkOf(img, k.want);
        EXPECT_GT(ink.count, 20) << i;
        EXPECT_EQ(ink.count + InkOf(img, 0xFFFFFF).count, 40 * 24) << i;  // no other colour: no smoothing
        p.drawImage(int(i) * 40, 0, img);
    }
    p.end();
    EXPECT_TRUE(test::MatchesGolden(all, "text/colours.png", {0, 12}));
}

TEST_F(TextTest, AnglesReadUpwardEitherSign) {
    auto draw = [&](int32_t deg) {
        ElementRec e = TextAt(ctx, {10, 40}, "Up", -14);
        e.SetFontDeg(deg);
        return test::DrawBothWays(40, 60, [&](Canvas& c) { DrawElement(ctx, e, c, false, 0, false); });
    };
    const QImage up = draw(900), down = draw(-900), flat = draw(0);
    EXPECT_EQ(test::CountDifferentPixels(up, down), 0);
    // Turned counter-clockwise about its top-left: above and right of it.
    const Box ink = InkOf(up);
    EXPECT_GT(ink.Height(), ink.Width());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.bottom, 40);
    const Box level = InkOf(flat);
    EXPECT_GT(level.Width(), level.Height());
    QImage all(80, 60, QImage::Format_RGB32);
    QPainter p(&all);
    p.drawImage(0, 0, flat);
    p.drawImage(40, 0, up);
    p.end();
    EXPECT_TRUE(test::MatchesGolden(all, "text/angles.png", {0, 8}));
}

// ---- Measuring at screen resolution ----

TEST_F(TextTest, FontHeightForPoints) {
    struct Case {
        int32_t points;
        int dpi;
        int32_t want;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {10, 96, -13}, {9, 96, -12}, {3, 300, -13},  // 12.5 rounds away from zero
        {-10, 96, 13}, {0, 96, 0},   {INT32_MIN, 600, INT32_MAX}, {INT32_MAX, 600, INT32_MIN},
    };
    // clang-format on
    for (const Case& k : cases) EXPECT_EQ(FontHeightForPoints(k.points, k.dpi), k.want) << k.points << " " << k.dpi;
}

TEST_F(TextTest, MeasuringFontMeasuresAtScreenResolution) {
    TextMeasuringFont m;
    CanvasFont f;
    f.face = "Arial";
    m.Assign(f);
    m.SetPointSize(10);
    EXPECT_EQ(m.Height(), -13);
    // The same as the text on the screen's canvas at that height, whatever
    // resolution the text will finally be written at.
    RasterCanvas screen(4, 4);
    f.height = -13;
    screen.SetFont(f);
    EXPECT_EQ(m.TextExtent("Hello there"), screen.TextExtent("Hello there"));
    RecordingCanvas page({4, 4}, 600);
    page.SetFontPointSize(10);
    EXPECT_GT(page.TextExtent("Hello there").cx, 4 * m.TextExtent("Hello there").cx);
}

// ---- Bad input ----

TEST_F(TextTest, LongTextsAndAbsurdSizesDrawSafely) {
    const std::string longText(220, 'W');
    struct Case {
        bool figure, printing;
        int mode;
    };
    const std::vector<Case> cases = {{false, false, 0}, {false, false, 2}, {true, false, 0},
                                     {false, true, 0},  {false, true, 2},  {true, true, 0}};
    for (const Case& k : cases) {
        for (int32_t mark : {0, 1000}) {
            ctx.view.textScaling = k.mode;
            ctx.view.printing = k.printing;
            ctx.view.zoomDivisor = k.printing ? 1 : 32;
            ctx.view.printScaleX = ctx.view.printScaleY = 1e9f;
            ctx.drawingFigure = k.figure;
            ctx.settings.fontHeightForPredrawnFigures = INT32_MIN;
            ElementRec e = TextAt(ctx, {0, 0}, longText, INT32_MIN, INT32_MIN);
            e.SetFillColour(INT32_MIN);
            e.SetLnBkColour(mark);
            e.SetFontDeg(INT32_MIN);
            RasterCanvas c(64, 48);
            CanvasFont before;
            before.face = "Courier New";
            c.SetFont(before);
            c.SetTextColour(0x00FF00);
            DrawElement(ctx, e, c, false, 0, false);
            EXPECT_EQ(c.Font(), before);
            EXPECT_EQ(c.TextColour(), 0x00FF00u);
            RecordingCanvas rec({64, 48});
            DrawElement(ctx, e, rec, false, 0, false);
            ASSERT_EQ(rec.List().Records().size(), 1u);
            EXPECT_EQ(rec.List().Text(rec.List().Records()[0]), longText);
        }
    }
}

}  // namespace
}  // namespace krvvu
