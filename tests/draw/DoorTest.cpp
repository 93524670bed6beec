#include <gtest/gtest.h>

#include <QPainter>
#include <climits>
#include <string>
#include <vector>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DoorDimText.h"
#include "draw/render/DoorRender.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/PlanWriter.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

namespace w = writer;

constexpr ColourRef kWall = 0xC0C0C0;
constexpr int32_t kPx = 32;  // plan units per pixel at the default zoom

class DoorTest : public ::testing::Test {
protected:
    DrawContext ctx;
    DoorTest() {}
    ~DoorTest() override { ctx.settings = settings_; }
    Settings settings_ = ctx.settings;
};

using test::Pixel;

// Pixels of that colour in the rectangle left..right-1, top..bottom-1.
int CountColour(const QImage& img, ColourRef colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, img.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, img.width()); ++x) n += Pixel(img, x, y) == colour;
    return n;
}

// Draws the elements with plan device point (0, 0) at pixel `zero`, over a
// grey wall band between device rows wallTop and wallBottom.
QImage DrawOnWall(DrawContext& ctx, const std::vector<ElementRec>& elements, int width, int height, DevicePoint zero,
                  int wallTop, int wallBottom, bool highlight = false) {
    return test::DrawBothWays(width, height, [&](Canvas& c) {
        c.SetWindowOrigin({-zero.x, -zero.y});
        c.SetBrush({kWall, BrushStyle::Solid, {}});
        c.FillRect({-zero.x, wallTop, width - zero.x, wallBottom});
        c.SetBrush({});
        for (const ElementRec& e : elements) DrawElement(ctx, e, c, highlight, 0, false);
    });
}

// The display list of one element drawn at the given resolution.
DisplayList Record(DrawContext& ctx, const ElementRec& e, bool highlight = false, int dpi = 96) {
    RecordingCanvas rec({400, 400}, dpi);
    DrawElement(ctx, e, rec, highlight, 0, false);
    return rec.List();
}

std::vector<const CanvasRecord*> RecordsOf(const DisplayList& list, CanvasOp op) {
    std::vector<const CanvasRecord*> out;
    for (const CanvasRecord& r : list.Records())
        if (r.op == op) out.push_back(&r);
    return out;
}

ElementRec SwingUpDoor(int32_t width = 36 * kPx, int32_t colour = 0) {
    return w::Door({0, 0}, {width, 0}, {0, -width}, colour);
}

// ---- The width text ----

TEST_F(DoorTest, DoorDimTextTable) {
    struct Case {
        bool metric;
        int usaType, metricUnit;
        bool convert, designations;
        int32_t width;
        const char* want;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {false, 0, 0, false, true, 1152, "3' 0\""},   // 36 inches
        {false, 0, 0, false, true, 1139, "2' 12\""},  // 35.6 inches: rounded inches, cut feet
        {false, 0, 0, false, true, 320, " 10\""},     // no feet: the blank stays
        {false, 0, 0, false, true, 1168, "3' 0\""},   // 36.5 inches rounds to even
        {false, 1, 0, false, true, 1139, "36\""},
        {false, 2, 0, false, true, 1139, "35.59\""},
        {false, 3, 0, false, true, 1152, "3.00'"},
        {false, 9, 0, false, true, 1152, ""},
        {false, 0, 0, true, true, 1152, "091cm"},  // 36 whole inches in centimetres
        {true, 0, 0, false, false, 762, "762"},
        {true, 0, 0, false, false, 45, "045"},
        {true, 0, 0, false, true, 762, "762mm"},
        {true, 0, 1, false, true, -762, "7.6dm"},
        {true, 2, 2, false, true, 45, "04.5cm"},
        {true, 0, 3, false, true, 762, "0.76m"},
        {true, 0, 0, true, true, 762, "030\""},
        {true, 0, 7, false, true, 762, ""},
    };
    // clang-format on
    for (const Case& k : cases) {
        const LengthFormatOptions o{k.metric, k.metric ? 25 : 32, k.convert, k.designations};
        EXPECT_EQ(DoorDimText(k.width, k.usaType, k.metricUnit, o), k.want) << k.width << " type " << k.usaType;
    }
}

