// The window repainting a plan on its drawing thread: meanwhile it shows the
// last picture moved or scaled and handles input; the picture it shows at
// the end is the one a repaint on its own thread draws.
#include <QClipboard>
#include <QTest>

#include "draw/canvas/RasterCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "plan/PlanWriter.h"
#include "viewer/FormFixture.h"

namespace krvvu {
namespace {

class BackgroundFormTest : public test::FormFixture {
protected:
    BackgroundFormTest() { backgroundRepaintElements = 1; }

    // Lines, boxes, rings and labels over a wide area, so that every view
    // shows some and a scroll uncovers more.
    static std::vector<ElementRec> Spread() {
        std::vector<ElementRec> v;
        for (int32_t i = 0; i < 12; ++i) {
            for (int32_t j = 0; j < 12; ++j) {
                const PlanPoint p{i * 4000, j * 3000};
                v.push_back(writer::Line(p, {p.x + 3500, p.y + 1700}, (i + j) % 15, 1 + (i % 3)));
                v.push_back(writer::Rectangle({p.x + 400, p.y + 300}, {p.x + 2400, p.y + 2600}, j % 15));
                v.push_back(writer::Ellipse({p.x + 2000, p.y + 1500}, 900, 500));
                v.push_back(writer::Text({p.x + 100, p.y + 100}, std::to_string(i * 12 + j), 9));
            }
        }
        return v;
    }

    // The plan drawn at the window's current view on this thread.
    static QImage DrawnHere(MainForm& form) {
        DrawContext ctx;
        ctx.view = form.Navigator().View();
        ctx.settings = form.UserSettings();
        const QSize size = form.Image()->BitmapSize();
        RasterCanvas canvas(size.width(), size.height());
        ctx.mainCanvas = &canvas;
        RepaintView(ctx, &form.Plans().At(form.State().activeIndex), canvas);
        return canvas.Image().copy();
    }

