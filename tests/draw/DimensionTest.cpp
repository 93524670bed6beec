#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/DimensionRender.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/PlanWriter.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

namespace w = writer;

constexpr int32_t kFoot = 384;  // plan units at 32 per inch

class DimensionTest : public ::testing::Test {
protected:
    DrawContext ctx;
    DimensionTest() {
        ctx.settings.dim = DimensionStyle{};
        ctx.settings.omitDimensionsIfNoRoom = false;
        ctx.settings.textSizeFactor = 100;
        ctx.dimensions = DimensionSwitches{};
    }
    ~DimensionTest() override {
        ctx.settings = settings_;
        ctx.dimensions = switches_;
    }
    Settings settings_ = ctx.settings;
    DimensionSwitches switches_ = ctx.dimensions;
};

// The calls one element makes, drawn through the dispatcher.
struct Recorded {
    DisplayList list;
    std::vector<CanvasRecord> Of(CanvasOp op) const {
        std::vector<CanvasRecord> out;
        for (const CanvasRecord& r : list.Records())
            if (r.op == op) out.push_back(r);
        return out;
    }
};

Recorded Record(DrawContext& ctx, const ElementRec& e, bool highlight = false) {
    RecordingCanvas rec({400, 300});
    DrawElement(ctx, e, rec, highlight, 0, false);
    return {rec.List()};
}

struct Segment {
    DevicePoint from, to;
    friend bool operator==(const Segment&, const Segment&) = default;
};

std::vector<Segment> Lines(const Recorded& r) {
    std::vector<Segment> out;
    for (const CanvasRecord& l : r.Of(CanvasOp::Line)) out.push_back({l.p1, l.p2});
    return out;
}

using test::Pixel;

// Half the height of "H" in the default label font, measured as the renderer does.
int32_t MarkSize(DrawContext& ctx) {
    RecordingCanvas c({10, 10});
    return DimensionMarkSize(ctx, c);
}

TEST_F(DimensionTest, TenFootDimensionIsLabelledAndMarked) {
    const ElementRec e = w::Dimension({0, 0}, {10 * kFoot, 0});
    const Recorded r = Record(ctx, e);
    const int32_t k = MarkSize(ctx);
    ASSERT_GT(k, 2);

    const auto texts = r.Of(CanvasOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(r.list.Text(texts[0]), " 10' 0\"");
    EXPECT_EQ(r.list.Font(texts[0]).face, "Arial");
    EXPECT_EQ(r.list.Font(texts[0]).pointSize, 8);
    EXPECT_EQ(r.list.Font(texts[0]).escapement, 0);
    // Centred over the middle of the line on a white box the size of the text.
    const auto boxes = r.Of(CanvasOp::FillRect);
    ASSERT_EQ(boxes.size(), 1u);
    const CanvasRect box = boxes[0].rect;
    EXPECT_EQ(boxes[0].state.brush.colour, 0xFFFFFFu);
    EXPECT_EQ(texts[0].p1, (DevicePoint{box.left, box.top}));
    EXPECT_EQ(box.left, 60 - (box.right - box.left) / 2);
    EXPECT_EQ(box.top, -((box.bottom - box.top) / 2));

    // The line, an arrowhead pointing outward at each end, and bars 2k long.
    const std::vector<Segment> lines = Lines(r);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], (Segment{{0, 0}, {120, 0}}));
    const int32_t d = RoundInt(k * 0.70710);  // the 45-degree parts of a stroke k long
    EXPECT_EQ(lines[1], (Segment{{0, 0}, {d, d}}));
    EXPECT_EQ(lines[2], (Segment{{0, 0}, {d, -d}}));
    EXPECT_EQ(lines[3], (Segment{{120, 0}, {120 - d, -d}}));
    EXPECT_EQ(lines[4], (Segment{{120, 0}, {120 - d, d}}));
    EXPECT_EQ(lines[5], (Segment{{0, 0}, {0, -k}}));
    EXPECT_EQ(lines[6], (Segment{{0, 0}, {0, k}}));
    EXPECT_EQ(lines[7], (Segment{{120, 0}, {120, -k}}));
    EXPECT_EQ(lines[8], (Segment{{120, 0}, {120, k}}));
}