TEST_F(DoorTest, DoorWidthFromTheOpening) {
    struct Case {
        PlanPoint a, b;
        int32_t want;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{0, 0}, {0, -1152}, 1152},          // vertical
        {{0, 0}, {1139, 0}, 1139},           // horizontal
        {{0, 0}, {-300, 400}, 500},          // slanted
        {{10, 0}, {10, 500}, 500},           // vertical away from the origin: by distance
        {{0, INT32_MIN}, {0, INT32_MAX}, 1}, // a 32-bit difference wraps
        {{0, 0}, {INT32_MIN, 0}, INT32_MAX}, // no positive counterpart: held at the largest width
    };
    // clang-format on
    for (const Case& k : cases) {
        ElementRec e = w::Door({0, 0}, {0, 0}, {0, 0});
        e.SetPt(0, k.a);
        e.SetPt(1, k.b);
        EXPECT_EQ(DoorWidth(e), k.want) << k.b.x << "," << k.b.y;
    }
}

// ---- Which way a door opens ----

TEST_F(DoorTest, SwingSideTable) {
    struct Case {
        DevicePoint end, swing;
        int32_t closed, open, side;
        bool fromClosedEnd, arc;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{36, 0}, {0, -36}, 0, 90, 90, true, true},      // right, opening up
        {{36, 0}, {0, 36}, 0, 270, 270, false, true},    // right, opening down
        {{-36, 0}, {0, -36}, 180, 90, 90, false, true},  // left, opening up
        {{-36, 0}, {0, 36}, 180, 270, 270, true, true},  // left, opening down
        {{0, 36}, {36, 0}, 270, 0, 360, true, true},     // down, opening right: 360 stays 360
        {{0, 36}, {-36, 0}, 270, 180, 180, false, true}, // down, opening left
        {{36, 0}, {72, 0}, 0, 0, 90, true, false},       // swing point on the opening
        {{36, 0}, {-36, 0}, 0, 180, 90, true, false},    // swing point behind the hinge
    };
    // clang-format on
    for (const Case& k : cases) {
        const DoorSwing s = DoorSwingOf({0, 0}, k.end, k.swing);
        EXPECT_EQ(s.closed, k.closed) << k.end.x << "," << k.end.y << " " << k.swing.x << "," << k.swing.y;
        EXPECT_EQ(s.open, k.open) << k.swing.x << "," << k.swing.y;
        EXPECT_EQ(s.side, k.side) << k.end.x << "," << k.end.y << " " << k.swing.x << "," << k.swing.y;
        EXPECT_EQ(s.arcFromClosedEnd, k.fromClosedEnd) << k.end.x << "," << k.end.y;
        EXPECT_EQ(s.HasArc(), k.arc) << k.swing.x << "," << k.swing.y;
    }
}

// ---- Drawing a door ----

TEST_F(DoorTest, DoorSwingingStraightUp) {
    const QImage img = DrawOnWall(ctx, {SwingUpDoor()}, 64, 56, {12, 44}, -10, 0);
    auto at = [&](int x, int y) { return Pixel(img, x + 12, y + 44); };
    EXPECT_EQ(at(0, -20), 0u);                                              // the open leaf points straight up
    EXPECT_GT(CountColour(img, 0, 12 + 23, 44 - 28, 12 + 28, 44 - 23), 2);  // the arc at 45 degrees
    EXPECT_EQ(at(-6, -5), kWall);                                           // the wall beside the hinge stays
    EXPECT_EQ(at(45, -5), kWall);                                           // and beyond the opening
    EXPECT_EQ(at(30, -8), 0xFFFFFFu);                                       // the opening is wiped
    EXPECT_EQ(at(33, -2), 0xFFFFFFu);
    EXPECT_GT(CountColour(img, 0, 12 + 3, 44 - 6, 12 + 33, 44 + 6), 10);  // the width text on the opening
    EXPECT_TRUE(test::MatchesGolden(img, "doors/swing-up.png", {0, 8}));

    // The arc runs counter-clockwise from the closed end up to the open leaf.
    const DisplayList list = Record(ctx, SwingUpDoor());
    const auto arcs = RecordsOf(list, CanvasOp::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0]->rect, (CanvasRect{-36, -36, 36, 36}));
    EXPECT_EQ(arcs[0]->p1, (DevicePoint{36, 0}));
    EXPECT_EQ(arcs[0]->p2, (DevicePoint{0, -36}));
    const auto texts = RecordsOf(list, CanvasOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(list.Text(*texts[0]), "3' 0\"");
    EXPECT_EQ(list.Font(*texts[0]).face, "Arial");
    EXPECT_EQ(list.Font(*texts[0]).height, 10);  // "Door Dim Font Height" at the reference zoom
}

