/*
 * Turns the bytes of a DOS plan into elements of a Plan. The header record yields a DosScale and,
 * with the reader's reference zoom, the zoom divisor stored in a DosBuild. Each later record is
 * decoded and handed to RecordConverter, which adjusts its fields by type, derives the extra
 * points some kinds need and passes everything to BuildElement. Conversion stops at the end mark
 * or the last whole record. The view is then reset and the plan moved to its corner through
 * env.mover when one is given.
 */
#include "plan/DosPlan.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "plan/DosElementBuilder.h"
#include "plan/DosNumbers.h"
#include "plan/ElementRec.h"
#include "plan/Plan.h"
#include "plan/ReadServices.h"

namespace krvvu {

namespace {

// ConvertDosBytes treats the reader as metric only when env.referenceZoom equals this value, and
// DosConversionZoom then picks the divisor.
constexpr int32_t kMetricReferenceZoom = 25;
// Where the converted plan's extent starts, in plan units.
constexpr PlanPoint kConvertedCorner{24, 24};
constexpr int kMaxPolygonPoints = 16;

// Little-endian, low byte first: the bytes 0xFE 0xFF give -2.
int16_t I16(const uint8_t* b) {
    return static_cast<int16_t>(uint16_t(b[0]) | uint16_t(b[1]) << 8);
}

// Codes 50..169 are figures and 243..253 walls. Any other code not listed gives TaskUndefined,
// including 254 and 255, which Convert handles before the task is used.
uint8_t TaskOfDosType(int type) {
    switch (type) {
    case 0:
    case 1:
        return TaskLine;
    case 2:
    case 238:
        return TaskText;
    case 3:
        return TaskRectangle;
    case 4:
    case 5:
    case 11:
    case 12:
    case 234:
        return TaskEllipse;
    case 6:
        return TaskHide;
    case 7:
        return TaskScalablePatterns;
    case 8:
    case 236:
        return TaskDimension;
    case 235:
    case 242:
        return TaskDoor;
    case 237:
        return TaskWall;
    case 239:
        return TaskWindow;
    case 240:
        return TaskFilledPolygon;
    case 241:
        return TaskArc;
    default:
        if (type >= 50 && type <= 169) return TaskFigure;
        if (type >= 243 && type <= 253) return TaskWall;
        return TaskUndefined;
    }
}

// Must agree with the wall codes that TaskOfDosType maps to TaskWall.
bool IsDosWall(int type) {
    return type == 237 || (type >= 243 && type <= 253);
}

// DOS fill code -> fill index of the element record.
int32_t FillMap(int32_t code) {
    // Codes above 100 fold onto the same entries, so 105 reads like 5.
    if (code > 100) code -= 100;
    static constexpr std::array<int16_t, 41> kIndex = {
        0,   0,   1,   67,  93,  28,  15,  28,  15,  80,  96,  4,   54,  97,  98,  98,  98,  101, 41,  103, 104,
        105, 106, 107, 107, 110, 110, 109, 111, 112, 113, 114, 115, 121, 117, 117, 117, 118, 119, 120, 197};
    // Codes past the table give index 0.
    return code >= 0 && code < int32_t(kIndex.size()) ? kIndex[size_t(code)] : 0;
}

// Style code -> figure library number; 0 when the code names none.
int32_t LibraryMap(int32_t code) {
    static constexpr std::array<int8_t, 34> kLibrary = {0,  0,  10, 11, 0,  0,  13, 14, 9,  0, 0,  0,
                                                        0,  15, 5,  1,  2,  3,  4,  6,  7,  8, 16, 17,
                                                        18, 19, 20, 26, 21, 22, 23, 24, 12, 25};
    // A result of 0 sends FigurePoints to FallbackFigure.
    return code >= 0 && code < int32_t(kLibrary.size()) ? kLibrary[size_t(code)] : 0;
}

// Figure number -> (library, figure) when the style code names no library.
DosPoint FallbackFigure(int32_t figure) {
    static constexpr std::array<std::array<int8_t, 2>, 21> kFallback = {
        {{1, 0}, {1, 1}, {1, 5},  {1, 2},  {1, 3},  {1, 6},  {1, 22}, {4, 6}, {4, 0},  {4, 18}, {4, 12},
         {8, 0}, {1, 9}, {1, 19}, {1, 14}, {1, 15}, {1, 16}, {1, 17}, {2, 1}, {2, 12}, {2, 8}}};
    // Figure numbers past the table keep their number with library 0. Type 160, for instance,
    // gives figure 22 and so {0, 22}.
    if (figure < 0 || figure >= int32_t(kFallback.size())) return {0, figure};
    return {kFallback[size_t(figure)][0], kFallback[size_t(figure)][1]};
}

// One DOS record on its way to an element: the record's fields after the
// preparation of its type, with the scale applied where it is due.
class RecordConverter {
public:
    // Keeps references to plan and build, so both must outlive the converter. The scale is held by
    // value.
    RecordConverter(Plan& plan, const DosBuild& build, DosScale scale) : plan_(plan), build_(build), scale_(scale) {}

