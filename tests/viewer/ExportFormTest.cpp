// The window's picture exports: the save dialog's proposal and filter, the
// size form, the file written and the message, and the plan moved to the
// upper left; the size form's fields following each other.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "FormFixture.h"
#include "draw/render/Extent.h"
#include "support/HostileElements.h"
#include "viewer/BitmapSizeForm.h"
#include "viewer/DxfExportOptionsForm.h"

namespace krvvu {
namespace {

class ExportFormTest : public test::FormFixture {};

TEST_F(ExportFormTest, AGifExportWritesThePictureAndSaysWhere) {
    QString proposed, filter, topLine;
    double aspect = 0;
    const QString chosen = dir.Path(QStringLiteral("out.gif"));
    // Stands in for the save dialog: it records the proposed name and the filter, then returns the
    // chosen path.
    chooseSaveFile = [&](const QString&, const QString&, const QString& p, const QString& f) -> std::optional<QString> {
        proposed = p, filter = f;
        return chosen;
    };
    // Stands in for the size form: it records its top line and the aspect it is given, then
    // returns a 2:1 size.
    askBitmapSize = [&](const QString& line, double a) -> std::optional<QSize> {
        topLine = line, aspect = a;
        return QSize(300, 150);
    };
    // A plan twice as wide as high, away from the upper left.
    auto form = MakeWithPlan({writer::Line({3200, 3200}, {9600, 6400}, 0, 3)});
    form->Menus().exportGif->trigger();

    EXPECT_EQ(proposed, QStringLiteral("plan.gif"));
    EXPECT_EQ(filter, QStringLiteral("Bitmap Files (*.gif);;All files (*.*)"));
    EXPECT_EQ(topLine, QStringLiteral("Select the size of the gif file"));
    // The line spans 6400 units across and 3200 down, so width over height gives 2.
    EXPECT_DOUBLE_EQ(aspect, 2.0);
    // The file read back has its extension in upper case rather than the chosen lower case.
    const QString written = dir.Path(QStringLiteral("out.GIF"));
    const QImage img(written);
    EXPECT_EQ(img.size(), QSize(300, 150));
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("Plan saved to: ") + written);
    // The plan now sits at the upper left, 24 pixels in at the view's zoom.
    const ExtentBox ext = MeasurePlanExtent(form->Navigator().Drawing(), Current(*form));
    // At 32 units per pixel, 24 pixels in means 768 units from the edge.
    EXPECT_EQ(ext.minX, 24 * 32);
    EXPECT_EQ(ext.minY, 24 * 32);
}

TEST_F(ExportFormTest, CancellingTheSizeFormWritesNothingAndMovesNothing) {
    chooseSaveFile = [&](const QString&, const QString&, const QString&, const QString&) -> std::optional<QString> {
        return dir.Path(QStringLiteral("out.bmp"));
    };
    // Returning no size stands for the user cancelling the size form.
    askBitmapSize = [](const QString&, double) -> std::optional<QSize> { return std::nullopt; };
    auto form = MakeWithPlan({writer::Line({3200, 3200}, {9600, 6400}, 0, 3)});
    const ExtentBox before = MeasurePlanExtent(form->Navigator().Drawing(), Current(*form));
    form->Menus().exportBmp->trigger();
    EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("out.bmp"))));
    // The extent is unchanged, so the plan is only moved to the upper left once a size has been
    // chosen.
    EXPECT_EQ(MeasurePlanExtent(form->Navigator().Drawing(), Current(*form)), before);
}

// Layers A (visible, active) and B (hidden), one line each.
std::vector<ElementRec> TwoLayers() {
    // One line in layer A and one in layer B, 320 units below it.
    return {writer::Line({0, 0}, {3200, 0}, 0, 1, 0, "A"), writer::Line({0, 320}, {3200, 320}, 0, 1, 0, "B")};
}