TEST_F(DoorTest, WidthTextsOfTheWorkedExamples) {
    struct Case {
        bool metric;
        int32_t width;
        const char* want;
    };
    const std::vector<Case> cases = {
        {false, 1152, "3' 0\""}, {false, 1139, "2' 12\""}, {true, 762, "762"}, {true, 45, "045"}};
    ctx.view.showMMDesignations = false;
    QImage all(4 * 64, 48, QImage::Format_RGB32);
    QPainter p(&all);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        ctx.view.metricMode = k.metric;
        ctx.view.referenceZoom = ctx.view.zoomDivisor = k.metric ? 25 : 32;
        const ElementRec door = w::Door({0, 0}, {k.width, 0}, {0, -k.width});
        const DisplayList list = Record(ctx, door);
        const auto texts = RecordsOf(list, CanvasOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(list.Text(*texts[0]), k.want);
        p.drawImage(int(i) * 64, 0, DrawOnWall(ctx, {door}, 64, 48, {14, 40}, -10, 0));
    }
    p.end();
    EXPECT_TRUE(test::MatchesGolden(all, "doors/widths.png", {0, 16}));
}

TEST_F(DoorTest, TextOnAnOpeningPointingDownReadsUpward) {
    // Hinge at the top, closed end straight down the screen, opening to the left.
    const ElementRec door = w::Door({0, 0}, {0, 36 * kPx}, {-36 * kPx, 0});
    const DisplayList list = Record(ctx, door);
    const auto texts = RecordsOf(list, CanvasOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(list.Font(*texts[0]).escapement, 900);

    const QImage img = DrawOnWall(ctx, {door}, 80, 50, {40, 6}, -100, -100);
    // Only the text is near the opening's middle: taller than wide, centred there.
    int top = 1000, bottom = -1, left = 1000, right = -1;
    for (int y = 6 + 2; y <= 6 + 33; ++y)
        for (int x = 40 - 7; x <= 40 + 7; ++x)
            if (Pixel(img, x, y) == 0u) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0);
    EXPECT_GT(bottom - top, right - left);
    EXPECT_NEAR((top + bottom) / 2.0, 6 + 18, 3.0);
    EXPECT_TRUE(test::MatchesGolden(img, "doors/text-down.png", {0, 8}));
}

TEST_F(DoorTest, TextOnAnOpeningPointingLeftIsNotUpsideDown) {
    const DisplayList list = Record(ctx, w::Door({0, 0}, {-36 * kPx, 0}, {0, -36 * kPx}));
    const auto texts = RecordsOf(list, CanvasOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(list.Font(*texts[0]).escapement, 0);
    // Centred on the opening: it starts left of the middle by half its width.
    RasterCanvas probe(4, 4);
    CanvasFont f;
    f.height = 10;
    probe.SetFont(f);
    const CanvasSize size = probe.TextExtent("3' 0\"");
    EXPECT_EQ(texts[0]->p1.x, RoundInt(-18 - size.cx * 0.5));
    EXPECT_EQ(texts[0]->p1.y, -(size.cy / 2));  // moved half its height to the opening side
}

TEST_F(DoorTest, NoArcWhenTheSwingPointIsOnTheOpeningLine) {
    for (const PlanPoint swing : {PlanPoint{72 * kPx, 0}, PlanPoint{-36 * kPx, 0}}) {
        const DisplayList list = Record(ctx, w::Door({0, 0}, {36 * kPx, 0}, swing));
        EXPECT_TRUE(RecordsOf(list, CanvasOp::Arc).empty());
        EXPECT_TRUE(RecordsOf(list, CanvasOp::Pie).empty());
        EXPECT_EQ(RecordsOf(list, CanvasOp::Text).size(), 1u);
        EXPECT_EQ(RecordsOf(list, CanvasOp::Line).size(), 2u);  // the wipe and the leaf
    }
}

TEST_F(DoorTest, WidthTextOnlyWhenSwitchedOn) {
    ctx.settings.displayDoorDimensions = false;
    const DisplayList list = Record(ctx, SwingUpDoor());
    EXPECT_TRUE(RecordsOf(list, CanvasOp::Text).empty());
    EXPECT_EQ(RecordsOf(list, CanvasOp::Arc).size(), 1u);
}

TEST_F(DoorTest, DoorColours) {
    struct Case {
        bool blackAndWhite, highlight;
        ColourRef leaf, text;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {false, false, 0x0000FF, 0x0000FF},        // palette red for both
        {true, false, 0x000000, 0x000000},
        {false, true, kHighlightColour, 0x0000FF},  // the text keeps the door's colour
    };
    // clang-format on
    for (const Case& k : cases) {
        ctx.blackAndWhite = k.blackAndWhite;
        const DisplayList list = Record(ctx, SwingUpDoor(36 * kPx, 9), k.highlight);
        const auto lines = RecordsOf(list, CanvasOp::Line);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->state.pen.colour, 0xFFFFFFu);  // the wipe
        EXPECT_EQ(lines[1]->state.pen.colour, k.leaf);
        EXPECT_EQ(RecordsOf(list, CanvasOp::Arc)[0]->state.pen.colour, k.leaf);
        const auto texts = RecordsOf(list, CanvasOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->state.textColour, k.text);
        EXPECT_EQ(texts[0]->state.brush.colour, 0xFFFFFFu);  // written on a white cell
        EXPECT_EQ(texts[0]->state.brush.style, BrushStyle::Solid);
    }
}

