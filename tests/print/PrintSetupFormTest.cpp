// The print setup dialog under the off-screen platform: presets that do not
// fit are disabled, the ratio entry cannot go below the fill scale after a
// paper or orientation change, margins are pulled back, activation returns
// to the fill scale, the preview, closing, and a print through the
// injected print dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "PdfMeasure.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"
#include "print/DetailForm.h"
#include "print/DetailedInfoForm.h"
#include "print/PrintSetupForm.h"
#include "print/PrinterJob.h"
#include "print/TextLimitedForm.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakeCatalog.h"
#include "support/RequireTool.h"

namespace krvvu {
namespace {

namespace w = writer;

class PrintSetupFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        printer = OpenPrinter({dir.Path("out.pdf"), {}, QStringLiteral("Letter"), PaperOrientation::Portrait}, &error);
        ASSERT_TRUE(printer) << error.toStdString();
        settings.usePrintPreview = true;
        settings.centerPrintedPlan = true;
        // These cases are the setup without the print manager (its own
        // cases are in PrintManagerSetupTest).
        settings.usePrinterManager = false;
        // 40 by 20 feet, its corner away from the origin: 480 in of plan in
        // 6.9 in of room on Letter is 1:70.
        plan.Add(w::Rectangle({320, 640}, {320 + 15360, 640 + 7680}));
    }

    std::unique_ptr<PrintSetupForm> Open() {
        PrintSetupEnv env;
        env.plan = &plan;
        env.settings = &settings;
        env.iniPath = dir.Path("krvvu.ini");
        env.printer = printer.get();
        env.prompter = &prompter;
        env.viewPicture = QImage(200, 100, QImage::Format_RGB32);
        env.viewPicture.fill(Qt::red);
        env.planScreenRect = QRect(0, 0, 190, 90);
        env.runPrintDialog = [this](QPrinter&) {
            ++printDialogs;
            return acceptPrint;
        };
        env.runPageSetup = [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::A4)); };
        env.runTextLimits = runTextLimits;
        env.runScaleInformation = runScaleInformation;
        env.runDetailedPreview = runDetailedPreview;
        env.openPreviewAtOnce = previewAtOnce;
        env.catalog = &catalog;
        env.ctx.view.textScaling = textScaling;
        auto form = std::make_unique<PrintSetupForm>(env);
        form->resize(800, 600);
        form->show();
        form->Activate();
        return form;
    }

    test::TempFolder dir;
    std::shared_ptr<QPrinter> printer;
    Settings settings;
    Plan plan;
    ScriptedPrompter prompter;
    test::FakeCatalog catalog;
    int printDialogs = 0;
    bool acceptPrint = true;
    std::function<int(TextLimitedForm&)> runTextLimits;
    std::function<void(DetailedInfoForm&)> runScaleInformation;
    std::function<int(DetailForm&)> runDetailedPreview;
    bool previewAtOnce = false;
    int textScaling = 0;
};

