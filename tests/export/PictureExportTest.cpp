// Plans exported as BMP, GIF and JPEG pictures: the size form's arithmetic,
// the names written, the fitting zoom, and whole exports decoded again.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <array>

#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "export/PictureExport.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

namespace w = writer;

// Zoom steps in rising order; the fitting tests expect the first step at which the extent fits, so
// the order decides the answer.
constexpr std::array<int32_t, 13> kUsaSteps = {1, 2, 4, 8, 16, 32, 64, 96, 128, 256, 512, 1024, 2048};

// Builds an ExtentBox from its four bounds so that rows and calls can give an extent inline.
ExtentBox Box(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
    ExtentBox e;
    e.minX = minX, e.minY = minY, e.maxX = maxX, e.maxY = maxY;
    return e;
}

TEST(PictureExport, TheSizeFormKeepsThePlansAspect) {
    struct Row {
        ExtentBox extent;
        int width, height;
    };
    // Each row expects the longer side at 800 pixels and the other at 800 scaled by the aspect:
    // 2000 by 1000 gives an aspect of 2, so 800 by 400.
    const Row rows[] = {
        {Box(0, 0, 2000, 1000), 800, 400},  // twice as wide as high
        {Box(0, 0, 1000, 2000), 400, 800},
        {Box(0, 0, 1000, 1000), 800, 800},
        {Box(0, 50, 1000, 50), 80, 800},  // no height: the aspect becomes 0.1
    };
    for (const Row& r : rows) {
        const BitmapSizeModel m(PlanAspect(r.extent));
        EXPECT_EQ(m.Width(), r.width) << r.extent.maxX;
        EXPECT_EQ(m.Height(), r.height) << r.extent.maxX;
    }
    // SetWidth derives the height as width over aspect (1000 / 2.0 = 500), and SetHeight derives
    // the width as height times aspect (300 * 2.0 = 600), keeping the side just set.
    BitmapSizeModel wide(2.0);
    wide.SetWidth(1000);
    EXPECT_EQ(wide.Height(), 500);
    wide.SetHeight(300);
    EXPECT_EQ(wide.Width(), 600);
    EXPECT_EQ(wide.Height(), 300);
}

TEST(PictureExport, NamesTakeTheirFormatsExtension) {
    struct Row {
        PictureFormat format;
        const char* chosen;
        const char* written;
    };
    // A name whose extension belongs to the format gets the format's own spelling (GIF in
    // capitals), any other extension is replaced, and a dot in a folder name is not taken for an
    // extension, so /plans.old/house gains .bmp.
    const Row rows[] = {
        {PictureFormat::Jpeg, "/plans/house.jpeg", "/plans/house.jpg"},
        {PictureFormat::Jpeg, "/plans/house", "/plans/house.jpg"},
        {PictureFormat::Gif, "/plans/house.gif", "/plans/house.GIF"},
        {PictureFormat::Bmp, "/plans/house.pln", "/plans/house.bmp"},
        {PictureFormat::Bmp, "/plans.old/house", "/plans.old/house.bmp"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PictureFileName(r.format, QString::fromLatin1(r.chosen)), QString::fromLatin1(r.written)) << r.chosen;
    // The extension is lowercase jpg, without the e, for JPEG.
    EXPECT_EQ(PictureExtension(PictureFormat::Jpeg), QStringLiteral("jpg"));
}

TEST(PictureExport, FittingZoomIsTheFirstStepThatHoldsTheExtent) {
    // 9600 units at 32 a pixel is exactly 300 pixels, so 32 fits a 300 by 300 picture; with 299
    // rows the height no longer fits, and the next step, 64, is taken.
    EXPECT_EQ(FittingZoom(kUsaSteps, Box(0, 0, 9600, 9600), 300, 300), 32);
    EXPECT_EQ(FittingZoom(kUsaSteps, Box(0, 0, 9600, 9600), 301, 299), 64);
    EXPECT_EQ(FittingZoom(kUsaSteps, Box(0, 0, 10, 10), 800, 800), 1);
    // Even at 2048, the largest step, the width would be 48828 pixels, and the expected answer
    // falls back to 1, the first step.
    EXPECT_EQ(FittingZoom(kUsaSteps, Box(0, 0, 100000000, 10), 800, 800), 1);  // none fits
}

// The rightmost and lowest columns and rows with a dark pixel.
QPoint DarkCorner(const QImage& img) {
    // Starting at (-1, -1) means a picture with no pixel below mid grey gives (-1, -1).
    QPoint far(-1, -1);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) far = {std::max(far.x(), x), std::max(far.y(), y)};
    return far;
}