TEST_F(DoorTest, PrintedWidthTextStaysBetweenSixAndTenPoints) {
    ctx.view.printing = true;
    ctx.view.zoomDivisor = 1;
    struct Case {
        float scale;
        int32_t points;
    };
    // At 600 dpi the text starts 320 units high; the scale shrinks or grows it.
    const std::vector<Case> cases = {{1.0f, 10}, {0.2f, 8}, {0.05f, 6}, {3.0f, 10}};
    for (const Case& k : cases) {
        ctx.view.printScaleX = ctx.view.printScaleY = k.scale;
        const ElementRec door = SwingUpDoor(36 * kPx * 32);
        const DisplayList list = Record(ctx, door, false, 600);
        const auto texts = RecordsOf(list, CanvasOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        const CanvasFont& f = list.Font(*texts[0]);
        const int32_t points = f.height == 0 ? f.pointSize : RoundInt(-f.height * 72.0 / 600);
        EXPECT_EQ(points, k.points) << k.scale;
        // The opening is wiped with a wide pen on paper, and the pen comes back.
        const auto lines = RecordsOf(list, CanvasOp::Line);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->state.pen.width, 6);
        EXPECT_EQ(lines[1]->state.pen.width, 1);
        EXPECT_EQ(lines[1]->p2, (DevicePoint{0, PrintY(ctx.view, -36 * kPx * 32)}));
    }
}

// ---- Windows ----

// A window along device row 20 from x 8 to 40, four pixels deep on each
// side; the area cleared under it reaches ten pixels each side.
ElementRec TestWindow(int32_t outline) {
    ElementRec e = w::Window({8 * kPx, 20 * kPx}, {40 * kPx, 20 * kPx}, 4 * kPx, outline);
    const PlanPoint clear[] = {{-4, -10}, {36, -10}, {36, 10}, {-4, 10}};
    for (int i = 0; i < 4; ++i) e.SetPt(4 + i, {clear[i].x * kPx, clear[i].y * kPx});
    return e;
}

TEST_F(DoorTest, WindowsWithAndWithoutClearBackgroundAndPatterns) {
    struct Panel {
        bool clear;
        int pattern;
    };
    const std::vector<Panel> panels = {{false, 0}, {true, 0}, {false, 1}, {false, 3}};
    ctx.settings.windowColour = 0x00FFFF00;
    QImage all(4 * 48, 40, QImage::Format_RGB32);
    QPainter p(&all);
    for (size_t i = 0; i < panels.size(); ++i) {
        ctx.settings.clearBackground = panels[i].clear;
        ctx.settings.windowFillPatern = quint8(panels[i].pattern);
        const QImage img = DrawOnWall(ctx, {TestWindow(9)}, 48, 40, {0, 0}, 13, 27);
        // The outline colour is the stored value itself, not palette entry 9.
        EXPECT_EQ(Pixel(img, 20, 16), 0x000009u);
        EXPECT_EQ(Pixel(img, 6, 20), panels[i].clear ? 0xFFFFFFu : kWall);
        if (panels[i].clear) {
            EXPECT_EQ(Pixel(img, 20, 10), 0x0000FFu);  // the cleared area's outline: the element pen
        }
        const int filled = CountColour(img, 0xFFFF00, 9, 17, 39, 23);
        if (panels[i].pattern == 0) {
            EXPECT_EQ(filled, 30 * 6);
        } else {
            EXPECT_GT(30 * 6 - filled, 30);  // a hatch leaves white gaps
        }
        p.drawImage(int(i) * 48, 0, img);
    }
    p.end();
    EXPECT_TRUE(test::MatchesGolden(all, "doors/windows.png"));
}

