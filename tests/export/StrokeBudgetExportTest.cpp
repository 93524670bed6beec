// Hostile plans exported: a plan of one element that asks for millions of
// strokes (tests/support/HostileElements.h) gives a DXF, EMF, SVG or PDF of
// bounded size with the element cut short, and the export says so; the same
// kinds at the sizes of real plans export in full, stroke for stroke as
// without the budget.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <limits>

#include "draw/render/DrawContext.h"
#include "export/DxfExport.h"
#include "export/EmfExport.h"
#include "export/PlanRecording.h"
#include "export/VectorExport.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"
#include "plan/TestFiles.h"
#include "support/HostileElements.h"

namespace krvvu {
namespace {

// Small limits for the tests that write files, so that they run quickly;
// the recordings below take the default ones.
constexpr int64_t kPerElement = 20000;
constexpr int64_t kPerDrawing = 50000;
// What a file may hold besides the strokes: header, tables, the element's
// outline and band.
constexpr qint64 kFileOverhead = 64 * 1024;
// Far more than any format writes for a line or an arc (a DXF LINE is some
// 140 bytes).
constexpr qint64 kMostBytesPerStroke = 400;

Plan PlanOf(const std::vector<ElementRec>& elements) {
    Plan plan;
    for (const ElementRec& e : elements) {
        plan.Add(e);
        plan.Layers().AddLayer(e.LayerName());
    }
    plan.fileName = QStringLiteral("hostile.pln");
    return plan;
}

int64_t RecordCount(const PlanRecordings& recordings) {
    int64_t n = 0;
    for (const LayerRecording& layer : recordings.layers)
        if (layer.list) n += int64_t(layer.list->Records().size());
    return n;
}

using Writer = std::optional<QString> (*)(const DrawContext&, const Plan&, const QString&, QStringList*);

std::optional<QString> WriteDxf(const DrawContext& ctx, const Plan& plan, const QString& path, QStringList* warnings) {
    return ExportPlanToDxf(ctx, plan, DxfExportOptions{}, path, warnings);
}

struct Format {
    const char* extension;
    Writer write;
};
const Format kFormats[] = {
    {"dxf", &WriteDxf},
    {"emf", &ExportPlanToEmf},
    {"svg", &ExportPlanToSvg},
    {"pdf", &ExportPlanToPdf},
};

class StrokeBudgetExportTest : public ::testing::Test {
protected:
    DrawContext ctx;
    test::TempFolder dir_;
};

TEST_F(StrokeBudgetExportTest, EveryFormatOfAHostileElementIsBoundedAndSaysSo) {
    ctx.budget.mostKeptStrokesPerElement = kPerElement;
    ctx.budget.mostKeptStrokes = kPerDrawing;
    for (const test::NamedElement& e : test::HostileElements()) {
        const Plan plan = PlanOf({e.rec});
        for (const Format& f : kFormats) {
            const std::string what = e.name + " as " + f.extension;
            const QString path = dir_.Path(QStringLiteral("hostile.") + QLatin1String(f.extension));
            QStringList warnings;
            const std::optional<QString> error = f.write(ctx, plan, path, &warnings);
            ASSERT_FALSE(error.has_value()) << what << ": " << error->toStdString();
            EXPECT_EQ(warnings, QStringList{QString::fromLatin1(kCutShortWarning)}) << what;
            const qint64 bytes = QFileInfo(path).size();
            EXPECT_GT(bytes, 0) << what;
            EXPECT_LE(bytes, kFileOverhead + kMostBytesPerStroke * kPerElement) << what;

            // A file not written warns of nothing: the error says it all.
            QStringList none;
            EXPECT_TRUE(f.write(ctx, plan, dir_.Path(QStringLiteral("missing/hostile.out")), &none).has_value())
                << what;
            EXPECT_TRUE(none.isEmpty()) << what;
        }
    }
}

TEST_F(StrokeBudgetExportTest, TheDefaultBudgetBoundsTheRecordingOfEachHostileElement) {
    const int64_t most = WorkBudget{}.mostKeptStrokesPerElement;
    for (const test::NamedElement& e : test::HostileElements()) {
        const PlanRecording recording = RecordPlanAsShown(ctx, PlanOf({e.rec}));
        // The element's strokes up to its limit, and its outline or band (an
        // outline's segments that round to a point leave no record).
        EXPECT_GE(int64_t(recording.list.Records().size()), most - most / 100) << e.name;
        EXPECT_LE(int64_t(recording.list.Records().size()), most + 100) << e.name;
        EXPECT_EQ(recording.elementsCutShort, 1) << e.name;
    }
}

TEST_F(StrokeBudgetExportTest, TheDefaultBudgetBoundsADxfOfEveryHostileElement) {
    // Two elements reach the drawing's limit; the other two are cut short
    // before they draw a stroke of their own.
    std::vector<ElementRec> elements;
    for (const test::NamedElement& e : test::HostileElements()) elements.push_back(e.rec);
    const PlanRecordings recordings = RecordPlanLayers(ctx, PlanOf(elements), DxfExportOptions{});
    const WorkBudget budget;
    EXPECT_GE(RecordCount(recordings), budget.mostKeptStrokes);
    EXPECT_LE(RecordCount(recordings), budget.mostKeptStrokes + 100);
    EXPECT_EQ(recordings.elementsCutShort, 4);
}

TEST_F(StrokeBudgetExportTest, TheLayersOfOneDxfShareTheBudgetOfTheDrawing) {
    ctx.budget.mostKeptStrokesPerElement = kPerElement;
    ctx.budget.mostKeptStrokes = kPerDrawing;
    std::vector<ElementRec> elements;
    int layer = 0;
    for (const test::NamedElement& e : test::HostileElements()) {
        elements.push_back(e.rec);
        elements.back().SetLayerName("Layer " + std::to_string(++layer));
    }
    const Plan plan = PlanOf(elements);
    DxfExportOptions options;
    options.layers = DxfLayerMode::EachLayer;
    const PlanRecordings recordings = RecordPlanLayers(ctx, plan, options);
    ASSERT_EQ(recordings.layers.size(), elements.size());
    EXPECT_GE(RecordCount(recordings), kPerDrawing);
    EXPECT_LE(RecordCount(recordings), kPerDrawing + 100);
    EXPECT_EQ(recordings.elementsCutShort, 4);

    QStringList warnings;
    ASSERT_FALSE(ExportPlanToDxf(ctx, plan, options, dir_.Path(QStringLiteral("layers.dxf")), &warnings));
    EXPECT_EQ(warnings, QStringList{QString::fromLatin1(kCutShortWarning)});
}

TEST_F(StrokeBudgetExportTest, RealElementsExportInFullAsWithoutTheBudget) {
    // Without the limits of kept strokes the export draws as it did before
    // it had them: the same records, the same file.
    DrawContext unlimited = ctx;
    unlimited.budget.mostKeptStrokesPerElement = std::numeric_limits<int64_t>::max();
    unlimited.budget.mostKeptStrokes = std::numeric_limits<int64_t>::max();
    std::vector<ElementRec> all;
    for (const test::NamedElement& e : test::RealElements()) {
        all.push_back(e.rec);
        const Plan plan = PlanOf({e.rec});
        const PlanRecording budgeted = RecordPlanAsShown(ctx, plan);
        const PlanRecording whole = RecordPlanAsShown(unlimited, plan);
        EXPECT_EQ(budgeted.elementsCutShort, 0) << e.name;
        EXPECT_EQ(budgeted.list.Records().size(), whole.list.Records().size()) << e.name;
        EXPECT_TRUE(EmfOfRecording(budgeted.list, budgeted.size) == EmfOfRecording(whole.list, whole.size)) << e.name;
    }
    // The bricks are the most a real element draws: over half the limit.
    const PlanRecording bricks = RecordPlanAsShown(ctx, PlanOf({test::RealElements()[0].rec}));
    EXPECT_GT(int64_t(bricks.list.Records().size()), WorkBudget{}.mostKeptStrokesPerElement / 2);

    // All of them in one plan: written without a warning.
    for (const Format& f : kFormats) {
        QStringList warnings;
        const QString path = dir_.Path(QStringLiteral("real.") + QLatin1String(f.extension));
        ASSERT_FALSE(f.write(ctx, PlanOf(all), path, &warnings).has_value()) << f.extension;
        EXPECT_TRUE(warnings.isEmpty()) << f.extension << ": " << warnings.join(QLatin1Char(' ')).toStdString();
    }
}

}  // namespace
}  // namespace krvvu
