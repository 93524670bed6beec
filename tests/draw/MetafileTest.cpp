// The WMF and EMF record player, on small metafiles made by our writers:
// sizes from the headers, the mapping of logical units, objects and saved
// states, shapes, text, bitmaps, paths, clipping, and bytes that lie.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <random>
#include <span>

#include "draw/Golden.h"
#include "draw/HostilePictures.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/metafile/Metafile.h"
#include "draw/metafile/MetafileBytes.h"
#include "draw/metafile/MetafilePlayer.h"
#include "draw/metafile/MetafileWriter.h"
#include "draw/metafile/PictureLimits.h"

namespace krvvu {
namespace {

using metafile::EmfWriter;
using metafile::WmfWriter;

// ColourRef keeps red in the low byte, so kRed is 0x0000FF, kBlue is 0xFF0000, and kYellow is red
// plus green.
constexpr ColourRef kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0;
constexpr ColourRef kYellow = 0x00FFFF;

// The span only views b's bytes, so b must outlive it. A temporary from Finish() lasts until the
// end of the full expression that uses it.
std::span<const uint8_t> Span(const QByteArray& b) {
    return {reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())};
}

QImage Render(const QByteArray& bytes) {
    // An unplayable file gives a null result; tests check IsNull on the bitmap or isNull on the
    // image.
    return BitmapImage(RenderMetafile(Span(bytes)));
}

ColourRef Px(const QImage& img, int x, int y) {
    // Alpha is dropped and red goes to the low byte, so the result compares directly with the k
    // constants.
    const QRgb p = img.pixel(x, y);
    return ColourRef(qRed(p)) | ColourRef(qGreen(p)) << 8 | ColourRef(qBlue(p)) << 16;
}

int CountColour(const QImage& img, ColourRef c, QRect area = {}) {
    // A default QRect is null and stands for the whole image. right() and bottom() are inclusive,
    // hence the <= loops, so QRect(55, 15, 30, 30) covers x from 55 to 84.
    if (area.isNull()) area = img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += Px(img, x, y) == c;
    return n;
}

// A 96 x 96 picture whose logical units are its pixels.
WmfWriter Wmf96() {
    // Pixel size is the box size times 96 over units per inch, so 96 units at 96 per inch give 96
    // pixels.
    return WmfWriter(0, 0, 96, 96, 96);
}
// A 96 x 96 picture on a 96-dpi reference device: one logical unit, one pixel.
EmfWriter Emf96() {
    // The frame is 2540 hundredths of a millimetre, one inch, each way, which is 96 pixels at 96
    // dpi.
    return EmfWriter(0, 0, 2540, 2540, 960, 960, 254, 254);
}

// Four quadrants: red, green / blue, yellow.
QImage Quadrants(int w = 2, int h = 2) {
    // Halves round down, so Quadrants(3, 3) has a top row of red, green, green and then two rows
    // of blue, yellow, yellow.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         y < h / 2 ? (x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                   : (x < w / 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
    return img;
}

// Only the leading bytes decide the kind. Bytes that merely start like a bitmap, an empty span,
// and 100 'x' bytes are all refused.
TEST(MetafileTest, DetectsKindFromFirstBytes) {
    EXPECT_EQ(DetectMetafile(Span(Wmf96().Finish())), MetafileKind::Wmf);
    EXPECT_EQ(DetectMetafile(Span(Emf96().Finish())), MetafileKind::Emf);
    EXPECT_EQ(DetectMetafile(Span(QByteArray("BM not a metafile at all, just bytes of some length"))),
              MetafileKind::Unknown);
    EXPECT_EQ(DetectMetafile({}), MetafileKind::Unknown);
    EXPECT_TRUE(RenderMetafile(Span(QByteArray(100, 'x'))).IsNull());
}

// 1440 by 720 units at 1440 per inch give 96 by 48 pixels, and 100 by 200 at 100 per inch give 96
// by 192. 32767 units at one per inch would be 3145632 pixels, so that box is refused.
TEST(MetafileTest, WmfSizeFromPlaceableBox) {
    struct Case {
        int16_t l, t, r, b;
        uint16_t inch;
        std::optional<CanvasSize> want;
    };
    const Case cases[] = {
        {0, 0, 1440, 720, 1440, CanvasSize{96, 48}},
        {100, 100, 200, 300, 100, CanvasSize{96, 192}},
        {200, 0, 100, 50, 96, CanvasSize{100, 50}},  // a reversed box still has its size
        {0, 0, 10, 10, 0, std::nullopt},             // no units per inch
        {5, 5, 5, 40, 96, std::nullopt},             // empty box
        {0, 0, 32767, 32767, 1, std::nullopt},       // three million pixels a side
    };
    for (const Case& c : cases) {
        const QByteArray bytes = WmfWriter(c.l, c.t, c.r, c.b, c.inch).Finish();
        EXPECT_EQ(MetafilePixelSize(Span(bytes)), c.want) << c.l << "," << c.t << "," << c.r << "," << c.b;
    }
}

TEST(MetafileTest, EmfSizeFromFrame) {
    // 2540 by 1270 hundredths of a millimetre are 1 by 0.5 inch, or 96 by 48 pixels. -1270 to 1270
    // is again 2540 wide. A frame of 2e9 is refused.
    EXPECT_EQ(MetafilePixelSize(Span(EmfWriter(0, 0, 2540, 1270).Finish())), (CanvasSize{96, 48}));
    EXPECT_EQ(MetafilePixelSize(Span(EmfWriter(-1270, 0, 1270, 5080).Finish())), (CanvasSize{96, 192}));
    EXPECT_EQ(MetafilePixelSize(Span(EmfWriter(0, 0, 2000000000, 2000000000).Finish())), std::nullopt);
}

// Each shape uses the pen and brush selected when its record comes. The rectangle gets red and
// blue, the ellipse the green hatch, and the triangle yellow, still with the red outline.
TEST(MetafileTest, WmfPenBrushAndShapes) {
    WmfWriter w = Wmf96();
    w.Select(w.CreatePen(0, 1, kRed));
    w.Select(w.CreateBrush(0, kBlue));
    w.Rectangle(10, 10, 40, 40);
    w.Select(w.CreateBrush(2, kGreen, 4));  // cross hatch
    w.Ellipse(50, 10, 90, 50);
    const PlanPoint tri[] = {{10, 60}, {40, 60}, {25, 90}};
    w.Select(w.CreateBrush(0, kYellow));
    w.Polygon(tri);
    const QImage img = Render(w.Finish());
    ASSERT_EQ(img.size(), QSize(96, 96));
    EXPECT_EQ(Px(img, 10, 20), kRed);    // outline
    EXPECT_EQ(Px(img, 39, 20), kRed);    // the right edge is inside the rectangle's outline
    EXPECT_EQ(Px(img, 40, 20), kWhite);  // and one past it is not
    EXPECT_EQ(Px(img, 25, 25), kBlue);
    EXPECT_GT(CountColour(img, kGreen, QRect(55, 15, 30, 30)), 20);   // hatch lines
    EXPECT_GT(CountColour(img, kWhite, QRect(55, 15, 30, 30)), 300);  // and the gaps between them
    EXPECT_EQ(Px(img, 25, 70), kYellow);
    EXPECT_EQ(Px(img, 5, 5), kWhite);
    // The pixel checks above pin the main colours; the golden picture must then match exactly.
    EXPECT_TRUE(test::MatchesGolden(img, "pictures/wmf-shapes.png"));
}

TEST(MetafileTest, WmfWindowRecordsMapOntoThePicture) {
    WmfWriter w = Wmf96();
    w.SetWindowOrg(1000, 1000);
    // The window from 1000 to 1200 maps onto 0 to 96 pixels, so the rectangle's 100 units cover 48
    // pixels.
    w.SetWindowExt(200, 200);
    w.Select(w.CreateBrush(0, kBlue));
    w.Select(w.CreatePen(5, 0, 0));  // no outline
    w.Rectangle(1000, 1000, 1100, 1100);
    const QImage img = Render(w.Finish());
    // 0..48 without an outline: the fill stops one pixel short, at 46.
    EXPECT_EQ(Px(img, 0, 0), kBlue);
    EXPECT_EQ(Px(img, 46, 46), kBlue);
    EXPECT_EQ(Px(img, 48, 48), kWhite);
}

// Slots are handed out lowest-free-first. If the player numbered objects any other way,
// Select(green) would not pick the green brush.
TEST(MetafileTest, WmfObjectsTakeTheLowestFreeSlot) {
    WmfWriter w = Wmf96();
    const int pen = w.CreatePen(0, 1, kBlack);
    const int red = w.CreateBrush(0, kRed);
    ASSERT_EQ(pen, 0);
    ASSERT_EQ(red, 1);
    w.Delete(pen);
    const int green = w.CreateBrush(0, kGreen);
    ASSERT_EQ(green, 0);  // what the writer assumes, and the player must agree
    w.Select(green);
    w.Rectangle(10, 10, 50, 50);
    EXPECT_EQ(Px(Render(w.Finish()), 30, 30), kGreen);
}

// SaveDc stores the selected brush and the window extent together. RestoreDc(-1) brings back the
// red brush and the full extent, and a later restore with nothing saved leaves both in place.
TEST(MetafileTest, WmfSavedStateComesBack) {
    WmfWriter w = Wmf96();
    w.Select(w.CreateBrush(0, kRed));
    w.SaveDc();
    w.Select(w.CreateBrush(0, kGreen));
    w.SetWindowExt(10, 10);
    w.RestoreDc(-1);
    w.Rectangle(10, 10, 50, 50);
    w.RestoreDc(-5);  // nothing saved: ignored
    w.Rectangle(60, 60, 90, 90);
    const QImage img = Render(w.Finish());
    EXPECT_EQ(Px(img, 30, 30), kRed);
    EXPECT_EQ(Px(img, 75, 75), kRed);
}

TEST(MetafileTest, WmfPolyPolygonKeepsItsHole) {
    WmfWriter w = Wmf96();
    w.Select(w.CreateBrush(0, kBlue));
    // Both rings run the same way round, so a nonzero winding rule would fill the inner square;
    // the white hole means the even-odd rule applies. With no pen selected, the outlines come out
    // black.
    w.PolyPolygon({{{10, 10}, {80, 10}, {80, 80}, {10, 80}}, {{30, 30}, {60, 30}, {60, 60}, {30, 60}}});
    const QImage img = Render(w.Finish());
    EXPECT_EQ(Px(img, 20, 20), kBlue);
    EXPECT_EQ(Px(img, 45, 45), kWhite);
    EXPECT_EQ(Px(img, 30, 45), kBlack);  // the hole has its outline
    EXPECT_EQ(Px(img, 45, 12), kBlue);   // no outline along the joining edge
}

TEST(MetafileTest, WmfTextInTextColourWithOrWithoutBackground) {
    // Mode 1 leaves the text cell unpainted, and mode 2 fills it with the background colour, as
    // the yellow counts check.
    for (const uint16_t mode : {uint16_t(1), uint16_t(2)}) {
        WmfWriter w = Wmf96();
        w.Select(w.CreateFont(-20, "Arial"));
        w.SetTextColour(kRed);
        w.SetBkColour(kYellow);
        w.SetBkMode(mode);
        w.TextOut(5, 30, "Hello");
        const QImage img = Render(w.Finish());
        EXPECT_GT(CountColour(img, kRed), 30) << mode;
        if (mode == 1) {
            EXPECT_EQ(CountColour(img, kYellow), 0);
        } else {
            EXPECT_GT(CountColour(img, kYellow), 100);
        }
        EXPECT_EQ(CountColour(img, kRed, QRect(0, 0, 96, 28)), 0) << "the cell's top is at y = 30";
    }
}

TEST(MetafileTest, WmfStretchedBitmapKeepsItsRowsTheRightWayUp) {
    WmfWriter w = Wmf96();
    // The 2 x 2 bitmap is stretched to 40 by 40 at 10, 10, so each source pixel covers 20 by 20.
    // DIB rows are stored bottom-up, so if the rows were not flipped, red and blue would change
    // places.
    w.StretchDib(10, 10, 40, 40, Quadrants());
    const QImage img = Render(w.Finish());
    EXPECT_EQ(Px(img, 15, 15), kRed);
    EXPECT_EQ(Px(img, 45, 15), kGreen);
    EXPECT_EQ(Px(img, 15, 45), kBlue);
    EXPECT_EQ(Px(img, 45, 45), kYellow);
    EXPECT_EQ(Px(img, 55, 55), kWhite);
}

TEST(MetafileTest, WmfClipRectangleLimitsDrawingUntilRestored) {
    WmfWriter w = Wmf96();
    w.Select(w.CreateBrush(0, kBlue));
    w.SaveDc();
    // The clip keeps x below 48, so only the left half of the top rectangle shows. RestoreDc drops
    // the clip, and the bottom rectangle reaches the full width.
    w.IntersectClipRect(0, 0, 48, 96);
    w.Rectangle(0, 0, 96, 48);
    w.RestoreDc(-1);
    w.Rectangle(0, 50, 96, 96);
    const QImage img = Render(w.Finish());
    EXPECT_EQ(Px(img, 20, 20), kBlue);
    EXPECT_EQ(Px(img, 70, 20), kWhite);
    EXPECT_EQ(Px(img, 70, 70), kBlue);
}

TEST(MetafileTest, WmfArcPieAndChordTurnCounterClockwise) {
    // From the right (3 o'clock) counter-clockwise to the top (12 o'clock):
    // the quarter at the top right.
    for (const uint16_t fn : {uint16_t(0x081A), uint16_t(0x0830)}) {
        // Both functions in this loop fill with the selected blue brush. The quarter from the
        // right point round to the top is filled, and the rest stays white.
        WmfWriter w = Wmf96();
        w.Select(w.CreateBrush(0, kBlue));
        w.ArcRecord(fn, 8, 8, 88, 88, 90, 48, 48, 0);
        const QImage img = Render(w.Finish());
        EXPECT_EQ(Px(img, 74, 26), kBlue) << fn;
        EXPECT_EQ(Px(img, 30, 30), kWhite) << fn;
        EXPECT_EQ(Px(img, 70, 70), kWhite) << fn;
    }
    WmfWriter w = Wmf96();
    // This function leaves only pen pixels: black ones in the top-right quarter and none in the
    // lower half.
    w.ArcRecord(0x0817, 8, 8, 88, 88, 90, 48, 48, 0);
    const QImage img = Render(w.Finish());
    EXPECT_GT(CountColour(img, kBlack, QRect(48, 0, 48, 48)), 30);
    EXPECT_EQ(CountColour(img, kBlack, QRect(0, 50, 96, 46)), 0);
}

// EMF objects are created into slots the caller chooses (1, 2, 3) and selected by number, while
// stock objects are selected by handles with the high bit set. The 2 x 2 bitmap is stretched to 30
// by 30 at 10, 50, so red covers x 10 to 24 and yellow the lower-right quarter.
TEST(MetafileTest, EmfShapesTextAndBitmap) {
    EmfWriter e = Emf96();
    e.CreatePen(1, 0, 1, kRed);
    e.CreateBrush(2, 0, kBlue);
    e.Select(1);
    e.Select(2);
    e.Rectangle(10, 10, 40, 40);
    e.Select(0x80000005);  // the hollow stock brush
    e.Ellipse(50, 10, 90, 50);
    e.StretchDiBits(10, 50, 30, 30, Quadrants());
    e.CreateFont(3, -16, u"Arial");
    e.Select(3);
    e.SetTextColour(kGreen);
    e.SetBkMode(1);
    e.ExtTextOutW(50, 60, u"Ab");
    const QImage img = Render(e.Finish());
    ASSERT_EQ(img.size(), QSize(96, 96));
    EXPECT_EQ(Px(img, 25, 25), kBlue);
    EXPECT_EQ(Px(img, 10, 25), kRed);
    EXPECT_EQ(Px(img, 70, 30), kWhite);  // hollow
    EXPECT_EQ(Px(img, 50, 30), kRed);    // but outlined
    EXPECT_EQ(Px(img, 12, 52), kRed);
    EXPECT_EQ(Px(img, 38, 78), kYellow);
    EXPECT_GT(CountColour(img, kGreen, QRect(48, 56, 48, 30)), 10);
    // The tolerance allows no channel slack, but up to 40 pixels may differ for the glyphs.
    EXPECT_TRUE(test::MatchesGolden(img, "pictures/emf-shapes.png", {0, 40}));
}

TEST(MetafileTest, EmfMapModesAndWorldTransform) {
    struct Case {
        const char* name;
        std::function<void(EmfWriter&)> setUp;
        QPoint inside, outside;
    };
    // Each case maps the logical rectangle 0..500 onto part of the 96-pixel picture. At 1000 units
    // to 96 pixels it spans 48 pixels, and 500 times a world scale of 0.096 is also 48.
    const std::vector<Case> cases = {
        {"anisotropic",
         [](EmfWriter& e) {
             e.SetMapMode(8);
             e.SetWindowExt(1000, 1000);
             e.SetViewportExt(96, 96);
         },
         {40, 40},
         {60, 60}},
        {"anisotropic flipped",
         [](EmfWriter& e) {
             // A negative window extent, with the viewport origin at the bottom, turns y upward,
             // so the rectangle fills the lower half.
             e.SetMapMode(8);
             e.SetWindowExt(1000, -1000);
             e.SetViewportExt(96, 96);
             e.SetViewportOrg(0, 96);
         },
         {40, 60},
         {40, 30}},
        {"lometric",
         [](EmfWriter& e) {
             e.SetMapMode(2);  // tenths of a millimetre, y up: 200 units are 76 pixels
             // Logical y 200 sits at the top edge and y 0 lands 76 pixels down. The rectangle
             // therefore covers the rows above that, and (10, 90) stays white.
             e.SetWindowOrg(0, 200);
         },
         {10, 10},
         {10, 90}},
        {"world scale", [](EmfWriter& e) { e.SetWorldTransform(0.096f, 0, 0, 0.096f, 0, 0); }, {40, 40}, {60, 60}},
        {"world turn",
         [](EmfWriter& e) {
             // A quarter turn clockwise on the screen about (48, 48), scaled down.
             e.SetWorldTransform(0, 0.096f, -0.096f, 0, 96, 0);
         },
         {60, 40},
         {40, 40}},
    };
    for (const Case& c : cases) {
        EmfWriter e = Emf96();
        c.setUp(e);
        e.CreateBrush(1, 0, kBlue);
        e.Select(1);
        e.Select(0x80000008);  // no outline
        e.Rectangle(0, 0, 500, 500);
        const QImage img = Render(e.Finish());
        EXPECT_EQ(Px(img, c.inside.x(), c.inside.y()), kBlue) << c.name;
        EXPECT_EQ(Px(img, c.outside.x(), c.outside.y()), kWhite) << c.name;
    }
}

// Filling gives the triangle with corners at 10,10, 80,10 and 80,80, which holds (70, 30) but not
// (30, 70). When stroked with no pen selected, closing the figure adds a black diagonal from 80,80
// back to 10,10 that crosses (45, 45).
TEST(MetafileTest, EmfPathIsFilledOrStroked) {
    for (const bool fill : {true, false}) {
        EmfWriter e = Emf96();
        e.CreateBrush(1, 0, kBlue);
        e.Select(1);
        e.BeginPath();
        e.MoveTo(10, 10);
        e.LineTo(80, 10);
        e.LineTo(80, 80);
        e.Record(61, {});  // close the figure
        e.EndPath();
        if (fill)
            e.FillPath();
        else
            e.StrokePath();
        const QImage img = Render(e.Finish());
        EXPECT_EQ(Px(img, 70, 30), fill ? kBlue : kWhite) << fill;
        EXPECT_EQ(Px(img, 30, 70), kWhite) << fill;
        if (!fill) {
            EXPECT_EQ(Px(img, 45, 45), kBlack) << "the closing diagonal";
        }
    }
}

// ---- Bytes that lie ----

QByteArray GoodWmf() {
    // Uses each kind of record the damage tests below disturb, so cuts and flips land inside
    // objects, shapes, text, a 3 x 3 bitmap and an arc.
    WmfWriter w = Wmf96();
    w.Select(w.CreatePen(0, 2, kRed));
    w.Select(w.CreateBrush(0, kBlue));
    w.Select(w.CreateFont(-12, "Arial"));
    w.Rectangle(5, 5, 40, 40);
    const PlanPoint pts[] = {{1, 1}, {90, 5}, {50, 90}};
    w.Polygon(pts);
    w.TextOut(10, 50, "text");
    w.StretchDib(50, 50, 20, 20, Quadrants(3, 3));
    w.ArcRecord(0x081A, 0, 0, 96, 96, 96, 48, 0, 48);
    return w.Finish();
}

QByteArray GoodEmf() {
    // Does the same for EMF, adding a curve, 16-bit points and a filled path.
    EmfWriter e = Emf96();
    e.CreatePen(1, 0, 2, kRed);
    e.CreateBrush(2, 0, kBlue);
    e.CreateFont(3, -12, u"Arial");
    e.Select(1);
    e.Select(2);
    e.Select(3);
    e.Rectangle(5, 5, 40, 40);
    const PlanPoint pts[] = {{1, 1}, {90, 5}, {50, 90}, {10, 10}};
    e.PolyBezier(pts);
    e.Polyline16(pts);
    e.ExtTextOutW(10, 50, u"text");
    e.StretchDiBits(50, 50, 20, 20, Quadrants(3, 3));
    e.BeginPath();
    e.Ellipse(0, 0, 50, 50);
    e.EndPath();
    e.FillPath();
    return e.Finish();
}

// Every prefix is played, from empty to one byte short; the test only needs each one to return
// without crashing.
TEST(MetafileTest, EveryCutOfAGoodFilePlaysOrIsRefused) {
    for (const QByteArray& good : {GoodWmf(), GoodEmf()}) {
        ASSERT_FALSE(RenderMetafile(Span(good)).IsNull());
        for (qsizetype n = 0; n < good.size(); ++n) {
            const QByteArray cut = good.left(n);
            RasterCanvas canvas(32, 32);
            PlayMetafile(canvas, Span(cut), {0, 0, 32, 32});
        }
    }
}

TEST(MetafileTest, ScrambledBytesNeverCrash) {
    // A fixed seed makes any failing round repeat on the next run.
    std::mt19937 random(12345);
    for (const QByteArray& good : {GoodWmf(), GoodEmf()}) {
        for (int round = 0; round < 300; ++round) {
            QByteArray bad = good;
            const int flips = 1 + int(random() % 8);
            for (int i = 0; i < flips; ++i) {
                // Headers and the first records are where a flip matters most.
                const size_t at = random() % 2 ? random() % 160 : random() % size_t(bad.size());
                // The modulo keeps the index inside a file shorter than 160 bytes.
                bad[qsizetype(at % size_t(bad.size()))] = char(random());
            }
            RasterCanvas canvas(32, 32);
            PlayMetafile(canvas, Span(bad), {0, 0, 32, 32});
        }
    }
}

// A hostile record between two good ones: the player skips it and the
// next record still draws.
TEST(MetafileTest, WmfBadRecordsAreSkipped) {
    // Each bad record sits between selecting a blue brush and drawing a rectangle. Blue at (75,
    // 75) shows the record was skipped and the brush stayed selected.
    struct Case {
        const char* name;
        uint16_t function;
        std::vector<uint16_t> params;
    };
    const std::vector<Case> cases = {
        {"polygon claiming 32767 points", 0x0324, {32767, 1, 1, 5, 5}},
        {"polygon with a negative count", 0x0325, {0x8000, 1, 1}},
        {"poly-polygon counts past the end", 0x0538, {3, 4, 60000, 2, 0, 0}},
        {"select a slot far outside", 0x012D, {65535}},
        {"delete a slot far outside", 0x01F0, {40000}},
        {"restore far back", 0x0127, {0x8000}},
        {"text longer than the record", 0x0521, {30000, 0x4141}},
        {"font without an end to its name",
         0x02FB,
         {10,     0,      0,      0,      400,    0,      0,      0,      0,      0x4141, 0x4141, 0x4141, 0x4141,
          0x4141, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141, 0x4141}},
        {"bitmap claiming 100000 x 100000 pixels", 0x0F43, {0x0020, 0x00CC, 0,      10, 10,     0, 0, 50, 50, 0, 0,
                                                            40,     0,      0x86A0, 1,  0x86A0, 1, 1, 24, 0,  0}},
        {"bitmap with too few bits",
         0x0F43,
         {0x0020, 0x00CC, 0, 10, 10, 0, 0, 50, 50, 0, 0, 40, 0, 64, 0, 64, 0, 1, 24}},
        {"bitmap with an unknown depth", 0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 50, 50, 0, 0, 40, 0, 2, 0, 2,
                                                  0,      1,      7, 0, 0, 0, 0, 0,  0,  0, 0, 0,  0, 0, 0}},
        {"window extent of zero", 0x020C, {0, 0}},
        {"scale window by zero", 0x0410, {0, 5, 0, 5}},
        {"a record of no parameters", 0x0418, {}},
    };
    for (const Case& c : cases) {
        WmfWriter w = Wmf96();
        w.Select(w.CreateBrush(0, kBlue));
        w.Record(c.function, c.params);
        w.Rectangle(60, 60, 90, 90);
        const QImage img = Render(w.Finish());
        ASSERT_FALSE(img.isNull()) << c.name;
        EXPECT_EQ(Px(img, 75, 75), kBlue) << c.name;
    }
}

