// The print scale information's texts: the paper a ratio needs in both
// measuring modes and orientations, and long plan names shortened.
#include <gtest/gtest.h>

#include "print/PrintScaleInfo.h"

namespace krvvu {
namespace {

TEST(PrintScaleInfo, MinimumPaperForA40By30FootPlan) {
    // 480 by 360 inches of plan at 1:48 print 10 by 7.5 inches.
    GeometryInputs in;
    in.printer = {6000, 7800, 600, 600, 6375, 8250, 187, 225};
    in.extent = {0, 0, 480 * 32, 360 * 32};
    const PrintedSize printed = WhatIfSize(in, 48);
    ASSERT_NEAR(printed.w, 10.0, 1e-9);
    ASSERT_NEAR(printed.h, 7.5, 1e-9);
    const PageMargins margins{0.8, 0.8, 0.8, 0.8};
    struct Row {
        bool metric, portrait;
        const char* width;
        const char* height;
    };
    const Row rows[] = {
        {false, true, "Width:  11.59\"", "Height: 9.09\""},
        {false, false, "Width:  9.09\"", "Height: 11.59\""},
        // 11.6 and 9.1 inches are 294.64 and 231.14 mm.
        {true, true, "Width:  295mm", "Height: 231mm"},
        {true, false, "Width:  231mm", "Height: 295mm"},
    };
    for (const Row& r : rows) {
        const auto lines = MinimumPaperLines(printed, margins, r.metric, r.portrait);
        EXPECT_EQ(lines[0], QString::fromLatin1(r.width)) << r.metric << r.portrait;
        EXPECT_EQ(lines[1], QString::fromLatin1(r.height)) << r.metric << r.portrait;
    }
}

TEST(PrintScaleInfo, LongPlanNamesKeepTheirStartAndFileName) {
    const QString folder = QStringLiteral("/Home/Reader/") + QString(70, QLatin1Char('d'));
    const QString name = folder + QStringLiteral("/House Plan.PLN");
    const QString shown = ShortenedPlanName(name);
    EXPECT_EQ(shown.size(), 90);
    EXPECT_EQ(shown, name.toLower().left(90 - 14 - 3) + QStringLiteral("...house plan.pln"));
    // Short names are only lower-cased.
    EXPECT_EQ(ShortenedPlanName(QStringLiteral("/Plans/A.pln")), QStringLiteral("/plans/a.pln"));
    const QString ninety = QString(90, QLatin1Char('x'));
    EXPECT_EQ(ShortenedPlanName(QStringLiteral("/tmp/") + ninety + QStringLiteral("")), ninety);
    EXPECT_EQ(ShortenedPlanName(ninety), ninety);
}

}  // namespace
}  // namespace krvvu
