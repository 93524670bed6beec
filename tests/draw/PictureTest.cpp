// Pictures: loading each format by its extension, the picture cache and its
// storage setting, turning, the corners of a drawn picture, the renderer
// (opaque, transparent, highlighted, printed) and files that lie.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <random>

#include "draw/Golden.h"
#include "draw/HostilePictures.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/metafile/Metafile.h"
#include "draw/metafile/MetafileWriter.h"
#include "draw/picture/Picture.h"
#include "draw/picture/PictureCache.h"
#include "draw/picture/PictureTurn.h"
#include "draw/picture/PictureWriter.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/ImageRender.h"
#include "draw/render/PictureWork.h"
#include "draw/render/WorkBudget.h"
#include "draw/view/ViewState.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/PlanSet.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

// Checks how pictures are loaded, cached, turned, placed and drawn, using a 12 x 8 four-colour
// sample that is encoded into each supported format and written to a temporary folder by the
// PictureTest fixture. The fixture wires one PictureCache and one PictureServices into a
// DrawContext at zoom 1 with pictures kept in memory. Tests change that context's settings, budget
// or services and then call the loaders, TurnPicture, PictureCorners, DrawElement or RepaintView
// on it. Colours are compared as ColourRef values with red in the low byte, so Px converts every
// Qt pixel before a comparison. Elements passed through Cached take a cache slot first, so
// elements that skip it see an empty or unfilled slot.
constexpr ColourRef kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF, kWhite = 0xFFFFFF;
constexpr ColourRef kMagenta = 0xFF00FF;

// Reads a Qt pixel and packs it with red in bits 0-7, green in 8-15 and blue in 16-23, the layout
// the k constants use, so kRed (0x0000FF) matches qRgb(255, 0, 0).
ColourRef Px(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return ColourRef(qRed(p)) | ColourRef(qGreen(p)) << 8 | ColourRef(qBlue(p)) << 16;
}