TEST_F(PrintSetupFormTest, PresetsAndTheRatioFloorFollowThePaper) {
    auto form = Open();
    struct Step {
        const char* what;
        std::function<void()> act;
        int fitN;
        std::array<bool, 5> presets;
    };
    const Step steps[] = {
        // 10 in wide at 1/4" per foot: more than 6.9 in of room.
        {"portrait", [] {}, 70, {false, true, true, true, true}},
        // On its side the room is 9.4 in wide: 480 / 9.4 is 1:51.
        {"landscape", [&] { form->LandscapeButton()->click(); }, 51, {false, true, true, true, true}},
        // 11 in less 6.8 in of margins: 480 / 4.2 is 1:114, too small for 1/8" per foot.
        {"wide margins",
         [&] { form->MarginEntry(PrintSetupForm::Left)->setValue(6.0); },
         114,
         {false, false, true, true, true}},
        {"portrait again",
         [&] {
             form->MarginEntry(PrintSetupForm::Left)->setValue(0.8);
             form->PortraitButton()->click();
         },
         70,
         {false, true, true, true, true}},
        // A4 through the printer setup: 8.27 in less 1.6 in of margins; 480 / 6.67 is 1:72.
        {"A4", [&] { form->PrinterSetupAction()->trigger(); }, 72, {false, true, true, true, true}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(form->Geometry().fitN, s.fitN) << s.what;
        EXPECT_EQ(form->RatioEntry()->value(), s.fitN) << s.what;
        EXPECT_TRUE(form->FillButton()->isChecked()) << s.what;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(form->PresetButton(i)->isEnabled(), s.presets[size_t(i)]) << s.what << i;
    }
    // After the paper change the floor is the new fill scale.
    EXPECT_EQ(form->PaperCaption()->text(), QStringLiteral("8.3\"  x  11.7\""));
    EXPECT_EQ(form->RatioEntry()->minimum(), 72);
    form->RatioEntry()->setValue(60);
    EXPECT_EQ(form->RatioEntry()->value(), 72);
    EXPECT_EQ(form->Geometry().n, 72);
}

TEST_F(PrintSetupFormTest, ScaleChoicesAndActivation) {
    auto form = Open();
    EXPECT_EQ(form->PresetButton(1)->text(), QStringLiteral("1/8\" per Ft"));
    form->PresetButton(1)->click();
    EXPECT_EQ(form->RatioEntry()->value(), 96);
    EXPECT_EQ(form->Geometry().n, 96);
    EXPECT_NEAR(form->Geometry().sx, 600.0 / 96 / 32, 1e-12);
    EXPECT_TRUE(form->PresetButton(1)->isChecked());
    EXPECT_FALSE(form->FillButton()->isChecked());
    EXPECT_EQ(form->RatioCaption()->text(), QStringLiteral("1\" : 96\""));
    EXPECT_TRUE(form->ScaleCaption()->text().startsWith(QStringLiteral("Plan Width = ")));
    EXPECT_TRUE(form->ScaleCaption()->text().endsWith(QStringLiteral("     1/8\" per Foot")));
    EXPECT_EQ(form->PaperCaption()->text(), QStringLiteral("8.5\"  x  11.0\""));
    // A ratio between the presets selects none of them.
    form->RatioEntry()->setValue(100);
    EXPECT_FALSE(form->FillButton()->isChecked());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(form->PresetButton(i)->isChecked()) << i;
    // Each activation goes back to filling the paper.
    form->Activate();
    EXPECT_EQ(form->Geometry().n, 70);
    EXPECT_EQ(form->RatioEntry()->value(), 70);
    EXPECT_TRUE(form->FillButton()->isChecked());
}

TEST_F(PrintSetupFormTest, MarginsArePulledBackAndReverted) {
    auto form = Open();
    // 8.5 in across with 0.8 in on the right leaves at most 6.7 in on the left.
    form->MarginEntry(PrintSetupForm::Left)->setValue(8.0);
    EXPECT_NEAR(form->MarginEntry(PrintSetupForm::Left)->value(), 6.7, 1e-9);
    EXPECT_NEAR(form->Margins().left, 6.7, 1e-9);
    form->MarginEntry(PrintSetupForm::Top)->setValue(2.0);
    EXPECT_NEAR(form->Margins().top, 2.0, 1e-9);
    EXPECT_NEAR(form->Geometry().availH, 11.0 - 2.8, 1e-9);
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral(" Revert to Defaults")) b->click();
    }
    EXPECT_EQ(form->Margins(), PageMargins{});
    form->reject();
    // The margins are kept in hundredths of an inch.
    const IniReader ini(dir.Path("krvvu.ini"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PAPER MARGINS"), QStringLiteral("Left"), -1), 80);
}

TEST_F(PrintSetupFormTest, PreviewShowsTheViewOrADottedOutline) {
    auto form = Open();
    const QRect r = form->PreviewPlanRect();
    ASSERT_GT(r.width(), 12);
    EXPECT_EQ(form->PreviewPicture().pixel(r.center()), QColor(Qt::red).rgb());
    form->ShowPreviewAction()->trigger();
    EXPECT_FALSE(settings.usePrintPreview);
    const QImage& picture = form->PreviewPicture();
    EXPECT_EQ(picture.pixel(form->PreviewPlanRect().center()), QColor(Qt::white).rgb());
    int black = 0, white = 0;
    for (int x = r.left(); x < r.right(); ++x) {
        const QRgb p = picture.pixel(x, form->PreviewPlanRect().top());
        black += p == QColor(Qt::black).rgb();
        white += p == QColor(Qt::white).rgb();
    }
    EXPECT_GT(black, 2);  // dotted: black and white along the edge
    EXPECT_GT(white, 2);
    const IniReader ini(dir.Path("krvvu.ini"));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("GENERAL PREFERENCES"), QStringLiteral("Use Print Preview"), true));
}