    // The coordinates are widened to int64 so that their sums and differences cannot overflow the
    // 16-bit record fields. A first switch prepares the style, text or ends by type. A second
    // chain picks the points or the split into two elements, and a single BuildElement call
    // follows.
    void Convert(const DosRecord& r) {
        const int type = r.type;
        const uint8_t task = TaskOfDosType(type);
        int32_t style = r.style;
        std::string text = r.text;
        int64_t x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
        switch (type) {
        case 1:
            text = "Erase";  // drawn in white
            break;
        // Example: (0,10)-(100,14) is wider than tall, so both y become RoundEven(12) = 12.
        case 8:
            // Made exactly horizontal or vertical.
            if (std::abs(x2 - x1) > std::abs(y2 - y1))
                y1 = y2 = RoundEven(double(y1 + y2) / 2);
            else
                x1 = x2 = RoundEven(double(x1 + x2) / 2);
            break;
        case 234:
        case 235:
        case 240:
        case 242:
            // Door, filled polygon and the ellipse code 234 carry a DOS fill code in their style.
            style = FillMap(style);
            break;
        case 238:
            style += 1000;  // vertical text
            break;
        default:
            break;
        }
        // Each end is scaled as round(n * v / d). With n = 1 and d = 4, a coordinate of 100
        // becomes 25.
        DosPoint beg{Scaled(x1), Scaled(y1)}, end{Scaled(x2), Scaled(y2)};
        std::vector<DosPoint> points;
        if (type == 240) {
            points = PolygonPoints(text);
        } else if (type == 235 || type == 242) {
            points = DoorPoints(type, beg, end, text);
        } else if (IsDosWall(type)) {
            // The unscaled corners go in order around the rectangle. The first edge from (x1,y1)
            // to (x2,y1) is horizontal.
            points = {
                {Scaled(x1), Scaled(y1)}, {Scaled(x2), Scaled(y1)}, {Scaled(x2), Scaled(y2)}, {Scaled(x1), Scaled(y2)}};
            // Shifting left by one starts the list at (x2,y1), so the first edge becomes the
            // vertical one. The first edge therefore always runs along the longer side, and a
            // square counts as taller.
            if (std::abs(x2 - x1) <= std::abs(y2 - y1)) std::rotate(points.begin(), points.begin() + 1, points.end());
            // The wall's thickness is the rectangle's shorter side.
            const int64_t thickness =
                std::min(std::abs(x2 - x1), std::abs(y2 - y1)) * RoundEven(double(scale_.n) / scale_.d);
            // The product is clamped so that it fits the 32-bit style.
            style = int32_t(std::min<int64_t>(thickness, INT32_MAX));
        } else if (type == 239) {
            // Both ends onto the window's middle line.
            if (std::abs(end.x - beg.x) > std::abs(end.y - beg.y))
                beg.y = end.y = RoundEven(double(beg.y + end.y) / 2);
            else
                beg.x = end.x = RoundEven(double(beg.x + end.x) / 2);
        } else if (task == TaskFigure) {
            // FigurePoints may rewrite style and text in place before they reach BuildElement.
            points = FigurePoints(type, style, text);
        } else if (type == 254 || type == 255) {
            // These types become two elements, so they return here and skip the single
            // BuildElement below.
            DoubleOutline(type, beg, end, style, text);
            return;
        }
        // Lines, texts, rectangles, ellipses and the rest arrive with an empty point list.
        BuildElement(plan_, build_, task, beg, end, style, text, points);
    }

private:
    // The product and quotient are computed in double before rounding, so n * v cannot overflow.
    int64_t Scaled(double v) const { return RoundEven(double(scale_.n) * v / scale_.d); }

