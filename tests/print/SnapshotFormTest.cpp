// The snapshot's preview window: the page turned and zoomed by the picture's
// shape, the margin form (OK writes, Cancel keeps), the margins and their
// force on paper read back with pdftoppm, the printer setup's orientation,
// and the window's place kept between runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>

#include "PdfMeasure.h"
#include "plan/Prompter.h"
#include "plan/TestFiles.h"
#include "print/PageMarginForm.h"
#include "print/PrinterJob.h"
#include "print/SnapshotForm.h"
#include "support/RequireTool.h"

namespace krvvu {
namespace {

// A snapshot-shaped picture: white with a black frame, so that its edges
// show on paper.
QImage FramedPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 8));
    p.drawRect(QRect(QPoint(4, 4), size - QSize(8, 8)));
    return image;
}

class SnapshotFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        printer = OpenPrinter({dir.Path("snapshot.pdf"), {}, QStringLiteral("Letter"), PaperOrientation::Portrait},
                              &error);
        ASSERT_TRUE(printer) << error.toStdString();
    }
    std::unique_ptr<SnapshotForm> Open(QSize picture, bool keepPlace = false) {
        SnapshotEnv env;
        env.picture = FramedPicture(picture);
        env.printer = printer.get();
        env.prompter = &prompter;
        if (keepPlace) env.iniPath = dir.Path("krvvu.ini");
        env.runPrintDialog = [this](QPrinter&) {
            ++printDialogs;
            return true;
        };
        env.runPageSetup = [this](QPrinter& p) {
            if (pageSetup) pageSetup(p);
        };
        env.runPageMargins = [this](PageMarginForm& form) { return marginAnswer(form); };
        return std::make_unique<SnapshotForm>(std::move(env));
    }

    test::TempFolder dir;
    std::shared_ptr<QPrinter> printer;
    ScriptedPrompter prompter;
    int printDialogs = 0;
    std::function<void(QPrinter&)> pageSetup;
    std::function<bool(PageMarginForm&)> marginAnswer = [](PageMarginForm&) { return false; };
};

