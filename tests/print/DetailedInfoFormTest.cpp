// The print scale information under the off-screen platform: its captions
// from the setup's choices, the What If? results following the ratio and the
// orientation, and the presets following the ratio only once it has been
// activated.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include "print/DetailedInfoForm.h"

namespace krvvu {
namespace {

// A 40 by 30 foot plan on Letter at 600 dpi, margins 0.8 inch.
PrintScaleInfoSource FortyByThirty(bool metric) {
    PrintScaleInfoSource s;
    s.metricMode = metric;
    s.ratio = 48;
    s.portrait = true;
    s.planFileName = QStringLiteral("/Plans/Ranch House.PLN");
    s.paperName = QStringLiteral("Letter");
    s.inputs.printer = {4800, 6300, 600, 600, 5100, 6600, 150, 150};
    s.inputs.metricMode = false;  // the plan's size is given in inches either way
    s.inputs.extent = {0, 0, 480 * 32, 360 * 32};
    s.geometry = RecomputeGeometry(s.inputs, 48);
    s.lengthOptions.metricMode = false;
    s.presetEnabled = {true, true, true, false, true};
    s.presetChecked = {true, false, false, false, false};
    return s;
}

QStringList Results(const DetailedInfoForm& f) {
    QStringList lines;
    for (int i = 0; i < f.Results()->count(); ++i) lines << f.Results()->item(i)->text();
    return lines;
}

TEST(DetailedInfoForm, CaptionsShowTheSetupsChoices) {
    DetailedInfoForm form(FortyByThirty(false));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Detailed Printing Information"));
    EXPECT_EQ(form.ScaleCaption()->text(), QStringLiteral(" Current Print Scale:   1/4\" per Foot"));
    EXPECT_EQ(form.PlanCaption()->text(), QStringLiteral(" Plan Info for: /plans/ranch house.pln"));
    EXPECT_EQ(form.PaperCaption()->text(), QStringLiteral("Selected Paper Size:    Letter     (Portrait mode)"));
    const QStringList info = form.InfoLines()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(info.size(), 5);
    EXPECT_EQ(info[0], QStringLiteral("Paper Width:  8.5\""));
    EXPECT_EQ(info[1], QStringLiteral("Paper Height: 11.0\""));
    EXPECT_TRUE(info[2].startsWith(QStringLiteral("Plan Width:    40'"))) << info[2].toStdString();
    EXPECT_TRUE(info[3].startsWith(QStringLiteral("Plan Height:   30'"))) << info[3].toStdString();
    EXPECT_EQ(form.RatioCaption()->text(), QStringLiteral("1\" : 48\""));
    EXPECT_TRUE(form.PresetButton(0)->isChecked());
    EXPECT_FALSE(form.PresetButton(3)->isEnabled());
    EXPECT_TRUE(form.PortraitButton()->isChecked());
}

TEST(DetailedInfoForm, WhatIfFollowsRatioAndOrientation) {
    struct Row {
        bool metric, portrait;
        QStringList lines;
    };
    const Row rows[] = {
        {false, true, {"Width:  11.59\"", "Height: 9.09\""}},
        {false, false, {"Width:  9.09\"", "Height: 11.59\""}},
        {true, true, {"Width:  295mm", "Height: 231mm"}},
        {true, false, {"Width:  231mm", "Height: 295mm"}},
    };
    for (const Row& r : rows) {
        DetailedInfoForm form(FortyByThirty(r.metric));
        (r.portrait ? form.PortraitButton() : form.LandscapeButton())->click();
        EXPECT_EQ(Results(form), r.lines) << r.metric << r.portrait;
    }
    DetailedInfoForm form(FortyByThirty(false));
    form.RatioEntry()->setValue(96);  // half the size: 5 by 3.75 inches
    EXPECT_EQ(Results(form), (QStringList{"Width:  6.59\"", "Height: 5.34\""}));
    EXPECT_EQ(form.RatioCaption()->text(), QStringLiteral("1\" : 96\""));
}

TEST(DetailedInfoForm, PresetsFollowTheRatioOnceActivated) {
    DetailedInfoForm form(FortyByThirty(false));
    // Before the first activation the setup's checked preset stays.
    form.RatioEntry()->setValue(96);
    EXPECT_TRUE(form.PresetButton(0)->isChecked());
    form.show();
    ASSERT_TRUE(form.Activated());
    const int n = PresetN(2, false);
    form.PresetButton(2)->click();
    EXPECT_EQ(form.RatioEntry()->value(), n);
    for (int i = 0; i < kPresetCount; ++i) {
        if (i == 3) continue;  // disabled: keeps its state
        EXPECT_EQ(form.PresetButton(i)->isChecked(), PresetN(i, false) == n) << i;
    }
}

}  // namespace
}  // namespace krvvu