    static int Differences(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return -1;
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }
};

TEST_F(BackgroundFormTest, ShowsTheSamePictureAsARepaintHereAfterEachViewChange) {
    auto form = MakeWithPlan(Spread());
    ViewNavigator& nav = form->Navigator();
    form->FinishRepaint();
    EXPECT_FALSE(form->RepaintUnfinished());
    EXPECT_EQ(Differences(form->PlanBitmap(), DrawnHere(*form)), 0);
    const std::vector<std::function<void()>> changes{
        [&] { nav.MoveView({37, 23}, true); },  // a scroll: the drawing thread moves its picture
        [&] { nav.MoveView({-120, 64}, true); },  [&] { nav.ZoomIn(); },
        [&] { nav.MoveView({300, 200}, false); }, [&] { nav.ZoomOut(); },
    };
    for (size_t k = 0; k < changes.size(); ++k) {
        changes[k]();
        form->FinishRepaint();
        EXPECT_FALSE(form->RepaintUnfinished()) << "change " << k;
        EXPECT_EQ(Differences(form->PlanBitmap(), DrawnHere(*form)), 0) << "change " << k;
    }
}

TEST_F(BackgroundFormTest, ShowsTheLastPictureMovedUntilTheNewOneIsReady) {
    auto form = MakeWithPlan(Spread());
    ViewNavigator& nav = form->Navigator();
    form->FinishRepaint();
    const QImage before = form->PlanBitmap().copy();
    const int dx = 40, dy = 25;
    nav.MoveView({dx, dy}, true);
    // No event has been handled since: the picture shown is the interim one.
    ASSERT_TRUE(form->RepaintUnfinished());
    const QImage interim = form->PlanBitmap();
    int differ = 0;
    for (int y = 0; y + dy < before.height(); ++y)
        for (int x = 0; x + dx < before.width(); ++x) differ += interim.pixel(x, y) != before.pixel(x + dx, y + dy);
    EXPECT_EQ(differ, 0);
    form->FinishRepaint();
    EXPECT_EQ(Differences(form->PlanBitmap(), DrawnHere(*form)), 0);
}

TEST_F(BackgroundFormTest, ZoomingInShowsTheLastPictureScaledAtOnce) {
    auto form = MakeWithPlan(Spread());
    ViewNavigator& nav = form->Navigator();
    nav.MoveView({0, 0}, false);
    form->FinishRepaint();
    const QImage before = form->PlanBitmap().copy();
    const int32_t zoomBefore = nav.View().zoomDivisor;
    nav.ZoomIn();
    ASSERT_TRUE(form->RepaintUnfinished());
    const int32_t zoomAfter = nav.View().zoomDivisor;
    ASSERT_LT(zoomAfter, zoomBefore);
    // A plan point at p / zoom - origin before is there scaled after: a
    // pixel of the interim picture comes from its place in the old one.
    const double scale = double(zoomBefore) / zoomAfter;
    const PlanPoint o = nav.View().viewOrigin;
    const QImage interim = form->PlanBitmap();
    int checked = 0, differ = 0;
    for (int y = 10; y < interim.height() - 10; y += 13) {
        for (int x = 10; x < interim.width() - 10; x += 17) {
            const double sx = (x + o.x) / scale, sy = (y + o.y) / scale;
            const int ix = int(sx), iy = int(sy);
            if (ix < 1 || iy < 1 || ix + 1 >= before.width() || iy + 1 >= before.height()) continue;
            // Pixels whose source neighbourhood is uniform land unchanged.
            const QRgb c = before.pixel(ix, iy);
            if (before.pixel(ix - 1, iy) != c || before.pixel(ix + 1, iy) != c || before.pixel(ix, iy - 1) != c ||
                before.pixel(ix, iy + 1) != c)
                continue;
            ++checked;
            differ += interim.pixel(x, y) != c;
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_LE(differ, checked / 50);
    form->FinishRepaint();
    EXPECT_EQ(Differences(form->PlanBitmap(), DrawnHere(*form)), 0);
}

TEST_F(BackgroundFormTest, HandlesKeysWhileARepaintRunsAndShowsTheLastView) {
    auto form = MakeWithPlan(Spread());
    ViewNavigator& nav = form->Navigator();
    form->FinishRepaint();
    const PlanPoint start = nav.View().viewOrigin;
    form->Image()->setFocus();
    // Each key arrives while the repaint of the one before is under way.
    for (int k = 0; k < 3; ++k) {
        const PlanPoint before = nav.View().viewOrigin;
        QTest::keyClick(form->Image(), k == 1 ? Qt::Key_PageUp : Qt::Key_PageDown);
        EXPECT_NE(nav.View().viewOrigin.y, before.y) << "key " << k;
        EXPECT_TRUE(form->RepaintUnfinished()) << "key " << k;
    }
    EXPECT_GT(nav.View().viewOrigin.y, start.y);
    form->FinishRepaint();
    EXPECT_FALSE(form->RepaintUnfinished());
    EXPECT_EQ(Differences(form->PlanBitmap(), DrawnHere(*form)), 0);
}

TEST_F(BackgroundFormTest, EscapeRepeatsAnUnfinishedRepaintFromTheStart) {
    auto form = MakeWithPlan(Spread());
    ViewNavigator& nav = form->Navigator();
    form->FinishRepaint();
    // Nothing unfinished and no dimension armed: Escape starts no repaint.
    form->Image()->setFocus();
    QTest::keyClick(form->Image(), Qt::Key_Escape);
    EXPECT_FALSE(form->RepaintUnfinished());
    nav.MoveView({23, 11}, true);
    ASSERT_TRUE(form->RepaintUnfinished());
    QTest::keyClick(form->Image(), Qt::Key_Escape);
    EXPECT_TRUE(form->RepaintUnfinished());
    form->FinishRepaint();
    EXPECT_FALSE(form->RepaintUnfinished());
    EXPECT_EQ(Differences(form->PlanBitmap(), DrawnHere(*form)), 0);
}

TEST_F(BackgroundFormTest, ReaderDimensionsAddedDuringARepaintAreDrawn) {
    auto form = MakeWithPlan(Spread());
    ViewNavigator& nav = form->Navigator();
    form->FinishRepaint();
    const int before = Current(*form).Count();
    // The plan gains an element while the drawing thread reads it: the
    // window stops the thread first and repaints with the new element.
    nav.MoveView({10, 10}, true);
    ASSERT_TRUE(form->RepaintUnfinished());
    form->Dimensions().Arm();
    QTest::mouseClick(form->Image(), Qt::LeftButton, {}, QPoint(30, 40));
    QTest::mouseClick(form->Image(), Qt::LeftButton, {}, QPoint(300, 40));
    ASSERT_EQ(Current(*form).Count(), before + 1);
    form->FinishRepaint();
    QApplication::processEvents();
    form->FinishRepaint();
    EXPECT_FALSE(form->RepaintUnfinished());
    EXPECT_EQ(Differences(form->PlanBitmap(), DrawnHere(*form)), 0);
}

TEST_F(BackgroundFormTest, CopyingToTheClipboardCopiesTheFinishedPicture) {
    auto form = MakeWithPlan(Spread());
    ViewNavigator& nav = form->Navigator();
    form->FinishRepaint();
    nav.ZoomIn();
    ASSERT_TRUE(form->RepaintUnfinished());
    form->Menus().copyBitmap->trigger();
    EXPECT_FALSE(form->RepaintUnfinished());
    EXPECT_EQ(Differences(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                          DrawnHere(*form).convertToFormat(QImage::Format_RGB32)),
              0);
}

}  // namespace
}  // namespace krvvu