// True when each of the three colour bytes differs by no more than tolerance; a tolerance of 0
// demands an exact match, and any bits above 23 are ignored.
bool Near(ColourRef a, ColourRef b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// 12 x 8: red and green over blue and yellow, so that any turn or mirror shows.
QImage Sample() {
    // Each quadrant is 6 x 4 pixels, so the colour changes between columns 5 and 6 and between
    // rows 3 and 4.
    QImage img(12, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            img.setPixel(
                x, y,
                y < 4 ? (x < 6 ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : (x < 6 ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
    return img;
}

// Saves through an in-memory QBuffer so no file is touched; a quality of -1 leaves the choice to
// Qt.
QByteArray Encode(const QImage& img, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format, quality);
    return bytes;
}

// One stretched copy of the sample across a 12 x 8 frame, so playing it gives the same four
// quadrants as the raster formats.
QByteArray SampleWmf() {
    metafile::WmfWriter w(0, 0, 12, 8, 96);
    w.StretchDib(0, 0, 12, 8, Sample());
    return w.Finish();
}

QByteArray SampleEmf() {
    metafile::EmfWriter e(0, 0, 318, 212, 960, 960, 254, 254);  // 12 x 8 pixels at 96 dpi
    e.StretchDiBits(0, 0, 12, 8, Sample());
    return e.Finish();
}

// The sample's size, filled over and over: about 150 units of work a fill.
QByteArray BusyEmf(int fills) {
    metafile::EmfWriter e(0, 0, 318, 212, 960, 960, 254, 254);
    e.CreateBrush(1, 0, 0x0000FF);
    e.Select(1);
    for (int i = 0; i < fills; ++i) e.Rectangle(0, 0, 12, 8);
    return e.Finish();
}

// An icon file holding the pictures, each written by Qt's icon writer.
QByteArray IconFile(const std::vector<QImage>& images) {
    // Qt writes one picture per ICO file, each a 6-byte header, one 16-byte directory entry and
    // the image data, so their entries and data are spliced into one file.
    std::vector<QByteArray> singles;
    for (const QImage& img : images) singles.push_back(Encode(img, "ICO"));
    QByteArray head, entries, data;
    // The ICO header: two reserved zero bytes, type 1 for icons, then the count as a little-endian
    // 16-bit value whose high byte is zero.
    head.append("\0\0\1\0", 4);
    head.append(char(images.size())).append('\0');
    // The first image's data starts just after the header and all directory entries; three images
    // start at 6 + 3 x 16 = 54.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (const QByteArray& one : singles) {
        // A single file's data is everything after its 22 bytes of header and entry.
        const uint32_t size = uint32_t(one.size() - 22);
        QByteArray entry = one.mid(6, 16);
        // Overwrites the entry's 32-bit little-endian data offset, entry bytes 12 to 15, with
        // where this image's data lands in the combined file.
        for (int i = 0; i < 4; ++i) entry[12 + i] = char((offset >> (8 * i)) & 0xFF);
        entries += entry;
        data += one.mid(22);
        offset += size;
    }
    return head + entries + data;
}

class PictureTest : public ::testing::Test {
protected:
    DrawContext ctx;
    PictureTest() {
        // One to one, so plan units map straight to device pixels in the drawing tests; pictures
        // stay kept in memory unless a test turns this off.
        ctx.view.zoomSetting = ctx.view.zoomDivisor = 1;
        ctx.settings.keepBitmapImagesInMemory = true;
        ctx.pictures = &cache_;
        ctx.pictureServices = &services_;
    }

    // A failed write is recorded as a test failure without stopping the test, and the file's full
    // path is returned either way.
    QString Write(const QString& name, const QByteArray& bytes) {
        EXPECT_TRUE(dir_.Write(name, bytes));
        return dir_.Path(name);
    }
    QString SampleBmp() { return Write(QStringLiteral("sample.bmp"), Encode(Sample(), "BMP")); }

    // An Image element whose picture is w x h plan units at the given scale.
    static ElementRec Image(const QString& path, PlanPoint a, PlanPoint b, int32_t rotation, int32_t w = 24,
                            int32_t h = 16, int32_t scale = 100) {
        // The scale goes into both axes of point 1 and the picture's width and height into the two
        // integer fields, so with scale 100 a 24 x 16 picture fills a 24 x 16 box.
        ElementRec r = writer::Image(a, b, path.toLatin1().toStdString(), rotation);
        r.SetPt(1, {scale, scale});
        r.SetI32(314, w);
        r.SetI32(318, h);
        return r;
    }
    // The element as the reader leaves it with the setting on: its picture cached.
    ElementRec Cached(ElementRec r) {
        // AddPicture gives the new slot index, or -1 when the file cannot be loaded; the slot is
        // stored even when it is -1.
        r.SetI32(rec::ImageSlot, cache_.AddPicture(PicturePathOf(r)));
        return r;
    }
    // Shared by the context and by Cached, so the slots handed out here are the ones the renderer
    // looks up.
    PictureCache cache_;
    PictureServices services_;
    // Lives as long as the fixture, so every file written stays readable until the test ends.
    test::TempFolder dir_;
};

// Diagonal lines under the picture show where it is transparent.
void PlanBehind(Canvas& c) {
    // Lines run at 45 degrees every 4 units, so a pixel on one has x - y a multiple of 4; white
    // between them shows where nothing was drawn over the plan.
    c.SetPen({0x808080, 1, PenStyle::Solid, RasterMode::CopyPen});
    for (int k = -40; k < 40; k += 4) {
        c.MoveTo(k, 0);
        c.LineTo(k + 40, 40);
    }
}

QImage DrawPicture(DrawContext& ctx, const ElementRec& e, bool highlight = false, int w = 40, int h = 34) {
    // The plan lines go down first so the picture lies over them.
    return test::DrawBothWays(w, h, [&](Canvas& c) {
        PlanBehind(c);
        DrawElement(ctx, e, c, highlight, 0, false);
    });
}

// ---- Loading ----

TEST_F(PictureTest, FormatIsChosenByExtensionIgnoringCase) {
    struct Case {
        const char* path;
        PictureFormat want;
    };
    // Only the extension after the last dot of the last path part counts, in any case: an
    // extension on a folder does not, a name with no dot is None, and png is not among the formats
    // read.
    const Case cases[] = {
        {"a.bmp", PictureFormat::Bmp},      {"A.BMP", PictureFormat::Bmp},
        {"x.jpg", PictureFormat::Jpeg},     {"x.Jpeg", PictureFormat::Jpeg},
        {"x.gif", PictureFormat::Gif},      {"x.ICO", PictureFormat::Ico},
        {"x.wmf", PictureFormat::Wmf},      {"x.Emf", PictureFormat::Emf},
        {"x.png", PictureFormat::None},     {"bmp", PictureFormat::None},
        {"dir.bmp/x", PictureFormat::None}, {"C:\\pics.gif\\door.bmp", PictureFormat::Bmp},
        {"x.bmp.txt", PictureFormat::None},
    };
    for (const Case& c : cases) EXPECT_EQ(PictureFormatOf(QString::fromLatin1(c.path)), c.want) << c.path;
}

TEST_F(PictureTest, LoadsEachFormat) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int tolerance;  // JPEG is lossy
    };
    // Every case must decode to 12 x 8, and its colours are checked one pixel in from the corners,
    // clear of the quadrant edges where a lossy encoding smears colours.
    const Case cases[] = {
        {"pic.bmp", Encode(Sample(), "BMP"), 0},
        {"pic.BMP", Encode(Sample(), "BMP"), 0},
        {"pic.jpg", Encode(Sample(), "JPEG", 100), 40},
        {"pic.Jpeg", Encode(Sample(), "JPEG", 100), 40},
        {"pic.gif", GifBytes(Sample()), 0},
        {"pic.ico", Encode(Sample(), "ICO"), 0},
        {"pic.wmf", SampleWmf(), 0},
        {"pic.emf", SampleEmf(), 0},
    };
    // ASSERT ends the whole test at the first case that fails to load or has the wrong size, since
    // the pixel reads after it could be out of range.
    for (const Case& c : cases) {
        Bitmap b;
        ASSERT_TRUE(LoadPicture(Write(QString::fromLatin1(c.name), c.bytes), b)) << c.name;
        ASSERT_EQ(b.Width(), 12) << c.name;
        ASSERT_EQ(b.Height(), 8) << c.name;
        EXPECT_TRUE(Near(b.Pixel(1, 1), kRed, c.tolerance)) << c.name;
        EXPECT_TRUE(Near(b.Pixel(10, 1), kGreen, c.tolerance)) << c.name;
        EXPECT_TRUE(Near(b.Pixel(1, 6), kBlue, c.tolerance)) << c.name;
        EXPECT_TRUE(Near(b.Pixel(10, 6), kYellow, c.tolerance)) << c.name;
    }
}

TEST_F(PictureTest, WhatDoesNotLoadLeavesTheBitmapAlone) {
    // A folder with a picture's name, to show that a path which is not a file is refused.
    QDir(dir_.Root()).mkdir(QStringLiteral("folder.bmp"));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The contents must match the format the extension names; empty, foreign, wrong-format and
    // truncated files are all refused, and 30 bytes is shorter than a BMP's file and info headers.
    const Case cases[] = {
        {"pic.png", Encode(Sample(), "PNG")},           // a format we do not read
        {"jpeg-inside.bmp", Encode(Sample(), "JPEG")},  // the extension decides
        {"bmp-inside.gif", Encode(Sample(), "BMP")},
        {"empty.jpg", QByteArray()},
        {"text.wmf", QByteArray("not a metafile, only words")},
        {"cut.bmp", Encode(Sample(), "BMP").left(30)},
    };
    const Bitmap before = BitmapFromImage(Sample());
    for (const Case& c : cases) {
        // Each case starts from a filled bitmap, so a loader that cleared or partly overwrote it
        // on failure would fail the equality check.
        Bitmap b = before;
        EXPECT_FALSE(LoadPicture(Write(QString::fromLatin1(c.name), c.bytes), b)) << c.name;
        EXPECT_TRUE(b == before) << c.name;
    }
    Bitmap b = before;
    // A missing file and a folder are refused the same way, again without touching b.
    EXPECT_FALSE(LoadPicture(dir_.Path(QStringLiteral("missing.bmp")), b));
    EXPECT_FALSE(LoadPicture(dir_.Path(QStringLiteral("folder.bmp")), b));
    EXPECT_TRUE(b == before);
}

TEST_F(PictureTest, IconShowsItsThirtyTwoPixelPictureOnWhite) {
    // Sizes 16, 32 and 48 in different colours, so the entry chosen shows in its pixels.
    QImage small(16, 16, QImage::Format_ARGB32), mid(32, 32, QImage::Format_ARGB32), big(48, 48, QImage::Format_ARGB32);
    small.fill(Qt::red);
    big.fill(Qt::blue);
    mid.fill(Qt::transparent);
    // Only the top 16 rows of the 32-pixel picture are opaque green; the bottom half stays
    // transparent.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) mid.setPixel(x, y, qRgb(0, 255, 0));
    Bitmap b;
    ASSERT_TRUE(LoadPicture(Write(QStringLiteral("three.ico"), IconFile({small, mid, big})), b));
    ASSERT_EQ(b.Width(), 32);
    // Green, not red or blue, proves the 32 x 32 entry was chosen among the three.
    EXPECT_EQ(b.Pixel(5, 5), kGreen);
    EXPECT_EQ(b.Pixel(5, 25), kWhite);  // transparent shows the new bitmap's white
}

TEST_F(PictureTest, ClaimedHugeSizesAreRefusedBeforeDecoding) {
    // A BMP header claiming 100000 x 100000 pixels with a few bytes of pixels.
    QByteArray bmp = Encode(Sample(), "BMP");
    // Offsets 18 and 22 are the BMP info header's width and height, written as little-endian
    // 32-bit values.
    for (int at : {18, 22}) bmp[at] = char(0xA0), bmp[at + 1] = char(0x86), bmp[at + 2] = char(0x01), bmp[at + 3] = 0;
    // A JPEG frame header and a GIF screen claiming 65000 x 65000.
    QByteArray jpeg = Encode(Sample(), "JPEG");
    // Finds the baseline frame marker; the height and width follow it as big-endian 16-bit values
    // at 5 and 7 bytes past the marker.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (int at : {5, 7}) jpeg[sof + at] = char(0xFD), jpeg[sof + at + 1] = char(0xE8);
    QByteArray gif = GifBytes(Sample());
    // The image descriptor starts with 0x2C, searched from 13, past the signature and logical
    // screen descriptor; the screen size at 6 and 8 and the image size at 5 and 7 past the
    // descriptor are little-endian 16-bit values.
    const qsizetype descriptor = gif.indexOf(char(0x2C), 13);
    for (qsizetype at : {qsizetype(6), qsizetype(8), descriptor + 5, descriptor + 7})
        gif[at] = char(0xE8), gif[at + 1] = char(0xFD);
    for (const auto& [name, bytes] : {std::pair{"huge.bmp", bmp}, {"huge.jpg", jpeg}, {"huge.gif", gif}}) {
        Bitmap b;
        EXPECT_FALSE(LoadPicture(Write(QString::fromLatin1(name), bytes), b)) << name;
    }
}

TEST_F(PictureTest, AnyBytesLoadOrAreRefusedWithoutACrash) {
    // libjpeg and the buffer have something to say about every broken file; not here.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg=false\ndefault.warning=false"));
    struct Rules {
        ~Rules() { QLoggingCategory::setFilterRules(QString()); }
    } rules;
    // A fixed seed gives the same damaged bytes on every run, so a failure can be repeated.
    std::mt19937 random(2024);
    const std::pair<PictureFormat, QByteArray> good[] = {
        {PictureFormat::Bmp, Encode(Sample(), "BMP")},
        {PictureFormat::Jpeg, Encode(Sample(), "JPEG")},
        {PictureFormat::Gif, GifBytes(Sample())},
        {PictureFormat::Ico, Encode(Sample(), "ICO")},
        {PictureFormat::Wmf, SampleWmf()},
        {PictureFormat::Emf, SampleEmf()},
    };
    for (const auto& [format, bytes] : good) {
        // Every prefix in steps of 7 bytes, from empty up, must decode or fail without crashing;
        // the results are not checked.
        for (qsizetype n = 0; n < bytes.size(); n += 7) DecodePicture(bytes.left(n), format);
        for (int round = 0; round < 100; ++round) {
            QByteArray bad = bytes;
            // Four random bytes are overwritten per round, each index taken modulo the file's
            // size.
            for (int i = 0; i < 4; ++i) bad[qsizetype(random() % uint32_t(bad.size()))] = char(random());
            const Bitmap b = DecodePicture(bad, format);
            if (!b.IsNull()) {
                // Whatever decodes from damaged bytes stays within 32 Mi pixels (33554432); the
                // product is widened to 64 bits before comparing.
                EXPECT_LE(int64_t(b.Width()) * b.Height(), 32LL * 1024 * 1024);
            }
        }
        QByteArray noise(512, '\0');
        for (char& ch : noise) ch = char(random());
        // 512 random bytes must never pass for a picture of any format.
        EXPECT_TRUE(DecodePicture(noise, format).IsNull());
    }
}

TEST_F(PictureTest, LoadingWithinAnAllowanceTakesWhatItUses) {
    // Enough metafile work for every case that is not meant to run short.
    constexpr int64_t kWork = 1000000;
    struct Case {
        const char* name;
        QByteArray bytes;
        PictureAllowance given;
        bool loads;
        bool over;
        int64_t pixelsLeft;
        bool workTaken;
    };
    // After the bytes: the allowance as {pixels, metafile work}, whether a bitmap comes back,
    // whether it was refused for the allowance, the pixels left, and whether any work was spent.
    // The GIF costs its 12 x 8 = 96 pixels, leaving 1000 - 96 = 904, while 95 is one short and is
    // returned untouched.
    const Case cases[] = {
        {"pic.bmp", Encode(Sample(), "BMP"), {96, 0}, true, false, 0, false},
        {"pic.gif", GifBytes(Sample()), {1000, 0}, true, false, 904, false},
        {"big.bmp", Encode(Sample(), "BMP"), {95, kWork}, false, true, 95, false},  // not decoded
        {"pic.wmf", SampleWmf(), {96, kWork}, true, false, 0, true},
        {"big.wmf", SampleWmf(), {95, kWork}, false, true, 95, false},   // not played
        {"busy.emf", BusyEmf(10000), {96, 1000}, false, true, 0, true},  // played until the work ran out
        {"idle.emf", SampleEmf(), {96, 0}, false, true, 96, false},      // no work to play with
        {"text.wmf", "not a metafile", {96, kWork}, false, false, 96, false},
    };
    for (const Case& c : cases) {
        // left is reduced by what the load used: busy.emf spends its 96 pixels and some of its
        // work yet returns no bitmap, while idle.emf, given no work, is refused with its pixels
        // untouched, and text.wmf fails without being over.
        PictureAllowance left = c.given;
        const LoadedPicture loaded = LoadPictureWithin(Write(QString::fromLatin1(c.name), c.bytes), left);
        EXPECT_EQ(!loaded.bitmap.IsNull(), c.loads) << c.name;
        EXPECT_EQ(loaded.overAllowance, c.over) << c.name;
        EXPECT_EQ(left.pixels, c.pixelsLeft) << c.name;
        // Spending is checked only as less than given, since the exact work a metafile takes is
        // not fixed here; it must never go below zero.
        EXPECT_EQ(left.metafileWork < c.given.metafileWork, c.workTaken) << c.name;
        EXPECT_GE(left.metafileWork, 0) << c.name;
    }
    // A missing file costs nothing from the allowance.
    PictureAllowance left{96, kWork};
    EXPECT_TRUE(LoadPictureWithin(dir_.Path(QStringLiteral("missing.bmp")), left).bitmap.IsNull());
    EXPECT_EQ(left.pixels, 96);
}

// ---- Turning ----

TEST_F(PictureTest, TurnsClockwiseIntoTheUprightBox) {
    struct Case {
        double degrees;
        int w, h;
        ColourRef topLeft, topRight, bottomLeft;
    };
    // Each row gives degrees, the turned size and three corner colours. A quarter turn swaps width
    // and height, and angles a full turn apart (90 and -270, 270 and -90) agree; clockwise by 90
    // the source's bottom-left blue reaches the top-left and its top-left red the top-right.
    const Case cases[] = {
        {90, 8, 12, kBlue, kRed, kYellow},   {-270, 8, 12, kBlue, kRed, kYellow}, {180, 12, 8, kYellow, kBlue, kGreen},
        {270, 8, 12, kGreen, kYellow, kRed}, {-90, 8, 12, kGreen, kYellow, kRed},
    };
    for (const Case& c : cases) {
        Bitmap turned;
        // The target starts empty; kTurnFillColour is what the parts of the new bitmap the picture
        // leaves uncovered are filled with.
        ASSERT_TRUE(TurnPicture(BitmapFromImage(Sample()), turned, kTurnFillColour, c.degrees)) << c.degrees;
        ASSERT_EQ(turned.Width(), c.w) << c.degrees;
        ASSERT_EQ(turned.Height(), c.h) << c.degrees;
        EXPECT_EQ(turned.Pixel(0, 0), c.topLeft) << c.degrees;
        EXPECT_EQ(turned.Pixel(c.w - 1, 0), c.topRight) << c.degrees;
        EXPECT_EQ(turned.Pixel(0, c.h - 1), c.bottomLeft) << c.degrees;
    }
}

TEST_F(PictureTest, TurnByThirtyFillsTheCornersAndKeepsPicturePixels) {
    Bitmap turned;
    ASSERT_TRUE(TurnPicture(BitmapFromImage(Sample()), turned, kTurnFillColour, 30));
    // 12 cos 30 + 8 sin 30 = 14.4 wide, 12 sin 30 + 8 cos 30 = 12.9 high.
    EXPECT_NEAR(turned.Width(), 14.4, 1.0);
    EXPECT_NEAR(turned.Height(), 12.9, 1.0);
    // The corner outside the turned picture takes the fill colour, and the same colour is set as
    // the bitmap's transparent colour.
    EXPECT_EQ(turned.Pixel(0, 0), kTurnFillColour);
    EXPECT_EQ(turned.TransparentColour(), kTurnFillColour);
    // Clockwise: the red corner moves right along the top, the blue one up the left side.
    EXPECT_EQ(turned.Pixel(turned.Width() / 2 - 2, 2), kRed);
    EXPECT_EQ(turned.Pixel(2, turned.Height() / 2), kBlue);
    // Every pixel is the fill colour or one of the four sample colours, so the turn copies whole
    // pixels and never blends neighbours.
    for (int y = 0; y < turned.Height(); ++y)
        for (int x = 0; x < turned.Width(); ++x) {
            const ColourRef p = turned.Pixel(x, y);
            EXPECT_TRUE(p == kTurnFillColour || p == kRed || p == kGreen || p == kBlue || p == kYellow)
                << x << "," << y << " is a blend";
        }
}

TEST_F(PictureTest, TurnThatFailsAsksAndLeavesNothingToDraw) {
    QImage line(16384, 1, QImage::Format_RGB32);
    line.fill(Qt::red);
    // Turned by 45 degrees, each side of the box is about 16384 x 0.707, roughly 11586, and 11586
    // squared is the 134 million.
    const Bitmap source = BitmapFromImage(line);  // turned by 45 degrees it would need 134 million pixels
    const QString question =
        QStringLiteral("Error rotating image: Not enough memory for the turned picture\r\nContinue?");
    struct Case {
        Button answer;
        bool ended;
    };
    // Yes lets the program go on and Cancel calls endProgram once; either way TurnPicture returns
    // false and clears the target.
    for (const Case& c : {Case{BtnYes, false}, Case{BtnCancel, true}}) {
        ScriptedPrompter prompter{c.answer};
        int ended = 0;
        // Fresh services and prompter per case, so the log and the end count start empty each
        // time.
        PictureServices services;
        services.prompter = &prompter;
        services.endProgram = [&] { ++ended; };
        Bitmap target = BitmapFromImage(Sample());
        EXPECT_FALSE(TurnPicture(source, target, kTurnFillColour, 45, &services));
        EXPECT_TRUE(target.IsNull());
        ASSERT_EQ(prompter.Log().size(), 1u);
        EXPECT_EQ(prompter.Log()[0].text, question);
        EXPECT_EQ(prompter.Log()[0].buttons, Buttons(BtnYes | BtnCancel));
        EXPECT_EQ(ended, c.ended ? 1 : 0);
    }
    // Without a prompter nothing is asked and nothing ends.
    Bitmap target;
    EXPECT_FALSE(TurnPicture(source, target, kTurnFillColour, 45, nullptr));
    EXPECT_TRUE(target.IsNull());
    // An empty picture is not an error to ask about.
    ScriptedPrompter prompter;
    PictureServices services;
    services.prompter = &prompter;
    // An empty source returns false without a prompt.
    EXPECT_FALSE(TurnPicture(Bitmap{}, target, kTurnFillColour, 30, &services));
    EXPECT_TRUE(prompter.Log().empty());
}

// ---- Corners ----

TEST_F(PictureTest, PictureCornersTable) {
    struct Case {
        const char* name;
        int32_t zoom;
        PlanPoint beg, end;
        int32_t w, h, scale, rotation;
        std::array<DevicePoint, 4> want;
    };
    using Q = std::array<DevicePoint, 4>;
    // Each row: name, zoom divisor, the box's two corners, the picture's width and height, its
    // scale in percent, its rotation and the four device corners expected, clockwise. At half
    // scale a 100 x 60 picture is 50 x 30 around the centre (50, 30), so 25..75 by 15..45; at 30
    // degrees the corner (-20, -20) from the centre (50, 50) turns to about (-7.3, -27.3), giving
    // (43, 23).
    const Case cases[] = {
        {"upright", 1, {0, 0}, {100, 60}, 100, 60, 100, 0, Q{{{0, 0}, {100, 0}, {100, 60}, {0, 60}}}},
        {"half scale", 1, {0, 0}, {100, 60}, 100, 60, 50, 0, Q{{{25, 15}, {75, 15}, {75, 45}, {25, 45}}}},
        {"180 is not turned", 1, {0, 0}, {100, 60}, 100, 60, 50, 180, Q{{{25, 15}, {75, 15}, {75, 45}, {25, 45}}}},
        {"quarter turn", 1, {0, 0}, {60, 100}, 100, 60, 100, 90, Q{{{60, 0}, {60, 100}, {0, 100}, {0, 0}}}},
        {"30 degrees", 1, {0, 0}, {100, 100}, 40, 40, 100, 30, Q{{{43, 23}, {77, 43}, {57, 77}, {23, 57}}}},
        {"zoom 32", 32, {0, 0}, {3200, 1600}, 3200, 1600, 100, 0, Q{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}}},
        // Halves round to even: 2.5 -> 2, 3.5 -> 4.
        {"half pixels", 1, {0, 0}, {10, 10}, 5, 7, 100, 0, Q{{{3, 1}, {7, 1}, {7, 9}, {3, 9}}}},
        // The centre of a box drawn right to left: 10 + (1 - 10) div 2 = 6.
        {"reversed box", 1, {10, 10}, {1, 1}, 4, 4, 100, 0, Q{{{4, 4}, {8, 4}, {8, 8}, {4, 8}}}},
    };
    // For half pixels the half sizes 2.5 and 3.5 round to 2 and 4 about the centre (5, 5), giving
    // x 3..7 and y 1..9; only the zoom divisor changes between rows.
    for (const Case& c : cases) {
        ctx.view.zoomDivisor = c.zoom;
        ElementRec e = Image(QStringLiteral("x.bmp"), c.beg, c.end, c.rotation, c.w, c.h, c.scale);
        EXPECT_EQ(PictureCorners(ctx.view, e), c.want) << c.name;
    }
    // An element that is not an Image gets four zero points.
    ElementRec line = writer::Line({0, 0}, {10, 10});
    EXPECT_EQ(PictureCorners(ctx.view, line), (std::array<DevicePoint, 4>{}));
}

