// The Preferences dialog and the colour chooser under the offscreen
// platform: controls filled from the settings, the choices that act at
// once, Cancel, Save with the colour buttons, and the window's menu entry.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "FormFixture.h"
#include "session/ColourChoice.h"
#include "settings/IniFile.h"
#include "viewer/ColourSelForm.h"
#include "viewer/PreferencesForm.h"

namespace krvvu {
namespace {

// Host stub that records what the form asks of it: each cursor value in order, the repaint count
// and the error texts, while cross-hair and picture-storage calls are dropped, so tests can check
// which choices reach the host before Save or Cancel.
struct CountingHost final : PreferencesHost {
    void SetCrossHairs(bool) override {}
    void ApplyPictureStorage(bool) override {}
    void SetDrawingCursor(int v) override { cursors.push_back(v); }
    void RepaintPlan() override { ++repaints; }
    void ShowError(const QString& text) override { errors << text; }
    std::vector<int> cursors;
    int repaints = 0;
    QStringList errors;
};

class PreferencesFormTest : public ::testing::Test {
protected:
    // dir is declared before ini, so the temp folder exists when its path is taken here; the body
    // then points env at this fixture's settings, file and host, and zoomDivisor 32 sets the scale
    // behind the form's sample length.
    PreferencesFormTest() : ini(dir.Path(QStringLiteral("krvvu.ini"))) {
        env.settings = &settings;
        env.iniPath = ini;
        env.view.zoomDivisor = 32;
        env.programTitle = QStringLiteral("Korvane Viewer");
        env.host = &host;
    }
    // Reads a fresh Settings from the ini file, so checks see what Save wrote rather than the
    // in-memory object the form edits.
    Settings Reread() const {
        Settings s;
        LoadAllSettings(s, ini);
        return s;
    }
    // Declaration order matters: dir must come before ini, and settings and host before env takes
    // their addresses.
    test::TempFolder dir;
    QString ini;
    Settings settings;
    CountingHost host;
    PreferencesEnv env;
};

// A stored metricUnit of 2 shows as the second radio item, and a stored text size of 80 is checked
// as item 3; after Save, the file holds unit 2 and size 100, so 80 is rewritten as 100 on the way
// out.
TEST_F(PreferencesFormTest, CentimetresShowAndStayCentimetres) {
    settings.dim.metricUnit = 2;
    settings.textSizeFactor = 80;
    PreferencesForm form(env);
    EXPECT_EQ(form.Tabs()->tabText(form.Tabs()->currentIndex()), QStringLiteral("General"));
    ASSERT_NE(form.Item(QStringLiteral("rgMetricOptions"), 1), nullptr);
    EXPECT_EQ(form.Item(QStringLiteral("rgMetricOptions"), 1)->text(), QStringLiteral("centimeters"));
    EXPECT_TRUE(form.Item(QStringLiteral("rgMetricOptions"), 1)->isChecked());
    EXPECT_TRUE(form.Item(QStringLiteral("rgTextSizeFactor"), 3)->isChecked()) << "80 shows as 100 %";
    form.SaveButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Reread().dim.metricUnit, 2);
    EXPECT_EQ(Reread().textSizeFactor, 100);
}

// A cursor chosen is in use at once and stays so after Cancel; the file
// keeps the old one. A format clicked shows in the sample and is undone by Cancel.
TEST_F(PreferencesFormTest, CancelKeepsTheCursorButNotTheFormat) {
    PreferencesForm form(env);
    const QString before = form.Sample()->text();
    EXPECT_EQ(before, QStringLiteral(" 8' 4\" ")) << "100 pixels at 32 units a pixel, feet and inches";
    form.findChild<QComboBox*>(QStringLiteral("cbDrawingCursor"))->setCurrentIndex(2);  // Arrow
    // Index 2 reaches the host as -2 at once, before any Save.
    EXPECT_EQ(host.cursors, std::vector<int>{-2});
    form.Item(QStringLiteral("rgUsaOptions"), 1)->click();  // inches and fractions
    // A format click goes straight into the shared settings (usaType 0 to 1), which is why the
    // sample text changes before Save.
    EXPECT_EQ(settings.dim.usaType, 1);
    EXPECT_NE(form.Sample()->text(), before);
    form.Item(QStringLiteral("rgMetricOptions"), 2)->click();  // metres
    EXPECT_TRUE(form.Sample()->text().contains(QLatin1Char('m'))) << form.Sample()->text().toStdString();

    // Cancel puts usaType and metricUnit back to 0 but leaves drawingCursor at -2, and the missing
    // key shows the file was never written.
    form.CancelButton()->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(settings.drawingCursor, -2);
    EXPECT_EQ(settings.dim.usaType, 0);
    EXPECT_EQ(settings.dim.metricUnit, 0);
    EXPECT_FALSE(IniReader(ini).HasKey(QStringLiteral("CURSORS"), QStringLiteral("Drawing Cursor")));
}

// The chooser stub records the colour offered and returns a dark grey whose three channels are all
// 0x20, so the style sheet reads rgb(32, 32, 32) whatever the byte order; the form picks white
// text for it and black text for the light colour below.
TEST_F(PreferencesFormTest, ColourButtonsShowTheColourAndSaveIt) {
    std::vector<int> offered;
    env.chooseColour = [&](int current) -> std::optional<int> {
        offered.push_back(current);
        return 0x00202020;  // dark: white text
    };
    PreferencesForm form(env);
    auto* outline = form.findChild<QPushButton*>(QStringLiteral("btnWindowOutlineColor"));
    ASSERT_NE(outline, nullptr);
    outline->click();
    // The button offers the current setting as the starting colour.
    EXPECT_EQ(offered, std::vector<int>{settings.windowOutlineColour});
    EXPECT_TRUE(outline->styleSheet().contains(QStringLiteral("rgb(32, 32, 32)"))) << outline->styleSheet().toStdString();
    EXPECT_TRUE(outline->styleSheet().contains(QStringLiteral("color: white")));
    env.chooseColour = [](int) -> std::optional<int> { return 0x00C0FFC0; };
    // A second form on the same env checks the text colour for a light choice; it is never saved,
    // so only the outline colour from the first form reaches the file.
    PreferencesForm light(env);
    light.findChild<QPushButton*>(QStringLiteral("btnWindowColor"))->click();
    EXPECT_TRUE(light.findChild<QPushButton*>(QStringLiteral("btnWindowColor"))
                    ->styleSheet()
                    .contains(QStringLiteral("color: black")));

    // Save on the first form reports changed window colours and writes the new outline colour both
    // to settings and to the file.
    form.SaveButton()->click();
    EXPECT_TRUE(form.WindowColoursChanged());
    EXPECT_EQ(settings.windowOutlineColour, 0x00202020);
    EXPECT_EQ(Reread().windowOutlineColour, 0x00202020);
}

// Choosing #000080 from the basic colours: the colour number, and the code
// on top of a recent list that replaces the file's eleven ignored lines.
TEST(ColourSelFormTest, ChoosingABasicColourUpdatesTheRecentList) {
    // The recent file is prefilled with eleven codes, yet the form's list equals the defaults, so
    // the file content is not used; after the choice, the written file holds twelve codes, the
    // choice first and the first default second.
    test::TempFolder dir;
    const QString recent = dir.Path(QLatin1String(kRecentColoursFile));
    ASSERT_TRUE(dir.Write(QLatin1String(kRecentColoursFile), "#111111\n#222222\n#333333\n#444444\n#555555\n#666666\n"
                                                             "#777777\n#888888\n#999999\n#AAAAAA\n#BBBBBB\n"));
    ColourSelForm form(recent);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select a Color"));
    EXPECT_EQ(form.Recent(), DefaultRecentColours());

    // The cell at index 4 of the basic row is the navy one; its centre is used for hover and
    // click. The explicit MouseMove with no buttons held is sent straight to the row so the hover
    // read-outs update.
    const QPoint navy = form.BasicRow()->Cells()[4].area.center();
    QTest::mouseMove(form.BasicRow(), navy);
    QMouseEvent move(QEvent::MouseMove, QPointF(navy), form.BasicRow()->mapToGlobal(QPointF(navy)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.BasicRow(), &move);
    // #000080 has 0x80 in its blue byte, and the number 0x00800000 carries that byte in bits 16 to
    // 23, so the number stores blue highest and red lowest.
    EXPECT_EQ(form.CodeLabel()->text(), QStringLiteral("#000080"));
    EXPECT_EQ(form.NumberLabel()->text(), QString::number(0x00800000));
    // F12 empties the number read-out while the code stays shown.
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_TRUE(form.NumberLabel()->text().isEmpty());

    // A click on the hovered cell accepts the dialog with the same number and writes the recent
    // file.
    QTest::mouseClick(form.BasicRow(), Qt::LeftButton, Qt::NoModifier, navy);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Colour(), 0x00800000);
    const QStringList written = ReadRecentColours(recent);
    ASSERT_EQ(written.size(), 12);
    EXPECT_EQ(written.first(), QStringLiteral("#000080"));
    EXPECT_EQ(written[1], DefaultRecentColours().first());
}

// Escape rejects with no colour and creates no recent file, so nothing is written unless a colour
// is chosen.
TEST(ColourSelFormTest, EscapeClosesWithoutAColour) {
    test::TempFolder dir;
    ColourSelForm form(dir.Path(QLatin1String(kRecentColoursFile)));
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.Colour().has_value());
    EXPECT_FALSE(dir.Exists(QLatin1String(kRecentColoursFile)));
}

