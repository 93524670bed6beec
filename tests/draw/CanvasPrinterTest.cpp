// The paint-device canvas, drawn into PDF files, whose pages poppler's
// pdftoppm renders back to be looked at (support/RequireTool.h: skipped
// without it, failed under CI).
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <climits>
#include <functional>
#include <vector>

#include "draw/canvas/PaintDeviceCanvas.h"
#include "draw/canvas/RasterCanvas.h"
#include "support/RequireTool.h"

namespace krvvu {
namespace {

constexpr ColourRef kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF, kGreen = 0x00FF00, kBlack = 0;
constexpr int kDpi = 300;

// Draws into a one-page (or more) PDF of A6 at kDpi; returns the file's bytes.
QByteArray MakePdf(const QString& path, const std::function<void(PaintDeviceCanvas&)>& draw) {
    {
        QPdfWriter writer(path);
        writer.setResolution(kDpi);
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PaintDeviceCanvas canvas(writer);
        EXPECT_TRUE(canvas.IsActive());
        draw(canvas);
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `program` with `args` and waits for it; true when it exits with 0.
// Not QProcess: Qt 6.4 starts a child with clone(CLONE_VM | CLONE_VFORK),
// which clang 14's ThreadSanitizer cannot follow (it aborts in its clone
// interceptor), and these tests also run in the TSan build (scripts/test.sh).
bool Run(const QString& program, const QStringList& args) {
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : args) words.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Page `page` rendered at `dpi` by pdftoppm; null when the tool is missing or fails.
QImage RenderPage(const QString& pdf, int page, int dpi) {
    const QString tool = QStandardPaths::findExecutable("pdftoppm");
    if (tool.isEmpty()) return {};
    const QString prefix = pdf + ".page";
    if (!Run(tool, {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), "-png",
                    "-singlefile", pdf, prefix}))
        return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

QRgb Rgb(ColourRef c) {
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

// Large features at known places (device pixels of the 300-dpi page):
// a solid red rectangle, a closed outline of lines flood-filled in blue, a
// wide xor line on white (printed as the pen's inverse), a clipped green
// fill, turned text, a picture and a hatch.
void Page(PaintDeviceCanvas& c) {
    c.SetViewportOrigin({30, 40});
    c.SetBrush({kRed, BrushStyle::Solid, {}});
    c.SetPen({kBlack, 3, PenStyle::Solid, RasterMode::CopyPen});
    c.Rectangle({0, 0, 300, 200});

    c.SetPen({kBlack, 2, PenStyle::Solid, RasterMode::CopyPen});
    const DevicePoint ring[] = {{400, 0}, {700, 50}, {650, 300}, {420, 250}, {400, 0}};
    c.MoveTo(ring[0]);
    for (int i = 1; i < 5; ++i) c.LineTo(ring[i]);
    c.SetBrush({kBlue, BrushStyle::Solid, {}});
    c.FloodFill({500, 100}, kBlack);
    c.FloodFill({900, 900}, kBlack);  // outside any outline: left out

    c.SetPen({kYellow, 40, PenStyle::Solid, RasterMode::XorPen});
    c.MoveTo(0, 400);
    c.LineTo(700, 400);

    const DevicePoint clip[] = {{30, 540}, {330, 540}, {330, 700}, {30, 700}};
    c.SetClipPolygon(clip);
    c.SetBrush({kGreen, BrushStyle::Solid, {}});
    c.FillRect({-100, 400, 1000, 1000});
    c.ClearClip();

    CanvasFont f;
    f.height = -60;
    f.escapement = 900;
    c.SetFont(f);
    c.SetBrushStyle(BrushStyle::Hollow);
    c.TextOut({900, 700}, "Printed");

    QImage pic(2, 2, QImage::Format_RGB32);
    pic.fill(Qt::magenta);
    c.StretchDraw({0, 800, 200, 1000}, BitmapFromImage(pic));
    c.SetBackgroundColour(0xFFFFFF);
    c.SetBrush({kBlue, BrushStyle::DiagonalCross, {}});
    c.SetPen({kBlack, 1, PenStyle::DashDot, RasterMode::CopyPen});
    c.Ellipse({300, 800, 700, 1100});
    c.Arc({300, 1150, 700, 1400}, {700, 1275}, {300, 1275});
    c.Pie({750, 1150, 1000, 1400}, {1000, 1275}, {875, 1150});
    const DevicePoint bezier[] = {{0, 1200}, {100, 1100}, {200, 1400}, {280, 1200}};
    c.PolyBezier(bezier);
}

TEST(PaintDeviceCanvas, WritesAPdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    const QByteArray pdf = MakePdf(path, Page);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_GT(pdf.size(), 2000);

    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    const QImage page = RenderPage(path, 1, kDpi);
    ASSERT_FALSE(page.isNull()) << "pdftoppm did not render the page";
    auto at = [&](int x, int y) { return page.pixel(x + 30, y + 40); };  // logical to page pixels
    EXPECT_TRUE(Near(at(150, 100), Rgb(kRed)));
    EXPECT_TRUE(Near(at(1, 100), Rgb(kBlack))) << "outline";
    EXPECT_TRUE(Near(at(520, 120), Rgb(kBlue))) << "the flood fill of the closed outline";
    EXPECT_TRUE(Near(at(800, 100), qRgb(255, 255, 255))) << "the fill outside every outline is left out";
    EXPECT_TRUE(Near(at(350, 400), Rgb(kBlue))) << "xor of yellow on white paper";
    EXPECT_TRUE(Near(at(100, 600), Rgb(kGreen)));
    EXPECT_TRUE(Near(at(100, 680), qRgb(255, 255, 255))) << "outside the clip region";
    EXPECT_TRUE(Near(at(100, 900), qRgb(255, 0, 255)));
    // Text turned up: ink right of the reference point, above it.
    int ink = 0, wrongSide = 0;
    for (int y = 450; y < 700; ++y)
        for (int x = 880; x < 1000; ++x) {
            const bool dark = qGray(at(x, y)) < 128;
            (x >= 900 ? ink : wrongSide) += dark;
        }
    EXPECT_GT(ink, 500);
    EXPECT_EQ(wrongSide, 0);
}

TEST(PaintDeviceCanvas, StartsNewPages) {
    QTemporaryDir dir;
    const QByteArray pdf = MakePdf(dir.filePath("pages.pdf"), [](PaintDeviceCanvas& c) {
        c.FillRect({0, 0, 100, 100});
        EXPECT_TRUE(c.NewPage());
        c.FillRect({0, 0, 100, 100});
        EXPECT_TRUE(c.NewPage());
        c.End();
        EXPECT_FALSE(c.NewPage());
        c.FillRect({0, 0, 100, 100});  // after the end: nothing, and no crash
    });
    EXPECT_TRUE(pdf.contains("/Count 3"));
}

TEST(PaintDeviceCanvas, FontsAndPensUseTheDeviceResolution) {
    QTemporaryDir dir;
    MakePdf(dir.filePath("fonts.pdf"), [](PaintDeviceCanvas& c) {
        EXPECT_EQ(c.FontDpi(), kDpi);
        EXPECT_NEAR(c.DeviceSize().cx, 105 / 25.4 * kDpi, 3);  // A6 is 105 mm wide
        c.SetFontPointSize(12);
        RasterCanvas screen(10, 10);
        screen.SetFontPointSize(12);
        // 12 points: 50 device pixels at 300 dpi against 16 at 96.
        const double ratio = double(c.TextExtent("Resolution").cy) / screen.TextExtent("Resolution").cy;
        EXPECT_NEAR(ratio, 300.0 / 96.0, 0.25);
        c.SetFontHeight(-50);
        EXPECT_EQ(c.FontPointSize(), 12);
    });
}

TEST(PaintDeviceCanvas, FarAwayAndHugeValuesAreHarmless) {
    QTemporaryDir dir;
    const QByteArray pdf = MakePdf(dir.filePath("far.pdf"), [](PaintDeviceCanvas& c) {
        c.SetPen({kRed, INT32_MAX, PenStyle::Solid, RasterMode(99)});
        c.MoveTo(INT32_MIN, INT32_MIN);
        c.LineTo(INT32_MAX, INT32_MAX);
        const DevicePoint far[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, 20}, {30, INT32_MAX}};
        c.SetClipPolygon(far);
        c.SetBrush({kBlue, BrushStyle::Cross, {}});
        c.Polygon(far);
        c.Polyline(far);
        c.SetPen({kRed, 1, PenStyle::Dot, RasterMode::XorPen});
        c.Polyline(far);
        c.Ellipse({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
        c.Pie({INT32_MIN, 0, INT32_MAX, 40}, {0, 0}, {5, 40});
        c.FloodFill({5, 5}, kRed);
        CanvasFont f;
        f.height = INT32_MIN;
        f.escapement = INT32_MIN;
        c.SetFont(f);
        c.TextOut({INT32_MAX, 0}, "far");
        c.ClearClip();
        c.StretchDraw({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                      BitmapFromImage(QImage(1, 1, QImage::Format_RGB32)));
    });
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

}  // namespace
}  // namespace krvvu