// ---- Drawing ----

TEST_F(PictureTest, RightAnglesDrawOpaqueStretchedIntoTheBox) {
    // SampleBmp rewrites the same sample.bmp each call, so one path serves both drawings.
    const QString path = SampleBmp();
    // A 24 x 16 box for a 12 x 8 picture: each source pixel covers 2 x 2, filling x 4..27 and y
    // 4..19.
    const QImage upright = DrawPicture(ctx, Cached(Image(path, {4, 4}, {28, 20}, 0)));
    EXPECT_EQ(Px(upright, 4, 4), kRed);
    EXPECT_EQ(Px(upright, 27, 4), kGreen);
    EXPECT_EQ(Px(upright, 4, 19), kBlue);
    EXPECT_EQ(Px(upright, 27, 19), kYellow);
    // Column 28 is just past the box, so nothing was stretched beyond it.
    EXPECT_NE(Px(upright, 28, 10), kGreen);
    EXPECT_TRUE(test::MatchesGolden(upright, "pictures/rotate-0.png"));

    // At 90 the box is 16 x 24 and the turned picture fills it, blue now top-left and green
    // bottom-right.
    const QImage turned = DrawPicture(ctx, Cached(Image(path, {4, 4}, {20, 28}, 90)));
    EXPECT_EQ(Px(turned, 4, 4), kBlue);
    EXPECT_EQ(Px(turned, 19, 4), kRed);
    EXPECT_EQ(Px(turned, 19, 27), kGreen);
    EXPECT_EQ(Px(turned, 4, 27), kYellow);
    EXPECT_TRUE(test::MatchesGolden(turned, "pictures/rotate-90.png"));
}

