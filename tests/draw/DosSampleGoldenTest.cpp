// The shipped DOS sample plan, converted by the plan reader as the window
// converts it and drawn as the window draws it.
#include <gtest/gtest.h>

#include "DosSamplePlan.h"
#include "FigureLibraries.h"
#include "draw/Golden.h"
#include "draw/canvas/ScreenFontMeasurer.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/render/ExtentMover.h"
#include "plan/FigureRegistry.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

TEST(DosSample, ConvertsToItsCornerAndDrawsAsItsGolden) {
    test::TempFolder dir;
    QString error;
    ASSERT_TRUE(figures::WriteShippedLibraries(dir.Path("Figures"), &error)) << error.toStdString();
    ASSERT_TRUE(writer::WriteFile(dir.Path("DosHouse.Pln"), sample::DosHousePlanBytes()));
    FigureRegistry figures;
    figures.SetFolder(dir.Path("Figures"));
    DrawContext ctx;
    ctx.figures = &figures;

    ScriptedPrompter prompter{BtnYes};
    ScreenFontMeasurer fonts;
    ExtentMover mover(ctx);
    PlanReadEnv env;
    env.prompter = &prompter;
    env.fonts = &fonts;
    env.mover = &mover;
    Plan plan;
    ASSERT_TRUE(ReadPlan(plan, dir.Path("DosHouse.Pln"), env));
    EXPECT_FALSE(dir.Exists("DosHouse.dos"));  // only the window's open keeps a copy
    ASSERT_GT(plan.Count(), 25);
    // Every figure of the sample names a shipped library.
    ASSERT_TRUE(figures.EnsureLoaded());
    for (int i = 0; i < plan.Count(); ++i) {
        const ElementRec& e = plan.At(i).Rec();
        if (e.Task() != TaskFigure) continue;
        const FigureLibrary* lib = figures.Library(e.Pt(0).x);
        ASSERT_NE(lib, nullptr) << "library " << e.Pt(0).x;
    }
    // Moved so that what is drawn starts at (24, 24), measured at the zoom
    // the view starts with.
    ctx.layers = &plan.Layers();
    const ExtentBox extent = MeasurePlanExtent(ctx, plan);
    EXPECT_EQ(extent.minX, 24);
    EXPECT_EQ(extent.minY, 24);

    // A margin of 16 pixels shows the dimension texts above and left of the plan.
    ctx.view.viewOrigin = {-16, -16};
    const QImage drawn = test::DrawBothWays(500, 430, [&](Canvas& c) {
        DrawContext drawing = ctx;
        drawing.mainCanvas = &c;
        RepaintView(drawing, &plan, c);
    });
    // Texts may move single pixels between font engine versions.
    EXPECT_TRUE(test::MatchesGolden(drawn, "dos/dos-house.png", {0, 60}));
}

}  // namespace
}  // namespace krvvu
