// The picture browser under the offscreen platform: the cells of a folder
// with their limit, selecting, the details of a right click, Accept; and the
// window asking for a picture in place of a missing one while reading a plan.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "FormFixture.h"
#include "plan/PlanWriter.h"
#include "draw/picture/PictureWriter.h"
#include "session/PictureFolder.h"
#include "viewer/GetImageForm.h"

namespace krvvu {
namespace {

void WritePictures(test::TempFolder& dir, const QString& sub, int count) {
    ASSERT_TRUE(QDir(dir.Root()).mkpath(sub));
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(image.save(dir.Path(sub + QStringLiteral("/p%1.bmp").arg(i, 4, 10, QLatin1Char('0'))), "BMP"));
}

TEST(GetImageFormTest, AFolderShowsAtMostTheMaximum) {
    test::TempFolder dir;
    WritePictures(dir, QStringLiteral("many"), 1200);
    WritePictures(dir, QStringLiteral("few"), 60);
    ScriptedPrompter prompter;
    GetImageForm form(dir.Path(QStringLiteral("many")), dir.Root(), prompter);
    EXPECT_EQ(form.Cells().size(), 1000u);
    EXPECT_EQ(prompter.Texts(), QStringList{TooManyPicturesText(1000)});
    form.WaitForThumbnails();
    EXPECT_FALSE(form.Cells().back()->Picture()->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("pnlLoading"))->isVisible());

    form.SetMaximum(50);
    form.ShowFolder(dir.Path(QStringLiteral("few")));
    EXPECT_EQ(form.Cells().size(), 50u);
    EXPECT_EQ(prompter.Texts().last(), TooManyPicturesText(50));
    EXPECT_TRUE(form.DefaultFolderButton()->isEnabled());
    form.DefaultFolderButton()->click();
    EXPECT_EQ(form.Folder(), QDir(dir.Path(QStringLiteral("many"))).absolutePath());
    EXPECT_FALSE(form.DefaultFolderButton()->isEnabled());
}

// a.Gif, B.bmp and c.txt: two cells, a.gif then b.bmp. Accept wants a
// picture; a right click tells about one without choosing it.
TEST(GetImageFormTest, SelectingAndAccepting) {
    test::TempFolder dir;
    QImage image(300, 90, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(dir.Write(QStringLiteral("a.Gif"), GifBytes(image)));
    ASSERT_TRUE(image.save(dir.Path(QStringLiteral("B.bmp")), "BMP"));
    ASSERT_TRUE(dir.Write(QStringLiteral("c.txt"), "not a picture"));
    ScriptedPrompter prompter;
    GetImageForm form(dir.Root(), dir.Root(), prompter);
    form.WaitForThumbnails();
    ASSERT_EQ(form.Cells().size(), 2u);
    EXPECT_EQ(form.Cells()[0]->findChild<QLabel*>(QStringLiteral("lbl0"))->text(), QStringLiteral("a.gif"));
    EXPECT_EQ(form.Cells()[1]->findChild<QLabel*>(QStringLiteral("lbl1"))->text(), QStringLiteral("b.bmp"));
    EXPECT_EQ(form.Cells()[0]->Picture()->pixmap(Qt::ReturnByValue).size(), QSize(100, 30));

    form.AcceptButton()->click();
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("Select an Image First"));
    EXPECT_NE(form.result(), QDialog::Accepted);

    QTest::mouseClick(form.Cells()[1], Qt::RightButton);
    EXPECT_EQ(prompter.Texts().last(),
              PictureDetailsText(QFileInfo(dir.Path(QStringLiteral("B.bmp"))), QSize(300, 90)));
    EXPECT_TRUE(form.NameLine()->text().startsWith(QStringLiteral("Left Click"))) << "a right click chose";

    QTest::mouseClick(form.Cells()[0], Qt::LeftButton);
    EXPECT_EQ(form.NameLine()->text(), dir.Path(QStringLiteral("a.Gif")));
    EXPECT_FALSE(form.Preview()->pixmap(Qt::ReturnByValue).isNull());
    form.AcceptButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Chosen(), QFileInfo(dir.Path(QStringLiteral("a.Gif"))).absoluteFilePath());
}

TEST(GetImageFormTest, AnEmptyFolderSaysSo) {
    test::TempFolder dir;
    ScriptedPrompter prompter;
    GetImageForm form(dir.Path(QStringLiteral("none")), dir.Root(), prompter);
    EXPECT_TRUE(form.Cells().empty());
    EXPECT_EQ(form.Instructions()->text(), QStringLiteral("No images in this folder. Select a new folder."));
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

class MissingPictureTest : public test::FormFixture {};

// Reading a plan whose picture is missing: Yes asks the window for a
// picture, and the element links to the one chosen.
TEST_F(MissingPictureTest, ThePictureChosenReplacesTheMissingOne) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString replacement = dir.Path(QStringLiteral("found.bmp"));
    ASSERT_TRUE(image.save(replacement, "BMP"));
    chosenPicture = replacement;
    prompter.Push(BtnOk);  // no figure libraries in the test's program folder
    prompter.Push(BtnYes);
    auto form = MakeWithPlan({writer::Image({320, 320}, {640, 640}, dir.Path(QStringLiteral("gone.bmp")).toStdString())});
    EXPECT_EQ(picturesAsked, 1) << prompter.Texts().join(QStringLiteral(" | ")).toStdString();
    const Plan& plan = Current(*form);
    ASSERT_EQ(plan.Count(), 1);
    EXPECT_EQ(QString::fromStdString(plan.At(0).Rec().Txt()), replacement);
}

}  // namespace
}  // namespace krvvu