// The inserted record is a 4-byte size in 16-bit words plus a 2-byte function, placed 6 bytes
// before the end, ahead of the closing record. Sizes of 0 to 2 words are shorter than that 3-word
// header, and the others run far past the file. The rectangle drawn before it must survive either
// way.
TEST(MetafileTest, WmfRecordSizesThatCannotBeTrustedEndThePlaying) {
    for (const uint32_t words : {0u, 1u, 2u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        WmfWriter w = Wmf96();
        w.Select(w.CreateBrush(0, kBlue));
        w.Rectangle(10, 10, 20, 20);
        QByteArray bytes = w.Finish();
        // A record whose size says less than its own header, or more than the file.
        QByteArray lie;
        lie.append(char(words & 0xFF)).append(char((words >> 8) & 0xFF));
        lie.append(char((words >> 16) & 0xFF)).append(char((words >> 24) & 0xFF));
        lie.append(char(0x18)).append(char(0x04));
        bytes.insert(bytes.size() - 6, lie);
        const QImage img = Render(bytes);
        ASSERT_FALSE(img.isNull()) << words;
        EXPECT_EQ(Px(img, 15, 15), kBlue) << words;
    }
}

TEST(MetafileTest, EmfBadRecordsAreSkipped) {
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<int32_t> values;
    };
    const std::vector<Case> cases = {
        {"polygon claiming a million points", 3, {0, 0, 0, 0, 1000000, 1, 1}},
        {"polygon claiming four billion points", 3, {0, 0, 0, 0, -1, 1, 1}},
        {"poly-polygon counts past the end", 8, {0, 0, 0, 0, 2, 8, 4, 100000}},
        {"object slot past the table", 39, {70000, 0, 0xFF, 0}},
        {"select past the table", 37, {0x7FFFFFFF}},
        {"bitmap offsets outside the record",
         81,
         {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 10000, 40, 10040, 48, 0, 0xCC0020, 50, 50}},
        {"text offset outside the record", 84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 100000, 1000, 0, 0, 0, 0, 0, 0}},
        {"world transform of infinity", 35, {0x7F800000, 0, 0, 0x7F800000, 0, 0}},
        {"restore far back", 34, {-100000}},
        {"scale window by zero", 32, {1, 0, 1, 0}},
        {"too short for its own fields", 43, {}},
    };
    for (const Case& c : cases) {
        EmfWriter e = Emf96();
        e.CreateBrush(1, 0, kBlue);
        e.Select(1);
        QByteArray body;
        // Each value goes out as 4 little-endian bytes; 0x7F800000 is the float bit pattern of
        // infinity.
        for (int32_t v : c.values)
            for (int i = 0; i < 4; ++i) body.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
        e.Record(c.type, body);
        e.Rectangle(60, 60, 90, 90);
        const QImage img = Render(e.Finish());
        ASSERT_FALSE(img.isNull()) << c.name;
        EXPECT_EQ(Px(img, 75, 75), kBlue) << c.name;
    }
}

