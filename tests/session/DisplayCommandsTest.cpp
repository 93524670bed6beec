// Drawing mode, distance format, text scaling and the title texts.
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/PlanSet.h"
#include "plan/Prompter.h"
#include "session/DisplayCommands.h"
#include "session/ViewNavigator.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

// Every test starts with a startup plan, units set up for USA mode and a navigator over a fixed
// 700 by 400 view host.
class DisplayCommandsTest : public ::testing::Test {
protected:
    DisplayCommandsTest() {
        // The startup plan is created before the units are set up, with false meaning USA mode, as
        // the first test's comment shows.
        plans.CreateStartupPlan(state);
        SetUpUnits(false, nav);
    }
    QString Ini(const QString& section, const QString& key) const {
        return IniReader(ini).ReadString(section, key, QStringLiteral("<none>"));
    }
    test::TempFolder dir;
    // This initialiser uses dir, which is declared above it; members are built in declaration
    // order.
    QString ini = dir.Path(QStringLiteral("krvvu.ini"));
    PlanSet plans;
    ActivePlanState state;
    FixedViewHost host{QSize(700, 400)};
    Settings settings;
    DrawContext ctx;
    // The navigator keeps references to the members declared before it, so it must stay declared
    // after them.
    ViewNavigator nav{ctx, plans, state, host, settings};
    ScriptedPrompter prompter;
};

TEST_F(DisplayCommandsTest, ModeSwitchAsksAndSetsTheUnitsUp) {
    EXPECT_FALSE(SwitchDrawingMode(false, prompter, nav, ini));  // already USA: no question
    EXPECT_TRUE(prompter.Log().empty());

    // With convertDims set and the answer No, the mode stays USA, the call returns false and
    // nothing is written to the ini.
    nav.View().convertDims = true;
    prompter.Push(BtnNo);
    EXPECT_FALSE(SwitchDrawingMode(true, prompter, nav, ini));
    EXPECT_FALSE(nav.View().metricMode);
    EXPECT_TRUE(prompter.Texts().last().startsWith(
        QStringLiteral("Switching between Metric drawing mode and USA drawing mode changes the screen resolution")));
    EXPECT_TRUE(prompter.Texts().last().endsWith(QStringLiteral("Do you want to switch modes?\r\n\r\n\r\n")));
    EXPECT_EQ(Ini(QStringLiteral("DIMENSIONS"), QStringLiteral("Metric Mode")), QStringLiteral("<none>"));

    prompter.Push(BtnYes);
    // On Yes, metric mode turns on, convertDims is cleared, the reference zoom and zoom divisor
    // become 25, and the mode is saved as "1".
    EXPECT_TRUE(SwitchDrawingMode(true, prompter, nav, ini));
    const ViewState& v = nav.View();
    EXPECT_TRUE(v.metricMode);
    EXPECT_FALSE(v.convertDims);
    EXPECT_EQ(v.referenceZoom, 25);
    EXPECT_EQ(v.zoomDivisor, 25);
    // With offsetRulers left as constructed, the metric ruler zero lands at (10, 10).
    EXPECT_EQ(v.rulerZero, (PlanPoint{10, 10}));
    EXPECT_EQ(nav.Table().Zoom(5), 100);
    EXPECT_EQ(nav.ZoomStepValue(), 25);
    EXPECT_EQ(Ini(QStringLiteral("DIMENSIONS"), QStringLiteral("Metric Mode")), QStringLiteral("1"));

    // With offsetRulers off, switching back puts the ruler zero at the origin, and the USA zoom
    // divisor is 32.
    settings.offsetRulers = false;
    prompter.Push(BtnYes);
    EXPECT_TRUE(SwitchDrawingMode(false, prompter, nav, ini));
    EXPECT_EQ(nav.View().rulerZero, (PlanPoint{0, 0}));
    EXPECT_EQ(nav.View().zoomDivisor, 32);
}