TEST_F(PictureTest, OtherAnglesDrawTransparentOverThePlan) {
    const QString path = SampleBmp();
    // A 30 x 26 box; the 24 x 16 picture turned 30 degrees needs about 24 cos 30 + 16 sin 30 =
    // 28.8 by 24 sin 30 + 16 cos 30 = 25.9, so it fits with corners to spare.
    const QImage img = DrawPicture(ctx, Cached(Image(path, {4, 4}, {34, 30}, 30)));
    // The box's corners show the plan behind; its middle shows the picture.
    EXPECT_EQ(Px(img, 5, 29), 0x808080u);
    EXPECT_EQ(Px(img, 6, 5), kWhite);
    int picture = 0, fill = 0;
    for (int y = 4; y < 30; ++y)
        for (int x = 4; x < 34; ++x) {
            const ColourRef p = Px(img, x, y);
            picture += p == kRed || p == kGreen || p == kBlue || p == kYellow;
            fill += p == kTurnFillColour;
        }
    EXPECT_GT(picture, 300);  // 12 x 8 pixels shown at twice their size
    // No pixel in the box has the fill colour, so the turned copy's transparent colour is
    // honoured.
    EXPECT_EQ(fill, 0);
    EXPECT_TRUE(test::MatchesGolden(img, "pictures/rotate-30.png"));
}

