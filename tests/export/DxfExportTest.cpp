// Whole plans exported to DXF: a plan with every element kind in both
// versions and every layer mode, judged by ezdxf's audit and LibreCAD, and
// checked for its layers, entity kinds and coordinates (one DXF unit per
// pixel at the reference zoom, y mirrored); the hidden-text and hidden-dimension switches.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <map>
#include <set>

#include "draw/render/DrawContext.h"
#include "draw/view/ViewSetup.h"
#include "export/DxfCheck.h"
#include "export/DxfExport.h"
#include "plan/FigureRegistry.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

namespace w = writer;
using test::DxfObject;
using test::DxfSection;

// Plan units: 32 to the inch at the reference zoom of USA mode.
constexpr int32_t kFoot = 12 * 32;

class DxfExportTest : public ::testing::Test {
protected:
    DxfExportTest() {
        // A figure library with a box and a cross.
        std::vector<ElementRec> box = {w::Line({0, 0}, {640, 0}), w::Line({640, 0}, {640, 640}),
                                       w::Line({640, 640}, {0, 640}), w::Line({0, 640}, {0, 0}),
                                       w::Line({0, 0}, {640, 640})};
        EXPECT_TRUE(dir_.Write("a.fg", w::FigureLibraryBytes(1, "Furniture", "Furniture", {{"box", 640, 640, box}})));
        figures_.SetFolder(dir_.Root());
        ctx.figures = &figures_;
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        EXPECT_TRUE(picture.save(dir_.Path(QStringLiteral("p.bmp")), "BMP"));
        BuildPlan();
    }

    // Every element kind that draws, on five layers; "Hidden" is hidden.
    void BuildPlan() {
        const std::string picture = dir_.Path(QStringLiteral("p.bmp")).toStdString();
        const std::vector<ElementRec> elements = {
            // A 10-foot wall along the top, 6 inches thick, downward.
            w::Wall({0, 0}, {10 * kFoot, 0}, 6, 0, 0, 32, 1, "Walls"),
            w::Window({kFoot, 0}, {3 * kFoot, 0}, 96, 0, "Walls"),
            w::Door({5 * kFoot, 0}, {8 * kFoot, 0}, {6 * kFoot, kFoot}, 0, "Doors"),
            // Two 10-foot lines 100 inches apart.
            w::Line({0, 20 * kFoot}, {10 * kFoot, 20 * kFoot}, 0, 1, 0, "Shapes"),
            w::Line({0, 20 * kFoot + 3200}, {10 * kFoot, 20 * kFoot + 3200}, 0, 1, 0, "Shapes"),
            // A line cut by a mask drawn after it.
            w::Line({0, 12 * kFoot}, {10 * kFoot, 12 * kFoot}, 0, 1, 0, "Masks"),
            w::Mask({4 * kFoot, 11 * kFoot}, {6 * kFoot, 13 * kFoot}, "Masks"),
            w::Dimension({0, 4 * kFoot}, {10 * kFoot, 4 * kFoot}, {}, 0, "Dims"),
            w::Text({kFoot, 6 * kFoot}, "Kitchen", 10, 0, 0, "Arial", "Notes"),
            w::Text({kFoot, 7 * kFoot}, "Turned", 10, 450, 4, "Times New Roman", "Notes"),
            w::Rectangle({kFoot, 8 * kFoot}, {3 * kFoot, 10 * kFoot}, 0, "Shapes"),
            w::Polygon({{4 * kFoot, 8 * kFoot}, {5 * kFoot, 8 * kFoot}, {5 * kFoot, 9 * kFoot}}, 0, "Shapes"),
            w::FilledPolygon({{6 * kFoot, 8 * kFoot}, {7 * kFoot, 8 * kFoot}, {7 * kFoot, 9 * kFoot}}, 2, 0, 0,
                             "Shapes"),
            w::FilledPolygon({{8 * kFoot, 8 * kFoot}, {9 * kFoot, 8 * kFoot}, {9 * kFoot, 9 * kFoot}}, 15, 7, 0,
                             "Shapes"),
            w::FilledPolygon({{8 * kFoot, 14 * kFoot}, {9 * kFoot, 14 * kFoot}, {9 * kFoot, 15 * kFoot}}, 43, 0, 0,
                             "Shapes"),
            w::Ellipse({2 * kFoot, 16 * kFoot}, kFoot / 2, kFoot / 2, 0, -1, 0, "Shapes"),
            w::Ellipse({4 * kFoot, 16 * kFoot}, kFoot, kFoot / 2, 0, 2, 4, "Shapes"),
            w::Ellipse({7 * kFoot, 16 * kFoot}, kFoot, kFoot / 2, 30, 2, 4, "Shapes"),
            w::Arc({kFoot, 18 * kFoot}, {2 * kFoot, 17 * kFoot}, {3 * kFoot, 18 * kFoot}, "Shapes"),
            w::Bezier({4 * kFoot, 18 * kFoot}, {5 * kFoot, 17 * kFoot}, {6 * kFoot, 19 * kFoot},
                      {7 * kFoot, 18 * kFoot}, "Shapes"),
            w::ScalablePattern({kFoot, 22 * kFoot}, {3 * kFoot, 24 * kFoot}, 1, 16, 2, 0, 0, "Shapes"),
            w::ScalableFilledPoly({{4 * kFoot, 22 * kFoot}, {6 * kFoot, 22 * kFoot}, {6 * kFoot, 24 * kFoot}}, "Shapes"),
            w::Figure({8 * kFoot, 22 * kFoot}, 1, 0, 100, 100, 0, "Shapes"),
            w::Image({kFoot, 25 * kFoot}, {2 * kFoot, 26 * kFoot}, picture, 0, "Shapes"),
            w::Line({0, 27 * kFoot}, {kFoot, 27 * kFoot}, 9, 1, 0, "Hidden"),
        };
        for (const ElementRec& e : elements) {
            plan.Add(e);
            plan.Layers().AddLayer(e.LayerName());
        }
        plan.fileName = QStringLiteral("test.pln");
        plan.Layers().SetLayerVisible("Hidden", false);
    }

