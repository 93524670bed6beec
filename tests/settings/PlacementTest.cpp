// Window placements kept in the settings file.
#include <gtest/gtest.h>

#include "plan/TestFiles.h"
#include "settings/IniFile.h"
#include "settings/Placement.h"

namespace krvvu {
namespace {

// One restore case: a label, the file text, and the placement expected back.
struct RestoreCase {
    const char* name;
    const char* file;
    FormPlacement expected;
};

// Each coordinate is checked on its own against the screen size less 30 (994 and 738 here). Past
// that limit it becomes 200, while a negative value is kept. A position that is missing or does
// not parse also becomes 200. A size that is missing or does not parse keeps the current window's.
// When Maximized is set, the rest comes from the current window and the stored keys are ignored.
TEST(Placement, RestoreReadsAndCorrects) {
    // The window as made: 780 x 560 at 10, 20; the screen 1024 x 768.
    const FormPlacement current{false, 10, 20, 780, 560};
    const QSize screen(1024, 768);
    const RestoreCase cases[] = {
        {"nothing stored", "", {false, 200, 200, 780, 560}},
        {"all stored", "[MainForm]\nMaximized=0\nLeft=50\nTop=60\nWidth=700\nHeight=500\n", {false, 50, 60, 700, 500}},
        {"left off screen", "[MainForm]\nLeft=5000\nTop=60\n", {false, 200, 60, 780, 560}},
        {"left at the limit", "[MainForm]\nLeft=994\nTop=738\n", {false, 994, 738, 780, 560}},
        {"left and top past it", "[MainForm]\nLeft=995\nTop=739\n", {false, 200, 200, 780, 560}},
        {"left of the screen stays", "[MainForm]\nLeft=-50\nTop=-40\n", {false, -50, -40, 780, 560}},
        {"huge left", "[MainForm]\nLeft=2147483647\nTop=-2147483648\n", {false, 200, -2147483647 - 1, 780, 560}},
        {"maximized reads nothing else", "[MainForm]\nMaximized=1\nLeft=50\nWidth=5\n", {true, 10, 20, 780, 560}},
        {"malformed values", "[MainForm]\nMaximized=yes\nLeft=abc\nWidth=big\n", {false, 200, 200, 780, 560}},
        {"other window's section", "[LayerForm]\nLeft=50\n", {false, 200, 200, 780, 560}},
    };
    test::TempFolder dir;
    for (const RestoreCase& c : cases) {
        // One file is rewritten for each case, so nothing carries over from the case before.
        ASSERT_TRUE(dir.Write("p.ini", c.file));
        EXPECT_EQ(RestorePlacement(dir.Path("p.ini"), "MainForm", current, screen), c.expected) << c.name;
    }
}

TEST(Placement, SaveWritesTheFiveKeysAndRestoresThem) {
    test::TempFolder dir;
    const QString path = dir.Path("p.ini");
    ASSERT_TRUE(dir.Write("p.ini", "[LayerForm]\nLeft=1\n"));
    const FormPlacement saved{false, 30, 40, 640, 480};
    SavePlacement(path, "MainForm", saved);
    // The new section goes after the other window's section, with its five keys in this order.
    EXPECT_EQ(dir.Read("p.ini"),
              "[LayerForm]\nLeft=1\n[MainForm]\nMaximized=0\nLeft=30\nTop=40\nWidth=640\nHeight=480\n");
    // The read starts from an empty placement, so every value has to come from the file.
    EXPECT_EQ(RestorePlacement(path, "MainForm", FormPlacement{}, QSize(1024, 768)), saved);

    SavePlacement(path, "MainForm", FormPlacement{true, 30, 40, 640, 480});
    // Maximized is stored as an integer that ReadBool reads back as true.
    EXPECT_TRUE(IniReader(path).ReadBool("MainForm", "Maximized", false));
}

}  // namespace
}  // namespace krvvu