// The Start up tab's launchers: the autostart one only after Yes to the
// question; each button says what it did.
TEST_F(PreferencesFormTest, StartUpTabMakesAndRemovesLaunchers) {
    // Answers are used in order: Ok to the desktop message, Cancel to the first autostart
    // question, Yes to the second, then Ok to the created and removed messages, which is the five
    // texts checked below.
    ScriptedPrompter prompter{BtnOk, BtnCancel, BtnYes, BtnOk, BtnOk};
    env.prompter = &prompter;
    env.places.desktop = dir.Path(QStringLiteral("Desktop"));
    env.places.autostart = dir.Path(QStringLiteral("autostart"));
    env.program = {dir.Path(QStringLiteral("krvvu")), QStringLiteral("krvvu"), QStringLiteral("Korvane Viewer")};
    PreferencesForm form(env);
    auto* place = form.findChild<QComboBox*>(QStringLiteral("cbIconLocation"));
    auto* create = form.findChild<QPushButton*>(QStringLiteral("btnCreateIcon"));
    auto* remove = form.findChild<QPushButton*>(QStringLiteral("btnRemoveIcon"));
    ASSERT_TRUE(place && create && remove);
    EXPECT_TRUE(create->isEnabled());

    // The form starts on the desktop entry, so the first click makes Desktop/krvvu.desktop with no
    // question asked.
    create->click();  // the desktop
    EXPECT_TRUE(dir.Exists(QStringLiteral("Desktop/krvvu.desktop")));
    // Index 2 selects the autostart place, where each create first asks StartupShortcutQuestion.
    place->setCurrentIndex(2);
    create->click();  // Cancel: nothing made
    EXPECT_FALSE(dir.Exists(QStringLiteral("autostart/krvvu.desktop")));
    create->click();  // Yes
    EXPECT_TRUE(dir.Exists(QStringLiteral("autostart/krvvu.desktop")));
    remove->click();
    EXPECT_FALSE(dir.Exists(QStringLiteral("autostart/krvvu.desktop")));
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("Icon created on the Desktop"), StartupShortcutQuestion(env.program),
                           StartupShortcutQuestion(env.program), QStringLiteral("Icon created in the Startup folder"),
                           QStringLiteral("Icon removed from the Startup folder")}));

    // With no desktop path, a new form, which again starts on the desktop entry, reports "Error
    // creating icon" instead of making a file.
    env.places.desktop.clear();
    PreferencesForm nowhere(env);
    nowhere.findChild<QPushButton*>(QStringLiteral("btnCreateIcon"))->click();
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("Error creating icon"));
}

