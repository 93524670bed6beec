// The Preferences dialog's logic without its widgets: how settings show in
// the controls, and saving, which writes only what changed (plus the groups
// it always writes) and tells the window what to redo. Also the colour
// chooser's chart, codes and list of recent colours.
#include <gtest/gtest.h>

#include <QFile>

#include "plan/TestFiles.h"
#include "session/ColourChoice.h"
#include "session/Preferences.h"
#include "settings/IniFile.h"

namespace krvvu {
namespace {

// Metric types 0 to 3 show as items 0, 1, 1 and 2. Item 1 maps back to type 2, so type 1 becomes
// type 2 once it passes through the dialog. The other rows give, for each setting value, the item
// it shows as.
TEST(PreferenceChoices, SettingsShowAsTheirItems) {
    struct Row {
        int metricType, metricItem;
    };
    for (const Row r : {Row{0, 0}, Row{1, 1}, Row{2, 1}, Row{3, 2}}) EXPECT_EQ(MetricItem(r.metricType), r.metricItem);
    for (int item = 0; item < 3; ++item) EXPECT_EQ(MetricItem(MetricTypeOfItem(item)), item);
    EXPECT_EQ(MetricTypeOfItem(1), 2);

    struct TextRow {
        bool inlineText, above;
        int item;
    };
    for (const TextRow r : {TextRow{true, false, 0}, TextRow{true, true, 1}, TextRow{false, true, 1},
                            TextRow{false, false, 2}}) {
        // Any setting with above shows as item 1, whatever inlineText is. Item 0 means inline and
        // not above, and item 2 means neither.
        EXPECT_EQ(DimensionTextItem(r.inlineText, r.above), r.item);
    }
    bool inlineText = false, above = true;
    DimensionTextOfItem(0, inlineText, above);
    EXPECT_TRUE(inlineText && !above);
    DimensionTextOfItem(2, inlineText, above);
    EXPECT_TRUE(!inlineText && !above);

    EXPECT_EQ(TextSizeFactorItem(80), TextSizeFactorItem(100));
    EXPECT_EQ(kTextSizeFactors[size_t(TextSizeFactorItem(125))], 125);
    EXPECT_EQ(BoldnessItem(6), 3);
    EXPECT_EQ(BoldnessItem(-4), 0);
    EXPECT_EQ(CursorItem(-2), 2);
    EXPECT_EQ(CursorItem(7), 0);
}

// Logs each window call as one line of text, in order, so a test can compare the whole sequence.
// Errors are kept apart from the calls.
struct RecordingHost final : PreferencesHost {
    void SetCrossHairs(bool on) override { calls << QStringLiteral("hairs %1").arg(on); }
    void ApplyPictureStorage(bool keep) override { calls << QStringLiteral("pictures %1").arg(keep); }
    void SetDrawingCursor(int v) override { calls << QStringLiteral("cursor %1").arg(v); }
    void RepaintPlan() override { calls << QStringLiteral("repaint"); }
    void ShowError(const QString& text) override { errors << text; }
    QStringList calls, errors;
};

class SavePreferencesTest : public ::testing::Test {
protected:
    // The settings file sits in the temporary folder and does not exist until a save writes it.
    SavePreferencesTest() : ini(dir.Path(QStringLiteral("krvvu.ini"))) {}
    // Loads into a fresh Settings, so every value checked comes from the file and not from memory.
    Settings Reread() const {
        Settings s;
        LoadAllSettings(s, ini);
        return s;
    }
    test::TempFolder dir;
    QString ini;
    RecordingHost host;
};

// Saving a dialog nobody touched: a factor of 80 becomes 100 (the group
// shows 100 %), centimetres stay centimetres; the cursor and the dimension
// format are written and applied every time, nothing else is asked of the window.
TEST_F(SavePreferencesTest, UntouchedDialogNormalisesOnlyWhatItCannotShow) {
    Settings s;
    s.textSizeFactor = 80;
    s.dim.metricUnit = 2;
    s.drawingCursor = -4;
    // The values shown are taken straight from s, as an untouched dialog would hold them.
    const PreferencesSaved saved = SavePreferences(PreferenceValuesOf(s), s, ini, host);
    EXPECT_FALSE(saved.error.has_value());
    EXPECT_FALSE(saved.windowColoursChanged);
    // The cursor call comes before the repaint. No cross-hair, picture or colour call is made,
    // because none of those values changed.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("cursor -4"), QStringLiteral("repaint")}));
    const Settings back = Reread();
    EXPECT_EQ(back.textSizeFactor, 100);
    EXPECT_EQ(back.dim.metricUnit, 2);
    EXPECT_EQ(back.drawingCursor, -4);
    const IniReader file(ini);
    // An unchanged value is left out of the file entirely, not written with its old value.
    EXPECT_FALSE(file.HasKey(QStringLiteral("GENERAL PREFERENCES"), QStringLiteral("Use Cross Hairs")));
    EXPECT_FALSE(file.HasKey(QStringLiteral("WINDOW SETTINGS"), QStringLiteral("Window Color")));
}

TEST_F(SavePreferencesTest, ChangesReachTheFileAndTheWindow) {
    Settings s;
    PreferenceValues v = PreferenceValuesOf(s);
    v.windowOutlineColour = 0x00123456;
    v.useCrossHairs = !s.useCrossHairs;
    v.keepBitmapImagesInMemory = !s.keepBitmapImagesInMemory;
    // numbersOnly is the opposite of showMmDesignations, so copying the setting's value into it
    // flips the setting.
    v.numbersOnly = s.showMmDesignations;
    // Item 2 means neither inline nor above the line, as the checks at 500 and 501 show.
    v.dimensionTextItem = 2;
    v.printLineBoldness = 8;
    v.usePrintPreview = !s.usePrintPreview;
    const PreferencesSaved saved = SavePreferences(v, s, ini, host);
    EXPECT_TRUE(saved.windowColoursChanged);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("hairs %1").arg(v.useCrossHairs)));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("pictures %1").arg(v.keepBitmapImagesInMemory)));
    const Settings back = Reread();
    EXPECT_EQ(back.windowOutlineColour, 0x00123456);
    EXPECT_EQ(back.useCrossHairs, v.useCrossHairs);
    EXPECT_EQ(back.keepBitmapImagesInMemory, v.keepBitmapImagesInMemory);
    EXPECT_EQ(back.showMmDesignations, !v.numbersOnly);
    EXPECT_FALSE(back.dim.inlineVertical);
    EXPECT_FALSE(back.dim.aboveLine);
    EXPECT_EQ(back.printLineBoldness, 8);
    EXPECT_EQ(back.usePrintPreview, v.usePrintPreview);
    // The save also updates s, so a fresh read of the file must compare equal to it.
    EXPECT_EQ(s, back) << "what is in memory is what the file says";
}