TEST_F(DimensionTest, StoredLabelReplacesTheLength) {
    const Recorded r = Record(ctx, w::Dimension({0, 0}, {10 * kFoot, 0}, "Living room"));
    const auto texts = r.Of(CanvasOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(r.list.Text(texts[0]), "Living room");

    // A label handed over directly is cut to 20 characters.
    RecordingCanvas c({200, 50});
    DrawDimension(ctx, c, {0, 0}, {120, 0}, {0, 0}, {10 * kFoot, 0}, 0, "abcdefghijklmnopqrstuvwxyz", 1,
                  PenStyle::Solid);
    std::vector<std::string> written;
    for (const CanvasRecord& rec : c.List().Records())
        if (rec.op == CanvasOp::Text) written.push_back(c.List().Text(rec));
    EXPECT_EQ(written, std::vector<std::string>{"abcdefghijklmnopqrst"});
}

TEST_F(DimensionTest, EndStyles) {
    const int32_t k = MarkSize(ctx);
    const int32_t d = RoundInt(k * 0.70710);
    struct Case {
        int32_t endStyle;
        std::vector<Segment> marks;  // after the line, before the bars
    };
    const std::vector<Case> cases = {
        {0, {{{0, 0}, {d, d}}, {{0, 0}, {d, -d}}, {{120, 0}, {120 - d, -d}}, {{120, 0}, {120 - d, d}}}},
        {2, {{{0, 0}, {d, d}}, {{0, 0}, {d, -d}}, {{120, 0}, {120 - d, -d}}, {{120, 0}, {120 - d, d}}}},
        {7, {{{0, 0}, {d, d}}, {{0, 0}, {d, -d}}, {{120, 0}, {120 - d, -d}}, {{120, 0}, {120 - d, d}}}},
        // Slashes: one straight stroke at 45 degrees through each end.
        {1, {{{0, 0}, {-d, d}}, {{0, 0}, {d, -d}}, {{120, 0}, {120 - d, d}}, {{120, 0}, {120 + d, -d}}}},
        {3, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Segment> lines = Lines(Record(ctx, w::Dimension({0, 0}, {10 * kFoot, 0}, {}, c.endStyle)));
        ASSERT_EQ(lines.size(), 1 + c.marks.size() + 4) << c.endStyle;
        for (size_t i = 0; i < c.marks.size(); ++i) EXPECT_EQ(lines[1 + i], c.marks[i]) << c.endStyle << " " << i;
        // The bars are drawn whatever the marks.
        EXPECT_EQ(lines[1 + c.marks.size()], (Segment{{0, 0}, {0, -k}})) << c.endStyle;
        EXPECT_EQ(lines.back(), (Segment{{120, 0}, {120, k}})) << c.endStyle;
    }
}

TEST_F(DimensionTest, ShortMarksSettingShortensTheMarks) {
    // Label sizes that give mark sizes of 4 and 7.
    auto sizeFor = [&](int32_t k) {
        for (int32_t points = 1; points < 40; ++points) {
            ctx.settings.dim.fontSize = points;
            if (MarkSize(ctx) == k) return points;
        }
        return 0;
    };
    struct Case {
        int32_t k;
        int32_t diagonal;  // the 45-degree parts of a shortened mark
    };
    // k = 4: k - 2 = 2 is raised to 3 pixels; k = 7: 5 pixels.
    for (const Case& c : {Case{4, RoundInt(3 * 0.70710)}, Case{7, RoundInt(5 * 0.70710)}}) {
        const int32_t points = sizeFor(c.k);
        ASSERT_NE(points, 0) << c.k;
        ctx.settings.dim.fontSize = points;
        ctx.settings.dim.endStyle = 2;
        const std::vector<Segment> lines = Lines(Record(ctx, w::Dimension({0, 0}, {10 * kFoot, 0})));
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[1], (Segment{{0, 0}, {c.diagonal, c.diagonal}})) << c.k;
        EXPECT_EQ(lines[4], (Segment{{120, 0}, {120 - c.diagonal, c.diagonal}})) << c.k;
        // The bars keep the full size.
        EXPECT_EQ(lines[5], (Segment{{0, 0}, {0, -c.k}})) << c.k;
        // Without the setting the same font gives full-size marks.
        ctx.settings.dim.endStyle = 0;
        const std::vector<Segment> full = Lines(Record(ctx, w::Dimension({0, 0}, {10 * kFoot, 0})));
        const int32_t d = RoundInt(c.k * 0.70710);
        EXPECT_EQ(full[1], (Segment{{0, 0}, {d, d}})) << c.k;
    }
}

TEST_F(DimensionTest, VerticalLabels) {
    const ElementRec e = w::Dimension({0, 0}, {0, 10 * kFoot});
    {
        // Inline: reads upward, centred on the line, over a white box.
        const Recorded r = Record(ctx, e);
        const auto texts = r.Of(CanvasOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(r.list.Font(texts[0]).escapement, 900);
        const auto boxes = r.Of(CanvasOp::FillRect);
        ASSERT_EQ(boxes.size(), 1u);
        const CanvasRect box = boxes[0].rect;
        const int32_t tw = box.bottom - box.top, th = box.right - box.left;
        EXPECT_GT(tw, th);
        EXPECT_EQ(texts[0].p1, (DevicePoint{box.left, box.bottom}));
        EXPECT_EQ(box.bottom, 60 + tw / 2);
        EXPECT_EQ(box.left, -(th / 2));
        EXPECT_EQ(Lines(r)[0], (Segment{{0, 0}, {0, 120}}));
    }
    {
        // Not inline: written level across the line.
        ctx.settings.dim.inlineVertical = false;
        const Recorded r = Record(ctx, e);
        const auto texts = r.Of(CanvasOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(r.list.Font(texts[0]).escapement, 0);
        const CanvasRect box = r.Of(CanvasOp::FillRect).at(0).rect;
        EXPECT_GT(box.right - box.left, box.bottom - box.top);
        EXPECT_EQ(box.top, 60 - (box.bottom - box.top) / 2);
    }
}

TEST_F(DimensionTest, AboveLineLabels) {
    ctx.settings.dim.aboveLine = true;
    {
        // Level: no box; the label sits above the line, which is drawn again.
        const Recorded r = Record(ctx, w::Dimension({0, 0}, {10 * kFoot, 0}));
        EXPECT_TRUE(r.Of(CanvasOp::FillRect).empty());
        const auto texts = r.Of(CanvasOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        const std::vector<Segment> lines = Lines(r);
        EXPECT_EQ(lines[0], (Segment{{0, 0}, {120, 0}}));
        EXPECT_EQ(lines[1], (Segment{{0, 0}, {120, 0}}));
        RecordingCanvas probe({10, 10});
        const CanvasSize ext = [&] {
            probe.SetFont(r.list.Font(texts[0]));
            return probe.TextExtent(" 10' 0\"");
        }();
        EXPECT_EQ(texts[0].p1, (DevicePoint{60 - ext.cx / 2, -(ext.cy / 2) - ext.cy / 2}));
    }
    {
        // Vertical: beside the line, to its left.
        const Recorded r = Record(ctx, w::Dimension({0, 0}, {0, 10 * kFoot}));
        EXPECT_TRUE(r.Of(CanvasOp::FillRect).empty());
        const auto texts = r.Of(CanvasOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(r.list.Font(texts[0]).escapement, 900);
        EXPECT_LT(texts[0].p1.x, -2);
        EXPECT_EQ(Lines(r).size(), 9u);  // the line is not drawn twice
    }
}

TEST_F(DimensionTest, PenWidthStyleAndColour) {
    ElementRec e = w::Dimension({0, 0}, {10 * kFoot, 0});
    e.SetLnWidth(3);
    e.SetLnStyle(uint8_t(PenStyle::Dash));
    e.SetLnColour(9);  // red
    {
        const Recorded r = Record(ctx, e);
        const auto lines = r.Of(CanvasOp::Line);
        // A thin dashed line; the marks are solid.
        EXPECT_EQ(lines[0].state.pen.width, 1);
        EXPECT_EQ(lines[0].state.pen.style, PenStyle::Dash);
        EXPECT_EQ(lines[1].state.pen.style, PenStyle::Solid);
        // The label is written in the pen colour.
        EXPECT_EQ(r.Of(CanvasOp::Text).at(0).state.textColour, 0x0000FFu);
    }
    ctx.settings.dim.alwaysSolid = true;
    ctx.settings.dim.thinPen = false;
    {
        const auto lines = Record(ctx, e).Of(CanvasOp::Line);
        EXPECT_EQ(lines[0].state.pen.width, 3);
        EXPECT_EQ(lines[0].state.pen.style, PenStyle::Solid);
    }
    {
        // Highlighted: everything magenta.
        const Recorded r = Record(ctx, e, true);
        EXPECT_EQ(r.Of(CanvasOp::Line).at(0).state.pen.colour, kHighlightColour);
        EXPECT_EQ(r.Of(CanvasOp::Text).at(0).state.textColour, kHighlightColour);
    }
    // The canvas gets back its pen, brush and font.
    RasterCanvas c(200, 60);
    c.SetPen({0x00FF00, 5, PenStyle::DashDot, RasterMode::CopyPen});
    c.SetBrush({0x123456, BrushStyle::Cross, {}});
    CanvasFont font;
    font.face = "Courier New";
    font.pointSize = 14;
    c.SetFont(font);
    DrawDimension(ctx, c, {10, 30}, {190, 30}, {0, 0}, {10 * kFoot, 0}, 0, {}, 2, PenStyle::Dot);
    EXPECT_EQ(c.Pen(), (CanvasPen{0x00FF00, 5, PenStyle::DashDot, RasterMode::CopyPen}));
    EXPECT_EQ(c.Brush().colour, 0x123456u);
    EXPECT_EQ(c.Brush().style, BrushStyle::Cross);
    EXPECT_EQ(c.Font(), font);
}

TEST_F(DimensionTest, SwitchesLeaveOutTheLineAndTheBars) {
    ctx.dimensions.drawLine = false;
    ctx.dimensions.endBars = false;
    const std::vector<Segment> lines = Lines(Record(ctx, w::Dimension({0, 0}, {10 * kFoot, 0})));
    ASSERT_EQ(lines.size(), 4u);  // the arrowheads only
    for (const Segment& s : lines) EXPECT_FALSE(s.to.x == s.from.x);
}

TEST_F(DimensionTest, OmittedWhilePrintingWhenTheLabelDoesNotFit) {
    ctx.view.printing = true;
    ctx.view.zoomDivisor = 1;
    ctx.settings.omitDimensionsIfNoRoom = true;
    // 10 printer units: far shorter than its label.
    EXPECT_TRUE(Record(ctx, w::Dimension({100, 100}, {110, 100})).list.Records().empty());
    EXPECT_TRUE(Record(ctx, w::Dimension({100, 100}, {100, 110})).list.Records().empty());
    // Long enough, it is drawn.
    EXPECT_FALSE(Record(ctx, w::Dimension({10, 100}, {390, 100})).list.Records().empty());
    // A short vertical one whose label is written across it is kept.
    ctx.settings.dim.inlineVertical = false;
    EXPECT_FALSE(Record(ctx, w::Dimension({100, 100}, {100, 110})).list.Records().empty());
    // Without the setting, or on the screen, nothing is left out.
    ctx.settings.dim.inlineVertical = true;
    ctx.settings.omitDimensionsIfNoRoom = false;
    EXPECT_FALSE(Record(ctx, w::Dimension({100, 100}, {110, 100})).list.Records().empty());
    ctx.settings.omitDimensionsIfNoRoom = true;
    ctx.view.printing = false;
    EXPECT_FALSE(Record(ctx, w::Dimension({100, 100}, {110, 100})).list.Records().empty());
}

TEST_F(DimensionTest, PrintedLabelFollowsTheTextSizeFactor) {
    ctx.view.zoomDivisor = 1;
    auto labelFont = [&](bool printing, bool preview, int32_t factor) {
        ctx.view.printing = printing;
        ctx.view.previewActive = preview;
        ctx.settings.textSizeFactor = factor;
        RecordingCanvas c({400, 300}, 96);
        DrawElement(ctx, w::Dimension({0, 100}, {380, 100}), c, false, 0, false);
        for (const CanvasRecord& r : c.List().Records())
            if (r.op == CanvasOp::Text) return c.List().Font(r);
        return CanvasFont{};
    };
    // 8 points at 96 dpi: 11 pixels, as the platform rounds it.
    EXPECT_EQ(labelFont(true, false, 100).height, -11);
    EXPECT_EQ(labelFont(true, false, 200).height, -22);
    EXPECT_EQ(labelFont(false, true, 50).height, RoundInt(-5.5));
    // On the screen the point size decides, whatever the factor.
    const CanvasFont screen = labelFont(false, false, 200);
    EXPECT_EQ(screen.height, 0);
    EXPECT_EQ(screen.pointSize, 8);
}

TEST_F(DimensionTest, BlackAndWhiteLabel) {
    ctx.blackAndWhite = true;
    ElementRec e = w::Dimension({0, 0}, {10 * kFoot, 0});
    e.SetLnColour(9);
    const Recorded r = Record(ctx, e);
    EXPECT_EQ(r.Of(CanvasOp::Text).at(0).state.textColour, 0u);
    EXPECT_EQ(r.Of(CanvasOp::Line).at(0).state.pen.colour, 0u);
}

TEST_F(DimensionTest, DegenerateAndHostileDimensionsDrawWithoutTrouble) {
    // A zero-length dimension puts its label and marks at one point.
    const Recorded point = Record(ctx, w::Dimension({3200, 3200}, {3200, 3200}));
    EXPECT_EQ(point.Of(CanvasOp::Text).size(), 1u);
    for (const Segment& s : Lines(point)) EXPECT_EQ(s.from, (DevicePoint{100, 100}));

    // Ends at the limits of the coordinate range: the line still crosses
    // the canvas where it should (DrawBothWays also checks the replay).
    struct Case {
        PlanPoint a, b;
        int x, y;  // a pixel of the line, clear of the label
    };
    const std::vector<Case> hostile = {
        {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, 30, 30},
        {{INT32_MAX, 0}, {INT32_MIN, 0}, 60, 0},
        {{0, INT32_MIN}, {0, INT32_MAX}, 0, 50},
    };
    ctx.view.zoomDivisor = 1;
    for (const Case& h : hostile) {
        const ElementRec e = w::Dimension(h.a, h.b);
        const QImage img = test::DrawBothWays(80, 60, [&](Canvas& c) { DrawElement(ctx, e, c, false, 0, false); });
        EXPECT_EQ(Pixel(img, h.x, h.y), 0u) << h.a.x << "," << h.a.y;
    }
    // A label font far larger than the canvas.
    ctx.settings.dim.fontSize = 100000;
    EXPECT_GT(MarkSize(ctx), 1000);
    test::DrawBothWays(80, 60, [&](Canvas& c) {
        DrawElement(ctx, w::Dimension({0, 30}, {80, 30}), c, false, 0, false);
    });
}

// ---- Pictures of the worked examples ----

ElementRec Dim(PlanPoint a, PlanPoint b, std::string_view label = {}, int32_t endStyle = 0) {
    return w::Dimension(a, b, label, endStyle);
}

TEST_F(DimensionTest, HorizontalGolden) {
    // Rows: measured with arrowheads, stored label, slashes, no marks, and
    // arrowheads shortened by the "Which Dimension Ends" setting.
    const std::vector<ElementRec> rows = {
        Dim({320, 640}, {320 + 10 * kFoot, 640}),
        Dim({320, 1600}, {320 + 10 * kFoot, 1600}, "Hall"),
        Dim({320, 2560}, {320 + 10 * kFoot, 2560}, {}, 1),
        Dim({320, 3520}, {320 + 10 * kFoot, 3520}, "Hall", 3),
    };
    const QImage img = test::DrawBothWays(140, 150, [&](Canvas& c) {
        for (const ElementRec& e : rows) DrawElement(ctx, e, c, false, 0, false);
        ctx.settings.dim.endStyle = 2;
        DrawElement(ctx, Dim({320, 4480}, {320 + 10 * kFoot, 4480}), c, false, 0, false);
        ctx.settings.dim.endStyle = 0;
    });
    // The label's white box interrupts the line; the line shows on either side.
    EXPECT_EQ(Pixel(img, 30, 20), 0u);
    EXPECT_EQ(Pixel(img, 110, 20), 0u);
    int gap = 0;
    for (int x = 10; x < 130; ++x) gap += Pixel(img, x, 20) == 0xFFFFFFu;
    EXPECT_GT(gap, 8);
    EXPECT_TRUE(test::MatchesGolden(img, "dimensions/horizontal.png", {0, 40}));
}

TEST_F(DimensionTest, VerticalGolden) {
    const QImage img = test::DrawBothWays(170, 140, [&](Canvas& c) {
        DrawElement(ctx, Dim({640, 320}, {640, 320 + 10 * kFoot}), c, false, 0, false);
        DrawElement(ctx, Dim({1600, 320}, {1600, 320 + 10 * kFoot}, "Hall"), c, false, 0, false);
        DrawElement(ctx, Dim({2560, 320}, {2560, 320 + 10 * kFoot}, {}, 1), c, false, 0, false);
        DrawElement(ctx, Dim({3520, 320}, {3520, 320 + 10 * kFoot}, "Hall", 3), c, false, 0, false);
        ctx.settings.dim.inlineVertical = false;
        DrawElement(ctx, Dim({4480, 320}, {4480, 320 + 10 * kFoot}), c, false, 0, false);
        ctx.settings.dim.inlineVertical = true;
    });
    // The white box of the upward label interrupts the line.
    EXPECT_EQ(Pixel(img, 20, 30), 0u);
    EXPECT_EQ(Pixel(img, 20, 110), 0u);
    int gap = 0;
    for (int y = 10; y < 130; ++y) gap += Pixel(img, 20, y) == 0xFFFFFFu;
    EXPECT_GT(gap, 8);
    EXPECT_TRUE(test::MatchesGolden(img, "dimensions/vertical.png", {0, 40}));
}

}  // namespace
}  // namespace krvvu
