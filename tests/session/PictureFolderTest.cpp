// The picture browser's view of a folder: which files, in which order, where
// each thumbnail goes, how pictures shrink into it, and the details text.
#include <gtest/gtest.h>

#include "plan/TestFiles.h"
#include "session/PictureFolder.h"

namespace krvvu {
namespace {

TEST(PictureFolder, PicturesOfAnyCaseSortedIgnoringCase) {
    test::TempFolder dir;
    for (const char* name : {"c.txt", "B.bmp", "a.Gif", "d.JPEG", "e.jpg", "f.wmf", "G.EMF", "h.ico", "i.png", "j.gif.txt"})
        ASSERT_TRUE(dir.Write(QLatin1String(name), "x"));
    ASSERT_TRUE(QDir(dir.Root()).mkdir(QStringLiteral("k.bmp")));  // a folder, not a picture
    EXPECT_EQ(PictureFilesOf(dir.Root()),
              (QStringList{QStringLiteral("a.Gif"), QStringLiteral("B.bmp"), QStringLiteral("d.JPEG"),
                           QStringLiteral("e.jpg"), QStringLiteral("f.wmf"), QStringLiteral("G.EMF"),
                           QStringLiteral("h.ico")}));
    EXPECT_TRUE(PictureFilesOf(dir.Path(QStringLiteral("missing"))).isEmpty());
}

TEST(PictureFolder, CellsFlowAcrossThenDown) {
    struct Row {
        int index, width;
        QPoint at;
    };
    // In 340 pixels: 10, 120 and then 230 + 210 > 330, so three cells a row.
    const Row rows[] = {{0, 340, {10, 10}},    {1, 340, {120, 10}}, {2, 340, {230, 10}},
                        {3, 340, {10, 100}},   {5, 340, {230, 100}}, {6, 340, {10, 190}},
                        {1, 200, {10, 100}},  // too narrow for two: one a row
                        {2, 450, {230, 10}}, {3, 450, {340, 10}}, {4, 450, {10, 100}}};
    for (const Row& r : rows)
        EXPECT_EQ(ThumbnailCellPosition(r.index, r.width), r.at) << r.index << " in " << r.width;
}

TEST(PictureFolder, PicturesShrinkIntoTheBoxKeepingTheirAspect) {
    struct Row {
        QSize picture, fitted;
    };
    const Row rows[] = {
        {{50, 30}, {50, 30}},    // fits already
        {{200, 60}, {100, 30}},  // width first
        {{100, 120}, {50, 60}},  // then height
        {{400, 600}, {40, 60}},  // both
        {{1000, 1}, {100, 1}},   // never below a pixel
    };
    for (const Row& r : rows) EXPECT_EQ(FitThumbnail(r.picture), r.fitted) << r.picture.width() << "x" << r.picture.height();
}

TEST(PictureFolder, DetailsAndTooManyTexts) {
    test::TempFolder dir;
    ASSERT_TRUE(dir.Write(QStringLiteral("Sofa.bmp"), QByteArray(1234, 'x')));
    const QString text = PictureDetailsText(QFileInfo(dir.Path(QStringLiteral("Sofa.bmp"))), QSize(64, 32));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 9) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("File Name:   Sofa.bmp"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral(" File Path:  ") + QFileInfo(dir.Root()).absoluteFilePath());
    EXPECT_EQ(lines[3], QStringLiteral(" File Size:  1234 bytes"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral(" File Date:  ")));
    EXPECT_EQ(lines[5], QStringLiteral(" Width:      64 pixels"));
    EXPECT_EQ(lines[6], QStringLiteral(" Height:     32 pixels"));
    EXPECT_TRUE(lines[7].isEmpty() && lines[8].isEmpty());
    EXPECT_EQ(TooManyPicturesText(50),
              QStringLiteral("Too many images in this folder to display. \r50 shown.\rUse the Configure Menu to change "
                             "the setting."));
}

}  // namespace
}  // namespace krvvu