TEST_F(ExportFormTest, ADxfExportAsksForOptionsAndLeavesTheViewAsItWas) {
    QString proposed, title;
    const QString file = dir.Path(QStringLiteral("out.dxf"));
    chooseSaveFile = [&](const QString& t, const QString&, const QString& p, const QString&) -> std::optional<QString> {
        title = t, proposed = p;
        return file;
    };
    std::optional<DxfOptionsFacts> shown;
    // Records the facts the options form would show, and answers with each visible layer plus
    // hidden text.
    askDxfOptions = [&](const DxfOptionsFacts& facts) -> std::optional<DxfExportOptions> {
        shown = facts;
        DxfExportOptions o;
        o.layers = DxfLayerMode::EachVisibleLayer;
        o.exportHiddenText = true;
        return o;
    };
    auto form = MakeWithPlan(TwoLayers());
    // A is made active first, so the layer that is hidden, B, is not the active one.
    Current(*form).Layers().SetActiveAt(Current(*form).Layers().FindLayer("A"), true);
    Current(*form).Layers().SetLayerVisible("B", false);
    form->Menus().hideText->trigger();
    const int32_t zoom = form->Navigator().View().zoomDivisor;
    form->Menus().exportDxf->trigger();

    EXPECT_EQ(title, QStringLiteral("Save As DXF File"));
    EXPECT_EQ(proposed, QStringLiteral("plan.dxf"));
    ASSERT_TRUE(shown);
    // The facts carry only the file name, without its folder.
    EXPECT_EQ(shown->dxfFileName, QStringLiteral("out.dxf"));
    EXPECT_EQ(shown->layers, 2);
    EXPECT_EQ(shown->invisibleLayers, 1);
    EXPECT_TRUE(shown->textsHidden);
    EXPECT_FALSE(shown->dimensionsHidden);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dxf = f.readAll();
    // AC1015 is the DXF header's version code for release 2000, the form's default version.
    EXPECT_TRUE(dxf.contains("AC1015"));
    // A layer name stands as a value on a line of its own, and either line ending is accepted.
    EXPECT_TRUE(dxf.contains("\nA\n") || dxf.contains("\nA\r\n"));
    EXPECT_TRUE(dxf.contains("\nB\n") || dxf.contains("\nB\r\n"));
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("Plan saved to: ") + file);
    // The view is as it was.
    EXPECT_FALSE(Current(*form).Layers().IsLayerVisible("B"));
    EXPECT_TRUE(form->Navigator().Drawing().hideText);
    EXPECT_EQ(form->Navigator().View().zoomDivisor, zoom);
}