    // Exports to the file and reads it back; every file is audited by ezdxf
    // when it is there, and must show neither errors nor fixes.
    QJsonObject Export(const DxfExportOptions& o, const QString& name, const Plan* other = nullptr) {
        const QString path = dir_.Path(name);
        const auto err = ExportPlanToDxf(ctx, other ? *other : plan, o, path);
        EXPECT_FALSE(err.has_value()) << err->toStdString();
        bytes_ = dir_.Read(name).toStdString();
        if (python_.isEmpty()) python_ = test::PythonWithEzdxf();
        if (python_.isEmpty()) {
            if (test::ToolsRequired()) ADD_FAILURE() << "python3 with ezdxf is not installed";
            return {};
        }
        const QJsonObject report = test::EzdxfReport(python_, path);
        EXPECT_FALSE(report.contains(QStringLiteral("read_error")))
            << name.toStdString() << ": " << report[QStringLiteral("read_error")].toString().toStdString();
        EXPECT_EQ(report[QStringLiteral("errors")].toArray().size(), 0)
            << name.toStdString() << ": "
            << QJsonDocument(report[QStringLiteral("errors")].toArray()).toJson().toStdString();
        EXPECT_EQ(report[QStringLiteral("fixes")].toArray().size(), 0)
            << name.toStdString() << ": "
            << QJsonDocument(report[QStringLiteral("fixes")].toArray()).toJson().toStdString();
        return report;
    }

    // The entities of the file just exported, by layer name.
    std::map<std::string, std::vector<DxfObject>> ByLayer() const {
        std::map<std::string, std::vector<DxfObject>> out;
        for (const DxfObject& e : DxfSection(bytes_, "ENTITIES")) out[e.Value(8)].push_back(e);
        return out;
    }
    std::vector<DxfObject> Layer(const std::string& name) const {
        auto all = ByLayer();
        return all[name];
    }
    std::vector<std::string> DeclaredLayers() const {
        std::vector<std::string> out;
        for (const DxfObject& o : DxfSection(bytes_, "TABLES"))
            if (o.Type() == "LAYER") out.push_back(o.Value(2));
        return out;
    }
    std::vector<std::string> PlanLayerNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < plan.Layers().Count(); ++i) out.push_back(plan.Layers().Entry(i).name);
        return out;
    }
    std::vector<DxfObject> MTexts() const {
        std::vector<DxfObject> out;
        for (const DxfObject& e : DxfSection(bytes_, "ENTITIES"))
            if (e.Type() == "MTEXT") out.push_back(e);
        return out;
    }
    bool HasText(const std::string& text) const {
        for (const DxfObject& m : MTexts())
            if (m.Value(1).find(";" + text + "}") != std::string::npos) return true;
        return false;
    }

    DrawContext ctx;
    Plan plan;
    test::TempFolder dir_;
    FigureRegistry figures_;
    QString python_;
    std::string bytes_;
};

