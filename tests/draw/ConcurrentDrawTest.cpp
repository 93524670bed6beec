// Two drawings at once: each with its own context and canvas, sharing the
// plan, the figure libraries and the picture cache, they give the pixels of
// drawing alone. This is what lets printing, export and thumbnails draw a
// plan while the window repaints it, and a repaint run off the window's
// thread. The CI runs this program under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <QImage>
#include <thread>
#include <vector>

#include "draw/Golden.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/picture/PictureCache.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "plan/FigureRegistry.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

namespace w = writer;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// One library with a figure of a box, a line across it and a text.
QByteArray BoxLibrary() {
    return w::FigureLibraryBytes(
        1, "Boxes", "Furniture",
        {{"box",
          400,
          300,
          {w::Rectangle({0, 0}, {400, 300}, 4), w::Line({0, 0}, {400, 300}, 2), w::Text({20, 20}, "Box", 9)}}});
}

// Every kind of element the drawing knows, spread over the view.
std::vector<ElementRec> EveryKind(const QString& picture) {
    return {
        w::Line({0, 0}, {9000, 7000}, 1, 3),
        w::Wall({300, 300}, {6000, 300}, 6, 0, 2),
        w::Wall({300, 1200}, {6000, 1200}, 8, 3),
        w::Wall({300, 2100}, {6000, 2100}, 6, 6),
        w::Wall({300, 3000}, {6000, 3000}, 6, 8),
        w::Door({1000, 4000}, {2000, 4000}, {1500, 4600}, 1),
        w::Window({3000, 4000}, {4500, 4000}, 150),
        w::Dimension({500, 5200}, {5500, 5200}),
        w::Text({600, 6000}, "Kitchen", 14, 0, 5),
        w::Text({6000, 6000}, "Turned", 10, 450),
        w::Rectangle({6500, 300}, {8500, 1500}, 9),
        w::Polygon({{6500, 2000}, {8500, 2200}, {7500, 3200}}, 12),
        w::FilledPolygon({{6500, 3500}, {8500, 3500}, {8000, 4500}, {6800, 4300}}, 20, 3),
        w::Ellipse({7500, 5500}, 800, 400, 30, 3),
        w::Arc({5000, 6500}, {5800, 5800}, {6600, 6500}),
        w::Bezier({200, 6800}, {1500, 5800}, {3000, 7600}, {4200, 6600}),
        w::ScalablePattern({8600, 300}, {9500, 3000}, 30),
        w::Mask({4000, 6800}, {4600, 7300}),
        w::Figure({2500, 5800}, 1, 0),
        w::Figure({8800, 6200}, 1, 0, 150, 80, 30),
        w::Image({3200, 4800}, {4200, 5600}, picture.toLatin1().toStdString()),
    };
}

class ConcurrentDrawTest : public ::testing::Test {
protected:
    ConcurrentDrawTest() {
        EXPECT_TRUE(dir_.Write("boxes.fg", BoxLibrary()));
        figures_.SetFolder(dir_.Root());
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (int x = 0; x < 24; ++x) picture.setPixel(x, x * 16 / 24, qRgb(255, 200, 0));
        const QString path = dir_.Path("picture.bmp");
        EXPECT_TRUE(picture.save(path, "BMP"));
        for (ElementRec e : EveryKind(path)) {
            if (e.Task() == TaskImage) e.SetI32(rec::ImageSlot, pictures_.AddPicture(path));
            plan_.Add(e);
        }
        plan_.Layers().AddLayer("Base Layer");
        plan_.Layers().AddLayer("Furniture");
        plan_.Layers().MakeFirstActive();
        plan_.fileName = QStringLiteral("shared.pln");
    }

    // A context of its own for one drawing at the given view; pictures from
    // the shared cache, or read from their files by each drawing.
    DrawContext Context(int32_t zoom, PlanPoint origin, bool keepPictures = true) {
        DrawContext ctx;
        ctx.view.zoomSetting = ctx.view.zoomDivisor = zoom;
        ctx.view.viewOrigin = origin;
        ctx.settings.keepBitmapImagesInMemory = keepPictures;
        ctx.figures = &figures_;
        ctx.pictures = &pictures_;
        return ctx;
    }