class PreferencesCommandTest : public test::FormFixture {};

// Plan files are registered with the desktop once, on the first run.
TEST_F(PreferencesCommandTest, TheFirstRunRegistersPlanFiles) {
    // Each Make builds a window, and the second one leaves the registration count at 1.
    Make()->close();
    EXPECT_EQ(fileTypeRegistrations, 1);
    Make()->close();
    EXPECT_EQ(fileTypeRegistrations, 1);
}

// Options > Preferences hands the dialog the window's own settings and
// file; saving there changes what the window draws with.
TEST_F(PreferencesCommandTest, TheMenuEntryOpensTheDialogOnTheWindowsSettings) {
    auto form = Make();
    QAction* entry = form->Menus().preferences;
    ASSERT_TRUE(entry->isEnabled());
    bool ran = false;
    // The hook is read when the command runs; the fixture's window has none,
    // so drive the dialog through a second window built with one.
    ViewerOptions o;
    // The second window shares the fixture's folders and prompter, so it reads and writes the same
    // settings file that is checked below.
    o.folders = folders;
    o.prompter = &prompter;
    o.shiftHeld = [] { return true; };
    o.registerFileType = [] {};
    // The hook receives the env the window builds, checks its file and title, flips the
    // cross-hairs box and saves, so the window must pick up the saved settings afterwards.
    o.runPreferences = [&](const PreferencesEnv& env) {
        ran = true;
        EXPECT_EQ(env.iniPath, folders.settingsFile);
        EXPECT_EQ(env.programTitle, QStringLiteral("Korvane Viewer"));
        PreferencesForm dialog(env);
        dialog.findChild<QAbstractButton*>(QStringLiteral("cbCrossHairs"))->click();
        dialog.SaveButton()->click();
    };
    MainForm window(o);
    window.RunStartupChoice();
    const bool hairsBefore = window.UserSettings().useCrossHairs;
    window.Menus().preferences->trigger();
    EXPECT_TRUE(ran);
    EXPECT_EQ(window.UserSettings().useCrossHairs, !hairsBefore);
    EXPECT_EQ(window.Hairs().crossHairsOn, !hairsBefore);
    // The default passed is the old value, so a key that was never written would read back
    // hairsBefore and fail; only a written flip passes.
    EXPECT_EQ(IniReader(folders.settingsFile).ReadBool(QStringLiteral("GENERAL PREFERENCES"),
                                                        QStringLiteral("Use Cross Hairs"), hairsBefore),
              !hairsBefore);
}

}  // namespace
}  // namespace krvvu