TEST_F(PictureTest, HighlightIsARectangleUprightAndAPolygonTurned) {
    const QString path = SampleBmp();
    // 180: the rectangle of the box, 4..27 by 4..19.
    const QImage flat = DrawPicture(ctx, Cached(Image(path, {4, 4}, {28, 20}, 180)), true);
    EXPECT_EQ(Px(flat, 4, 10), kMagenta);
    EXPECT_EQ(Px(flat, 27, 10), kMagenta);
    EXPECT_EQ(Px(flat, 15, 19), kMagenta);
    EXPECT_EQ(Px(flat, 10, 10), kYellow);  // turned over: yellow is now top-left
    EXPECT_TRUE(test::MatchesGolden(flat, "pictures/highlight-180.png"));
    // 90: the turned corners (20, 4), (20, 28), (4, 28), (4, 4) of a 24 x 16 picture.
    const QImage quarter = DrawPicture(ctx, Cached(Image(path, {4, 4}, {20, 28}, 90, 24, 16)), true);
    EXPECT_EQ(Px(quarter, 20, 10), kMagenta);
    EXPECT_EQ(Px(quarter, 4, 10), kMagenta);
    EXPECT_EQ(Px(quarter, 12, 28), kMagenta);
    EXPECT_EQ(Px(quarter, 12, 4), kMagenta);
    EXPECT_TRUE(test::MatchesGolden(quarter, "pictures/highlight-90.png"));
}