TEST_F(PrintSetupFormTest, ClosingMovesThePlanBackAndAsksAboutTheTextFactor) {
    settings.textSizeFactor = 90;
    auto form = Open();
    EXPECT_EQ(plan.At(0).Rec().BegPt(), (PlanPoint{0, 0}));  // at its corner while open
    settings.textSizeFactor = 110;
    prompter.Push(BtnNo);
    form->reject();
    EXPECT_EQ(plan.At(0).Rec().BegPt(), (PlanPoint{320, 640}));
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_EQ(prompter.Texts()[0],
              QStringLiteral("You have changed the Printed Text Size factor from 90% to 110%.\r\n\r\n"
                             "Do you want to use the new setting on all future printouts?"));
    EXPECT_EQ(settings.textSizeFactor, 90);

    // A plan that reached left of the origin keeps its moved place.
    Plan negative;
    negative.Add(w::Rectangle({-320, 64}, {3200, 3200}));
    plan = std::move(negative);
    auto second = Open();
    second->reject();
    EXPECT_EQ(plan.At(0).Rec().BegPt(), (PlanPoint{0, 0}));
}

TEST_F(PrintSetupFormTest, PrintRunsThePrintDialogThenPrintsOnePage) {
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    auto form = Open();
    acceptPrint = false;
    form->PrintButton()->click();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_FALSE(QFile::exists(dir.Path("out.pdf")));
    acceptPrint = true;
    form->PresetButton(1)->click();  // 1/8" per foot: 5 by 2.5 inches
    form->PrintButton()->click();
    EXPECT_EQ(printDialogs, 2);
    const QImage page = test::RasterisePdf(dir.Path("out.pdf"), 100);
    ASSERT_FALSE(page.isNull());
    const QRect ink = test::InkBox(page);
    EXPECT_NEAR(ink.width(), 500, 1);
    EXPECT_NEAR(ink.height(), 250, 1);
    // Centred in the room inside the margins.
    EXPECT_NEAR(ink.left(), 175, 1);
    EXPECT_NEAR(ink.top(), 425, 1);
    EXPECT_TRUE(prompter.Texts().isEmpty());
}

