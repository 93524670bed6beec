// Plans exported as SVG and PDF, read by independent programs: rsvg-convert
// and pdftoppm draw them back, and the lines land where the recording puts
// them on a raster canvas, at the recording's size (96 pixels to the inch);
// the texts stay texts (pdftotext finds them, the SVG holds them).
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include "draw/canvas/RasterCanvas.h"
#include "draw/render/DrawContext.h"
#include "export/PlanRecording.h"
#include "export/VectorExport.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"
#include "support/RequireTool.h"

namespace krvvu {
namespace {

namespace w = writer;

constexpr int32_t kFoot = 12 * 32;  // plan units at the imperial reference zoom

// The box of the pixels darker than mid grey; empty when there are none.
QRect DarkBox(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QRect box;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            if (row[x] < 128) box |= QRect(x, y, 1, 1);
    }
    return box;
}

QByteArray RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

bool Near(const QRect& a, const QRect& b, int slack) {
    return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack &&
           std::abs(a.right() - b.right()) <= slack && std::abs(a.bottom() - b.bottom()) <= slack;
}

class VectorExportTest : public ::testing::Test {
protected:
    VectorExportTest() {
        // A 10-foot line (120 pixels at the reference zoom), a square, and a
        // text; a line on a hidden layer that no file may show.
        for (const ElementRec& e : {w::Line({kFoot, kFoot}, {11 * kFoot, kFoot}, 0, 1, 0, "Walls"),
                                    w::Rectangle({2 * kFoot, 3 * kFoot}, {4 * kFoot, 5 * kFoot}, 0, "Walls"),
                                    w::Text({6 * kFoot, 3 * kFoot}, "Kitchen", 14, 0, 0, "Arial", "Notes"),
                                    w::Line({kFoot, 9 * kFoot}, {30 * kFoot, 9 * kFoot}, 0, 1, 0, "Hidden")}) {
            plan.Add(e);
            plan.Layers().AddLayer(e.LayerName());
        }
        plan.fileName = QStringLiteral("test.pln");
        plan.Layers().SetLayerVisible("Hidden", false);
    }

    // What the recording draws on our own raster canvas: the picture the
    // other programs must draw back from the files.
    QImage Expected(CanvasSize* size) const {
        const PlanRecording recording = RecordPlanAsShown(ctx, plan);
        *size = recording.size;
        RasterCanvas canvas(recording.size.cx, recording.size.cy);
        recording.list.Replay(canvas);
        return canvas.Image();
    }

    DrawContext ctx;
    Plan plan;
    test::TempFolder dir_;
};

TEST_F(VectorExportTest, PdfPageIsTheDrawingAt96DpiAndPdftoppmDrawsItBack) {
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    const QString pdf = dir_.Path(QStringLiteral("plan.pdf"));
    const auto error = ExportPlanToPdf(ctx, plan, pdf);
    ASSERT_FALSE(error.has_value()) << error->toStdString();
    CanvasSize size;
    const QRect expected = DarkBox(Expected(&size));
    // The line is 10 feet of 120 pixels, the hidden layer's line is not drawn.
    ASSERT_GE(expected.width(), 120);
    ASSERT_LT(expected.width(), 130);

    // Page size in points: 0.75 point a pixel (whole points in the file).
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), size.cx * 0.75, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble(), size.cy * 0.75, 0.5);
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1"))) << info.toStdString();

    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, dir_.Path(QStringLiteral("page"))});
    const QImage page(dir_.Path(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    EXPECT_LE(std::abs(page.width() - size.cx), 1);
    EXPECT_LE(std::abs(page.height() - size.cy), 1);
    EXPECT_TRUE(Near(DarkBox(page), expected, 1)) << "pdf " << DarkBox(page).x() << "," << DarkBox(page).y() << " "
                                                  << DarkBox(page).width() << "x" << DarkBox(page).height();

    // The text is tiny here (its height is set when a plan is read), so the
    // extractor may split its letters; they are still letters, not outlines.
    QByteArray words = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    words.replace(' ', "").replace('\n', "");
    EXPECT_TRUE(words.contains("Kitchen")) << words.toStdString();
}

TEST_F(VectorExportTest, SvgIsTheDrawingInPixelsAndRsvgDrawsItBack) {
    KRVVU_REQUIRE_TOOL("rsvg-convert", "librsvg2-bin");
    const QString svg = dir_.Path(QStringLiteral("plan.svg"));
    const auto error = ExportPlanToSvg(ctx, plan, svg);
    ASSERT_FALSE(error.has_value()) << error->toStdString();
    CanvasSize size;
    const QRect expected = DarkBox(Expected(&size));
    const QByteArray text = dir_.Read(QStringLiteral("plan.svg"));
    EXPECT_TRUE(text.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(size.cx).arg(size.cy).toUtf8()));
    EXPECT_TRUE(text.contains(">Kitchen<")) << "the text is not kept as text";

    const QString png = dir_.Path(QStringLiteral("svg.png"));
    RunTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, svg});
    const QImage drawn(png);
    ASSERT_FALSE(drawn.isNull());
    // The SVG's size is given in millimetres, which the reader may round up.
    EXPECT_LE(std::abs(drawn.width() - size.cx), 1);
    EXPECT_LE(std::abs(drawn.height() - size.cy), 1);
    EXPECT_TRUE(Near(DarkBox(drawn), expected, 1)) << "svg " << DarkBox(drawn).x() << "," << DarkBox(drawn).y() << " "
                                                   << DarkBox(drawn).width() << "x" << DarkBox(drawn).height();
}

TEST_F(VectorExportTest, AnUnwritablePathSaysWhyAndWritesNothing) {
    for (auto write : {&ExportPlanToSvg, &ExportPlanToPdf}) {
        const QString bad = dir_.Path(QStringLiteral("missing/plan.out"));
        const auto error = write(ctx, plan, bad, nullptr);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->startsWith(QStringLiteral("cannot write ") + bad + QStringLiteral(": ")))
            << error->toStdString();
        EXPECT_FALSE(QFileInfo::exists(bad));
    }
}

}  // namespace
}  // namespace krvvu