TEST_F(PictureTest, KeptPictureIsDrawnAfterItsFileIsGone) {
    const QString path = SampleBmp();
    // Cached decodes the file now, so removing it afterwards leaves the cache's copy to draw.
    const ElementRec e = Cached(Image(path, {0, 0}, {12, 8}, 0));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(Px(DrawPicture(ctx, e), 2, 1), kRed);
    // Not kept: every drawing reads the file, and a missing file draws
    // nothing, not even the highlight.
    ctx.settings.keepBitmapImagesInMemory = false;
    const QImage none = DrawPicture(ctx, e, true);
    // (11, 4) is on the box's right edge, where a highlight outline would be, and it stays white
    // too.
    EXPECT_EQ(Px(none, 2, 1), kWhite);
    EXPECT_EQ(Px(none, 11, 4), kWhite);
    const ElementRec fresh = Image(SampleBmp(), {0, 0}, {12, 8}, 0);  // slot never filled
    // With pictures not kept, the slot is ignored and the file is read while drawing.
    EXPECT_EQ(Px(DrawPicture(ctx, fresh), 2, 1), kRed);
}

TEST_F(PictureTest, PictureThatDoesNotLoadDrawsNothingAndStopsNothing) {
    Plan plan;
    // Lines at y 2 and 10 come before and after the two pictures, so the second one showing proves
    // drawing went on past them.
    plan.Add(writer::Line({0, 2}, {30, 2}, 9));
    // The bad file fails to load, so Cached stores -1 and the cache stays empty.
    plan.Add(Cached(Image(Write(QStringLiteral("bad.bmp"), "BM rubbish"), {0, 0}, {20, 20}, 30)));
    plan.Add(Image(SampleBmp(), {0, 0}, {20, 20}, 0));  // its slot is 0 but the cache is empty
    plan.Add(writer::Line({0, 10}, {30, 10}, 9));
    const QImage img = test::DrawBothWays(32, 24, [&](Canvas& c) { RepaintView(ctx, &plan, c); });
    EXPECT_EQ(Px(img, 5, 2), kRed);
    EXPECT_EQ(Px(img, 5, 10), kRed);
    // Neither picture drew: (5, 5) lies inside both boxes yet stays white.
    EXPECT_EQ(Px(img, 5, 5), kWhite);
}

TEST_F(PictureTest, CrossHairIsTakenOffAndPutBackAroundAPicture) {
    int toggles = 0;
    // Counts calls; drawing a kept picture hides the cross-hair and shows it again, two calls in
    // all.
    services_.toggleCrossHair = [&] { ++toggles; };
    RasterCanvas c(20, 20);
    DrawImageElement(ctx, c, Cached(Image(SampleBmp(), {0, 0}, {12, 8}, 0)), {});
    EXPECT_EQ(toggles, 2);
    ctx.settings.keepBitmapImagesInMemory = false;
    // gone.bmp was never written, and with pictures not kept it is looked for on disk.
    DrawImageElement(ctx, c, Image(dir_.Path(QStringLiteral("gone.bmp")), {0, 0}, {12, 8}, 0), {});
    EXPECT_EQ(toggles, 2) << "a missing file returns before the cross-hair is touched";
}

TEST_F(PictureTest, PrintingScalesTheBox) {
    ctx.view.printing = true;
    // Both print scales of 2 double the box (2, 2)-(14, 10) to about (4, 4)-(28, 20), so its
    // bottom-right yellow reaches (26, 18) and stops before column 29.
    ctx.view.printScaleX = ctx.view.printScaleY = 2.0f;
    const QImage img = DrawPicture(ctx, Cached(Image(SampleBmp(), {2, 2}, {14, 10}, 0)));
    EXPECT_EQ(Px(img, 5, 5), kRed);
    EXPECT_EQ(Px(img, 26, 18), kYellow);
    EXPECT_NE(Px(img, 29, 18), kYellow);
}

// ---- A drawing's pictures as a whole ----