// Both versions, the three layer modes: ezdxf's audit finds nothing, the
// layers are declared in the order the export gives them, and every entity kind of the
// mapping is there.
TEST_F(DxfExportTest, EveryVersionAndLayerModePassesEzdxf) {
    KRVVU_REQUIRE_EZDXF(python_);
    struct Row {
        DxfVersion version;
        DxfLayerMode mode;
        const char* file;
    };
    const Row rows[] = {
        {DxfVersion::R2000, DxfLayerMode::OneLayer, "one2000.dxf"},
        {DxfVersion::R14, DxfLayerMode::OneLayer, "one14.dxf"},
        {DxfVersion::R2000, DxfLayerMode::EachVisibleLayer, "each2000.dxf"},
        {DxfVersion::R14, DxfLayerMode::EachVisibleLayer, "each14.dxf"},
        {DxfVersion::R2000, DxfLayerMode::EachLayer, "all2000.dxf"},
        {DxfVersion::R14, DxfLayerMode::EachLayer, "all14.dxf"},
    };
    const std::vector<std::string> planLayers = PlanLayerNames();
    ASSERT_EQ(planLayers.size(), 7u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        DxfExportOptions o;
        o.version = r.version;
        o.layers = r.mode;
        const QJsonObject report = Export(o, QString::fromLatin1(r.file));
        ASSERT_FALSE(report.contains(QStringLiteral("read_error")))
            << report[QStringLiteral("read_error")].toString().toStdString();
        EXPECT_EQ(report[QStringLiteral("errors")].toArray().size(), 0)
            << QJsonDocument(report[QStringLiteral("errors")].toArray()).toJson().toStdString();
        EXPECT_EQ(report[QStringLiteral("fixes")].toArray().size(), 0)
            << QJsonDocument(report[QStringLiteral("fixes")].toArray()).toJson().toStdString();
        EXPECT_EQ(report[QStringLiteral("declared_version")].toString().toStdString(),
                  r.version == DxfVersion::R2000 ? "AC1015" : "AC1014");

        std::vector<std::string> want = {"0"};
        if (r.mode == DxfLayerMode::OneLayer)
            want.push_back(planLayers.front());
        else
            want.insert(want.end(), planLayers.rbegin(), planLayers.rend());
        EXPECT_EQ(DeclaredLayers(), want);
        std::vector<std::string> ezdxfLayers;
        for (const auto& l : report[QStringLiteral("layers")].toArray())
            ezdxfLayers.push_back(l.toString().toStdString());
        for (const std::string& name : want)
            EXPECT_NE(std::find(ezdxfLayers.begin(), ezdxfLayers.end(), name), ezdxfLayers.end()) << name;

        std::set<std::string> kinds, patterns;
        for (const auto& v : report[QStringLiteral("entities")].toArray()) {
            const QJsonObject e = v.toObject();
            kinds.insert(e[QStringLiteral("type")].toString().toStdString());
            if (e[QStringLiteral("type")].toString() == QLatin1String("HATCH"))
                patterns.insert(e[QStringLiteral("pattern_name")].toString().toStdString());
        }
        EXPECT_EQ(kinds, (std::set<std::string>{"LINE", "LWPOLYLINE", "SPLINE", "CIRCLE", "ELLIPSE", "ARC", "HATCH",
                                                "MTEXT"}));
        EXPECT_EQ(patterns, (std::set<std::string>{"SOLID", "ANSI31", "NET"}));

        const auto layers = ByLayer();
        if (r.mode == DxfLayerMode::OneLayer) {
            // The entire plan, hidden layers too, on the first plan layer.
            EXPECT_EQ(layers.size(), 1u);
            EXPECT_EQ(layers.count(planLayers.front()), 1u);
        } else {
            for (const std::string& name : planLayers) {
                const bool hidden = name == "Hidden";
                EXPECT_EQ(layers.count(name), hidden && r.mode == DxfLayerMode::EachVisibleLayer ? 0u : 1u) << name;
            }
            EXPECT_EQ(layers.count("0"), 0u);
        }
    }
}

// LibreCAD reads and prints each version and layer mode.
TEST_F(DxfExportTest, LibreCadPrintsTheExports) {
    KRVVU_REQUIRE_TOOL("librecad", "librecad");
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    for (DxfVersion v : {DxfVersion::R2000, DxfVersion::R14}) {
        for (DxfLayerMode m : {DxfLayerMode::OneLayer, DxfLayerMode::EachVisibleLayer, DxfLayerMode::EachLayer}) {
            DxfExportOptions o;
            o.version = v;
            o.layers = m;
            const QString name = QStringLiteral("lc%1%2").arg(int(v)).arg(int(m));
            Export(o, name + QStringLiteral(".dxf"));
            QString log;
            EXPECT_GT(
                test::LibreCadInkedPixels(dir_.Path(name + QStringLiteral(".dxf")), dir_.Path(name + ".pdf"), &log),
                1000)
                << name.toStdString() << ": " << log.toStdString();
        }
    }
}

