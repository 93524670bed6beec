/*
 * Writes the entities made from recorded display lists as an ASCII DXF file, with header $ACADVER
 * AC1015 for R2000 and AC1014 for any other version. DxfWriter gathers layers and entities:
 * AddLayer makes a layer current, and Load appends a list's entities onto it. Bytes hands the
 * writer to a FileWriter, which first numbers every handle and then writes, in order, the header,
 * an empty CLASSES section, the tables, blocks, entities and objects into one string of group-code
 * and value pairs. Handles come first because the header's $HANDSEED and the links between tables,
 * block records and layouts refer to objects written later. Save writes that string through
 * QSaveFile.
 */
#include "export/DxfWriter.h"

#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "export/DxfColour.h"

namespace krvvu {

namespace {

constexpr double kPi = std::numbers::pi;

// The line types after Continuous: name, description, dash lengths in
// drawing units (pixels at the reference zoom; negative: a gap), as the
// canvas draws its pen styles.
struct LineTypeRow {
    const char* name;
    const char* description;
    // Dashes are positive and gaps negative. Their absolute sum is the pattern length written as
    // group 40; for example, Dash's {18, -6} gives 24.
    std::vector<double> dashes;
};
// Entity picks a row by size_t(e.lineType), so the row order must follow DxfLineType, with
// Continuous at index 0.
const std::vector<LineTypeRow>& LineTypeRows() {
    static const std::vector<LineTypeRow> rows = {
        {"Continuous", "Solid line", {}},
        {"Dash", "Dashed __ __ __", {18, -6}},
        {"Dot", "Dotted . . . .", {3, -3}},
        {"DashDot", "Dash dot __ . __ .", {9, -6, 3, -6}},
        {"DashDotDot", "Dash dot dot __ . . __", {9, -3, 3, -3, 3, -3}},
    };
    return rows;
}

// The hatch patterns: name and lines (angle, offset to the next line) in
// the pattern's own units, as acad.pat defines them (acadiso.pat: 25.4 times
// as far apart).
struct PatternLine {
    double angle;
    double offset;  // perpendicular distance to the next line
};
struct PatternRow {
    DxfHatchPattern pattern;
    const char* name;
    std::vector<PatternLine> lines;
};
// A linear search over three rows. A value not in the table falls back to the first row, SOLID.
// HatchBody scales by the first line's offset, so every non-solid row needs at least one line.
const PatternRow& PatternOf(DxfHatchPattern p) {
    static const std::vector<PatternRow> rows = {
        {DxfHatchPattern::Solid, "SOLID", {}},
        {DxfHatchPattern::Ansi31, "ANSI31", {{45, 0.125}}},
        {DxfHatchPattern::Net, "NET", {{0, 0.125}, {90, 0.125}}},
    };
    for (const PatternRow& r : rows)
        if (r.pattern == p) return r;
    return rows.front();
}

// The name written as group 0 for the entity. The return after the switch is reached only for
// values outside the enum.
const char* EntityName(DxfKind k) {
    switch (k) {
    case DxfKind::Line:
        return "LINE";
    case DxfKind::LwPolyline:
        return "LWPOLYLINE";
    case DxfKind::Spline:
        return "SPLINE";
    case DxfKind::Circle:
        return "CIRCLE";
    case DxfKind::Ellipse:
        return "ELLIPSE";
    case DxfKind::Arc:
        return "ARC";
    case DxfKind::Point:
        return "POINT";
    case DxfKind::Hatch:
        return "HATCH";
    case DxfKind::MText:
        return "MTEXT";
    }
    return "LINE";
}

// Group code and value pairs.
class Out {
public:
    // The code is right-aligned in three columns and the value goes on the next line, so S(0,
    // "EOF") gives "  0\nEOF\n".
    void S(int code, std::string_view v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%3d\n", code);
        s_ += buf;
        s_ += v;
        s_ += '\n';
    }
    void I(int code, int64_t v) { S(code, std::to_string(v)); }
    void R(int code, double v) { S(code, DxfReal(v)); }
    // Uppercase hex without leading zeros: handle 255 is written as "FF", and H(330, 0) writes "0"
    // for an object with no owner.
    void H(int code, uint32_t handle) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", handle);
        S(code, buf);
    }
    // Writes x under `code`, y under code + 10 and, unless z is false, a zero z under code + 20;
    // P(10, p) therefore writes groups 10, 20 and 30.
    void P(int code, DxfPoint p, bool z = true) {
        R(code, p.x);
        R(code + 10, p.y);
        if (z) R(code + 20, 0);
    }
    std::string& Text() { return s_; }

private:
    std::string s_;
};

// Bytes that code page 1252, the file's, leaves undefined: readers may
// refuse them.
bool Undefined1252(char c) {
    const uint8_t b = uint8_t(c);
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// These characters are replaced by '_' in layer names: the listed punctuation, control bytes below
// 0x20 and the bytes code page 1252 leaves undefined.
bool Forbidden(char c) {
    return std::string_view("<>/\\\":;?*|=`,").find(c) != std::string_view::npos || uint8_t(c) < 0x20 ||
           Undefined1252(c);
}

// Folds ASCII letters only; bytes above 0x7F stay as they are. Used to compare layer names without
// regard to case.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

struct Extents {
    DxfPoint min{0, 0}, max{0, 0};
};

// The bounding box of every point and hatch loop point. Circles and arcs add the square of their
// radius around the centre, and ellipses the square of their major axis's length, so an arc counts
// as its full circle. An MText counts only its top-left corner. Non-finite points are skipped, and
// when none is finite the box stays at (0, 0) to (0, 0).
Extents ExtentsOf(const std::vector<DxfEntity>& entities) {
    bool any = false;
    Extents x;
    auto add = [&](DxfPoint p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        if (!any) {
            x.min = x.max = p, any = true;
            return;
        }
        x.min = {std::min(x.min.x, p.x), std::min(x.min.y, p.y)};
        x.max = {std::max(x.max.x, p.x), std::max(x.max.y, p.y)};
    };
    for (const DxfEntity& e : entities) {
        for (DxfPoint p : e.points) add(p);
        for (const auto& loop : e.loops)
            for (DxfPoint p : loop) add(p);
        double r = 0;
        if (e.kind == DxfKind::Circle || e.kind == DxfKind::Arc) r = e.radius;
        if (e.kind == DxfKind::Ellipse) r = std::hypot(e.majorAxis.x, e.majorAxis.y);
        if (r > 0) {
            add({e.centre.x - r, e.centre.y - r});
            add({e.centre.x + r, e.centre.y + r});
        }
    }
    return x;
}

// Every handle of the file, given out in the order the objects are written.
struct Handles {
    // Numbering starts at 1 because 0 is written where an object has no owner.
    uint32_t next = 1;
    uint32_t Take() { return next++; }
    uint32_t vportTable = 0, ltypeTable = 0, layerTable = 0, styleTable = 0, viewTable = 0, ucsTable = 0,
             appidTable = 0, dimstyleTable = 0, blockRecordTable = 0;
    uint32_t vport = 0, style = 0, appid = 0, dimstyle = 0;
    std::vector<uint32_t> ltypes, layers;
    uint32_t modelRecord = 0, paperRecord = 0, modelBlock = 0, modelEnd = 0, paperBlock = 0, paperEnd = 0;
    uint32_t rootDict = 0, groupDict = 0, layoutDict = 0, modelLayout = 0, paperLayout = 0;
    // The entities get a block of consecutive handles starting here, reserved by advancing `next`
    // rather than by Take. After AssignHandles, `next` is one past the last entity's handle, which
    // is the value written as $HANDSEED.
    uint32_t firstEntity = 0;
};

class FileWriter {
public:
    explicit FileWriter(const DxfWriter& w) : w_(w), r2000_(w.Version() == DxfVersion::R2000) {}

    // AssignHandles must run before Header, which writes h_.next. Header must run before Tables
    // and Objects, because it computes ext_, which the VPORT record and the layouts read.
    std::string Run() {
        AssignHandles();
        Header();
        o_.S(0, "SECTION");
        o_.S(2, "CLASSES");
        o_.S(0, "ENDSEC");
        Tables();
        Blocks();
        Entities();
        Objects();
        o_.S(0, "EOF");
        return std::move(o_.Text());
    }

private:
    void AssignHandles() {
        h_.vportTable = h_.Take(), h_.ltypeTable = h_.Take(), h_.layerTable = h_.Take(), h_.styleTable = h_.Take();
        h_.viewTable = h_.Take(), h_.ucsTable = h_.Take(), h_.appidTable = h_.Take(), h_.dimstyleTable = h_.Take();
        h_.blockRecordTable = h_.Take();
        h_.vport = h_.Take();
        // Two more than the rows, for ByBlock and ByLayer. They take ltypes[0] and ltypes[1], in
        // the order Tables writes the LTYPE records.
        for (size_t i = 0; i < LineTypeRows().size() + 2; ++i) h_.ltypes.push_back(h_.Take());
        for (size_t i = 0; i < w_.Layers().size(); ++i) h_.layers.push_back(h_.Take());
        h_.style = h_.Take(), h_.appid = h_.Take(), h_.dimstyle = h_.Take();
        h_.modelRecord = h_.Take(), h_.paperRecord = h_.Take();
        h_.modelBlock = h_.Take(), h_.modelEnd = h_.Take(), h_.paperBlock = h_.Take(), h_.paperEnd = h_.Take();
        h_.rootDict = h_.Take(), h_.groupDict = h_.Take();
        // Only R2000 writes the layout dictionary and the two layouts, so R14 reserves no handles
        // for them.
        if (r2000_) h_.layoutDict = h_.Take(), h_.modelLayout = h_.Take(), h_.paperLayout = h_.Take();
        h_.firstEntity = h_.next;
        // Reserves one handle per entity, in the order Entities walks them.
        h_.next += uint32_t(w_.Entities().size());
    }

    void Var(const char* name) { o_.S(9, name); }

    void Header() {
        ext_ = ExtentsOf(w_.Entities());
        o_.S(0, "SECTION");
        o_.S(2, "HEADER");
        Var("$ACADVER");
        o_.S(1, r2000_ ? "AC1015" : "AC1014");
        Var("$DWGCODEPAGE");
        o_.S(3, "ANSI_1252");
        Var("$INSBASE");
        o_.P(10, {0, 0});
        Var("$EXTMIN");
        o_.P(10, ext_.min);
        Var("$EXTMAX");
        o_.P(10, ext_.max);
        Var("$LIMMIN");
        // The limits are 2D, so no z is written, unlike the 3D extents above.
        o_.P(10, ext_.min, false);
        Var("$LIMMAX");
        o_.P(10, ext_.max, false);
        Var("$HANDSEED");
        o_.H(5, h_.next);
        Var("$MEASUREMENT");
        // 1 when the writer is metric and 0 otherwise. HatchBody picks its pattern unit from the
        // same flag.
        o_.I(70, metric() ? 1 : 0);
        if (r2000_) {
            Var("$INSUNITS");
            // 0 (unitless) when metric and 1 (inches) otherwise, written for R2000 only.
            o_.I(70, metric() ? 0 : 1);
        }
        o_.S(0, "ENDSEC");
    }
    bool metric() const { return w_.Metric(); }

    // Group 70 carries the number of records that follow. The table's owner is written as handle
    // 0.
    void Table(const char* name, uint32_t handle, int count) {
        o_.S(0, "TABLE");
        o_.S(2, name);
        o_.H(5, handle);
        o_.H(330, 0);
        o_.S(100, "AcDbSymbolTable");
        o_.I(70, count);
    }
    // Every record has the owner-table link and the two subclass markers. DIMSTYLE records pass
    // 105 as their handle code instead of 5.
    void Record(const char* type, uint32_t handle, uint32_t table, const char* subclass, int handleCode = 5) {
        o_.S(0, type);
        o_.H(handleCode, handle);
        o_.H(330, table);
        o_.S(100, "AcDbSymbolTableRecord");
        o_.S(100, subclass);
    }

    void Tables() {
        o_.S(0, "SECTION");
        o_.S(2, "TABLES");

        Table("VPORT", h_.vportTable, 1);
        Record("VPORT", h_.vport, h_.vportTable, "AcDbViewportTableRecord");
        o_.S(2, "*Active");
        o_.I(70, 0);
        o_.P(10, {0, 0}, false);
        o_.P(11, {1, 1}, false);
        // The active viewport is centred on the drawing's extents.
        const DxfPoint centre{(ext_.min.x + ext_.max.x) / 2, (ext_.min.y + ext_.max.y) / 2};
        o_.P(12, centre, false);
        o_.P(13, {0, 0}, false);
        o_.P(14, {1, 1}, false);
        o_.P(15, {0, 0}, false);
        o_.P(16, {0, 0});
        o_.R(36, 1);
        o_.P(17, {0, 0});
        // The view height is the larger of the extents' height and their width over the 1.5 aspect
        // written as group 41, at least 1, plus 10%. For example, extents 300 wide and 100 high
        // give max(100, 200, 1) * 1.1 = 220.
        const double height = std::max({ext_.max.y - ext_.min.y, (ext_.max.x - ext_.min.x) / 1.5, 1.0}) * 1.1;
        o_.R(40, height);
        o_.R(41, 1.5);
        o_.R(42, 50);
        o_.R(43, 0);
        o_.R(44, 0);
        o_.R(50, 0);
        o_.R(51, 0);
        o_.I(71, 0);
        o_.I(72, 100);
        o_.I(73, 1);
        o_.I(74, 3);
        o_.I(75, 0);
        o_.I(76, 0);
        o_.I(77, 0);
        o_.I(78, 0);
        o_.S(0, "ENDTAB");

        // The count includes ByBlock and ByLayer, which are written first with no dashes.
        Table("LTYPE", h_.ltypeTable, int(h_.ltypes.size()));
        const char* fixed[] = {"ByBlock", "ByLayer"};
        for (int i = 0; i < 2; ++i) LineType(h_.ltypes[size_t(i)], fixed[i], "", {});
        for (size_t i = 0; i < LineTypeRows().size(); ++i) {
            const LineTypeRow& row = LineTypeRows()[i];
            LineType(h_.ltypes[i + 2], row.name, row.description, row.dashes);
        }
        o_.S(0, "ENDTAB");

        // Each layer is written in the order AddLayer stored it, with the foreground colour and
        // Continuous. R2000 adds plotting on (290) and the default lineweight (370 -3).
        Table("LAYER", h_.layerTable, int(w_.Layers().size()));
        for (size_t i = 0; i < w_.Layers().size(); ++i) {
            Record("LAYER", h_.layers[i], h_.layerTable, "AcDbLayerTableRecord");
            o_.S(2, w_.Layers()[i]);
            o_.I(70, 0);
            o_.I(62, kAciForeground);
            o_.S(6, "Continuous");
            if (r2000_) {
                o_.I(290, 1);
                o_.I(370, -3);
            }
        }
        o_.S(0, "ENDTAB");

        // A single text style, Standard, which every MText names in its group 7.
        Table("STYLE", h_.styleTable, 1);
        Record("STYLE", h_.style, h_.styleTable, "AcDbTextStyleTableRecord");
        o_.S(2, "Standard");
        o_.I(70, 0);
        o_.R(40, 0);
        o_.R(41, 1);
        o_.R(50, 0);
        o_.I(71, 0);
        o_.R(42, 2.5);
        o_.S(3, "txt");
        o_.S(4, "");
        o_.S(0, "ENDTAB");

        Table("VIEW", h_.viewTable, 0);
        o_.S(0, "ENDTAB");
        Table("UCS", h_.ucsTable, 0);
        o_.S(0, "ENDTAB");

        Table("APPID", h_.appidTable, 1);
        Record("APPID", h_.appid, h_.appidTable, "AcDbRegAppTableRecord");
        o_.S(2, "ACAD");
        o_.I(70, 0);
        o_.S(0, "ENDTAB");

        // DIMSTYLE takes an extra subclass marker on the table itself.
        Table("DIMSTYLE", h_.dimstyleTable, 1);
        o_.S(100, "AcDbDimStyleTable");
        Record("DIMSTYLE", h_.dimstyle, h_.dimstyleTable, "AcDbDimStyleTableRecord", 105);
        o_.S(2, "Standard");
        o_.I(70, 0);
        o_.S(0, "ENDTAB");

        // Model and paper space records. In R2000 each links through group 340 to its layout in
        // Objects.
        Table("BLOCK_RECORD", h_.blockRecordTable, 2);
        Record("BLOCK_RECORD", h_.modelRecord, h_.blockRecordTable, "AcDbBlockTableRecord");
        o_.S(2, "*Model_Space");
        if (r2000_) o_.H(340, h_.modelLayout);
        Record("BLOCK_RECORD", h_.paperRecord, h_.blockRecordTable, "AcDbBlockTableRecord");
        o_.S(2, "*Paper_Space");
        if (r2000_) o_.H(340, h_.paperLayout);
        o_.S(0, "ENDTAB");

        o_.S(0, "ENDSEC");
    }

    // Group 72 is the alignment code 65 ('A'), 73 the number of dashes and 40 the total length.
    // Each dash gets group 74 with 0, meaning no embedded shape or text.
    void LineType(uint32_t handle, const char* name, const char* description, const std::vector<double>& dashes) {
        Record("LTYPE", handle, h_.ltypeTable, "AcDbLinetypeTableRecord");
        o_.S(2, name);
        o_.I(70, 0);
        o_.S(3, description);
        o_.I(72, 65);
        o_.I(73, int64_t(dashes.size()));
        double total = 0;
        for (double d : dashes) total += std::abs(d);
        o_.R(40, total);
        for (double d : dashes) {
            o_.R(49, d);
            o_.I(74, 0);
        }
    }

    // Writes an empty BLOCK and ENDBLK pair on layer 0, owned by the given block record. Paper
    // space marks both with group 67 set to 1.
    void Block(uint32_t begin, uint32_t end, uint32_t record, const char* name, bool paper) {
        o_.S(0, "BLOCK");
        o_.H(5, begin);
        o_.H(330, record);
        o_.S(100, "AcDbEntity");
        if (paper) o_.I(67, 1);
        o_.S(8, "0");
        o_.S(100, "AcDbBlockBegin");
        o_.S(2, name);
        o_.I(70, 0);
        o_.P(10, {0, 0});
        o_.S(3, name);
        o_.S(1, "");
        o_.S(0, "ENDBLK");
        o_.H(5, end);
        o_.H(330, record);
        o_.S(100, "AcDbEntity");
        if (paper) o_.I(67, 1);
        o_.S(8, "0");
        o_.S(100, "AcDbBlockEnd");
    }

    void Blocks() {
        o_.S(0, "SECTION");
        o_.S(2, "BLOCKS");
        Block(h_.modelBlock, h_.modelEnd, h_.modelRecord, "*Model_Space", false);
        Block(h_.paperBlock, h_.paperEnd, h_.paperRecord, "*Paper_Space", true);
        o_.S(0, "ENDSEC");
    }

    // The handles run in vector order and match the range AssignHandles reserved from firstEntity.
    void Entities() {
        o_.S(0, "SECTION");
        o_.S(2, "ENTITIES");
        uint32_t handle = h_.firstEntity;
        for (const DxfEntity& e : w_.Entities()) Entity(e, handle++);
        o_.S(0, "ENDSEC");
    }

    // Every entity is owned by the model space record. e.layer must be a valid index into
    // Layers(). Group 6 is written only for a non-Continuous line type.
    void Entity(const DxfEntity& e, uint32_t handle) {
        o_.S(0, EntityName(e.kind));
        o_.H(5, handle);
        o_.H(330, h_.modelRecord);
        o_.S(100, "AcDbEntity");
        o_.S(8, w_.Layers()[size_t(e.layer)]);
        if (e.lineType != DxfLineType::Continuous) o_.S(6, LineTypeRows()[size_t(e.lineType)].name);
        o_.I(62, NearestAci(e.colour));
        if (r2000_ && (e.colour & 0xFFFFFF) != 0) o_.I(420, DxfRgb(e.colour));
        switch (e.kind) {
        case DxfKind::Line:
            o_.S(100, "AcDbLine");
            // A Line needs at least two points; at() throws on fewer.
            o_.P(10, e.points.at(0));
            o_.P(11, e.points.at(1));
            break;
        case DxfKind::LwPolyline:
            o_.S(100, "AcDbPolyline");
            o_.I(90, int64_t(e.points.size()));
            o_.I(70, e.closed ? 1 : 0);
            o_.R(43, 0);
            // Vertices are 2D and the constant width (43) is 0. Group 70 set to 1 closes the
            // polyline.
            for (DxfPoint p : e.points) o_.P(10, p, false);
            break;
        case DxfKind::Spline: {
            o_.S(100, "AcDbSpline");
            o_.P(210, {0, 0}, false);
            o_.R(230, 1);
            o_.I(70, 8);  // planar
            o_.I(71, 3);
            // Cubic Bezier segments joined: every inner knot three times.
            const int segments = int(e.points.size() - 1) / 3;
            o_.I(72, 3 * segments + 5);
            o_.I(73, int64_t(e.points.size()));
            o_.I(74, 0);
            o_.R(42, 1e-10);
            o_.R(43, 1e-10);
            o_.R(40, 0);
            for (int k = 0; k <= segments; ++k)
                for (int m = 0; m < 3; ++m) o_.R(40, k);
            o_.R(40, segments);
            for (DxfPoint p : e.points) o_.P(10, p);
            break;
        }
        case DxfKind::Circle:
            o_.S(100, "AcDbCircle");
            o_.P(10, e.centre);
            o_.R(40, e.radius);
            break;
        case DxfKind::Arc:
            o_.S(100, "AcDbCircle");
            o_.P(10, e.centre);
            o_.R(40, e.radius);
            // An ARC is written as a circle followed by the AcDbArc subclass; start and end are in
            // degrees.
            o_.S(100, "AcDbArc");
            o_.R(50, e.start);
            o_.R(51, e.end);
            break;
        case DxfKind::Ellipse:
            o_.S(100, "AcDbEllipse");
            o_.P(10, e.centre);
            o_.P(11, e.majorAxis);
            o_.P(210, {0, 0}, false);
            o_.R(230, 1);
            o_.R(40, e.ratio);
            // For an ellipse, start and end are parameters in radians, and group 11 is the major
            // axis relative to the centre.
            o_.R(41, e.start);
            o_.R(42, e.end);
            break;
        case DxfKind::Point:
            o_.S(100, "AcDbPoint");
            o_.P(10, e.points.at(0));
            break;
        case DxfKind::Hatch:
            HatchBody(e);
            break;
        case DxfKind::MText: {
            o_.S(100, "AcDbMText");
            o_.P(10, e.points.at(0));
            o_.R(40, e.height);
            o_.R(41, 0);
            o_.I(71, 1);  // top left
            o_.I(72, 1);  // left to right
            const std::string content = MTextContent(e);
            size_t at = 0;
            // Content longer than 250 bytes goes out in 250-byte group-3 chunks, and the rest goes
            // in group 1. For example, 600 bytes become two 250-byte group-3 values and a 100-byte
            // group 1; exactly 250 bytes go in group 1 alone.
            while (content.size() - at > 250) {
                o_.S(3, std::string_view(content).substr(at, 250));
                at += 250;
            }
            o_.S(1, std::string_view(content).substr(at));
            o_.S(7, "Standard");
            const double rad = e.angle * kPi / 180;
            // The text direction as a unit vector: 0 degrees gives (1, 0) and 90 degrees gives (0,
            // 1).
            o_.P(11, {std::cos(rad), std::sin(rad)});
            break;
        }
        }
    }

    // Each loop is written as a closed, bulge-free polyline boundary (92 = 3: external and
    // polyline) with no source objects (97 0). Odd parity and a predefined pattern follow, then
    // zero seed points. Group 70 is 1 only for SOLID.
    void HatchBody(const DxfEntity& e) {
        const PatternRow& pat = PatternOf(e.pattern);
        const bool solid = e.pattern == DxfHatchPattern::Solid;
        o_.S(100, "AcDbHatch");
        o_.P(10, {0, 0});
        o_.P(210, {0, 0}, false);
        o_.R(230, 1);
        o_.S(2, pat.name);
        o_.I(70, solid ? 1 : 0);
        o_.I(71, 0);
        o_.I(91, int64_t(e.loops.size()));
        for (const auto& loop : e.loops) {
            o_.I(92, 3);  // external, polyline
            o_.I(72, 0);
            o_.I(73, 1);
            o_.I(93, int64_t(loop.size()));
            for (DxfPoint p : loop) o_.P(10, p, false);
            o_.I(97, 0);
        }
        o_.I(75, 1);  // odd parity
        o_.I(76, 1);  // predefined
        if (!solid) {
            // The scale that gives the spacing with the pattern file of the
            // drawing's measurement.
            const double unit = w_.Metric() ? 25.4 : 1.0;
            // Divides the wanted spacing by the pattern's first line offset in the file's unit.
            // For ANSI31 (offset 0.125) with a spacing of 10, imperial gives a scale of 10 / 0.125
            // = 80, and metric gives 10 / 3.175, about 3.15.
            const double scale = e.patternSpacing / (pat.lines.front().offset * unit);
            o_.R(52, e.patternAngle);
            o_.R(41, scale);
            o_.I(77, 0);
            o_.I(78, int64_t(pat.lines.size()));
            for (const PatternLine& line : pat.lines) {
                const double a = line.angle + e.patternAngle;
                const double rad = a * kPi / 180;
                // Each pattern line's offset scaled back to drawing units. For a row whose lines
                // share the first line's offset, this equals patternSpacing.
                const double d = line.offset * unit * scale;
                // fmod keeps a positive angle below 360; a negative sum stays negative.
                o_.R(53, std::fmod(a, 360.0));
                o_.R(43, 0);
                o_.R(44, 0);
                // The offset to the next line: along the normal of the line.
                o_.R(45, -d * std::sin(rad));
                o_.R(46, d * std::cos(rad));
                o_.I(79, 0);
            }
        }
        o_.I(98, 0);
    }

    // Each entry is a name in group 3 followed by its object's handle in group 350; the owner goes
    // in group 330.
    void Dictionary(uint32_t handle, uint32_t owner, const std::vector<std::pair<const char*, uint32_t>>& entries) {
        o_.S(0, "DICTIONARY");
        o_.H(5, handle);
        o_.H(330, owner);
        o_.S(100, "AcDbDictionary");
        o_.I(281, 1);
        for (const auto& [name, h] : entries) {
            o_.S(3, name);
            o_.H(350, h);
        }
    }

    // The plot settings are fixed. Group 70 in the plot settings is 1024 only for tab 0, the model
    // layout. The layout's extents come from ext_, and group 330 at the end links back to its
    // block record.
    void Layout(uint32_t handle, const char* name, int tab, uint32_t record) {
        o_.S(0, "LAYOUT");
        o_.H(5, handle);
        o_.H(330, h_.layoutDict);
        o_.S(100, "AcDbPlotSettings");
        o_.S(1, "");
        o_.S(2, "none_device");
        o_.S(4, "");
        o_.S(6, "");
        for (int c : {40, 41, 42, 43}) o_.R(c, 0);
        o_.R(44, 297);
        o_.R(45, 210);
        for (int c : {46, 47, 48, 49, 140, 141}) o_.R(c, 0);
        o_.R(142, 1);
        o_.R(143, 1);
        o_.I(70, tab == 0 ? 1024 : 0);
        o_.I(72, 1);
        o_.I(73, 0);
        o_.I(74, 5);
        o_.S(7, "");
        o_.I(75, 16);
        o_.R(147, 1);
        o_.R(148, 0);
        o_.R(149, 0);
        o_.S(100, "AcDbLayout");
        o_.S(1, name);
        o_.I(70, 1);
        o_.I(71, tab);
        o_.P(10, {0, 0}, false);
        o_.P(11, {420, 297}, false);
        o_.P(12, {0, 0});
        o_.P(14, ext_.min);
        o_.P(15, ext_.max);
        o_.R(146, 0);
        o_.P(13, {0, 0});
        o_.P(16, {1, 0});
        o_.P(17, {0, 1});
        o_.I(76, 1);
        o_.H(330, record);
    }

    // The root dictionary, with owner 0, lists ACAD_GROUP (always empty) and, in R2000,
    // ACAD_LAYOUT, which names the two layouts.
    void Objects() {
        o_.S(0, "SECTION");
        o_.S(2, "OBJECTS");
        std::vector<std::pair<const char*, uint32_t>> root = {{"ACAD_GROUP", h_.groupDict}};
        if (r2000_) root.push_back({"ACAD_LAYOUT", h_.layoutDict});
        Dictionary(h_.rootDict, 0, root);
        Dictionary(h_.groupDict, h_.rootDict, {});
        if (r2000_) {
            Dictionary(h_.layoutDict, h_.rootDict, {{"Layout1", h_.paperLayout}, {"Model", h_.modelLayout}});
            Layout(h_.modelLayout, "Model", 0, h_.modelRecord);
            Layout(h_.paperLayout, "Layout1", 1, h_.paperRecord);
        }
        o_.S(0, "ENDSEC");
    }

    const DxfWriter& w_;
    bool r2000_;
    Out o_;
    Handles h_;
    Extents ext_;
};

}  // namespace

// Non-finite values are written as 0, and the assignment turns -0.0 into 0, since -0.0 == 0 is
// true. to_chars gives the shortest round-trip form. ".0" is appended only when there is neither a
// point nor an exponent, so 3 becomes "3.0" while 1e-10 stays "1e-10".
std::string DxfReal(double v) {
    if (!std::isfinite(v)) v = 0;
    if (v == 0) v = 0;  // no "-0"
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// Escapes the MText controls: a backslash is doubled, braces get a backslash, and '^' is followed
// by a space. CR LF, a lone CR and LF each become \P, and other control bytes and undefined 1252
// bytes are dropped. The font name loses the characters that would end the \f code. The whole text
// is wrapped in braces with \f face|b|i|c0|p0; and a \C colour code.
std::string MTextContent(const DxfEntity& e) {
    std::string body;
    for (size_t i = 0; i < e.text.size(); ++i) {
        const char c = e.text[i];
        switch (c) {
        case '\\':
            body += "\\\\";
            break;
        case '{':
            body += "\\{";
            break;
        case '}':
            body += "\\}";
            break;
        case '^':
            body += "^ ";
            break;
        case '\r':
            if (i + 1 < e.text.size() && e.text[i + 1] == '\n') ++i;
            body += "\\P";
            break;
        case '\n':
            body += "\\P";
            break;
        default:
            if (uint8_t(c) >= 0x20 && !Undefined1252(c)) body += c;
        }
    }
    std::string face;
    for (char c : e.font)
        if (c != ';' && c != '|' && c != '\\' && c != '{' && c != '}' && uint8_t(c) >= 0x20 && !Undefined1252(c))
            face += c;
    std::string s = "{\\f" + face + "|b" + (e.bold ? "1" : "0") + "|i" + (e.italic ? "1" : "0") + "|c0|p0;";
    s += "\\C" + std::to_string(NearestAci(e.colour)) + ";";
    s += body;
    s += "}";
    return s;
}

DxfWriter::DxfWriter(DxfVersion version) : version_(version) {}

// Replaces forbidden characters, trims trailing spaces and uses "Layer" when nothing is left. "0"
// makes index 0 current without adding a layer. A name already taken, compared without regard to
// case, gets _2, _3 and so on: adding "Walls" and then "walls" stores "walls_2". Returns the
// stored name and makes that layer current.
std::string DxfWriter::AddLayer(std::string_view name) {
    std::string clean;
    for (char c : name) clean += Forbidden(c) ? '_' : c;
    while (!clean.empty() && clean.back() == ' ') clean.pop_back();
    if (clean.empty()) clean = "Layer";
    auto taken = [&](const std::string& n) {
        for (size_t i = 0; i < layers_.size(); ++i)
            if (Upper(layers_[i]) == Upper(n)) return int(i);
        return -1;
    };
    if (clean == "0") {
        current_ = 0;
        return clean;
    }
    std::string unique = clean;
    for (int k = 2; taken(unique) >= 0; ++k) unique = clean + "_" + std::to_string(k);
    layers_.push_back(unique);
    current_ = int(layers_.size() - 1);
    return unique;
}

// Entities go on the layer of the last AddLayer. The y origin and cut-away setting are those in
// force at this call, so they must be set before Load, as BuildDxf does.
void DxfWriter::Load(const DisplayList& list) {
    AppendDxfEntities(list, current_, yOrigin_, cutAway_, entities_);
}

// A fresh FileWriter each time, so the handles and extents follow the writer's current layers and
// entities.
std::string DxfWriter::Bytes() const {
    return FileWriter(*this).Run();
}

// The whole file is built in memory first. QSaveFile writes to a temporary file and replaces the
// target only on commit, so a failed open, short write or commit leaves any existing file
// untouched and returns the message.
std::optional<QString> DxfWriter::Save(const QString& path) const {
    const std::string bytes = Bytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

}  // namespace krvvu