    QImage Draw(int32_t zoom, PlanPoint origin, bool keepPictures = true) {
        DrawContext ctx = Context(zoom, origin, keepPictures);
        RasterCanvas canvas(kWidth, kHeight);
        ctx.mainCanvas = &canvas;
        RepaintView(ctx, &plan_, canvas);
        return canvas.Image().copy();
    }

    test::TempFolder dir_;
    FigureRegistry figures_;
    PictureCache pictures_;
    Plan plan_;
};

TEST_F(ConcurrentDrawTest, TwoThreadsGiveThePixelsOfDrawingAlone) {
    struct View {
        int32_t zoom;
        PlanPoint origin;
        bool keepPictures;
    };
    // The window's view and another one (a print or a thumbnail has its own,
    // here reading its picture from the file).
    const View views[2] = {{32, {0, 0}, true}, {16, {40, 20}, false}};
    QImage alone[2];
    for (int v = 0; v < 2; ++v) alone[v] = Draw(views[v].zoom, views[v].origin, views[v].keepPictures);
    // Something of each drawing shows: a blank picture would match trivially.
    for (const QImage& img : alone) {
        QImage blank(img.size(), img.format());
        blank.fill(Qt::white);
        ASSERT_GT(test::CountDifferentPixels(img, blank), 1000);
    }
    ASSERT_GT(test::CountDifferentPixels(alone[0], alone[1]), 1000);
    // The shared libraries and cache are really in use.
    ASSERT_TRUE(figures_.Libraries().Loaded());
    ASSERT_EQ(pictures_.Count(), 1);

    constexpr int kRounds = 6;
    std::vector<QImage> drawn[2];
    auto run = [&](int v) {
        for (int i = 0; i < kRounds; ++i)
            drawn[v].push_back(Draw(views[v].zoom, views[v].origin, views[v].keepPictures));
    };
    std::thread other(run, 1);
    run(0);
    other.join();
    for (int v = 0; v < 2; ++v) {
        ASSERT_EQ(drawn[v].size(), size_t(kRounds));
        for (int i = 0; i < kRounds; ++i)
            EXPECT_EQ(test::CountDifferentPixels(drawn[v][size_t(i)], alone[v]), 0) << "view " << v << " round " << i;
    }
}

TEST_F(ConcurrentDrawTest, ADrawingLeavesAnotherContextAsItWas) {
    // A figure draws its members with a copy of the context and a wall label
    // with copied dimension settings: nothing of that reaches the context.
    DrawContext ctx = Context(32, {0, 0});
    const DrawContext before = ctx;
    RasterCanvas canvas(kWidth, kHeight);
    RepaintView(ctx, &plan_, canvas);
    EXPECT_EQ(ctx.view.zoomDivisor, before.view.zoomDivisor);
    EXPECT_EQ(ctx.view.viewOrigin, before.view.viewOrigin);
    EXPECT_FALSE(ctx.drawingFigure);
    EXPECT_EQ(ctx.figureDepth, 0);
    EXPECT_EQ(ctx.settings.dim, before.settings.dim);
    EXPECT_TRUE(ctx.dimensions.endBars);
    EXPECT_EQ(ctx.pictureWork, nullptr) << "the drawing's picture work ends with it";
    EXPECT_EQ(canvas.SaveDepth(), 0);
}

TEST_F(ConcurrentDrawTest, ACancelledDrawingStopsBeforeItsNextElement) {
    std::atomic<bool> cancel{true};
    DrawContext ctx = Context(32, {0, 0});
    ctx.budget.cancel = &cancel;
    RasterCanvas canvas(kWidth, kHeight);
    RepaintView(ctx, &plan_, canvas);
    // Cleared, and nothing drawn on it.
    QImage blank(canvas.Image().size(), canvas.Image().format());
    blank.fill(Qt::white);
    EXPECT_EQ(test::CountDifferentPixels(canvas.Image(), blank), 0);
    cancel = false;
    RepaintView(ctx, &plan_, canvas);
    EXPECT_EQ(test::CountDifferentPixels(canvas.Image(), Draw(32, {0, 0})), 0);
}

}  // namespace
}  // namespace krvvu
