// The window's picture exports: the save dialog's proposal and filter, the
// size form, the file written and the message, and the plan moved to the
// upper left; the size form's fields following each other.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "FormFixture.h"
#include "draw/render/Extent.h"
#include "viewer/BitmapSizeForm.h"

namespace krvvu {
namespace {

class ExportFormTest : public test::FormFixture {};

TEST_F(ExportFormTest, AGifExportWritesThePictureAndSaysWhere) {
    QString proposed, filter, topLine;
    double aspect = 0;
    const QString chosen = dir.Path(QStringLiteral("out.gif"));
    chooseSaveFile = [&](const QString&, const QString&, const QString& p, const QString& f) -> std::optional<QString> {
        proposed = p, filter = f;
        return chosen;
    };
    askBitmapSize = [&](const QString& line, double a) -> std::optional<QSize> {
        topLine = line, aspect = a;
        return QSize(300, 150);
    };
    // A plan twice as wide as high, away from the upper left.
    auto form = MakeWithPlan({writer::Line({3200, 3200}, {9600, 6400}, 0, 3)});
    form->Menus().exportGif->trigger();

    EXPECT_EQ(proposed, QStringLiteral("plan.gif"));
    EXPECT_EQ(filter, QStringLiteral("Bitmap Files (*.gif);;All files (*.*)"));
    EXPECT_EQ(topLine, QStringLiteral("Select the size of the gif file"));
    EXPECT_DOUBLE_EQ(aspect, 2.0);
    const QString written = dir.Path(QStringLiteral("out.GIF"));
    const QImage img(written);
    EXPECT_EQ(img.size(), QSize(300, 150));
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("Plan saved to: ") + written);
    // The plan now sits at the upper left, 24 pixels in at the view's zoom.
    const ExtentBox ext = MeasurePlanExtent(form->Navigator().Drawing(), Current(*form));
    EXPECT_EQ(ext.minX, 24 * 32);
    EXPECT_EQ(ext.minY, 24 * 32);
}

TEST_F(ExportFormTest, CancellingTheSizeFormWritesNothingAndMovesNothing) {
    chooseSaveFile = [&](const QString&, const QString&, const QString&, const QString&) -> std::optional<QString> {
        return dir.Path(QStringLiteral("out.bmp"));
    };
    askBitmapSize = [](const QString&, double) -> std::optional<QSize> { return std::nullopt; };
    auto form = MakeWithPlan({writer::Line({3200, 3200}, {9600, 6400}, 0, 3)});
    const ExtentBox before = MeasurePlanExtent(form->Navigator().Drawing(), Current(*form));
    form->Menus().exportBmp->trigger();
    EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("out.bmp"))));
    EXPECT_EQ(MeasurePlanExtent(form->Navigator().Drawing(), Current(*form)), before);
}

TEST(BitmapSizeForm, TheFieldsFollowEachOther) {
    BitmapSizeForm form(QStringLiteral("Select the size of the jpg file"), 2.0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Bitmap Size"));
    EXPECT_EQ(form.WidthField()->value(), 800);
    EXPECT_EQ(form.HeightField()->value(), 400);
    form.WidthField()->setValue(1000);
    EXPECT_EQ(form.HeightField()->value(), 500);
    form.HeightField()->setValue(300);
    EXPECT_EQ(form.WidthField()->value(), 600);
    EXPECT_EQ(form.Chosen(), QSize(600, 300));
    form.show();
    QTest::mouseClick(form.AcceptButton(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace krvvu