    // Fixed fields of 4 characters (x) and 3 (y). The field that fails ends
    // the list, and the point where it failed closes the polygon on its first.
    std::vector<DosPoint> PolygonPoints(std::string_view text) const {
        // Point i has its x in characters 7i..7i+3 and its y in 7i+4..7i+6. Point 2, for instance,
        // reads x from 14 and y from 18.
        std::vector<DosPoint> pts;
        // After 16 points the loop ends without adding a closing point.
        for (int i = 0; i < kMaxPolygonPoints; ++i) {
            const auto x = ParseInteger(TextField(text, size_t(i) * 7, 4));
            if (!x) {
                // When the very first x fails, the list is the single point (0, 0).
                pts.push_back(pts.empty() ? DosPoint{} : pts.front());
                break;
            }
            const auto y = ParseInteger(TextField(text, size_t(i) * 7 + 4, 3));
            if (!y) {
                // A failed y keeps the x that was read and takes the first point's y, or 0 when
                // there is none yet.
                pts.push_back({Scaled(double(*x)), pts.empty() ? 0 : pts.front().y});
                break;
            }
            pts.push_back({Scaled(double(*x)), Scaled(double(*y))});
        }
        return pts;
    }

    // The hinge, the other end and the side the door swings to, as offsets.
    static std::vector<DosPoint> DoorPoints(int type, DosPoint beg, DosPoint end, std::string_view text) {
        // All three points are offsets from beg: (0,0), the far end and the swing vector.
        const DosPoint span{end.x - beg.x, end.y - beg.y};
        DosPoint swing{};
        if (type == 235) {
            // The text is an angle in degrees, 0 when it does not parse. The swing has the length
            // of the span.
            const double angle = ParseDecimal(text).value_or(0);
            const double width = std::hypot(double(span.x), double(span.y));
            swing = PolarFrom({}, DegreesToRadians(angle), width);
        } else {
            // Example: a span of (30,-80) gives w = 80, and swing code 2 gives (0,-80).
            const int64_t w = std::max(std::abs(span.x), std::abs(span.y));
            switch (ParseInteger(text).value_or(0)) {
            case 1:
            case 3:
                swing = {0, w};
                break;
            case 2:
            case 4:
                swing = {0, -w};
                break;
            case 5:
            case 7:
                swing = {w, 0};
                break;
            case 6:
            case 8:
                swing = {-w, 0};
                break;
            // Other codes, including a text that does not parse, leave the swing at (0, 0).
            default:
                break;
            }
        }
        return {{0, 0}, span, swing};
    }

    // Library and figure number, the two scales in hundredths and the angle.
    std::vector<DosPoint> FigurePoints(int type, int32_t& style, std::string& text) const {
        // A text of a single digit 0, 2, 5 or 7 is a style code and not scales. It replaces the
        // style, and clearing the text makes the scales default to 1.
        if (text.size() == 1 && (text[0] == '0' || text[0] == '2' || text[0] == '5' || text[0] == '7')) {
            style = text[0] - '0';
            text.clear();
        }
        // Five consecutive DOS types share one figure number: 50..54 give 0 and 55..59 give 1.
        const int32_t figure = (type - 50) / 5;
        DosPoint which{LibraryMap(style), figure};
        if (which.x == 0) which = FallbackFigure(figure);
        double sx = ParseDecimal(TextField(text, 0, 6)).value_or(0);
        double sy = ParseDecimal(TextField(text, 6, 6)).value_or(0);
        // A missing or zero x scale becomes 1, and a missing y scale follows x.
        if (sx == 0) sx = 1;
        if (sy == 0) sy = sx;
        const int64_t angle = ParseInteger(TextField(text, 12, 3)).value_or(0);
        // The third point carries the angle in x. Example: a scale of 1.5 with d = 4 gives 150 / 4
        // = 37 by integer division.
        return {which, {RoundEven(sx * 100) / scale_.d, RoundEven(sy * 100) / scale_.d}, {angle, 0}};
    }

    // Two rectangles or two ellipses, the second k units inside the first.
    void DoubleOutline(int type, DosPoint beg, DosPoint end, int32_t style, const std::string& text) {
        // The text gives the inset before scaling, 2 when it does not parse. With n = 1, d = 4 and
        // text "8", k is 2.
        const int64_t k = RoundEven(double(scale_.n) * ParseDecimal(text).value_or(2) / scale_.d);
        if (type == 255) {
            // Ordering the corners lets the inset move inward whichever corner the record names
            // first.
            const DosPoint lo{std::min(beg.x, end.x), std::min(beg.y, end.y)};
            const DosPoint hi{std::max(beg.x, end.x), std::max(beg.y, end.y)};
            BuildElement(plan_, build_, TaskRectangle, lo, hi, style, text, {});
            BuildElement(plan_, build_, TaskRectangle, {lo.x + k, lo.y + k}, {hi.x - k, hi.y - k}, style, text, {});
        } else {
            BuildElement(plan_, build_, TaskEllipse, beg, end, style, text, {});
            // The inner ellipse keeps beg and pulls only end in by k on both axes.
            BuildElement(plan_, build_, TaskEllipse, beg, {end.x - k, end.y - k}, style, text, {});
        }
    }