TEST(MetafileTest, ManySavedStatesAndObjectsStayBounded) {
    WmfWriter w = Wmf96();
    // 3000 pens and 5000 nested saves ask for far more than any picture needs. The brush created
    // after them must still be selected after every restore.
    for (int i = 0; i < 3000; ++i) w.CreatePen(0, 1, kBlack);
    w.Select(w.CreateBrush(0, kBlue));
    for (int i = 0; i < 5000; ++i) w.SaveDc();
    for (int i = 0; i < 5000; ++i) w.RestoreDc(-1);
    w.Rectangle(60, 60, 90, 90);
    EXPECT_EQ(Px(Render(w.Finish()), 75, 75), kBlue);
}

TEST(MetafileTest, DibHeadersAreCheckedAgainstTheirBytes) {
    const QImage q = Quadrants(3, 3);
    const QByteArray header = metafile::DibHeader(q), bits = metafile::DibBits(q);
    auto decode = [](const QByteArray& h, const QByteArray& b) {
        return metafile::DecodeDib(metafile::Bytes(Span(h)), metafile::Bytes(Span(b)));
    };
    EXPECT_EQ(decode(header, bits).size(), QSize(3, 3));
    // Bits one byte short, or a header cut to 20 bytes, are refused. So is a width at bytes 4 to 7
    // of 16777215.
    EXPECT_TRUE(decode(header, bits.left(bits.size() - 1)).isNull());
    EXPECT_TRUE(decode(header.left(20), bits).isNull());
    QByteArray wide = header;
    wide[4] = char(0xFF), wide[5] = char(0xFF), wide[6] = char(0xFF), wide[7] = char(0x00);  // 16 million wide
    EXPECT_TRUE(decode(wide, bits).isNull());
    // Bytes 8 to 11 hold the height, and -3 means rows stored top-down. The first stored row is
    // q's bottom row (blue, yellow, yellow), and here it becomes the top row.
    QByteArray topDown = header;
    topDown[8] = char(0xFD), topDown[9] = char(0xFF), topDown[10] = char(0xFF), topDown[11] = char(0xFF);  // -3
    const QImage flipped = decode(topDown, bits);
    ASSERT_EQ(flipped.size(), QSize(3, 3));
    EXPECT_EQ(flipped.pixel(0, 0) & 0xFFFFFF, q.pixel(0, 2) & 0xFFFFFF);
}