// Pictures not kept in memory: a drawing decodes each file once, however
// many elements name it, and pays for it once. The file is a 46-byte
// metafile claiming 4096 x 2048 pixels.
TEST_F(PictureTest, ADrawingDecodesEachPictureFileOnce) {
    // Not kept, so each element's file is read while drawing, through the PictureWork set up
    // below.
    ctx.settings.keepBitmapImagesInMemory = false;
    const QString claims = Write(QStringLiteral("claims.wmf"), test::EmptyWmfClaiming(4096, 2048));
    const QString sample = Write(QStringLiteral("sample.wmf"), SampleWmf());
    Plan plan;
    // 40 elements naming two files; each sample sits 2 units further right, so the last one starts
    // at x 38.
    for (int i = 0; i < 20; ++i) {
        plan.Add(Image(claims, {0, 10}, {12, 18}, 0));
        plan.Add(Image(sample, {2 * i, 0}, {2 * i + 12, 8}, 0));
    }
    // Holds one drawing's decoded files and what is left of its budget; it lives on this stack
    // frame, which is why ctx.pictureWork is cleared at the end.
    PictureWork work(ctx.budget);
    ctx.pictureWork = &work;
    RasterCanvas canvas(60, 20);
    RepaintView(ctx, &plan, canvas);
    EXPECT_EQ(work.files.Decodes(), 2);
    // Each file is charged once, the claimed 4096 x 2048 and the sample's 12 x 8, however many
    // elements name it.
    EXPECT_EQ(work.left.pixels, ctx.budget.mostPicturePixels - 4096 * 2048 - 12 * 8);
    // (39, 1) is in the red quadrant of the last sample, drawn over the earlier ones.
    EXPECT_EQ(Px(canvas.Image(), 39, 1), kRed);  // the last sample drawn
    EXPECT_FALSE(work.toldLeftOut);
    ctx.pictureWork = nullptr;
}

// Past what a drawing's pictures may use, further pictures draw as missing
// ones (nothing at all), and the person is told once a drawing however many
// are left out: pictures read from files (their pixels, or the work of
// playing metafiles) and kept pictures turned (the turned copy's pixels).
TEST_F(PictureTest, PicturesPastTheDrawingsBudgetDrawAsMissingAndAreToldOnce) {
    constexpr int kPictures = 5, kAllowed = 2;
    const QByteArray busy = BusyEmf(100);
    // One busy file is played once to learn its real cost, so the budgets below can be set in
    // whole files.
    MetafileWork oneBusy;
    RenderMetafile(std::span(reinterpret_cast<const uint8_t*>(busy.constData()), size_t(busy.size())), oneBusy);
    struct Case {
        const char* name;
        const char* extension;
        QByteArray bytes;
        bool keep;
        int32_t rotation;
        int64_t pixels, metafileWork;  // the budget
    };
    // Each budget fits two pictures and half a third: 2 x 96 + 50 pixels for 12 x 8 bitmaps, or
    // two and a half files' metafile work; the turned case keeps pictures in memory and turns each
    // by 90 degrees.
    const Case cases[] = {
        {"pixels", "bmp", Encode(Sample(), "BMP"), false, 0, kAllowed * 96 + 50, kDrawingMetafileWork},
        {"metafile work", "emf", busy, false, 0, kDrawingPicturePixels, kAllowed * oneBusy.spent + oneBusy.spent / 2},
        {"turned pixels", "bmp", Encode(Sample(), "BMP"), true, 90, kAllowed * 96 + 50, kDrawingMetafileWork},
    };
    const QString leftOut = QStringLiteral(
        "Some pictures are not shown: together the plan's pictures need more memory or time than one drawing may use.");
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        services_.prompter = &prompter;
        ctx.settings.keepBitmapImagesInMemory = c.keep;
        ctx.budget.mostPicturePixels = c.pixels;
        ctx.budget.mostMetafileWork = c.metafileWork;
        Plan plan;
        for (int i = 0; i < kPictures; ++i) {
            const QString name =
                QStringLiteral("%1-%2.%3").arg(QLatin1String(c.name)).arg(i).arg(QLatin1String(c.extension));
            // Boxes start every 14 units, and each picture gets its own file so none shares a
            // decoded copy.
            plan.Add(Cached(Image(Write(name, c.bytes), {14 * i, 0}, {14 * i + 12, 12}, c.rotation)));
        }
        // Each of two repaints must draw only the first two pictures and add exactly one warning,
        // so the log grows to one and then two.
        for (int round = 1; round <= 2; ++round) {
            RasterCanvas canvas(14 * kPictures, 14);
            RepaintView(ctx, &plan, canvas);
            for (int i = 0; i < kPictures; ++i)
                EXPECT_EQ(Px(canvas.Image(), 14 * i + 2, 2) != kWhite, i < kAllowed) << c.name << " picture " << i;
            ASSERT_EQ(prompter.Log().size(), size_t(round)) << c.name << ": once a drawing";
            EXPECT_EQ(prompter.Log().back().text, leftOut) << c.name;
            EXPECT_EQ(prompter.Log().back().kind, MsgKind::Warning) << c.name;
        }
    }
}

// ---- The cache ----

TEST_F(PictureTest, CacheSlots) {
    // A local cache, apart from the fixture's, so slot numbers start at 0.
    PictureCache cache;
    const QString bmp = SampleBmp();
    EXPECT_EQ(cache.AddPicture(bmp), 0);
    // Failures return -1 and take no slot: the missing file, the unread format and a GIF holding
    // only its signature.
    EXPECT_EQ(cache.AddPicture(dir_.Path(QStringLiteral("missing.bmp"))), -1);
    EXPECT_EQ(cache.AddPicture(Write(QStringLiteral("p.png"), Encode(Sample(), "PNG"))), -1);
    EXPECT_EQ(cache.AddPicture(Write(QStringLiteral("bad.gif"), "GIF89a")), -1);
    EXPECT_EQ(cache.AddPicture(bmp), 1);  // the same file again is a new entry
    EXPECT_EQ(cache.Count(), 2);
    // Only 0 and 1 are valid after two successes; negative and past-the-end slots, up to
    // INT32_MAX, are not.
    for (const auto& [slot, valid] : {std::pair{-1, false}, {0, true}, {1, true}, {2, false}, {INT32_MAX, false}})
        EXPECT_EQ(cache.ValidSlot(slot), valid) << slot;
    // An out-of-range slot reads as a null bitmap.
    EXPECT_TRUE(cache.At(5).IsNull());
    // Freeing drops every slot, so even 0 becomes invalid.
    cache.FreePictures();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_FALSE(cache.ValidSlot(0));
}