// The print job looks at the texts first: with a text above the largest
// printed size it shows the list (when "Show Max Printed Form" is on), prints
// what the reader chose, and a Cancel prints nothing and closes the setup.
TEST_F(PrintSetupFormTest, TheJobAsksAboutLimitedTextsAndPrintsTheirChoice) {
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    textScaling = 1;  // texts print at their point size, whatever the scale
    settings.maxPrintedTextSize = 24;
    plan = Plan();
    plan.Add(w::MeasuredText({320, 640}, "HHHH", 120, 12));  // counts as 30 pt: listed
    struct Case {
        bool showForm;
        int answer;   // what the list ends with
        bool exempt;  // the reader exempts the text first
        bool dontShowAgain;
        bool printed;
    };
    const Case cases[] = {
        {true, QDialog::Accepted, false, true, true},    // printed at 24 pt, never asked again
        {false, QDialog::Accepted, false, false, true},  // not asked: 24 pt
        {true, QDialog::Accepted, true, false, true},    // exempted: 120 pt
        {true, QDialog::Rejected, false, false, false},  // nothing printed, the setup closes
    };
    std::vector<int> inkHeights;
    for (const Case& k : cases) {
        plan.At(0).Rec().SetLnBkColour(0);
        settings.showMaxPrintedForm = k.showForm;
        int shown = 0;
        runTextLimits = [&](TextLimitedForm& form) {
            ++shown;
            EXPECT_TRUE(form.DontShowPanel()->isVisibleTo(&form));
            if (k.exempt) form.ExemptButton()->click();
            form.DontShowBox()->setChecked(k.dontShowAgain);
            form.done(k.answer);
            return k.answer;
        };
        QFile::remove(dir.Path("out.pdf"));
        auto form = Open();
        form->PrintButton()->click();
        EXPECT_EQ(shown, k.showForm ? 1 : 0);
        EXPECT_EQ(QFile::exists(dir.Path("out.pdf")), k.printed);
        EXPECT_EQ(form->isVisible(), k.printed);
        EXPECT_TRUE(form->PrintButton()->isEnabled());
        if (k.dontShowAgain) {
            EXPECT_FALSE(settings.showMaxPrintedForm);
        }
        if (k.printed) {
            const QImage page = test::RasterisePdf(dir.Path("out.pdf"), 100);
            ASSERT_FALSE(page.isNull());
            inkHeights.push_back(test::InkBox(page).height());
        }
        form->reject();
    }
    ASSERT_EQ(inkHeights.size(), 3u);
    // Capital letters of 24 points stand about a quarter inch high.
    EXPECT_GT(inkHeights[0], 15);
    EXPECT_LT(inkHeights[0], 30);
    EXPECT_NEAR(inkHeights[1], inkHeights[0], 1);
    // Exempt, the text keeps its 120 points: five times as high.
    EXPECT_NEAR(double(inkHeights[2]) / inkHeights[0], 5.0, 0.5);
}

// "Print Scale Information" opens with the setup's ratio, paper and
// orientation, and what it does there changes nothing in the setup.
TEST_F(PrintSetupFormTest, ScaleInformationStartsFromTheSetupsChoices) {
    int opened = 0;
    runScaleInformation = [&](DetailedInfoForm& info) {
        ++opened;
        EXPECT_EQ(info.RatioEntry()->value(), 96);
        EXPECT_TRUE(info.PresetButton(1)->isChecked());
        EXPECT_TRUE(info.PortraitButton()->isChecked());
        EXPECT_TRUE(info.PaperCaption()->text().contains(QStringLiteral("Letter")))
            << info.PaperCaption()->text().toStdString();
        info.RatioEntry()->setValue(300);
        info.LandscapeButton()->click();
    };
    auto form = Open();
    form->PresetButton(1)->click();
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Print Scale Information")) b->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(form->Geometry().n, 96);
    EXPECT_TRUE(form->PortraitButton()->isChecked());
}

// The window's "Print Preview" opens the detailed preview as soon as the
// setup comes up, once: back in the setup it stays there. Printing from the
// preview then closes the setup.
TEST_F(PrintSetupFormTest, PrintPreviewOpensTheDetailedPreviewAtOnce) {
    std::vector<int> answers;
    int previews = 0;
    runDetailedPreview = [&](DetailForm&) { return answers.at(size_t(previews++)); };

    auto plain = Open();
    QCoreApplication::processEvents();
    EXPECT_EQ(previews, 0);
    plain->reject();

    previewAtOnce = true;
    answers = {DetailForm::ControlScreen, DetailForm::PrintPlan};
    auto form = Open();
    QCoreApplication::processEvents();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(form->isVisible());
    form->Activate();  // the setup comes to the front again
    QCoreApplication::processEvents();
    EXPECT_EQ(previews, 1);

    QAction* again = nullptr;
    for (QAction* a : form->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Print Preview")) again = a;
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->isEnabled());
    again->trigger();
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace krvvu
