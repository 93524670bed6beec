// The detailed preview: the page's layout at its zoom, the first zoom, the
// text size factor group, "Set Text Limits" with its question, and the page
// drawn with the texts at the preview's share of their printed size.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrinter>
#include <QRadioButton>

#include "PdfMeasure.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"
#include "print/DetailForm.h"
#include "print/DetailLayout.h"
#include "print/PrinterJob.h"
#include "print/TextLimitedForm.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace krvvu {
namespace {

namespace w = writer;

TEST(DetailLayout, FirstZoomAndSheetAtTheZoom) {
    EXPECT_EQ(FirstPreviewZoom(0, 1024), 75);
    EXPECT_EQ(FirstPreviewZoom(0, 640), 50);
    EXPECT_EQ(FirstPreviewZoom(24, 1024), 75);
    EXPECT_EQ(FirstPreviewZoom(25, 640), 25);
    EXPECT_EQ(FirstPreviewZoom(100, 640), 100);

    // Letter at 600 dpi, a plan printing 4 by 2 inches, margins 1 inch, 96 dpi screen.
    PrintGeometry g;
    g.physW = 5100;
    g.physH = 6600;
    g.dpiX = g.dpiY = 600;
    g.planW = 480;
    g.planH = 240;
    g.ratio = 1.0 / 120;
    const PageMargins m{1, 1, 1, 1};
    const DetailLayout half = LayOutDetail(g, m, 0.5, false);
    EXPECT_EQ(half.sheet, QSize(408, 528));  // 8.5 by 11 inches at 48 dpi
    EXPECT_EQ(half.margins, QRect(QPoint(48, 48), QPoint(359, 479)));
    EXPECT_EQ(half.plan, QRect(48, 48, 192, 96));
    const DetailLayout centred = LayOutDetail(g, m, 0.5, true);
    EXPECT_EQ(centred.plan, QRect(48 + (312 - 192) / 2, 48 + (432 - 96) / 2, 192, 96));

    // The zoom comes down until the picture is at least the plan's size.
    const DetailZoom z = DetailZoomFor({0, 0, 15360, 7680}, QSize(192, 96));
    EXPECT_EQ(z.picture, QSize(15360 / z.divisor, 7680 / z.divisor));
    EXPECT_GE(z.picture.width(), 192);
    EXPECT_LT(15360 / (z.divisor + 1), 192);
}

class DetailFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        printer = OpenPrinter({dir.Path("out.pdf"), {}, QStringLiteral("Letter"), PaperOrientation::Portrait}, &error);
        ASSERT_TRUE(printer) << error.toStdString();
        settings.previewSizeFactor = 50;
        settings.maxPrintedTextSize = 20;
        plan.Add(w::Rectangle({0, 0}, {3200, 3200}));
        plan.Add(w::MeasuredText({320, 320}, "Hall", 12, 16));
    }
    std::unique_ptr<DetailForm> Open(QWidget* parent = nullptr) {
        DetailEnv env;
        env.plan = &plan;
        env.settings = &settings;
        env.iniPath = dir.Path("krvvu.ini");
        env.prompter = &prompter;
        env.printer = printer.get();
        env.geometry.physW = 5100;
        env.geometry.physH = 6600;
        env.geometry.dpiX = env.geometry.dpiY = 600;
        env.geometry.planW = env.geometry.planH = 100;
        env.geometry.ratio = 0.05;
        env.geometry.sx = env.geometry.sy = 600.0 * 0.05 / 32;
        env.extent = {0, 0, 3200, 3200};
        env.runTextLimits = [this](TextLimitedForm& form) {
            ++limitForms;
            form.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        };
        return std::make_unique<DetailForm>(env, parent);
    }
    test::TempFolder dir;
    std::shared_ptr<QPrinter> printer;
    Settings settings;
    Plan plan;
    ScriptedPrompter prompter;
    int limitForms = 0;
};

TEST_F(DetailFormTest, ZoomAndTextFactorAreKept) {
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Detailed Preview"));
    EXPECT_EQ(form->Page().size(), QSize(408, 528));
    // The plan (a 100-inch square printing 5 inches wide) is drawn on the
    // sheet, centred inside the margins: 5 inches at 48 dpi.
    const QRect ink = test::InkBox(form->Page());
    EXPECT_NEAR(ink.left(), 38 + (408 - 76 - 240) / 2, 1);
    EXPECT_NEAR(ink.top(), 38 + (528 - 76 - 240) / 2, 1);
    EXPECT_NEAR(ink.width(), 240, 2);
    EXPECT_NEAR(ink.height(), 240, 2);
    EXPECT_TRUE(form->TextFactorButton(4)->isChecked());  // 100: " Actual Size"
    form->ZoomBox()->setCurrentIndex(0);
    emit form->ZoomBox()->activated(0);
    EXPECT_EQ(form->Zoom(), 100);
    EXPECT_EQ(form->Page().size(), QSize(816, 1056));
    form->TextFactorButton(7)->click();
    EXPECT_EQ(settings.textSizeFactor, 150);
    const IniReader ini(dir.Path("krvvu.ini"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("OPTIONS"), QStringLiteral("Preview Size Factor"), -1), 100);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PRINTING"), QStringLiteral("Text Size Factor"), -1), 150);
    // A stored factor not in the group shows as the actual size.
    EXPECT_EQ(PreviewTextFactorItem(130), 4);
    EXPECT_EQ(PreviewTextFactorItem(25), 0);
}

TEST_F(DetailFormTest, SetTextLimitsAsksFirstWhenNoTextPassesTheLimit) {
    auto form = Open();
    prompter.Push(BtnNo);
    form->SetTextLimits();  // the 12-point text is below 20: asked, No stops
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_EQ(prompter.Texts()[0], QStringLiteral("No text in this plan will print larger than the current pre-set "
                                                  "limit of 20 pt\r\n\r\nDo you want to change the pre-set limit?"));
    EXPECT_EQ(limitForms, 0);
    prompter.Push(BtnYes);
    form->SetTextLimits();
    EXPECT_EQ(limitForms, 1);
    // With no limit the list opens straight away.
    settings.maxPrintedTextSize = 0;
    form->SetTextLimits();
    EXPECT_EQ(limitForms, 2);
    EXPECT_EQ(prompter.Texts().size(), 2);
}

// The preview comes up over the program's main window, not over the print
// setup it is opened from, and afterwards where the reader left it.
TEST_F(DetailFormTest, ItsPlaceStartsAtTheMainWindowAndIsKept) {
    QWidget mainWindow;
    mainWindow.setGeometry(50, 60, 800, 600);
    QDialog setup(&mainWindow);
    setup.setGeometry(300, 300, 200, 150);
    {
        auto form = Open(&setup);
        EXPECT_EQ(form->geometry(), mainWindow.geometry());
        form->setGeometry(110, 120, 640, 480);
        form->done(DetailForm::DrawingScreen);
    }
    auto again = Open(&setup);
    EXPECT_EQ(again->geometry(), QRect(110, 120, 640, 480));
}

}  // namespace
}  // namespace krvvu