TEST_F(ExportFormTest, DecliningToOverwriteWritesNothingAndShowsNoOptions) {
    const QString file = dir.Path(QStringLiteral("old.dxf"));
    ASSERT_TRUE(dir.Write(QStringLiteral("old.dxf"), "keep me"));
    chooseSaveFile = [&](const QString&, const QString&, const QString&, const QString&) -> std::optional<QString> {
        return file;
    };
    bool asked = false;
    askDxfOptions = [&](const DxfOptionsFacts&) -> std::optional<DxfExportOptions> {
        asked = true;
        return DxfExportOptions{};
    };
    auto form = MakeWithPlan(TwoLayers());
    // The queued No answers the question about overwriting the existing file.
    prompter.Push(BtnNo);
    form->Menus().exportDxf->trigger();
    // The overwrite question comes before the options form, so declining it means the form never
    // opens.
    EXPECT_FALSE(asked);
    EXPECT_EQ(prompter.Texts().last(),
              file + QStringLiteral(" already exists.\r\n\r\nOverwrite old.dxf?\r\n"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
}

TEST_F(ExportFormTest, AnEmfExportWritesAMetafileOurPlayerReads) {
    QString title, filter;
    const QString file = dir.Path(QStringLiteral("out.emf"));
    chooseSaveFile = [&](const QString& t, const QString&, const QString&, const QString& f) -> std::optional<QString> {
        title = t, filter = f;
        return file;
    };
    auto form = MakeWithPlan(TwoLayers());
    form->Menus().exportEmf->trigger();
    EXPECT_EQ(title, QStringLiteral("Save As EMF File"));
    EXPECT_EQ(filter, QStringLiteral("EMF Files (*.EMF *.emf);;All files (*.*)"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray emf = f.readAll();
    // An EMR_HEADER record with the " EMF" signature at offset 40.
    ASSERT_GT(emf.size(), 88);
    // The first record's type is 1, stored in little-endian order.
    EXPECT_EQ(emf.mid(0, 4), QByteArray("\x01\x00\x00\x00", 4));
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("Plan saved to: ") + file);
}

// A framed wall across the largest plan with members every inch: each vector
// export writes it cut short, warns of that, then says where the file went.
TEST_F(ExportFormTest, AHostilePlanIsExportedCutShortWithAWarning) {
    QString file;
    // The lambda captures the file by reference, so each pass of the loop below returns that
    // pass's path.
    chooseSaveFile = [&](const QString&, const QString&, const QString&, const QString&) -> std::optional<QString> {
        return file;
    };
    askDxfOptions = [](const DxfOptionsFacts&) -> std::optional<DxfExportOptions> { return DxfExportOptions{}; };
    auto form = MakeWithPlan({test::HostileElements()[1].rec});
    for (QAction* command : {form->Menus().exportDxf, form->Menus().exportEmf}) {
        file = dir.Path(QStringLiteral("hostile.") + (command == form->Menus().exportDxf ? "dxf" : "emf"));
        const size_t before = prompter.Log().size();
        command->trigger();
        // Each export shows exactly two messages: the warning first, then the saved message.
        ASSERT_EQ(prompter.Log().size(), before + 2) << file.toStdString();
        const ScriptedPrompter::Shown& warning = prompter.Log()[before];
        EXPECT_EQ(warning.kind, MsgKind::Warning);
        EXPECT_EQ(warning.text, QStringLiteral("Some elements were cut short: too many strokes"));
        EXPECT_EQ(prompter.Log()[before + 1].text, QStringLiteral("Plan saved to: ") + file);
        EXPECT_TRUE(QFile::exists(file));
    }
}

// Runs the options form alone, without a window.
TEST(DxfExportOptionsForm, EnablesOnlyTheChoicesThatMeanSomething) {
    struct Row {
        int layers;
        bool texts, dims;
    };
    // The rows are one layer with nothing hidden, three layers with texts hidden, and two layers
    // with dimensions hidden.
    for (const Row r : {Row{1, false, false}, Row{3, true, false}, Row{2, false, true}}) {
        SCOPED_TRACE(r.layers);
        // The facts given are the DXF name, the plan's path, the layer count, one invisible layer,
        // and whether texts and dimensions are hidden.
        DxfOptionsFacts facts{QStringLiteral("out.dxf"), QStringLiteral("/p/house.pln"), r.layers, 1, r.texts, r.dims};
        DxfExportOptionsForm form(facts);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Export to:   out.dxf"));
        EXPECT_TRUE(form.Version2000()->isChecked());
        EXPECT_EQ(form.HiddenText()->isEnabled(), r.texts);
        EXPECT_EQ(form.HiddenDimensions()->isEnabled(), r.dims);
        // A layer choice is only offered when there is more than one layer. The pair below it
        // stays disabled until each layer is chosen.
        EXPECT_EQ(form.OneLayer()->isEnabled(), r.layers > 1);
        EXPECT_EQ(form.EachLayer()->isEnabled(), r.layers > 1);
        EXPECT_FALSE(form.VisibleOnly()->isEnabled());
        EXPECT_FALSE(form.AllLayers()->isEnabled());
        // The noun is singular for one layer, and the invisible-layer line always reports the
        // single invisible layer.
        QStringList lines = {QStringLiteral(" %1  %2 in /p/house.pln").arg(r.layers).arg(r.layers == 1 ? "layer" : "layers"),
                             QStringLiteral(" 1  invisible layer in /p/house.pln")};
        if (r.texts) lines << QStringLiteral(" Text elements are hidden.");
        if (r.dims) lines << QStringLiteral(" Dimension elements are hidden.");
        EXPECT_EQ(form.InfoLines(), lines);
        if (r.layers > 1) {
            form.EachLayer()->setChecked(true);
            EXPECT_TRUE(form.VisibleOnly()->isEnabled());
            EXPECT_TRUE(form.AllLayers()->isEnabled());
            // Each layer with the visible-only default gives EachVisibleLayer; picking all layers
            // switches it to EachLayer.
            EXPECT_EQ(form.Options().layers, DxfLayerMode::EachVisibleLayer);
            form.AllLayers()->setChecked(true);
            EXPECT_EQ(form.Options().layers, DxfLayerMode::EachLayer);
        } else {
            EXPECT_EQ(form.Options().layers, DxfLayerMode::OneLayer);
        }
        form.Version14()->setChecked(true);
        form.HiddenText()->setChecked(true);
        EXPECT_EQ(form.Options().version, DxfVersion::R14);
        // The box is checked in every row, yet the option is true only in the row where texts are
        // hidden and the box is enabled.
        EXPECT_EQ(form.Options().exportHiddenText, r.texts);
    }
}

TEST(BitmapSizeForm, TheFieldsFollowEachOther) {
    // An aspect of 2.0 gives a default of 800 by 400.
    BitmapSizeForm form(QStringLiteral("Select the size of the jpg file"), 2.0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Bitmap Size"));
    EXPECT_EQ(form.WidthField()->value(), 800);
    EXPECT_EQ(form.HeightField()->value(), 400);
    // 1000 wide at 2:1 gives 500 high; setting 300 high then gives 600 wide.
    form.WidthField()->setValue(1000);
    EXPECT_EQ(form.HeightField()->value(), 500);
    form.HeightField()->setValue(300);
    EXPECT_EQ(form.WidthField()->value(), 600);
    EXPECT_EQ(form.Chosen(), QSize(600, 300));
    // The form is shown so that the mouse click reaches its accept button.
    form.show();
    QTest::mouseClick(form.AcceptButton(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace krvvu