// One DXF unit per pixel at the reference zoom: a 10-foot line is 120 units
// (inches) long; y is mirrored about the recording's height, which the
// extent plus a margin of 10 on each side gives.
TEST_F(DxfExportTest, TenFeetAreOneHundredTwentyInchesAndYIsMirrored) {
    DxfExportOptions o;
    o.layers = DxfLayerMode::EachLayer;
    const PlanRecordings rec = RecordPlanLayers(ctx, plan, o);
    Export(o, QStringLiteral("units.dxf"));
    EXPECT_EQ(test::DxfHeaderValue(bytes_, "$INSUNITS"), "1");
    EXPECT_EQ(test::DxfHeaderValue(bytes_, "$MEASUREMENT"), "0");
    const double height = rec.size.cy;
    std::vector<DxfObject> lines;
    for (const DxfObject& e : Layer("Shapes"))
        if (e.Type() == "LINE" && e.Real(11) - e.Real(10) == 120) lines.push_back(e);
    ASSERT_EQ(lines.size(), 2u);
    // The plan's extent starts at x 0 and, as the window reaches 96 plan
    // units (3 pixels) above the wall, at y -3: DXF x = plan x / 32 + 10,
    // y = height - (plan y / 32 + 3 + 10). The lower line is the plan's
    // lowest element, so it lies on the bottom margin.
    EXPECT_EQ(lines[0].Real(10), 10);
    EXPECT_EQ(lines[0].Real(20), height - (20 * 12 + 3 + 10));
    EXPECT_EQ(lines[1].Real(20), height - (20 * 12 + 100 + 3 + 10));
    EXPECT_EQ(lines[1].Real(20), 10);
    EXPECT_EQ(lines[0].Real(21), lines[0].Real(20));

    // The wall's face: 120 inches along the top of the drawing.
    bool wallFace = false;
    for (const DxfObject& e : Layer("Walls")) {
        std::vector<std::string> xs = e.Values(10), ys = e.Values(20);
        if (e.Type() == "LINE") xs.push_back(e.Value(11)), ys.push_back(e.Value(21));
        if (e.Type() != "LINE" && e.Type() != "LWPOLYLINE") continue;
        for (size_t i = 0; i < xs.size(); ++i)
            for (size_t j = 0; j < xs.size(); ++j)
                if (std::abs(std::atof(xs[j].c_str()) - std::atof(xs[i].c_str()) - 120) < 1.01 && ys[i] == ys[j] &&
                    std::atof(ys[i].c_str()) > height - 20)
                    wallFace = true;
    }
    EXPECT_TRUE(wallFace);

    // Metric mode: $MEASUREMENT 1 and no inch units.
    SetUpMeasuringMode(ctx.view, true);
    Export(o, QStringLiteral("metric.dxf"));
    EXPECT_EQ(test::DxfHeaderValue(bytes_, "$MEASUREMENT"), "1");
    EXPECT_EQ(test::DxfHeaderValue(bytes_, "$INSUNITS"), "0");
}

// The mask drawn after a line cuts it in two; no white hatch is left.
TEST_F(DxfExportTest, MasksCutAwayWhatTheyCover) {
    DxfExportOptions o;
    o.layers = DxfLayerMode::EachLayer;
    Export(o, QStringLiteral("mask.dxf"));
    const std::vector<DxfObject> masks = Layer("Masks");
    std::vector<std::pair<double, double>> spans;
    for (const DxfObject& e : masks) {
        EXPECT_NE(e.Type(), "HATCH");
        if (e.Type() == "LINE") spans.push_back({e.Real(10), e.Real(11)});
    }
    ASSERT_EQ(spans.size(), 2u);
    // Plan x 0..4 ft and 6..10 ft: DXF 10..58 and 82..130, less the mask's border pixels.
    EXPECT_EQ(spans[0].first, 10);
    EXPECT_NEAR(spans[0].second, 58, 1);
    EXPECT_NEAR(spans[1].first, 82, 1);
    EXPECT_EQ(spans[1].second, 130);
}