// Each test gets its own DrawContext and its own temporary folder to write into.
class PictureExportFile : public ::testing::Test {
protected:
    DrawContext ctx;
    test::TempFolder dir;
};

TEST_F(PictureExportFile, EachFormatDrawsTheWholePlanAtTheSmallestZoomThatHoldsIt) {
    struct Row {
        PictureFormat format;
        const char* chosen;
        const char* written;
        const char* decodedAs;
    };
    // The written name may differ from the chosen one, and decodedAs is the format QImageReader
    // finds in the file's content, not in its name.
    const Row rows[] = {
        {PictureFormat::Bmp, "p.bmp", "p.bmp", "bmp"},
        {PictureFormat::Gif, "p.gif", "p.GIF", "gif"},
        {PictureFormat::Jpeg, "p.jpeg", "p.jpg", "jpeg"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.chosen);
        Plan plan;
        plan.Add(w::Line({0, 0}, {9600, 4800}, 0, 3));
        // At the upper left (24 pixels in at 32 units a pixel) the line
        // reaches 10368 x 5568: 26 units a pixel is the first zoom at which
        // 400 x 300 pixels hold it (10368 div 25 = 414).
        const PictureExportResult res =
            ExportPlanPicture(ctx, plan, kUsaSteps, r.format, dir.Path(QString::fromLatin1(r.chosen)), 400, 300);
        // The message dereferences the error only when the assertion fails, that is, only when an
        // error is present.
        ASSERT_FALSE(res.error) << res.error->toStdString();
        EXPECT_EQ(res.file, dir.Path(QString::fromLatin1(r.written)));
        EXPECT_EQ(QImageReader(res.file).format(), QByteArray(r.decodedAs));
        const QImage img(res.file);
        ASSERT_EQ(img.size(), QSize(400, 300));
        const QPoint far = DarkCorner(img);
        // 10368 / 26 is 398 and 5568 / 26 is 214 in integer division, allowing two pixels either
        // way.
        EXPECT_NEAR(far.x(), 10368 / 26, 2);
        EXPECT_NEAR(far.y(), 5568 / 26, 2);
        // The plan stays at the upper left.
        const ExtentBox ext = MeasurePlanExtent(ctx, plan);
        EXPECT_EQ(ext.minX, 24 * 32);
        EXPECT_EQ(ext.minY, 24 * 32);
    }
}

TEST_F(PictureExportFile, AHugePlanIsFittedWithoutSteppingThroughEveryZoom) {
    Plan plan;
    // The line is twice as wide as high, like the 200 by 100 picture; only the far end's column is
    // checked, anywhere from 195 to 200.
    plan.Add(w::Line({0, 0}, {2000000000, 1000000000}, 0, 3));
    const PictureExportResult res =
        ExportPlanPicture(ctx, plan, kUsaSteps, PictureFormat::Bmp, dir.Path(QStringLiteral("huge.bmp")), 200, 100);
    ASSERT_FALSE(res.error) << res.error->toStdString();
    const QImage img(res.file);
    ASSERT_EQ(img.size(), QSize(200, 100));
    const QPoint far = DarkCorner(img);
    EXPECT_GE(far.x(), 195);
    EXPECT_LE(far.x(), 200);
}

TEST_F(PictureExportFile, SizesAndPathsThatCannotBeWrittenAreRefused) {
    Plan plan;
    plan.Add(w::Line({0, 0}, {960, 480}));
    // A zero width, a negative height, a side one past kMaxExportSide, and 20000 by 20000 must
    // each give an error and leave no file behind.
    for (const QSize size : {QSize(0, 100), QSize(100, -1), QSize(kMaxExportSide + 1, 10), QSize(20000, 20000)}) {
        const PictureExportResult res = ExportPlanPicture(ctx, plan, kUsaSteps, PictureFormat::Bmp,
                                                          dir.Path(QStringLiteral("s.bmp")), size.width(), size.height());
        EXPECT_TRUE(res.error) << size.width() << "x" << size.height();
        EXPECT_FALSE(QFile::exists(res.file));
    }
    // A path into folders that do not exist must fail for every format with a message that begins
    // the same way.
    for (PictureFormat f : {PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Jpeg}) {
        const PictureExportResult res =
            ExportPlanPicture(ctx, plan, kUsaSteps, f, dir.Path(QStringLiteral("no/such/folder/p")), 50, 50);
        ASSERT_TRUE(res.error);
        EXPECT_TRUE(res.error->startsWith(QStringLiteral("Unable to write "))) << res.error->toStdString();
    }
}

}  // namespace
}  // namespace krvvu