// Many slots naming one file, by whatever path: one decoded copy. The file
// is a 46-byte metafile claiming 4096 x 2048 pixels, 32 MB decoded.
TEST_F(PictureTest, SlotsNamingOneFileShareItsOneDecodedCopy) {
    const QString wmf = Write(QStringLiteral("claims.wmf"), test::EmptyWmfClaiming(4096, 2048));
    ASSERT_TRUE(QDir(dir_.Root()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(wmf, dir_.Path(QStringLiteral("link.wmf"))));
    // Three spellings of one file: its own path, one through sub/.., and a symbolic link; all
    // three must share a single decode.
    const QString names[] = {wmf, dir_.Path(QStringLiteral("sub/../claims.wmf")),
                             dir_.Path(QStringLiteral("link.wmf"))};
    std::vector<int32_t> given;
    // 30 slots, ten for each spelling.
    for (int i = 0; i < 30; ++i) given.push_back(cache_.AddPicture(names[i % 3]));
    EXPECT_EQ(cache_.Count(), 30);
    EXPECT_EQ(cache_.Decodes(), 1);
    EXPECT_EQ(cache_.At(given[0]).Width(), 4096);
    // Every slot's bitmap compares equal to the first slot's.
    for (int32_t slot : given) EXPECT_TRUE(cache_.At(slot) == cache_.At(given[0])) << slot;

    // A file changed since is read again; the slots given keep their picture.
    Write(QStringLiteral("claims.wmf"), SampleWmf());
    // The file now differs from what was decoded, so it is decoded again into a 12 x 8 picture.
    const int32_t changed = cache_.AddPicture(wmf);
    EXPECT_EQ(cache_.Decodes(), 2);
    EXPECT_EQ(cache_.At(changed).Width(), 12);
    EXPECT_EQ(cache_.At(given[0]).Width(), 4096);
    // Freed, the cache reads the file again.
    cache_.FreePictures();
    // After freeing, numbering restarts at 0 and the file is decoded a third time.
    EXPECT_EQ(cache_.AddPicture(wmf), 0);
    EXPECT_EQ(cache_.Decodes(), 3);
}

// The cache decodes no more than its allowance; a file kept costs nothing
// more, and freeing the cache gives the allowance back.
TEST_F(PictureTest, CacheKeepsNoMorePicturesThanItsAllowance) {
    // Allowance {pixels, metafile work}: 242 pixels hold two 12 x 8 pictures with 50 to spare.
    PictureCache cache({2 * 96 + 50, 1000});  // two 12 x 8 pictures and a little
    const QString a = SampleBmp(), b = Write(QStringLiteral("b.bmp"), Encode(Sample(), "BMP"));
    const QString c = Write(QStringLiteral("c.bmp"), Encode(Sample(), "BMP"));
    EXPECT_EQ(cache.AddPicture(a), 0);
    EXPECT_EQ(cache.AddPicture(b), 1);
    // A third distinct file needs 96 pixels against the 50 left, so it is refused and takes no
    // slot.
    EXPECT_EQ(cache.AddPicture(c), -1);
    // a is already decoded, so it costs nothing and takes the next slot, 2.
    EXPECT_EQ(cache.AddPicture(a), 2);
    EXPECT_EQ(cache.AddPicture(Write(QStringLiteral("busy.emf"), BusyEmf(100))), -1);  // pixels left, work not
    cache.FreePictures();
    // Freeing returns the allowance, so c now fits, in slot 0.
    EXPECT_EQ(cache.AddPicture(c), 0);
}

TEST_F(PictureTest, ReadingAPlanTwiceCachesItsPicturesTwice) {
    const QString bmp = SampleBmp();
    const QString planPath = dir_.Path(QStringLiteral("pics.pln"));
    // Two Image elements around a Line, written to a plan file with a default header.
    ASSERT_TRUE(writer::WritePlan(
        planPath, writer::Header(),
        {Image(bmp, {0, 0}, {12, 8}, 0), writer::Line({0, 0}, {5, 5}), Image(bmp, {20, 0}, {32, 8}, 90)}));
    ScriptedPrompter prompter;
    // The preloader lets ReadPlan cache each Image element's picture into the fixture's cache as
    // it is read.
    PictureCachePreloader preloader(cache_);
    PlanReadEnv env;
    env.prompter = &prompter;
    env.preloader = &preloader;
    Plan first, second;
    ASSERT_TRUE(ReadPlan(first, planPath, env));
    ASSERT_TRUE(ReadPlan(second, planPath, env));
    // Two images per read make four slots: the second read appends 2 and 3 rather than reusing 0
    // and 1, and the line between them takes none.
    EXPECT_EQ(cache_.Count(), 4);
    EXPECT_EQ(second.At(0).Rec().I32(rec::ImageSlot), 2);
    EXPECT_EQ(second.At(2).Rec().I32(rec::ImageSlot), 3);
    EXPECT_EQ(first.At(2).Rec().I32(rec::ImageSlot), 1);
}

TEST_F(PictureTest, StorageSettingFillsOrEmptiesTheCache) {
    const QString bmp = SampleBmp();
    PlanSet plans;
    ActivePlanState state;
    // Two plans: the first holds one picture, the second a missing file followed by the same
    // picture.
    plans.CreateStartupPlan(state);
    plans.At(0).Add(Image(bmp, {0, 0}, {12, 8}, 0));
    plans.AddPlan(state);
    plans.At(1).Add(Image(dir_.Path(QStringLiteral("missing.gif")), {0, 0}, {12, 8}, 0));
    plans.At(1).Add(Image(bmp, {0, 0}, {12, 8}, 0));

    // true caches every Image element of every plan in order; the missing GIF gets -1 and takes no
    // slot, so the second bmp lands in slot 1.
    ApplyPictureStorage(cache_, plans, true);
    EXPECT_EQ(cache_.Count(), 2);
    EXPECT_EQ(plans.At(0).At(0).Rec().I32(rec::ImageSlot), 0);
    EXPECT_EQ(plans.At(1).At(0).Rec().I32(rec::ImageSlot), -1);
    EXPECT_EQ(plans.At(1).At(1).Rec().I32(rec::ImageSlot), 1);
    ApplyPictureStorage(cache_, plans, true);  // appended again, nothing reused
    EXPECT_EQ(cache_.Count(), 4);
    EXPECT_EQ(plans.At(1).At(1).Rec().I32(rec::ImageSlot), 3);
    // false frees the cache, leaving no slots at all.
    ApplyPictureStorage(cache_, plans, false);
    EXPECT_EQ(cache_.Count(), 0);
}

}  // namespace
}  // namespace krvvu