// A wide page is shown at its own size, a tall one across the window.
TEST_F(SnapshotFormTest, ThePictureShapeTurnsAndZoomsThePage) {
    struct Row {
        QSize picture;
        bool landscape;
        const char* zoomText;
        QPrintPreviewWidget::ZoomMode mode;
    };
    const Row rows[] = {
        {{1210, 610}, true, "100%", QPrintPreviewWidget::CustomZoom},
        {{1210, 2410}, false, "Page Width", QPrintPreviewWidget::FitToWidth},
        {{1210, 1210}, true, "100%", QPrintPreviewWidget::CustomZoom},
    };
    for (const Row& r : rows) {
        auto form = Open(r.picture);
        EXPECT_EQ(form->windowTitle(), QStringLiteral(" Korvane Pro Snapshot"));
        EXPECT_EQ(form->LandscapeButton()->isChecked(), r.landscape) << r.picture.height();
        EXPECT_EQ(form->PortraitButton()->isChecked(), !r.landscape) << r.picture.height();
        EXPECT_EQ(printer->pageLayout().orientation() == QPageLayout::Landscape, r.landscape);
        EXPECT_EQ(form->ZoomBox()->currentText(), QString::fromLatin1(r.zoomText));
        EXPECT_EQ(form->Preview()->zoomMode(), r.mode);
        if (r.mode == QPrintPreviewWidget::CustomZoom) {
            EXPECT_DOUBLE_EQ(form->Preview()->zoomFactor(), 1.0);
        }
    }

    // The zoom list's entries set the fits and the percentages.
    auto form = Open({1210, 610});
    form->ZoomBox()->setCurrentText(QStringLiteral("Whole Page"));
    emit form->ZoomBox()->activated(form->ZoomBox()->currentIndex());
    EXPECT_EQ(form->Preview()->zoomMode(), QPrintPreviewWidget::FitInView);
    form->ZoomBox()->setCurrentText(QStringLiteral("25%"));
    emit form->ZoomBox()->activated(form->ZoomBox()->currentIndex());
    EXPECT_DOUBLE_EQ(form->Preview()->zoomFactor(), 0.25);
    // The orientation buttons turn the printer's page.
    form->PortraitButton()->click();
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(SnapshotFormTest, TheMarginFormWritesBackOnlyOnOk) {
    auto form = Open({1210, 610});
    const SnapshotMargins before = form->Margins();
    EXPECT_NEAR(before.inches[SnapshotMargins::Left], 20 / 25.4, 1e-9);
    EXPECT_FALSE(before.force);

    bool shown = false;
    marginAnswer = [&](PageMarginForm& m) {
        shown = true;
        // The form starts from the window's margins, two decimals.
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Page margin"));
        EXPECT_EQ(m.Entry(SnapshotMargins::Top)->decimals(), 2);
        EXPECT_DOUBLE_EQ(m.Entry(SnapshotMargins::Top)->value(), 0.79);
        m.Entry(SnapshotMargins::Left)->setValue(2.0);
        m.ForceBox()->setChecked(true);
        return false;  // Cancel
    };
    form->MarginAction()->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(form->Margins(), before);

    marginAnswer = [](PageMarginForm& m) {
        m.Entry(SnapshotMargins::Left)->setValue(2.0);
        m.Entry(SnapshotMargins::Bottom)->setValue(1.25);
        m.ForceBox()->setChecked(true);
        return true;  // OK
    };
    form->MarginAction()->trigger();
    EXPECT_DOUBLE_EQ(form->Margins().inches[SnapshotMargins::Left], 2.0);
    EXPECT_DOUBLE_EQ(form->Margins().inches[SnapshotMargins::Bottom], 1.25);
    EXPECT_DOUBLE_EQ(form->Margins().inches[SnapshotMargins::Top], 0.79);
    EXPECT_TRUE(form->Margins().force);
}

// On paper the picture starts at the left margin; an unforced margin
// narrower than the printer's unprintable border grows to the border, a
// forced one does not.
TEST_F(SnapshotFormTest, MarginsAndTheirForceOnPaper) {
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    constexpr int kDpi = 50;
    struct Row {
        double left;  // inches
        bool force;
        double inkLeft;  // inches from the sheet's edge
    };
    const Row rows[] = {{2.0, false, 2.0}, {0.2, false, 0.5}, {0.2, true, 0.2}};
    int n = 0;
    for (const Row& r : rows) {
        const QString pdf = dir.Path(QStringLiteral("margins%1.pdf").arg(n++));
        printer->setOutputFileName(pdf);
        // The printer cannot print the outer half inch of the sheet.
        printer->setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
        auto form = Open({1210, 610});
        marginAnswer = [&](PageMarginForm& m) {
            m.Entry(SnapshotMargins::Left)->setValue(r.left);
            m.ForceBox()->setChecked(r.force);
            return true;
        };
        form->MarginAction()->trigger();
        form->PrintAction()->trigger();
        const QImage page = test::RasterisePdf(pdf, kDpi);
        ASSERT_FALSE(page.isNull()) << pdf.toStdString();
        EXPECT_GT(page.width(), page.height());  // landscape Letter
        const QRect ink = test::InkBox(page);
        EXPECT_NEAR(ink.left(), r.inkLeft * kDpi, 2.0) << r.left << " " << r.force;
        // The picture fills the room across: the sheet less both side margins.
        const double right = std::max(0.79, 0.5);
        EXPECT_NEAR(ink.width(), (11.0 - r.inkLeft - right) * kDpi, 3.0) << r.left << " " << r.force;
    }
    EXPECT_EQ(printDialogs, 3);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(SnapshotFormTest, PrinterSetupTurnsTheOrientationShown) {
    auto form = Open({1210, 610});
    ASSERT_TRUE(form->LandscapeButton()->isChecked());
    pageSetup = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Portrait); };
    form->SetupAction()->trigger();
    EXPECT_TRUE(form->PortraitButton()->isChecked());
}

TEST_F(SnapshotFormTest, TheWindowKeepsItsPlace) {
    {
        auto form = Open({1210, 610}, true);
        form->setGeometry(120, 140, 700, 520);
        form->reject();
    }
    auto again = Open({1210, 610}, true);
    EXPECT_EQ(again->geometry(), QRect(120, 140, 700, 520));
}

}  // namespace
}  // namespace krvvu