// ---- The work of playing ----

// One drawing record on a white picture: the work counted for it is at
// least the pixels it changed, so that no record draws more than the work
// it is charged. Wide pens on long strokes and on curves are where a count
// of points or a box (a line's box has no height) falls far short.
TEST(MetafileTest, WorkCountsAtLeastThePixelsADrawingChanges) {
    // A 30-pixel pen makes each stroke cover far more pixels than its count of points.
    constexpr int32_t kWide = 30;
    std::vector<PlanPoint> zigzag;
    // The 24 points alternate between x = 0 and x = 96, as y steps by 4 up to 92.
    for (int i = 0; i < 24; ++i) zigzag.push_back({i % 2 ? 96 : 0, i * 4});
    struct Case {
        const char* name;
        std::function<void(EmfWriter&)> draw;
    };
    const Case cases[] = {
        {"wide level line", [](EmfWriter& e) { e.MoveTo(0, 48), e.LineTo(96, 48); }},
        {"wide zigzag", [&](EmfWriter& e) { e.Polyline(zigzag); }},
        {"wide zigzag, 16-bit points", [&](EmfWriter& e) { e.Polyline16(zigzag); }},
        {"wide curve",
         [](EmfWriter& e) {
             const PlanPoint curve[] = {{0, 10}, {96, 30}, {0, 60}, {96, 90}};
             e.PolyBezier(curve);
         }},
        {"wide outline of a thin rectangle", [](EmfWriter& e) { e.Rectangle(0, 40, 96, 44); }},
        {"filled ellipse", [](EmfWriter& e) { e.Ellipse(4, 4, 92, 92); }},
        {"pie", [](EmfWriter& e) { e.ArcRecord(47, 0, 0, 96, 96, 96, 48, 0, 49); }},
        {"stroked path",
         [&](EmfWriter& e) {
             e.BeginPath();
             e.Polyline(zigzag);
             e.EndPath();
             e.StrokePath();
         }},
        {"stretched bitmap", [](EmfWriter& e) { e.StretchDiBits(0, 0, 96, 96, Quadrants(4, 4)); }},
        {"text",
         [](EmfWriter& e) {
             e.CreateFont(3, 40, u"Sans");
             e.Select(3);
             e.ExtTextOutW(0, 0, u"WWWW");
         }},
    };
    for (const Case& c : cases) {
        EmfWriter e = Emf96();
        e.CreatePen(1, 0, kWide, kBlack);
        e.Select(1);
        e.CreateBrush(2, 0, kBlue);
        e.Select(2);
        c.draw(e);
        MetafileWork work;
        const QImage img = BitmapImage(RenderMetafile(Span(e.Finish()), work));
        ASSERT_FALSE(img.isNull()) << c.name;
        // The picture starts white, so every pixel that is not white was changed by the drawing.
        const int changed = img.width() * img.height() - CountColour(img, kWhite);
        EXPECT_GT(changed, 0) << c.name;
        EXPECT_GE(work.spent, changed) << c.name;
    }
}