    Plan& plan_;
    const DosBuild& build_;
    DosScale scale_;
};

}  // namespace

// Reads kDosRecordSize bytes from b, which the caller must supply.
DosRecord DecodeDosRecord(const uint8_t* b) {
    DosRecord r;
    r.type = b[dosrec::Type];
    r.x1 = I16(b + dosrec::X1);
    r.y1 = I16(b + dosrec::Y1);
    r.x2 = I16(b + dosrec::X2);
    r.y2 = I16(b + dosrec::Y2);
    // A length byte over 71 is cut to 71, so the copy stays inside the record.
    const int n = std::min<int>(b[dosrec::Text], dosrec::TextCap);
    r.text.assign(reinterpret_cast<const char*>(b + dosrec::Text + 1), size_t(n));
    r.style = uint16_t(b[dosrec::Style] | b[dosrec::Style + 1] << 8);
    return r;
}

// A header type of 11..50 gives n = type - 10, so 14 gives 4. A divisor field of 1..32 gives d.
// Values outside these ranges leave the default 1.
DosScale DosScaleOf(const DosRecord& header) {
    DosScale s;
    if (header.type >= 11 && header.type <= 50) s.n = header.type - 10;
    if (header.x2 >= 1 && header.x2 <= 32) s.d = header.x2;
    return s;
}

// Non-metric plans always use 32. Metric plans use a divisor from this table only when n is 1 and
// d is 2, 4, 8 or 16, and 25 otherwise.
int32_t DosConversionZoom(DosScale scale, bool metric) {
    if (!metric) return 32;
    if (scale.n == 1) {
        switch (scale.d) {
        case 2:
            return 40;
        case 4:
            return 100;
        case 8:
            return 80;
        case 16:
            return 160;
        default:
            break;
        }
    }
    return 25;
}

// Only the first record is read. A shorter file yields fewer bytes, and IsDosBytes rejects it on
// size.
bool IsDosPlan(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return IsDosBytes(path, f.read(kDosRecordSize));
}

bool IsDosBytes(const QString& path, QByteArrayView bytes) {
    // Case is ignored and ".PLN" may occur anywhere in the path, so "a.pln.bak" passes too.
    if (!path.toUpper().contains(QLatin1String(".PLN"))) return false;
    if (bytes.size() < kDosRecordSize) return false;
    const auto* rec = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint8_t type = rec[dosrec::Type];
    // Read unsigned, a divisor field of 0xFFFF is 65535 and fails. A field of 0 passes here, and
    // DosScaleOf then keeps d = 1.
    const unsigned x2 = unsigned(rec[dosrec::X2]) | unsigned(rec[dosrec::X2 + 1]) << 8;
    return type >= 11 && type <= 50 && x2 <= 32;
}

bool ConvertDosPlan(Plan& plan, const QString& path, PlanReadEnv& env) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // A DOS plan is a few thousand records at most: it is converted from memory.
    return ConvertDosBytes(plan, f.readAll(), env);
}

bool ConvertDosBytes(Plan& plan, QByteArrayView bytes, PlanReadEnv& env) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // Integer division drops a trailing partial record.
    const size_t records = size_t(bytes.size()) / kDosRecordSize;
    // Fewer than 83 bytes means there is no header.
    if (records < 1) return false;
    const DosScale scale = DosScaleOf(DecodeDosRecord(data));
    DosBuild build;
    build.referenceZoom = env.referenceZoom;
    build.zoomDivisor = DosConversionZoom(scale, env.referenceZoom == kMetricReferenceZoom);
    build.env = &env;

    RecordConverter converter(plan, build, scale);
    // To the last whole record or the end mark.
    for (size_t i = 1; i < records; ++i) {
        const DosRecord r = DecodeDosRecord(data + i * kDosRecordSize);
        // Records after the end mark are never read.
        if (r.type == kDosEndOfPlan) break;
        converter.Convert(r);
    }
    // Taken after all records are built, so it counts every element the conversion added.
    plan.loadedCount = plan.Count();

    // The view starts afresh at the reference zoom, at which the plan is
    // measured and moved to its corner.
    plan.zoom = env.referenceZoom;
    plan.restoreFlag = 0;
    plan.viewOrigin = {0, 0};
    // Without a mover the plan keeps the coordinates it was built at.
    if (env.mover) env.mover->MoveExtentTo(plan, kConvertedCorner, env.referenceZoom);
    return true;
}

}  // namespace krvvu