// A settings file that cannot be written: the first failure is reported,
// and every value chosen is still in use.
TEST_F(SavePreferencesTest, AnUnwritableFileLosesNothingInMemory) {
    Settings s;
    PreferenceValues v = PreferenceValuesOf(s);
    v.textScaling = 2;
    v.clearBackground = !s.clearBackground;
    // The folder named in the path does not exist, so the save cannot create the file.
    const PreferencesSaved saved = SavePreferences(v, s, dir.Path(QStringLiteral("no/such/folder/krvvu.ini")), host);
    ASSERT_TRUE(saved.error.has_value());
    EXPECT_TRUE(saved.error->contains(QStringLiteral("krvvu.ini"))) << saved.error->toStdString();
    // The chosen values are in s even though nothing reached the disk.
    EXPECT_EQ(s.textScaling, 2);
    EXPECT_EQ(s.clearBackground, v.clearBackground);
    EXPECT_TRUE(saved.windowColoursChanged);
}

// Cell i sits at x = 2 + 12 * (i % 16) and y = 2 + 12 * (i / 16), with each cell 10 pixels wide.
// For example, 213 gives (62, 158). The last cell stretches to x = 192. 216 cells fill 13 rows of
// 16 plus 8 cells in the last row.
TEST(ColourChoice, ChartCellsCodesAndGaps) {
    const std::vector<ChartCell> chart = WebSafeChart();
    ASSERT_EQ(chart.size(), 216u);
    struct Row {
        size_t index;
        QRect area;
        const char* code;
    };
    const Row rows[] = {
        {0, QRect(2, 2, 10, 10), "#FFFFFF"},
        {1, QRect(14, 2, 10, 10), "#FFFFCC"},
        {5, QRect(62, 2, 10, 10), "#FFFF00"},
        {6, QRect(74, 2, 10, 10), "#FFCCFF"},
        {16, QRect(2, 14, 10, 10), "#FF9933"},
        {213, QRect(62, 158, 10, 10), "#000066"},
        {214, QRect(74, 158, 10, 10), "#000000"},  // would be #000033
        {215, QRect(QPoint(86, 158), QPoint(192, 167)), "#000000"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(chart[r.index].area, r.area) << r.index;
        EXPECT_EQ(chart[r.index].code, QLatin1String(r.code)) << r.index;
    }
    EXPECT_EQ(ChartCodeAt(chart, {15, 3}), QStringLiteral("#FFFFCC"));
    EXPECT_EQ(ChartCodeAt(chart, {190, 160}), QStringLiteral("#000000"));
    // (12, 3) lies in the 2-pixel gap between cell 0 (x 2 to 11) and cell 1 (x 14 to 23), and
    // (193, 160) is just past the last cell's right edge, so neither point has a code.
    EXPECT_FALSE(ChartCodeAt(chart, {12, 3}).has_value()) << "between two cells";
    EXPECT_FALSE(ChartCodeAt(chart, {193, 160}).has_value());
}

TEST(ColourChoice, CodesAndColourNumbers) {
    // The code's red digits go to the low byte: "#000080" gives 0x00800000, and lower-case hex is
    // read as well. CodeOfColour reverses this, so 0x00CCFF33 gives "#33FFCC".
    EXPECT_EQ(ColourOfCode(QStringLiteral("#000080")), 0x00800000);
    EXPECT_EQ(ColourOfCode(QStringLiteral("#ff0000")), 0xFF);
    EXPECT_EQ(CodeOfColour(0x00800000), QStringLiteral("#000080"));
    EXPECT_EQ(CodeOfColour(0x00CCFF33), QStringLiteral("#33FFCC"));
    // A code is refused without a leading "#", with 5 or 7 digits, or with a non-hex digit.
    for (const char* bad : {"000080", "#00008", "#0000800", "#GG0000", ""})
        EXPECT_FALSE(ColourOfCode(QLatin1String(bad)).has_value()) << bad;
    const QStringList basic = BasicColourCodes();
    ASSERT_EQ(basic.size(), 16);
    EXPECT_EQ(basic[4], QStringLiteral("#000080"));
}

TEST(ColourChoice, RecentListFileAndUpdates) {
    test::TempFolder dir;
    const QString path = dir.Path(QLatin1String(kRecentColoursFile));
    // A missing file, one with 11 lines, or one whose first line lacks "#" all give the default
    // list.
    EXPECT_EQ(ReadRecentColours(path), DefaultRecentColours()) << "no file";
    QStringList eleven = DefaultRecentColours().mid(0, 11);
    ASSERT_TRUE(dir.Write(QLatin1String(kRecentColoursFile), eleven.join(QLatin1Char('\n')).toLatin1() + "\n"));
    EXPECT_EQ(ReadRecentColours(path), DefaultRecentColours()) << "eleven lines";
    QStringList noHash = DefaultRecentColours();
    noHash[0] = QStringLiteral("ff0000");
    ASSERT_TRUE(dir.Write(QLatin1String(kRecentColoursFile), noHash.join(QLatin1Char('\n')).toLatin1() + "\n"));
    EXPECT_EQ(ReadRecentColours(path), DefaultRecentColours()) << "first line without #";

    // A new colour goes in front and the list stays at 12, so the last default drops out.
    const QStringList chosen = WithRecentColour(DefaultRecentColours(), QStringLiteral("#000080"));
    ASSERT_EQ(chosen.size(), 12);
    EXPECT_EQ(chosen.first(), QStringLiteral("#000080"));
    EXPECT_EQ(chosen[1], QStringLiteral("#ff0000"));
    EXPECT_FALSE(chosen.contains(QStringLiteral("#000000"))) << "the last one dropped";
    // A code already in the list, matched ignoring case, leaves the list unchanged. A new code is
    // stored in upper case.
    EXPECT_EQ(WithRecentColour(chosen, QStringLiteral("#FF00ff")), chosen) << "already there, any case";
    EXPECT_EQ(WithRecentColour(chosen, QStringLiteral("#abcdef")).first(), QStringLiteral("#ABCDEF"));

    ASSERT_TRUE(WriteRecentColours(path, chosen));
    EXPECT_EQ(ReadRecentColours(path), chosen);
    // Each of the 12 entries is written with its own line end, and reading the file back gives the
    // same list.
    EXPECT_EQ(dir.Read(QLatin1String(kRecentColoursFile)).count('\n'), 12);
}

}  // namespace
}  // namespace krvvu