// Kind 36 is exported as its outline; the caller's plan keeps its kind and
// its layer visibility.
TEST_F(DxfExportTest, ScalableFilledPolygonsBecomeOutlinesInACopy) {
    DxfExportOptions o;
    o.layers = DxfLayerMode::EachVisibleLayer;
    Export(o, QStringLiteral("outline.dxf"));
    bool outline = false;
    for (const DxfObject& e : Layer("Shapes")) {
        if (e.Type() == "LWPOLYLINE" && e.Value(70) == "1" && e.Values(10).size() == 3 &&
            e.Values(10) == std::vector<std::string>{"58.0", "82.0", "82.0"})
            outline = true;
    }
    EXPECT_TRUE(outline);
    int kind36 = 0;
    for (int i = 0; i < plan.Count(); ++i) kind36 += plan.At(i).Rec().Task() == TaskScalableFilledPoly;
    EXPECT_EQ(kind36, 1);
    EXPECT_FALSE(plan.Layers().IsLayerVisible("Hidden"));
    EXPECT_TRUE(plan.Layers().IsLayerVisible("Shapes"));
}

// Texts and dimensions hidden in the view stay out unless the options ask
// for them; the caller's switches are not touched.
TEST_F(DxfExportTest, HiddenTextsAndDimensionsByTheOptions) {
    ctx.hideText = true;
    ctx.hideDimensions = true;
    DxfExportOptions o;
    o.layers = DxfLayerMode::EachLayer;
    Export(o, QStringLiteral("hidden.dxf"));
    EXPECT_FALSE(HasText("Kitchen"));
    EXPECT_EQ(ByLayer().count("Dims"), 0u);
    o.exportHiddenText = true;
    Export(o, QStringLiteral("texts.dxf"));
    EXPECT_TRUE(HasText("Kitchen"));
    EXPECT_EQ(ByLayer().count("Dims"), 0u);
    o.exportHiddenDimensions = true;
    Export(o, QStringLiteral("dims.dxf"));
    EXPECT_TRUE(HasText("Kitchen"));
    EXPECT_EQ(ByLayer().count("Dims"), 1u);
    EXPECT_TRUE(ctx.hideText);
    EXPECT_TRUE(ctx.hideDimensions);
}

// Texts keep their font, style and colour; dimension texts are drawn above
// their lines (no filled box), so nothing of them is cut away.
TEST_F(DxfExportTest, TextsKeepFontAndColour) {
    DxfExportOptions o;
    o.layers = DxfLayerMode::EachLayer;
    Export(o, QStringLiteral("text.dxf"));
    bool turned = false;
    for (const DxfObject& m : MTexts()) {
        if (m.Value(1).find("Turned") == std::string::npos) continue;
        turned = true;
        EXPECT_NE(m.Value(1).find("\\fTimes New Roman|b0|i0"), std::string::npos) << m.Value(1);
        EXPECT_NEAR(m.Real(11), std::cos(M_PI / 4), 1e-9);
        EXPECT_NEAR(m.Real(21), std::sin(M_PI / 4), 1e-9);
        EXPECT_EQ(m.Value(8), "Notes");
    }
    EXPECT_TRUE(turned);
    for (const DxfObject& e : Layer("Dims")) EXPECT_NE(e.Type(), "HATCH");
}

TEST_F(DxfExportTest, AnEmptyPlanGivesLayerZeroAndItsNamesake) {
    Plan empty;
    Export({}, QStringLiteral("empty.dxf"), &empty);
    EXPECT_EQ(DeclaredLayers(), (std::vector<std::string>{"0", std::string(kBaseLayerName)}));
    EXPECT_TRUE(DxfSection(bytes_, "ENTITIES").empty());
}

// The LibreCAD check sees the drawing: an export without entities prints a
// blank page.
TEST_F(DxfExportTest, LibreCadPrintsNothingForAnEmptyPlan) {
    KRVVU_REQUIRE_TOOL("librecad", "librecad");
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    Plan empty;
    Export({}, QStringLiteral("blank.dxf"), &empty);
    QString log;
    EXPECT_EQ(
        test::LibreCadInkedPixels(dir_.Path(QStringLiteral("blank.dxf")), dir_.Path(QStringLiteral("blank.pdf")), &log),
        0)
        << log.toStdString();
}

TEST_F(DxfExportTest, AnUnwritablePathIsAnError) {
    const auto err = ExportPlanToDxf(ctx, plan, {}, QStringLiteral("/nonexistent-folder/plan.dxf"));
    ASSERT_TRUE(err.has_value());
    EXPECT_TRUE(err->startsWith(QStringLiteral("cannot write /nonexistent-folder/plan.dxf"))) << err->toStdString();
}

}  // namespace
}  // namespace krvvu