TEST_F(DisplayCommandsTest, F7StepsTheFormatsOfTheSystemShown) {
    struct Row {
        bool metric;
        bool convert;
        quint8 usa;
        quint8 metricUnit;
    };
    // From usaType 3 and metric unit 1, one press each.
    const Row rows[] = {
        {false, false, 0, 1},
        {true, false, 3, 2},
        {false, true, 0, 2},
        {true, true, 0, 2},
    };
    // Every row starts from usaType 3 and metric unit 1. A plain USA view wraps usaType from 3 to
    // 0, and a plain metric view steps the metric unit from 1 to 2. With convertDims set, both
    // step in one press. The resulting usaType is written to the ini on every row, even when
    // unchanged.
    for (const Row& r : rows) {
        nav.View().metricMode = r.metric;
        nav.View().convertDims = r.convert;
        settings.dim.usaType = 3;
        settings.dim.metricUnit = 1;
        CycleDistanceFormat(nav.View(), settings, ini);
        EXPECT_EQ(settings.dim.usaType, r.usa) << r.metric << r.convert;
        EXPECT_EQ(settings.dim.metricUnit, r.metricUnit) << r.metric << r.convert;
        EXPECT_EQ(Ini(QStringLiteral("DIMENSIONS"), QStringLiteral("USA Dim Type")), QString::number(r.usa));
    }
}

TEST_F(DisplayCommandsTest, RevertTextScaling) {
    Settings& s = settings;
    s.textSizeFactor = 150;
    s.maxPrintedTextSize = 20;
    s.minPrintedTextSize = 6;
    s.textScaling = 2;
    nav.View().textScaling = 2;
    // Cancel returns false and leaves the settings as they were, after showing the explanatory
    // question.
    prompter.Push(BtnCancel);
    EXPECT_FALSE(RevertTextScaling(nav.View(), settings, prompter, ini));
    EXPECT_EQ(s.textSizeFactor, 150);
    EXPECT_TRUE(prompter.Texts().last().startsWith(QStringLiteral("A few settings affect text scaling")));

    prompter.Push(BtnYes);
    // Yes resets the factor to 100 and the limits and scaling to 0, in both the settings and the
    // view. The values are written under two sections, PRINTING and GENERAL PREFERENCES.
    EXPECT_TRUE(RevertTextScaling(nav.View(), settings, prompter, ini));
    EXPECT_EQ(s.textSizeFactor, 100);
    EXPECT_EQ(s.maxPrintedTextSize, 0);
    EXPECT_EQ(s.minPrintedTextSize, 0);
    EXPECT_EQ(s.textScaling, 0);
    EXPECT_EQ(nav.View().textScaling, 0);
    EXPECT_EQ(Ini(QStringLiteral("PRINTING"), QStringLiteral("Text Size Factor")), QStringLiteral("100"));
    EXPECT_EQ(Ini(QStringLiteral("GENERAL PREFERENCES"), QStringLiteral("Max Printed Text Size")), QStringLiteral("0"));
    EXPECT_EQ(Ini(QStringLiteral("GENERAL PREFERENCES"), QStringLiteral("Text Scaling")), QStringLiteral("0"));
}

// The title has a leading blank, "ver", four blanks and the plan's base name in lower case, with
// either slash or backslash as separator. Without a file it reads "Unnamed", followed by the
// active layer. Only a count of 1 is singular.
TEST(TitleTexts, TitleCountAndProgramTitle) {
    EXPECT_EQ(WindowTitle(QStringLiteral("Korvane Viewer"), QStringLiteral("1.2.3"),
                          QStringLiteral("C:\\Plans\\House.PLN"), QString()),
              QStringLiteral(" Korvane Viewer ver 1.2.3    house.pln"));
    EXPECT_EQ(WindowTitle(QStringLiteral("T"), QStringLiteral("1.2.3"), QStringLiteral("/home/Ann/Plans/Shop.pln"),
                          QString()),
              QStringLiteral(" T ver 1.2.3    shop.pln"));
    EXPECT_EQ(WindowTitle(QStringLiteral("T"), QStringLiteral("1.2.3"), QString(), QStringLiteral("Walls")),
              QStringLiteral(" T ver 1.2.3    Unnamed          Active Layer: Walls"));
    EXPECT_EQ(ElementCountText(1), QStringLiteral("1 element"));
    EXPECT_EQ(ElementCountText(0), QStringLiteral("0 elements"));
    EXPECT_EQ(ElementCountText(12), QStringLiteral("12 elements"));
    EXPECT_EQ(ProgramTitleFor(QStringLiteral("krvvu")), QStringLiteral("Korvane Viewer"));
    EXPECT_EQ(ProgramTitleFor(QStringLiteral("Krv_Dr")), QStringLiteral("Korvane Pro DV"));
}

}  // namespace
}  // namespace krvvu
