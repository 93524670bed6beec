// The DXF writer on small hand-made recordings: one row per canvas call,
// with the entities and group codes it must give, then the file's frame
// (header, tables, handles, versions) and the judges (ezdxf, LibreCAD).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <functional>
#include <set>

#include "draw/canvas/RecordingCanvas.h"
#include "export/DxfCheck.h"
#include "export/DxfWriter.h"
#include "plan/TestFiles.h"

namespace krvvu {
namespace {

using test::DxfObject;
using test::DxfSection;

// The 100 by 100 canvas that every recording uses. Write passes its height as the Y origin, so a
// DXF y is 100 minus the device y: the line case's device y of 20 is expected as 80.
constexpr CanvasSize kSize{100, 100};

// One entity expected in the ENTITIES section. Only the listed group codes are checked, and any
// other groups the entity carries are ignored.
struct Want {
    std::string type;
    // Group code and value. A value starting with "@" lists every value of
    // the code, comma-separated. Values that are numbers compare as numbers.
    std::vector<std::pair<int, std::string>> groups;
};

// One table row. The name labels failure messages, draw replays calls on a fresh canvas, and want
// must list every entity in the order the writer emits them, because the test compares counts
// exactly and then pairs entities by index.
struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
    std::vector<Want> want;
};

// Compares as numbers only when both strings are non-empty and strtod consumes them to the end, so
// "64.0" equals "64" within 1e-6. Text such as "Walls", a mixed string or an empty string falls
// back to exact string equality.
bool SameValue(const std::string& got, const std::string& want) {
    char* endGot = nullptr;
    char* endWant = nullptr;
    const double g = std::strtod(got.c_str(), &endGot), w = std::strtod(want.c_str(), &endWant);
    if (!got.empty() && !want.empty() && *endGot == 0 && *endWant == 0) return std::abs(g - w) < 1e-6;
    return got == want;
}

// Cuts at every comma and keeps empty fields, so the result always has at least one element:
// "0,10,10" gives three strings, "" gives {""} and "a," gives {"a", ""}.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// For an "@" value, the whole list of values of that code must match in count and order, which is
// how a polyline's vertices are checked. Otherwise the group must exist and its Value must match.
// ASSERT_EQ only leaves this helper, so a count mismatch skips the entity's remaining groups while
// the test goes on.
void ExpectGroups(const DxfObject& o, const Want& w, const std::string& where) {
    EXPECT_EQ(o.Type(), w.type) << where;
    for (const auto& [code, value] : w.groups) {
        if (!value.empty() && value[0] == '@') {
            const std::vector<std::string> want = Split(value.substr(1)), got = o.Values(code);
            ASSERT_EQ(got.size(), want.size()) << where << " group " << code;
            for (size_t i = 0; i < want.size(); ++i)
                EXPECT_TRUE(SameValue(got[i], want[i]))
                    << where << " group " << code << "[" << i << "]: " << got[i] << " != " << want[i];
            continue;
        }
        EXPECT_TRUE(o.Has(code)) << where << " lacks group " << code;
        EXPECT_TRUE(SameValue(o.Value(code), value))
            << where << " group " << code << ": " << o.Value(code) << " != " << value;
    }
}

// Each recording starts on a new RecordingCanvas, so no pen, brush or font state carries over from
// one case to the next.
DisplayList Recorded(const std::function<void(Canvas&)>& draw) {
    RecordingCanvas c(kSize);
    draw(c);
    return c.List();
}

// The order is settings, then the layer, then Load, then Bytes. Adding "Walls" before Load puts
// the loaded entities on that layer, which the line case checks through group 8.
std::string Write(const DisplayList& list, DxfVersion version = DxfVersion::R2000, bool metric = false) {
    DxfWriter w(version);
    w.SetMetric(metric);
    w.SetYOrigin(kSize.cy);
    w.AddLayer("Walls");
    w.Load(list);
    return w.Bytes();
}

void Hollow(Canvas& c) {
    c.SetBrushStyle(BrushStyle::Hollow);
}

// The default colour is the one the filled-circle and hatch cases expect as index 94. ColourRef
// keeps its bytes in the opposite order to group 420: 0x0000FF is written as 16711680, which is
// 0xFF0000.
void Brush(Canvas& c, BrushStyle s, ColourRef colour = 0x008000) {
    c.SetBrush({colour, s, {}});
}

// A function-local static table that three tests share: this one, the handle test and the
// ezdxf/LibreCAD test.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"line",
         [](Canvas& c) {
             // The device points (10,20) and (30,40) become (10,80) and (30,60) after the y flip.
             // Z is 0, and the default pen gives colour 7.
             c.MoveTo(10, 20);
             c.LineTo(30, 40);
         },
         {{"LINE", {{8, "Walls"}, {10, "10"}, {20, "80"}, {30, "0"}, {11, "30"}, {21, "60"}, {62, "7"}}}}},
        {"line in a colour: index and true colour",
         [](Canvas& c) {
             c.SetPenColour(0x0000FF);
             c.MoveTo(0, 0);
             c.LineTo(5, 0);
         },
         {{"LINE", {{62, "1"}, {420, "16711680"}}}}},
        {"black raster mode draws black",
         [](Canvas& c) {
             c.SetPenColour(0x0000FF);
             c.SetRasterMode(RasterMode::Black);
             c.MoveTo(0, 0);
             c.LineTo(5, 0);
         },
         {{"LINE", {{62, "7"}}}}},
        {"dashed pen",
         [](Canvas& c) {
             c.SetPenStyle(PenStyle::Dash);
             c.MoveTo(0, 0);
             c.LineTo(5, 0);
         },
         {{"LINE", {{6, "Dash"}}}}},
        {"polyline",
         [](Canvas& c) {
             // Three vertices with the y flip applied: device 0, 0, 10 become 100, 100, 90. Group
             // 70 is 0 because a polyline stays open.
             const DevicePoint p[] = {{0, 0}, {10, 0}, {10, 10}};
             c.Polyline(p);
         },
         {{"LWPOLYLINE", {{90, "3"}, {70, "0"}, {10, "@0,10,10"}, {20, "@100,100,90"}}}}},
        {"invisible pen draws nothing",
         [](Canvas& c) {
             c.SetPenStyle(PenStyle::Invisible);
             const DevicePoint p[] = {{0, 0}, {10, 0}, {10, 10}};
             c.Polyline(p);
         },
         {}},
        {"hollow polygon",
         [](Canvas& c) {
             Hollow(c);
             const DevicePoint p[] = {{0, 0}, {10, 0}, {10, 10}};
             c.Polygon(p);
         },
         {{"LWPOLYLINE", {{90, "3"}, {70, "1"}}}}},
        {"solid polygon: hatch, then outline",
         [](Canvas& c) {
             // The hatch comes before the outline. Its 10/20 lists start with a 0,0 pair ahead of
             // the three boundary vertices, which is why four values are expected for a three-edge
             // boundary.
             Brush(c, BrushStyle::Solid, 0x0000FF);
             const DevicePoint p[] = {{0, 0}, {10, 0}, {10, 10}};
             c.Polygon(p);
         },
         {{"HATCH",
           {{2, "SOLID"}, {70, "1"}, {91, "1"}, {93, "3"}, {10, "@0,0,10,10"}, {20, "@0,100,100,90"}, {62, "1"}}},
          {"LWPOLYLINE", {{70, "1"}}}}},
        {"rectangle: closed polyline through the outline's pixels",
         [](Canvas& c) {
             Hollow(c);
             // The right and bottom edges are exclusive, so the outline runs through pixels 10 to
             // 49 across and 10 to 29 down. The corner y values are 100-10=90 and 100-29=71.
             c.Rectangle({10, 10, 50, 30});
         },
         {{"LWPOLYLINE", {{90, "4"}, {70, "1"}, {10, "@10,49,49,10"}, {20, "@90,90,71,71"}}}}},
        {"circle",
         [](Canvas& c) {
             Hollow(c);
             // The box covers pixels 10 to 30, so the width is 21, the centre is (20,20), which
             // becomes y 80, and the radius is 10.
             c.Ellipse({10, 10, 31, 31});
         },
         {{"CIRCLE", {{10, "20"}, {20, "80"}, {40, "10"}}}}},
        {"filled circle: hatch and circle",
         [](Canvas& c) {
             Brush(c, BrushStyle::Solid);
             c.Ellipse({10, 10, 31, 31});
         },
         {{"HATCH", {{2, "SOLID"}, {62, "94"}}}, {"CIRCLE", {{40, "10"}}}}},
        {"ellipse",
         [](Canvas& c) {
             Hollow(c);
             // The pixels are 10 to 50 across and 10 to 30 down, so the centre is (30,20), which
             // becomes (30,80). The major axis is the vector (20,0), the ratio is 10/20=0.5, and
             // the parameters run from 0 to 2π.
             c.Ellipse({10, 10, 51, 31});
         },
         {{"ELLIPSE", {{10, "30"}, {20, "80"}, {11, "20"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307"}}}}},
        {"tall ellipse: major axis up",
         [](Canvas& c) {
             Hollow(c);
             // Taller than wide, so the major axis becomes (0,20) and points up in DXF, with the
             // same 0.5 ratio.
             c.Ellipse({10, 10, 31, 51});
         },
         {{"ELLIPSE", {{11, "0"}, {21, "20"}, {40, "0.5"}}}}},
        {"arc: counter-clockwise from the start ray",
         [](Canvas& c) {
             // The circle has centre (20,20) and radius 10. The start ray toward (40,20) points
             // right, giving 0 degrees. The end ray toward device (20,0) points up once y is
             // flipped, giving 90 degrees, and the arc runs counter-clockwise between the two.
             c.Arc({10, 10, 31, 31}, {40, 20}, {20, 0});
         },
         {{"ARC", {{10, "20"}, {20, "80"}, {40, "10"}, {50, "0"}, {51, "90"}}}}},
        {"elliptical arc",
         [](Canvas& c) {
             // The centre is (30,20). The start ray toward (60,20) gives parameter 0, and the end
             // ray straight up gives parameter π/2≈1.5708.
             c.Arc({10, 10, 51, 31}, {60, 20}, {30, 0});
         },
         {{"ELLIPSE", {{40, "0.5"}, {41, "0"}, {42, "1.570796327"}}}}},
        {"pie: arc and two radii",
         [](Canvas& c) {
             Hollow(c);
             // Both radii start at the centre (20,80). They end at the arc's ends: (30,80) at 0
             // degrees and (20,90) at 90 degrees.
             c.Pie({10, 10, 31, 31}, {40, 20}, {20, 0});
         },
         {{"ARC", {{50, "0"}, {51, "90"}}},
          {"LINE", {{10, "20"}, {20, "80"}, {11, "30"}, {21, "80"}}},
          {"LINE", {{10, "20"}, {20, "80"}, {11, "20"}, {21, "90"}}}}},
        {"bezier: cubic spline with triple knots",
         [](Canvas& c) {
             // Seven points make two cubic segments that share (30,10). That gives 7 control
             // points and 7+3+1=11 knots: 0 four times, the joint 1 three times and 2 four times.
             const DevicePoint p[] = {{0, 0}, {10, 0}, {20, 10}, {30, 10}, {40, 10}, {50, 0}, {60, 0}};
             c.PolyBezier(p);
         },
         {{"SPLINE",
           {{70, "8"},
            {71, "3"},
            {72, "11"},
            {73, "7"},
            {40, "@0,0,0,0,1,1,1,2,2,2,2"},
            {10, "@0,10,20,30,40,50,60"},
            {20, "@100,100,90,90,90,100,100"}}}}},
        {"forward diagonal hatch: ANSI31 turned to 135 degrees",
         [](Canvas& c) {
             // Group 41 is 64 (8/0.125, see the hatch scale test). ANSI31's lines, turned by the
             // 90 in group 52, lie at 135 degrees in group 53.
             Brush(c, BrushStyle::ForwardDiagonal);
             c.FillRect({10, 10, 20, 20});
         },
         {{"HATCH", {{2, "ANSI31"}, {70, "0"}, {52, "90"}, {41, "64"}, {78, "1"}, {53, "135"}, {62, "94"}}}}},
        {"backward diagonal hatch: ANSI31",
         [](Canvas& c) {
             // With no turn, the 0 in group 52 leaves ANSI31's lines at 45 degrees.
             Brush(c, BrushStyle::BackwardDiagonal);
             c.FillRect({10, 10, 20, 20});
         },
         {{"HATCH", {{2, "ANSI31"}, {52, "0"}, {53, "45"}}}}},
        {"horizontal hatch",
         [](Canvas& c) {
             // Turning ANSI31 by 315 puts its lines at 45+315=360, which is 0 degrees.
             Brush(c, BrushStyle::Horizontal);
             c.FillRect({10, 10, 20, 20});
         },
         {{"HATCH", {{2, "ANSI31"}, {52, "315"}, {53, "0"}}}}},
        {"cross hatch: NET",
         [](Canvas& c) {
             // NET has two line families (group 78 is 2), at 0 and 90 degrees.
             Brush(c, BrushStyle::Cross);
             c.FillRect({10, 10, 20, 20});
         },
         {{"HATCH", {{2, "NET"}, {52, "0"}, {78, "2"}, {53, "@0,90"}}}}},
        {"diagonal cross hatch: NET turned",
         [](Canvas& c) {
             Brush(c, BrushStyle::DiagonalCross);
             c.FillRect({10, 10, 20, 20});
         },
         {{"HATCH", {{2, "NET"}, {52, "45"}}}}},
        {"single pixel: point",
         [](Canvas& c) {
             // The exclusive corner (6,6) leaves the single pixel (5,5), which is written as a
             // POINT at (5,95).
             Brush(c, BrushStyle::Solid);
             c.FillRect({5, 5, 6, 6});
         },
         {{"POINT", {{10, "5"}, {20, "95"}}}}},
        {"text: MTEXT with font, bold, italic and colour",
         [](Canvas& c) {
             Hollow(c);
             // The expected height 14.32 and insertion y 86.22 come from the writer's own text
             // metrics. Group 71 is 1, and the direction (1,0) is unturned.
             CanvasFont f;
             f.face = "Arial";
             f.height = -20;
             f.bold = true;
             f.italic = true;
             c.SetFont(f);
             c.SetTextColour(0x0000FF);
             c.TextOut({10, 10}, "Hi");
         },
         {{"MTEXT",
           {{1, "{\\fArial|b1|i1|c0|p0;\\C1;Hi}"},
            {7, "Standard"},
            {62, "1"},
            {420, "16711680"},
            {40, "14.32"},
            {71, "1"},
            {10, "10"},
            {20, "86.22"},
            {11, "1"},
            {21, "0"}}}}},
        {"Latin-1 text: kept as code page 1252, bytes it leaves undefined dropped",
         [](Canvas& c) {
             // Byte 0xE9 is kept as it is, and 0x81, which code page 1252 leaves undefined, is
             // removed together with nothing else.
             c.TextOut({0, 0}, "Caf\xE9 \x81x");
         },
         {{"MTEXT", {{1, "{\\fArial|b0|i0|c0|p0;\\C7;Caf\xE9 x}"}}}}},
        {"turned text",
         [](Canvas& c) {
             CanvasFont f;
             f.height = -10;
             // An escapement of 900 tenths of a degree is 90 degrees, so the text direction
             // becomes (0,1).
             f.escapement = 900;
             c.SetFont(f);
             c.TextOut({50, 50}, "Up");
         },
         {{"MTEXT", {{11, "0"}, {21, "1"}, {10, "51.89"}, {20, "50"}}}}},
        {"white fill cuts a line under it and is dropped",
         [](Canvas& c) {
             // The line at device y 50 lies at DXF y 50 under the flip. The white fill covers
             // pixels 40 to 59, so the cut runs between the pixel edges 39.5 and 59.5 and leaves
             // two lines, while the fill itself emits nothing.
             c.MoveTo(0, 50);
             c.LineTo(100, 50);
             Brush(c, BrushStyle::Solid, 0xFFFFFF);
             c.FillRect({40, 40, 60, 60});
         },
         {{"LINE", {{10, "0"}, {11, "39.5"}, {20, "50"}}}, {"LINE", {{10, "59.5"}, {11, "100"}}}}},
        {"white rectangle cuts, its outline stays",
         [](Canvas& c) {
             c.MoveTo(0, 50);
             c.LineTo(100, 50);
             Brush(c, BrushStyle::Solid, 0xFFFFFF);
             // The rectangle covers pixels 40 to 60, so the cut runs from 39.5 to 60.5. The black
             // pen's closed outline is emitted after the cut line pieces.
             c.Rectangle({40, 40, 61, 61});
         },
         {{"LINE", {{11, "39.5"}}}, {"LINE", {{10, "60.5"}}}, {"LWPOLYLINE", {{70, "1"}}}}},
        {"white quadrilateral cuts a circle inside it away",
         [](Canvas& c) {
             Hollow(c);
             // The circle has centre (50,50) and radius 5, entirely inside the diamond that
             // follows. The invisible pen leaves the diamond no outline, so nothing is written.
             c.Ellipse({45, 45, 56, 56});
             Brush(c, BrushStyle::Solid, 0xFFFFFF);
             c.SetPenStyle(PenStyle::Invisible);
             const DevicePoint p[] = {{50, 30}, {70, 50}, {50, 70}, {30, 50}};
             c.Polygon(p);
         },
         {}},
        {"white pie cuts what it covers; its white outline goes with it",
         [](Canvas& c) {
             c.MoveTo(20, 25);
             // In DXF this line runs from (20,75) to (20,100). The pie takes away the stretch from
             // y 80 to 90, which leaves the two pieces expected below.
             c.LineTo(20, 0);
             Brush(c, BrushStyle::Solid, 0xFFFFFF);
             c.SetPenColour(0xFFFFFF);
             c.Pie({10, 10, 31, 31}, {40, 20}, {20, 0});
         },
         // The line runs along the pie's radius at 90 degrees, which the pie covers.
         {{"LINE", {{10, "20"}, {20, "75"}, {11, "20"}, {21, "80"}}},
          {"LINE", {{10, "20"}, {20, "90"}, {11, "20"}, {21, "100"}}}}},
        {"white ellipse cuts, its black outline stays",
         [](Canvas& c) {
             c.MoveTo(0, 20);
             // The line lies at DXF y 80 from x 0 to 40. The circle spans x 10 to 30, so pieces 0
             // to 10 and 30 to 40 remain, and the black outline is kept as a CIRCLE.
             c.LineTo(40, 20);
             Brush(c, BrushStyle::Solid, 0xFFFFFF);
             c.Ellipse({10, 10, 31, 31});
         },
         {{"LINE", {{10, "0"}, {11, "10"}}}, {"LINE", {{10, "30"}, {11, "40"}}}, {"CIRCLE", {{40, "10"}}}}},
        {"white concave polygon cuts nothing and is dropped",
         [](Canvas& c) {
             c.MoveTo(0, 15);
             c.LineTo(40, 15);
             Brush(c, BrushStyle::Solid, 0xFFFFFF);
             c.SetPenStyle(PenStyle::Invisible);
             // The vertex (20,14) makes a notch, so the polygon is not convex. The line at y 15
             // passes through the notch's region but is left whole.
             const DevicePoint p[] = {{10, 10}, {30, 10}, {20, 14}, {30, 20}, {10, 20}};
             c.Polygon(p);
         },
         {{"LINE", {{10, "0"}, {11, "40"}}}}},
        {"the background fill of a repaint leaves nothing",
         [](Canvas& c) {
             Brush(c, BrushStyle::Solid, 0xFFFFFF);
             // A white fill over the whole canvas leaves an empty ENTITIES section.
             c.FillRect({0, 0, 100, 100});
         },
         {}},
        {"coloured fill stays a hatch",
         [](Canvas& c) {
             c.MoveTo(0, 50);
             c.LineTo(100, 50);
             // A fill that is not white does not cut. The line stays whole and comes first, and
             // the fill follows as a SOLID hatch with index 2.
             Brush(c, BrushStyle::Solid, 0x00FFFF);
             c.FillRect({40, 40, 60, 60});
         },
         {{"LINE", {{10, "0"}, {11, "100"}}}, {"HATCH", {{2, "SOLID"}, {62, "2"}}}}},
        {"window origin moves the drawing",
         [](Canvas& c) {
             // With the window origin at (5,-5), device (10,20) becomes (5,25) and then DXF
             // (5,75). Device (30,40) becomes (25,45) and then DXF (25,55).
             c.SetWindowOrigin({5, -5});
             c.MoveTo(10, 20);
             c.LineTo(30, 40);
         },
         {{"LINE", {{10, "5"}, {20, "75"}, {11, "25"}, {21, "55"}}}}},
    };
    return cases;
}

TEST(DxfWriter, EachCanvasCallBecomesItsEntities) {
    for (const Case& c : Cases()) {
        const std::string bytes = Write(Recorded(c.draw));
        const std::vector<DxfObject> entities = DxfSection(bytes, "ENTITIES");
        // ASSERT_EQ ends the whole test at the first case whose entity count differs, so later
        // cases are not checked in that run.
        ASSERT_EQ(entities.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < entities.size(); ++i)
            ExpectGroups(entities[i], c.want[i], std::string(c.name) + " #" + std::to_string(i));
    }
}

// The pattern scale gives lines 8 units apart with the pattern file of the
// drawing's measurement: acad.pat (0.125) or acadiso.pat (3.175).
TEST(DxfWriter, HatchScaleByMeasurement) {
    const DisplayList list = Recorded([](Canvas& c) {
        Brush(c, BrushStyle::Cross);
        c.FillRect({10, 10, 20, 20});
    });
    // The English file must write exactly "64.0", 8/0.125. The metric value is compared
    // numerically as 8/3.175≈2.52.
    const DxfObject english = DxfSection(Write(list, DxfVersion::R2000, false), "ENTITIES").at(0);
    EXPECT_EQ(english.Value(41), "64.0");
    const DxfObject metric = DxfSection(Write(list, DxfVersion::R2000, true), "ENTITIES").at(0);
    EXPECT_NEAR(metric.Real(41), 8 / 3.175, 1e-9);
    // Either way the stored lines lie 8 units apart: 0 degrees, offset (0, 8).
    for (const DxfObject* o : {&english, &metric}) {
        // Groups 45 and 46 are the first pattern line's offset values. They must come out as 0 and
        // 8 whichever scale was used.
        EXPECT_NEAR(std::atof(o->Values(45).at(0).c_str()), 0, 1e-9);
        EXPECT_NEAR(std::atof(o->Values(46).at(0).c_str()), 8, 1e-9);
    }
}

TEST(DxfWriter, TrueColourOnlyInVersion2000) {
    const DisplayList list = Recorded([](Canvas& c) {
        c.SetPenColour(0x0000FF);
        c.MoveTo(0, 0);
        c.LineTo(5, 0);
    });
    EXPECT_TRUE(DxfSection(Write(list, DxfVersion::R2000), "ENTITIES").at(0).Has(420));
    // R14 has no group 420, and the pen colour falls back to index 1 alone.
    const DxfObject r14 = DxfSection(Write(list, DxfVersion::R14), "ENTITIES").at(0);
    EXPECT_FALSE(r14.Has(420));
    EXPECT_EQ(r14.Value(62), "1");
}

TEST(DxfWriter, HeaderByVersionAndMode) {
    struct Row {
        DxfVersion version;
        bool metric;
        const char* acadver;
        const char* measurement;
        const char* insunits;  // "" when absent
    };
    // R14 has no $INSUNITS, so it is expected as an empty string. $MEASUREMENT follows the metric
    // flag in both versions.
    const Row rows[] = {
        {DxfVersion::R2000, false, "AC1015", "0", "1"},
        {DxfVersion::R2000, true, "AC1015", "1", "0"},
        {DxfVersion::R14, false, "AC1014", "0", ""},
        {DxfVersion::R14, true, "AC1014", "1", ""},
    };
    const DisplayList list = Recorded([](Canvas& c) {
        c.MoveTo(10, 20);
        c.LineTo(30, 40);
    });
    for (const Row& r : rows) {
        const std::string bytes = Write(list, r.version, r.metric);
        EXPECT_EQ(test::DxfHeaderValue(bytes, "$ACADVER"), r.acadver);
        EXPECT_EQ(test::DxfHeaderValue(bytes, "$MEASUREMENT"), r.measurement) << r.acadver;
        EXPECT_EQ(test::DxfHeaderValue(bytes, "$INSUNITS"), r.insunits) << r.acadver;
        EXPECT_EQ(test::DxfHeaderValue(bytes, "$DWGCODEPAGE"), "ANSI_1252");
        // The extent of the entities.
        EXPECT_EQ(test::DxfHeaderValue(bytes, "$EXTMIN"), "10.0");
        EXPECT_EQ(test::DxfHeaderValue(bytes, "$EXTMAX"), "30.0");
        const auto objects = DxfSection(bytes, "OBJECTS");
        // Only R2000 output is expected to hold LAYOUT objects.
        const bool layouts = std::any_of(objects.begin(), objects.end(), [](auto& o) { return o.Type() == "LAYOUT"; });
        EXPECT_EQ(layouts, r.version == DxfVersion::R2000);
    }
}

// Every handle is given once, every owner and pointer names one of them (or
// 0, the root's owner), and $HANDSEED lies above them all.
TEST(DxfWriter, HandlesAndOwnersHold) {
    std::vector<DisplayList> lists;
    // All cases go into one writer per version. Each adds a layer "L", which AddLayer renames to
    // stay unique, so handles from many layers and entities are checked together.
    for (const Case& c : Cases()) lists.push_back(Recorded(c.draw));
    for (DxfVersion v : {DxfVersion::R2000, DxfVersion::R14}) {
        DxfWriter w(v);
        w.SetYOrigin(100);
        for (const DisplayList& l : lists) {
            w.AddLayer("L");
            w.Load(l);
        }
        const std::string bytes = w.Bytes();
        std::set<unsigned long> handles;
        const auto groups = test::DxfGroups(bytes);
        // Header values such as $HANDSEED also use group 5, so everything up to the first ENDSEC
        // is skipped to keep them from counting as handles.
        bool inHeader = true;
        for (const auto& g : groups) {
            if (g.code == 0 && g.value == "ENDSEC") inHeader = false;
            if (inHeader) continue;
            if (g.code == 5 || g.code == 105) {
                // Handles are hexadecimal. A failed insert means a handle was given twice.
                EXPECT_TRUE(handles.insert(std::stoul(g.value, nullptr, 16)).second) << g.value;
            }
        }
        for (const auto& g : groups) {
            if (g.code == 330 || g.code == 340 || g.code == 350) {
                const unsigned long h = std::stoul(g.value, nullptr, 16);
                // Groups 330, 340 and 350 must name a handle collected above, or 0.
                EXPECT_TRUE(h == 0 || handles.count(h)) << "group " << g.code << " names " << g.value;
            }
        }
        const unsigned long seed = std::stoul(test::DxfHeaderValue(bytes, "$HANDSEED"), nullptr, 16);
        // The seed must exceed the largest handle in use.
        EXPECT_GT(seed, *handles.rbegin());
        // Entities belong to the model space block record.
        const auto records = DxfSection(bytes, "TABLES");
        std::string model;
        // The handle of the *Model_Space block record is the owner that every entity's group 330
        // must name.
        for (const auto& o : records)
            if (o.Type() == "BLOCK_RECORD" && o.Value(2) == "*Model_Space") model = o.Value(5);
        ASSERT_FALSE(model.empty());
        for (const auto& e : DxfSection(bytes, "ENTITIES")) EXPECT_EQ(e.Value(330), model) << e.Type();
    }
}

TEST(DxfWriter, LayerNamesAreValidAndUnique) {
    DxfWriter w;
    // Names compare case-insensitively: "WALLS" clashes with "Walls" and gets "_2". "/" and ":"
    // become "_", an empty name becomes "Layer", and "0" already exists, so AddLayer returns it
    // without adding another.
    EXPECT_EQ(w.AddLayer("Walls"), "Walls");
    EXPECT_EQ(w.AddLayer("WALLS"), "WALLS_2");
    EXPECT_EQ(w.AddLayer("a/b:c"), "a_b_c");
    EXPECT_EQ(w.AddLayer(""), "Layer");
    EXPECT_EQ(w.AddLayer("0"), "0");
    EXPECT_EQ(w.Layers(), (std::vector<std::string>{"0", "Walls", "WALLS_2", "a_b_c", "Layer"}));
    // Entities go to the current layer: here "0".
    w.Load(Recorded([](Canvas& c) {
        c.MoveTo(0, 0);
        c.LineTo(1, 1);
    }));
    ASSERT_EQ(w.Entities().size(), 1u);
    // The entity's layer is an index into Layers(), and index 0 is "0".
    EXPECT_EQ(w.Entities()[0].layer, 0);
    const auto tables = DxfSection(w.Bytes(), "TABLES");
    std::vector<std::string> layers;
    for (const auto& o : tables)
        if (o.Type() == "LAYER") layers.push_back(o.Value(2));
    EXPECT_EQ(layers, w.Layers());
}

TEST(DxfWriter, MTextEscapesAndLongTexts) {
    DxfEntity e;
    e.kind = DxfKind::MText;
    e.font = "Courier New";
    e.underline = true;
    e.text = "a\\b{c}^d\r\ne\x01";
    // The expected text shows each rule: a backslash is doubled, braces get a backslash, "^" is
    // followed by a space, CR LF becomes \P, and the 0x01 byte is removed.
    EXPECT_EQ(MTextContent(e), "{\\fCourier New|b0|i0|c0|p0;\\C7;a\\\\b\\{c\\}^ d\\Pe}");

    // The content is the prefix "{\fArial|b0|i0|c0|p0;\C7;" (25 characters), the 600 x's and "}",
    // 626 in all. That is written as two 250-character group 3 chunks plus 126 characters in group
    // 1.
    const std::string text(600, 'x');
    const std::string bytes = Write(Recorded([&](Canvas& c) { c.TextOut({0, 0}, text); }));
    const DxfObject m = DxfSection(bytes, "ENTITIES").at(0);
    ASSERT_EQ(m.Values(3).size(), 2u);
    EXPECT_EQ(m.Values(3)[0].size(), 250u);
    DxfEntity plain;
    plain.font = "Arial";
    plain.text = text;
    EXPECT_EQ(m.Values(3)[0] + m.Values(3)[1] + m.Value(1), MTextContent(plain));
}

TEST(DxfWriter, RealsAlwaysHaveAPoint) {
    // Every result has a decimal point or an exponent. Negative zero and NaN both give "0.0".
    EXPECT_EQ(DxfReal(0), "0.0");
    EXPECT_EQ(DxfReal(-0.0), "0.0");
    EXPECT_EQ(DxfReal(120), "120.0");
    EXPECT_EQ(DxfReal(-2.5), "-2.5");
    EXPECT_EQ(DxfReal(1e21), "1e+21");
    EXPECT_EQ(DxfReal(std::nan("")), "0.0");
}

TEST(DxfWriter, CutAwayOpensClosedPolylinesAndKeepsWhatLiesOutside) {
    std::vector<DxfEntity> es(3);
    es[0].kind = DxfKind::LwPolyline;
    es[0].closed = true;
    es[0].points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    es[1].kind = DxfKind::Circle;
    es[1].centre = {5, 5};
    es[1].radius = 1;
    es[2].kind = DxfKind::Circle;
    es[2].centre = {50, 50};
    es[2].radius = 1;
    // A square over the bottom edge's middle.
    ASSERT_TRUE(CutAway(es, 0, {{4, -1}, {6, -1}, {6, 6.5}, {4, 6.5}}));
    ASSERT_EQ(es.size(), 3u);  // the polyline in two pieces, the far circle
    EXPECT_FALSE(es[0].closed);
    EXPECT_EQ(es[0].points, (std::vector<DxfPoint>{{0, 0}, {4, 0}}));
    EXPECT_EQ(es[1].points, (std::vector<DxfPoint>{{6, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    EXPECT_EQ(es[2].centre, (DxfPoint{50, 50}));
    // Not convex: nothing is cut.
    EXPECT_FALSE(CutAway(es, 0, {{0, 0}, {10, 0}, {1, 1}, {0, 10}}));
    EXPECT_EQ(es.size(), 3u);
}

// Every case in one file per version: ezdxf's audit finds no error and
// LibreCAD prints it.
TEST(DxfWriter, EzdxfAndLibreCadAcceptEveryCase) {
    QString python;
    KRVVU_REQUIRE_EZDXF(python);
    test::TempFolder dir;
    for (DxfVersion v : {DxfVersion::R2000, DxfVersion::R14}) {
        DxfWriter w(v);
        w.SetYOrigin(100);
        int n = 0;
        for (const Case& c : Cases()) {
            // Each case gets its own layer, named with the Latin-1 byte 0xE9. The report below
            // must read it back as "é", which shows the name went through code page 1252.
            w.AddLayer("case " + std::to_string(++n) + " \xE9");
            w.Load(Recorded(c.draw));
        }
        const QString path =
            dir.Path(v == DxfVersion::R2000 ? QStringLiteral("cases2000.dxf") : QStringLiteral("cases14.dxf"));
        // Save returns an error message only on failure, so an empty result means the file was
        // written.
        ASSERT_FALSE(w.Save(path).has_value());
        const QJsonObject report = test::EzdxfReport(python, path);
        ASSERT_FALSE(report.contains(QStringLiteral("read_error")))
            << report[QStringLiteral("read_error")].toString().toStdString();
        EXPECT_EQ(report[QStringLiteral("errors")].toArray().size(), 0)
            << QJsonDocument(report[QStringLiteral("errors")].toArray()).toJson().toStdString();
        // Nor anything it had to repair.
        EXPECT_EQ(report[QStringLiteral("fixes")].toArray().size(), 0)
            << QJsonDocument(report[QStringLiteral("fixes")].toArray()).toJson().toStdString();
        EXPECT_EQ(report[QStringLiteral("declared_version")].toString(),
                  v == DxfVersion::R2000 ? QStringLiteral("AC1015") : QStringLiteral("AC1014"));
        // ezdxf must find exactly as many entities as the writer holds.
        EXPECT_EQ(size_t(report[QStringLiteral("entities")].toArray().size()), w.Entities().size());
        EXPECT_TRUE(report[QStringLiteral("layers")].toArray().contains(QStringLiteral("case 1 \u00E9")));
    }
    KRVVU_REQUIRE_TOOL("librecad", "librecad");
    KRVVU_REQUIRE_TOOL("pdftoppm", "poppler-utils");
    for (const char* name : {"cases2000", "cases14"}) {
        QString log;
        const QString pdf = dir.Path(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        // LibreCAD prints each DXF to a PDF, and the helper counts inked pixels. A count above
        // zero shows something was drawn, and on failure the log is printed.
        EXPECT_GT(test::LibreCadInkedPixels(dir.Path(QString::fromLatin1(name) + QStringLiteral(".dxf")), pdf, &log), 0)
            << log.toStdString();
    }
}

TEST(DxfWriter, SaveReportsAnUnwritablePath) {
    DxfWriter w;
    const auto err = w.Save(QStringLiteral("/nonexistent-folder/x.dxf"));
    ASSERT_TRUE(err.has_value());
    // The message must begin with "cannot write" and the full path, and more text may follow.
    EXPECT_TRUE(err->startsWith(QStringLiteral("cannot write /nonexistent-folder/x.dxf"))) << err->toStdString();
}

}  // namespace
}  // namespace krvvu