TEST_F(DoorTest, WindowFillAndOutline) {
    struct Case {
        int pattern;
        bool blackAndWhite, highlight;
        ColourRef fill, outline;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {7, false, false, 0x00FF00, 0x0000C0},  // an unknown pattern fills solid
        {0, true, false, 0x000000, 0x0000C0},   // black and white: black fill, stored outline
        {0, false, true, 0x00FF00, kHighlightColour},
    };
    // clang-format on
    ctx.settings.windowColour = 0x0000FF00;
    for (const Case& k : cases) {
        ctx.settings.windowFillPatern = quint8(k.pattern);
        ctx.blackAndWhite = k.blackAndWhite;
        const QImage img = DrawOnWall(ctx, {TestWindow(0xC0)}, 48, 40, {0, 0}, 13, 27, k.highlight);
        EXPECT_EQ(CountColour(img, k.fill, 9, 17, 39, 23), 30 * 6) << k.pattern;
        EXPECT_EQ(Pixel(img, 20, 16), k.outline) << k.pattern;
    }
}

TEST_F(DoorTest, PrintedWindowClearsItsOwnArea) {
    ctx.settings.clearBackground = true;
    ctx.settings.windowColour = 0x00FFFF00;
    ctx.view.printing = true;
    ctx.view.zoomDivisor = 1;
    ctx.view.printScaleX = ctx.view.printScaleY = 1.0f / kPx;
    const QImage img = test::DrawBothWays(96, 80, [&](Canvas& c) {
        c.SetBrush({kWall, BrushStyle::Solid, {}});
        c.FillRect({0, 0, 96, 80});
        DrawElement(ctx, TestWindow(0), c, false, 0, false);
    });
    // Scaled with the window: the cleared area surrounds it on the page.
    EXPECT_EQ(Pixel(img, 6, 20), 0xFFFFFFu);
    EXPECT_EQ(Pixel(img, 42, 12), 0xFFFFFFu);
    EXPECT_EQ(Pixel(img, 60, 60), kWall);
    EXPECT_EQ(Pixel(img, 20, 20), 0xFFFF00u);
}

// ---- Bad input ----

TEST_F(DoorTest, HugeAndDegenerateDoorsAndWindowsDrawSafely) {
    std::vector<ElementRec> elements;
    elements.push_back(w::Door({0, 0}, {0, 0}, {0, 0}));  // everything in one point
    ElementRec far = w::Door({0, 0}, {0, 0}, {0, 0});
    far.SetPt(1, {INT32_MIN, INT32_MAX});
    far.SetPt(2, {INT32_MAX, INT32_MAX});
    elements.push_back(far);
    ElementRec wild = w::Door({0, 0}, {0, 0}, {0, 0});
    wild.SetBegPt({INT32_MAX, INT32_MAX});
    wild.SetPt(0, {INT32_MAX, INT32_MIN});
    wild.SetPt(1, {INT32_MIN, 7});
    wild.SetPt(2, {-5, INT32_MAX});
    elements.push_back(wild);
    ElementRec window = w::Window({0, 0}, {0, 0}, 0);
    for (int i = 0; i < 8; ++i) window.SetPt(i, {i % 2 ? INT32_MAX : INT32_MIN, i % 3 ? INT32_MIN : INT32_MAX});
    window.SetBegPt({INT32_MIN, INT32_MAX});
    window.SetNumPts(255);
    elements.push_back(window);
    elements.push_back(w::Window({0, 0}, {0, 0}, 0));

    ctx.settings.clearBackground = true;
    ctx.settings.doorDimFontHeight = INT32_MIN;
    for (int32_t zoom : {1, 32, 0}) {
        for (bool printing : {false, true}) {
            ctx.view.zoomDivisor = zoom;
            ctx.view.printing = printing;
            ctx.view.printScaleX = ctx.view.printScaleY = 1e6f;
            for (const ElementRec& e : elements) {
                RasterCanvas c(48, 40);
                const CanvasPen pen{0x123456, 2, PenStyle::Dash, RasterMode::CopyPen};
                const CanvasBrush brush{0x654321, BrushStyle::Cross, {}};
                CanvasFont font;
                font.face = "Courier New";
                c.SetPen(pen);
                c.SetBrush(brush);
                c.SetFont(font);
                DrawElement(ctx, e, c, false, 0, false);
                EXPECT_EQ(c.Pen(), pen);
                EXPECT_EQ(c.Brush(), brush);
                EXPECT_EQ(c.Font(), font);
            }
        }
    }
}

}  // namespace
}  // namespace krvvu