// 200 KB of random records that ask for far more drawing than any picture
// needs (the files of these seeds do; others ask for less and play to
// their end): the playing stops once one metafile's work is spent.
TEST(MetafileTest, RandomRecordsStopAtTheWorkOfOneMetafile) {
    // kMaxMetafileWork caps a single metafile even when the caller sets no limit. Exhausted stays
    // false because the caller set no limit of its own.
    for (uint32_t seed : {1u, 3u, 7u}) {
        int64_t records = 0;
        const QByteArray emf = test::RandomRecordsEmf(seed, 2048, 2048, 200 * 1024, records);
        MetafileWork work;
        EXPECT_FALSE(RenderMetafile(Span(emf), work).IsNull()) << seed;
        EXPECT_EQ(work.spent, kMaxMetafileWork) << seed;
        EXPECT_LT(work.records, records) << seed;
        EXPECT_FALSE(work.Exhausted()) << seed << ": the caller set no limit";
    }
}

// A caller's limit below one metafile's: playing stops there and says so;
// a picture within it plays every record.
TEST(MetafileTest, CallersLimitEndsThePlayingAndIsReported) {
    // Ten blue rectangles followed by one red one make 15 records: two for the blue brush, ten
    // rectangles, two for the red brush and the last rectangle.
    EmfWriter e = Emf96();
    e.CreateBrush(1, 0, kBlue);
    e.Select(1);
    for (int i = 0; i < 10; ++i) e.Rectangle(0, 0, 96, 96);
    e.CreateBrush(2, 0, kRed);
    e.Select(2);
    e.Rectangle(0, 0, 96, 96);
    const QByteArray bytes = e.Finish();

    MetafileWork plenty;
    EXPECT_EQ(Px(BitmapImage(RenderMetafile(Span(bytes), plenty)), 48, 48), kRed);
    EXPECT_EQ(plenty.records, 15);
    EXPECT_FALSE(plenty.Exhausted());

    // Half the work the full play took runs out during the blue rectangles. The centre therefore
    // stays blue, and spent stops exactly at the limit.
    MetafileWork little{plenty.spent / 2};
    const QImage cut = BitmapImage(RenderMetafile(Span(bytes), little));
    EXPECT_EQ(Px(cut, 48, 48), kBlue) << "the last rectangle is past the limit";
    EXPECT_TRUE(little.Exhausted());
    EXPECT_EQ(little.spent, little.limit);
    EXPECT_LT(little.records, 15);

    // Work already spent counts against the limit.
    MetafileWork spent{plenty.spent, plenty.spent / 2};
    // This work starts with half of its budget already used, so the same file cannot finish.
    RenderMetafile(Span(bytes), spent);
    EXPECT_TRUE(spent.Exhausted());
    EXPECT_LT(spent.records, 15);
}

}  // namespace
}  // namespace krvvu
