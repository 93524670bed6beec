/*
 * Compares test pictures with PNG files under KRVVU_GOLDEN_DIR, and checks that recording a
 * drawing and replaying it gives the same pixels as drawing it directly. MatchesGolden converts
 * both pictures to 32-bit RGB and counts differing pixels with CountDifferentPixels. On a mismatch
 * it writes the actual picture and a diff under KRVVU_TEST_OUTPUT_DIR. The count and the red
 * pixels of the diff both come from Differs with the same channel tolerance, so the two always
 * agree.
 */
#include "draw/Golden.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <cstdlib>

#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"

namespace krvvu::test {

namespace {

QString GoldenPath(const std::string& name) {
    return QString(KRVVU_GOLDEN_DIR) + "/" + QString::fromStdString(name);
}

// NAME.png -> OUTPUT/NAME.SUFFIX.png
QString OutputPath(const std::string& name, const char* suffix) {
    QString base = QString::fromStdString(name);
    if (base.endsWith(".png")) base.chop(4);
    return QString(KRVVU_TEST_OUTPUT_DIR) + "/" + base + "." + suffix + ".png";
}

bool Save(const QImage& image, const QString& path) {
    // QImage::save does not create folders, and golden names can hold subfolders, so the folder is
    // made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

// Alpha is ignored. With a tolerance of 0, any change in a single channel counts.
bool Differs(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance ||
           std::abs(qBlue(a) - qBlue(b)) > tolerance;
}

QImage DiffImage(const QImage& expected, const QImage& actual, int tolerance) {
    QImage out(actual.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // The diff takes the actual picture's size; where the golden picture has no pixel,
            // that pixel counts as white.
            const QRgb e = expected.valid(x, y) ? expected.pixel(x, y) : qRgb(255, 255, 255);
            const QRgb a = actual.pixel(x, y);
            // Matching pixels become a grey of 191 + gray/4, from 191 for black to 254 for white,
            // so red differences stand out over a faded golden picture.
            out.setPixel(x, y,
                         Differs(e, a, tolerance) ? qRgb(255, 0, 0)
                                                  : qRgb(191 + qGray(e) / 4, 191 + qGray(e) / 4, 191 + qGray(e) / 4));
        }
    return out;
}

}  // namespace

int CountDifferentPixels(const QImage& a, const QImage& b, int channelTolerance) {
    if (a.size() != b.size()) return -1;
    // Both pictures are converted so that each scanline is a packed row of QRgb, which the casts
    // below rely on.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) n += Differs(p[col], q[col], channelTolerance);
    }
    return n;
}

::testing::AssertionResult MatchesGolden(const QImage& actual, const std::string& name, GoldenTolerance tolerance) {
    const QString path = GoldenPath(name);
    const QImage picture = actual.convertToFormat(QImage::Format_RGB32);
    if (!QFileInfo::exists(path)) {
        if (qEnvironmentVariable("KRVVU_UPDATE_GOLDEN") == "1") {
            if (!Save(picture, path)) return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
            return ::testing::AssertionSuccess() << "wrote new golden file " << path.toStdString();
        }
        return ::testing::AssertionFailure()
               << "golden file " << path.toStdString() << " is missing (KRVVU_UPDATE_GOLDEN=1 writes it)";
    }
    const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull()) return ::testing::AssertionFailure() << "cannot read " << path.toStdString();
    const int bad = CountDifferentPixels(expected, picture, tolerance.channel);
    // A negative count means the sizes differ, and that always fails.
    if (bad >= 0 && bad <= tolerance.pixels) return ::testing::AssertionSuccess();
    const QString actualPath = OutputPath(name, "actual"), diffPath = OutputPath(name, "diff");
    // A failed save is not reported; the failure message names the paths either way.
    Save(picture, actualPath);
    Save(DiffImage(expected, picture, tolerance.channel), diffPath);
    auto failure = ::testing::AssertionFailure() << name << ": ";
    if (bad < 0)
        failure << "size " << picture.width() << "x" << picture.height() << ", golden " << expected.width() << "x"
                << expected.height();
    else
        failure << bad << " pixels differ (allowed " << tolerance.pixels << ")";
    return failure << "; see " << actualPath.toStdString() << " and " << diffPath.toStdString();
}

// draw runs twice, on two canvases, so it must draw the same thing each time. The replay check is
// an EXPECT, not an ASSERT, so the caller still gets the direct picture to compare with its golden
// file.
QImage DrawBothWays(int width, int height, const std::function<void(Canvas&)>& draw) {
    RasterCanvas direct(width, height);
    draw(direct);
    RecordingCanvas recorder({width, height});
    draw(recorder);
    RasterCanvas replayed(width, height);
    recorder.Replay(replayed);
    const QImage a = direct.Image(), b = replayed.Image();
    const int bad = CountDifferentPixels(a, b);
    EXPECT_EQ(bad, 0) << "drawing through record and replay differs from drawing directly";
    return a;
}

}  // namespace krvvu::test
