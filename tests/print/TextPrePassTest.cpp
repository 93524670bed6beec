// The look at a plan's texts before printing: which texts the largest
// printed size lists, in what words, and `Printing` cleared afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "draw/canvas/RecordingCanvas.h"
#include "draw/render/DrawContext.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "print/TextPrePass.h"

namespace krvvu {
namespace {

namespace w = writer;

class TextPrePass : public ::testing::Test {
protected:
    TextPrePass() {
        ctx.view.zoomDivisor = 1;
        ctx.view.textScaling = 1;  // texts print at their point size
        ctx.settings.maxPrintedTextSize = 24;
        ctx.settings.textSizeFactor = 50;  // the look ignores the factor
    }
    std::vector<LimitedText> Survey() {
        RecordingCanvas page({1, 1}, 600);
        return SurveyPlanText(ctx, plan, page);
    }
    DrawContext ctx;
    Plan plan;
};

// The look reduces every printer font to a quarter first: a 120-point text
// counts as 30 points.
TEST_F(TextPrePass, ListsTextsAboveTheLimitAfterTheQuarter) {
    plan.Add(w::MeasuredText({0, 0}, "Living Room", 120, 12));  // 30 pt: listed
    plan.Add(w::Line({0, 0}, {100, 0}));
    plan.Add(w::MeasuredText({0, 500}, "Hall", 90, 12));  // 22.5 pt: not listed
    ElementRec exempt = w::MeasuredText({0, 900}, "Title", 200, 12);
    exempt.SetLnBkColour(kTextSizeExemptMark);
    plan.Add(exempt);                                                   // 50 pt, exempt: listed too
    plan.Add(w::MeasuredText({0, 900}, "Attic", 200, 12, "Upstairs"));  // on a hidden layer
    plan.Layers().AddLayer("Upstairs");
    plan.Layers().SetLayerVisible("Upstairs", false);

    const std::vector<LimitedText> list = Survey();
    std::string lines;
    for (const LimitedText& t : list) lines += t.line + "; ";
    ASSERT_EQ(list.size(), 2u) << lines;
    EXPECT_EQ(list[0].line, "30 pt  Living Room");
    EXPECT_EQ(list[0].index, 0);
    EXPECT_EQ(list[1].line, "50 pt  Title");
    EXPECT_EQ(list[1].index, 3);
    EXPECT_FALSE(ctx.view.printing);
    EXPECT_EQ(ctx.layers, nullptr);
}

TEST_F(TextPrePass, NoLimitOrHiddenTextsListNothing) {
    plan.Add(w::MeasuredText({0, 0}, "Living Room", 400, 12));
    ctx.settings.maxPrintedTextSize = 0;
    EXPECT_TRUE(Survey().empty());
    ctx.settings.maxPrintedTextSize = 24;
    ctx.hideText = true;
    EXPECT_TRUE(Survey().empty());
    ctx.hideText = false;
    EXPECT_EQ(Survey().size(), 1u);
}

}  // namespace
}  // namespace krvvu
