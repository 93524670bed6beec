// Recordings and whole plans written as EMF: the records each canvas call
// becomes (read back from the bytes), the object table that never grows,
// the clip region against the raster canvas's own clip, the picture our
// player draws from the file against the recording replayed directly, and
// the file emf2svg makes of a plan with every element kind.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QXmlStreamReader>
#include <functional>
#include <map>
#include <set>

#include "draw/canvas/RasterCanvas.h"
#include "draw/canvas/RecordingCanvas.h"
#include "draw/metafile/Metafile.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "export/EmfCheck.h"
#include "export/EmfExport.h"
#include "plan/FigureRegistry.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"
#include "plan/PlanWriter.h"
#include "plan/TestFiles.h"
#include "support/RequireTool.h"

namespace krvvu {
namespace {

namespace w = writer;

using namespace test::emf;
using test::EmfRecord;
using test::OfType;
using test::ParseEmf;
using test::Types;

// The record types that put something on the page; Body looks for the last of them, so the
// deletes, stock selections and end record that follow it are cut off.
const std::set<uint32_t> kDrawingTypes = {kPolyBezier, kPolygon,       kPolyline,    kMoveToEx,      kLineTo,
                                          kEllipse,    kRectangle,     kArc,         kPie,           kExtFloodFill,
                                          kBitBlt,     kStretchDiBits, kExtTextOutW, kTransparentBlt};

// What lies between the fixed opening records (header, fill mode, text
// alignment) and the last drawing record.
std::vector<EmfRecord> Body(const std::vector<EmfRecord>& records) {
    // last stays 0 when no record is a drawing one, and the check below turns that into an empty
    // body.
    size_t last = 0;
    for (size_t i = 0; i < records.size(); ++i)
        if (kDrawingTypes.contains(records[i].type)) last = i;
    // Example: header, fill mode, text alignment, pen, select, background mode, move, line and end
    // record give last = 7, and the body is records 3 to 7. A file with only the opening records,
    // or with no drawing record after them, gives nothing.
    if (records.size() < 3 || last < 3) return {};
    return {records.begin() + 3, records.begin() + qsizetype(last) + 1};
}

// The canvas size every recording test draws at unless it passes its own; each EMF is written for
// the same size it was recorded at.
constexpr CanvasSize kSize{64, 48};

// Runs a drawing against a recording canvas and hands back its display list, which the tests then
// export, replay or both.
DisplayList Record(const std::function<void(Canvas&)>& draw, CanvasSize size = kSize) {
    RecordingCanvas canvas(size);
    draw(canvas);
    return canvas.List();
}

// Neighbouring pixels always differ, so any stretch, offset or colour swap between the player and
// the canvas changes pixels the playback test compares.
Bitmap Checker(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, (x + y) % 2 ? qRgb(200, 30, 30) : qRgb(20, 90, 220));
    return BitmapFromImage(image);
}

// Used as polyline, polygon and clip. Each point adds 8 bytes to a poly record, hence the 3 * 8 in
// the sizes below.
const DevicePoint kTriangle[] = {{4, 4}, {40, 10}, {12, 40}};
const DevicePoint kCurve[] = {{4, 30}, {14, 2}, {40, 60}, {60, 20}};

// ---- The records of each call ----

TEST(EmfOfRecordingTest, EachCallBecomesItsRecords) {
    // Lines and shapes draw with a pen, shapes and fills with a brush.
    const std::vector<uint32_t> pen = {kCreatePen, kSelectObject, kSetBkMode};
    // Fills without an outline need only a brush, with no pen record.
    const std::vector<uint32_t> brush = {kCreateBrushIndirect, kSelectObject, kSetBkMode};
    // Shapes create and select the pen, then the brush, and the background mode record comes last.
    const std::vector<uint32_t> penAndBrush = {kCreatePen, kSelectObject, kCreateBrushIndirect, kSelectObject,
                                               kSetBkMode};
    // Appends a call's own records to the state records it needs first. `first` is taken by value,
    // so every row gets a list of its own.
    auto with = [](std::vector<uint32_t> first, std::initializer_list<uint32_t> more) {
        first.insert(first.end(), more);
        return first;
    };
    // One call: its name for the trace, the drawing, the body's record types in order and the size
    // of its final record.
    struct Row {
        const char* name;
        std::function<void(Canvas&)> draw;
        std::vector<uint32_t> types;
        uint32_t lastSize;  // the drawing record's size in bytes
    };
    // Every record opens with 8 bytes of type and size. A move or line adds one point (16), a
    // rectangle or ellipse a box (24), an arc or pie a box and two points (40), and a poly record
    // 16 bytes of box and a 4-byte count (28) plus 8 per point.
    const Row rows[] = {
        {"line", [](Canvas& c) { c.MoveTo(2, 3), c.LineTo(30, 20); }, with(pen, {kMoveToEx, kLineTo}), 16},
        {"polyline", [](Canvas& c) { c.Polyline(kTriangle); }, with(pen, {kPolyline}), 28 + 3 * 8},
        {"polygon", [](Canvas& c) { c.Polygon(kTriangle); }, with(penAndBrush, {kPolygon}), 28 + 3 * 8},
        {"rectangle",
         [](Canvas& c) {
             c.Rectangle({2, 2, 30, 20});
         },
         with(penAndBrush, {kRectangle}), 24},
        {"ellipse",
         [](Canvas& c) {
             c.Ellipse({2, 2, 30, 20});
         },
         with(penAndBrush, {kEllipse}), 24},
        {"arc",
         [](Canvas& c) {
             c.Arc({2, 2, 30, 20}, {30, 2}, {2, 20});
         },
         with(pen, {kArc}), 40},
        {"pie",
         [](Canvas& c) {
             c.Pie({2, 2, 30, 20}, {30, 2}, {2, 20});
         },
         with(penAndBrush, {kPie}), 40},
        {"bezier", [](Canvas& c) { c.PolyBezier(kCurve); }, with(pen, {kPolyBezier}), 28 + 4 * 8},
        {"flood fill",
         [](Canvas& c) {
             // A flood fill draws with the brush alone, so only brush state precedes it.
             c.FloodFill({5, 5}, 0);
         },
         with(brush, {kExtFloodFill}), 24},
        {"fill rect",
         [](Canvas& c) {
             // FillRect becomes a BitBlt of the selected brush. The 100 bytes are the record's
             // fixed part, with no source bitmap after it.
             c.FillRect({2, 2, 30, 20});
         },
         with(brush, {kBitBlt}), 100},
        // 80 bytes, a 40-byte bitmap header and two rows of 2 x 3 bytes padded to 8.
        {"stretched bitmap",
         [](Canvas& c) {
             // Bitmaps need no pen or brush, so the stretch record is the whole body.
             c.StretchDraw({2, 2, 30, 20}, Checker(2, 2));
         },
         {kStretchDiBits},
         80 + 40 + 16},
        {"transparent bitmap",
         [](Canvas& c) {
             // Same bitmap header and pixels as the stretched case; only the fixed part differs,
             // 108 bytes against 80.
             c.StretchDrawTransparent({2, 2, 30, 20}, Checker(2, 2));
         },
         {kTransparentBlt},
         108 + 40 + 16},
        // 76 bytes, two UTF-16 characters, two advances.
        {"text on a solid brush",
         [](Canvas& c) {
             // A solid brush fills the text cell, so both a background mode and a background
             // colour are written.
             c.TextOut({2, 2}, "Hi");
         },
         {kSetTextColor, kSetBkMode, kSetBkColor, kExtCreateFontIndirectW, kSelectObject, kExtTextOutW},
         76 + 4 + 8},
        {"text on a hollow brush",
         [](Canvas& c) {
             // With a hollow brush the background colour record is left out and only the mode
             // remains.
             c.SetBrushStyle(BrushStyle::Hollow);
             // Three UTF-16 characters take 6 bytes, padded to 8 so the record size stays a
             // multiple of four; the three advances take 12.
             c.TextOut({2, 2}, "Hi!");
         },
         {kSetTextColor, kSetBkMode, kExtCreateFontIndirectW, kSelectObject, kExtTextOutW},
         76 + 8 + 12},
        {"hatched fill",
         [](Canvas& c) {
             // A hatch paints its gaps in the background colour, so a background colour record
             // joins the brush state before the shape.
             c.SetBrushStyle(BrushStyle::Cross);
             c.Rectangle({2, 2, 30, 20});
         },
         with(penAndBrush, {kSetBkColor, kRectangle}), 24},
        {"pattern fill",
         [](Canvas& c) {
             // As in GDI, a monochrome pattern brush takes its two colours from the text and
             // background colours, hence both records after the mode.
             c.SetBrushPattern({0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81});
             c.Rectangle({2, 2, 30, 20});
         },
         {kCreatePen, kSelectObject, kCreateMonoBrush, kSelectObject, kSetBkMode, kSetTextColor, kSetBkColor,
          kRectangle},
         24},
        {"xor line",
         [](Canvas& c) {
             // The raster mode gets its own record after the pen is selected and before the
             // background mode.
             c.SetRasterMode(RasterMode::XorPen);
             c.MoveTo(2, 3), c.LineTo(30, 20);
         },
         {kCreatePen, kSelectObject, kSetRop2, kSetBkMode, kMoveToEx, kLineTo},
         16},
        {"clipped rectangle",
         [](Canvas& c) {
             // The clip region is written before any pen or brush state.
             c.SetClipPolygon(kTriangle);
             c.Rectangle({2, 2, 30, 20});
         },
         with({kExtSelectClipRgn},
              {kCreatePen, kSelectObject, kCreateBrushIndirect, kSelectObject, kSetBkMode, kRectangle}),
         24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row is exported at the canvas size and read back, with the frame checked by
        // ParseEmf.
        const std::vector<EmfRecord> records = ParseEmf(EmfOfRecording(Record(row.draw), kSize));
        // Record 1 is read below, and Body needs the three opening records anyway.
        ASSERT_GE(records.size(), 3u);
        EXPECT_EQ(records[1].type, kSetPolyFillMode);
        EXPECT_EQ(records[1].I32(8), 1);  // odd-even, as the canvas fills
        const std::vector<EmfRecord> body = Body(records);
        EXPECT_EQ(Types(body), row.types);
        // Guards body.back(); a wrong type list has already been reported by the line above.
        ASSERT_FALSE(body.empty());
        EXPECT_EQ(body.back().Size(), row.lastSize);
    }
}

// The numbers inside the records: device pixels through the origins, the
// pen, the hatch, the raster mode, the font and the text.
TEST(EmfOfRecordingTest, RecordsCarryTheStateOfTheirCall) {
    // Device = logical - window origin + viewport origin. For the rectangle that is 100 - 100 + 10
    // = 10 on the left and 230 - 200 + 5 = 35 at the bottom.
    const DisplayList list = Record([](Canvas& c) {
        c.SetWindowOrigin({100, 200});
        c.SetViewportOrigin({10, 5});
        // Width 3, dash-dot and not-xor each have to come out in their own field below.
        c.SetPen({0x123456, 3, PenStyle::DashDot, RasterMode::NotXorPen});
        c.SetBrush({0x00FF00, BrushStyle::BackwardDiagonal, {}});
        c.SetBackgroundColour(0x0000FF);
        c.Rectangle({100, 200, 120, 230});  // device 10,5 .. 30,35
        // The checks below read this font's flags as bold, italic, underline and not struck out,
        // and its last number as both escapement and orientation.
        c.SetFont({"Times New Roman", -20, 8, true, true, true, false, 450});
        c.SetTextColour(0xABCDEF);
        c.SetBrushStyle(BrushStyle::Hollow);
        // The single byte 0xE9 must reach the file as the one UTF-16 unit 0xE9: four units for
        // four bytes.
        c.TextOut({110, 210}, "Caf\xE9");
    });
    const std::vector<EmfRecord> records = ParseEmf(EmfOfRecording(list, kSize));

    // The box starts at offset 8, right after the type and size words.
    const auto rect = OfType(records, kRectangle);
    ASSERT_EQ(rect.size(), 1u);
    EXPECT_EQ((std::array{rect[0]->I32(8), rect[0]->I32(12), rect[0]->I32(16), rect[0]->I32(20)}),
              (std::array{10, 5, 30, 35}));
    // Pen record: object slot at 8, then the style, width and colour fields at 12, 16 and 24.
    const auto pen = OfType(records, kCreatePen);
    ASSERT_EQ(pen.size(), 1u);
    EXPECT_EQ(pen[0]->U32(12), 3u);  // dash-dot
    EXPECT_EQ(pen[0]->I32(16), 3);
    EXPECT_EQ(pen[0]->U32(24), 0x123456u);
    // Brush record: slot at 8, then style, colour and hatch at 12, 16 and 20.
    const auto brush = OfType(records, kCreateBrushIndirect);
    ASSERT_EQ(brush.size(), 1u);
    EXPECT_EQ(brush[0]->U32(12), 2u);  // hatched
    EXPECT_EQ(brush[0]->U32(16), 0x00FF00u);
    EXPECT_EQ(brush[0]->U32(20), 3u);  // backward diagonal
    const auto rop = OfType(records, kSetRop2);
    ASSERT_EQ(rop.size(), 1u);
    EXPECT_EQ(rop[0]->I32(8), 10);  // not-xor
    // The hollow-brush text writes no background colour, so the first one found belongs to the
    // hatched rectangle.
    const auto bk = OfType(records, kSetBkColor);
    ASSERT_FALSE(bk.empty());
    EXPECT_EQ(bk[0]->U32(8), 0x0000FFu);  // behind the hatch

    // The logical font starts at offset 12, after the slot at 8. Its face name is 32 UTF-16 units
    // starting at 40.
    const auto font = OfType(records, kExtCreateFontIndirectW);
    ASSERT_EQ(font.size(), 1u);
    EXPECT_EQ(font[0]->I32(12), -20);  // character height
    EXPECT_EQ(font[0]->I32(20), 450);  // escapement
    EXPECT_EQ(font[0]->I32(24), 450);  // orientation
    EXPECT_EQ(font[0]->I32(28), 700);  // bold
    EXPECT_EQ(font[0]->U8(32), 1);     // italic
    EXPECT_EQ(font[0]->U8(33), 1);     // underline
    EXPECT_EQ(font[0]->U8(34), 0);     // not struck out
    QString face;
    // Reads up to the first zero unit, or all 32 units when the name fills the field.
    for (int i = 0; i < 32 && font[0]->U16(40 + 2 * i); ++i) face.append(QChar(font[0]->U16(40 + 2 * i)));
    EXPECT_EQ(face, QStringLiteral("Times New Roman"));

    // In the text record the reference point is at 36 and 40, the character count at 44, and the
    // offsets of the string and of the advances at 48 and 72, all counted from the record's start.
    const auto text = OfType(records, kExtTextOutW);
    ASSERT_EQ(text.size(), 1u);
    // Reference point x: 110 - 100 + 10.
    EXPECT_EQ(text[0]->I32(36), 20);  // 110 - 100 + 10
    // 210 - 200 + 5, through the same origins as the rectangle.
    EXPECT_EQ(text[0]->I32(40), 15);
    ASSERT_EQ(text[0]->U32(44), 4u);
    const int at = int(text[0]->U32(48));
    EXPECT_EQ((std::array{text[0]->U16(at), text[0]->U16(at + 2), text[0]->U16(at + 4), text[0]->U16(at + 6)}),
              (std::array<uint16_t, 4>{'C', 'a', 'f', 0xE9}));
    const int dx = int(text[0]->U32(72));
    // The exact widths depend on the font found, so the test only asks each of the four advances
    // to be positive.
    for (int i = 0; i < 4; ++i) EXPECT_GT(text[0]->I32(dx + 4 * i), 0) << "advance of character " << i;
    const auto textColour = OfType(records, kSetTextColor);
    ASSERT_FALSE(textColour.empty());
    // The last text colour record is the one in force when the text is drawn.
    EXPECT_EQ(textColour.back()->U32(8), 0xABCDEFu);
    const auto mode = OfType(records, kSetBkMode);
    ASSERT_FALSE(mode.empty());
    EXPECT_EQ(mode.back()->I32(8), 1);  // transparent behind the text of a hollow brush
}

// A long drawing with ever-changing pens, brushes and fonts keeps a small
// object table: every object is deleted once replaced, never while
// selected, and none is left when the file ends; unchanged state makes no
// new object.
TEST(EmfOfRecordingTest, ObjectsAreReplacedNotHoarded) {
    // 600 rounds. Pen colour i * 77 and brush colour i * 131 differ from one round to the next, so
    // pen and brush both change every round.
    const DisplayList list = Record([](Canvas& c) {
        for (int i = 0; i < 600; ++i) {
            c.SetPenColour(ColourRef(i * 77));
            c.SetPenWidth(1 + i % 4);
            c.SetBrushColour(ColourRef(i * 131));
            c.SetBrushStyle(i % 3 ? BrushStyle::Solid : BrushStyle::Cross);
            c.Rectangle({i % 50, 2, i % 50 + 10, 20});
            c.Rectangle({i % 50, 22, i % 50 + 10, 40});  // the same state: nothing new
            // Heights cycle through nine values and neighbours always differ, so the font changes
            // every round as well.
            c.SetFontHeight(-(8 + i % 9));
            c.TextOut({1, 1}, "x");
        }
    });
    const std::vector<EmfRecord> records = ParseEmf(EmfOfRecording(list, kSize));
    EXPECT_LE(records.front().U16(56), 7);  // nHandles: slot 0 and two per kind

    // live holds the slots created and not yet deleted. selected holds at most one slot per kind,
    // the one currently in the device.
    std::set<uint32_t> live, selected;
    std::map<uint32_t, uint32_t> kindOf;  // slot -> record type that made it
    int creates = 0;
    for (const EmfRecord& r : records) {
        switch (r.type) {
        case kCreatePen:
        case kCreateBrushIndirect:
        case kCreateMonoBrush:
        case kExtCreateFontIndirectW:
            // A slot may be reused only after its delete.
            EXPECT_FALSE(live.contains(r.U32(8))) << "slot " << r.U32(8) << " made twice";
            live.insert(r.U32(8));
            // A monochrome brush counts as a brush, so selecting it replaces a selected solid or
            // hatched brush.
            kindOf[r.U32(8)] = r.type == kCreateMonoBrush ? kCreateBrushIndirect : r.type;
            ++creates;
            break;
        case kSelectObject: {
            const uint32_t slot = r.U32(8);
            // The high bit marks a stock object, which replaces the selection of its kind and
            // frees the slot before it for deletion.
            if (slot & 0x80000000u) {
                selected.clear();  // stock objects are selected only at the end, one per kind
                break;
            }
            EXPECT_TRUE(live.contains(slot));
            // Selecting an object drops the previous selection of the same kind.
            std::erase_if(selected, [&](uint32_t s) { return kindOf[s] == kindOf[slot]; });
            selected.insert(slot);
            break;
        }
        case kDeleteObject:
            EXPECT_TRUE(live.contains(r.U32(8)));
            // Deleting a selected object would leave the device without one of that kind.
            EXPECT_FALSE(selected.contains(r.U32(8))) << "deleted while selected";
            live.erase(r.U32(8));
            break;
        default:
            break;
        }
    }
    // Every object made must be deleted by the end of the file.
    EXPECT_TRUE(live.empty()) << live.size() << " objects left";
    // 600 pens, 600 brushes and 9 distinct font heights in a row, each
    // changing every round: one object per change, not per call.
    EXPECT_EQ(creates, 600 * 3);
    // Both rectangles of every round are written; the second just adds no state.
    EXPECT_EQ(OfType(records, kRectangle).size(), 1200u);
}

// The clip region holds exactly the pixels the raster canvas leaves
// drawable for the same polygon; a clip that leaves nothing drops its
// calls; clearing the clip writes the empty region.
TEST(EmfOfRecordingTest, ClipRegionIsTheRasterCanvasClip) {
    // The star's edges cross each other, so the region must match whatever the raster canvas does
    // where they cross.
    const DevicePoint star[] = {{32, 1}, {40, 46}, {2, 16}, {62, 16}, {24, 46}};
    // A square fully inside the canvas, and a shape with a repeated point that runs past all four
    // edges of the 64 x 48 canvas.
    const DevicePoint shapes[][4] = {
        {{5, 5}, {50, 5}, {50, 40}, {5, 40}},
        {{-20, -20}, {90, 10}, {30, 80}, {30, 80}},
    };
    std::vector<std::vector<DevicePoint>> polygons = {std::vector<DevicePoint>(std::begin(star), std::end(star))};
    for (const auto& s : shapes) polygons.emplace_back(std::begin(s), std::end(s));
    polygons.push_back({std::begin(kTriangle), std::end(kTriangle)});
    for (const auto& polygon : polygons) {
        SCOPED_TRACE(polygon.size());
        auto draw = [&](Canvas& c) {
            c.SetClipPolygon(polygon);
            c.SetBrush({0x000000, BrushStyle::Solid, {}});
            c.FillRect({0, 0, kSize.cx, kSize.cy});
        };
        // The raster canvas draws the same calls, giving the expected black pixels.
        RasterCanvas raster(kSize.cx, kSize.cy);
        draw(raster);
        const QImage& want = raster.Image();

        const std::vector<EmfRecord> records = ParseEmf(EmfOfRecording(Record(draw), kSize));
        const auto clip = OfType(records, kExtSelectClipRgn);
        ASSERT_EQ(clip.size(), 1u);
        EXPECT_EQ(clip[0]->I32(12), 5);  // replaces the clip
        // The rectangle count sits in the region header at offset 24.
        const uint32_t count = clip[0]->U32(24);
        // The region data is its 32-byte header plus 16 bytes per rectangle; four rectangles give
        // 96.
        EXPECT_EQ(clip[0]->U32(8), 32 + 16 * count);
        // The rectangles are painted black on white. A pixel that is already black means two
        // rectangles overlap.
        QImage got(kSize.cx, kSize.cy, QImage::Format_RGB32);
        got.fill(Qt::white);
        int lastTop = INT32_MIN;
        for (uint32_t i = 0; i < count; ++i) {
            // The rectangles start at 48, after the region header's bounding box.
            const int at = 48 + 16 * int(i);
            const int l = clip[0]->I32(at), t = clip[0]->I32(at + 4), r = clip[0]->I32(at + 8),
                      b = clip[0]->I32(at + 12);
            EXPECT_LT(l, r);
            EXPECT_LT(t, b);
            EXPECT_GE(t, lastTop) << "rectangles sorted by their top";
            lastTop = t;
            for (int y = t; y < b; ++y)
                for (int x = l; x < r; ++x) {
                    EXPECT_EQ(got.pixel(x, y), qRgb(255, 255, 255)) << "pixel " << x << "," << y << " twice";
                    got.setPixel(x, y, qRgb(0, 0, 0));
                }
        }
        // Equal images mean the rectangles cover exactly the pixels the raster canvas filled, no
        // more and no fewer.
        EXPECT_EQ(got, want.convertToFormat(QImage::Format_RGB32));
    }

    // Two points clip everything away: the fill is left out. A later call
    // without a clip resets nothing, since no clip was selected.
    const DevicePoint line[] = {{1, 1}, {30, 30}};
    // Two points enclose no area, so nothing can be drawn through this clip.
    const std::vector<EmfRecord> none = ParseEmf(EmfOfRecording(Record([&](Canvas& c) {
                                                                    c.SetClipPolygon(line);
                                                                    c.FillRect({0, 0, 20, 20});
                                                                    c.ClearClip();
                                                                    c.Rectangle({1, 1, 9, 9});
                                                                }),
                                                                kSize));
    // The fill is dropped, the clear writes nothing because no region was ever selected, and the
    // unclipped rectangle is kept.
    EXPECT_TRUE(OfType(none, kBitBlt).empty());
    EXPECT_TRUE(OfType(none, kExtSelectClipRgn).empty());
    EXPECT_EQ(OfType(none, kRectangle).size(), 1u);

    // A clip that is cleared again writes the empty region (no clip).
    const std::vector<EmfRecord> cleared = ParseEmf(EmfOfRecording(Record([&](Canvas& c) {
                                                                       c.SetClipPolygon(kTriangle);
                                                                       c.FillRect({0, 0, 20, 20});
                                                                       c.ClearClip();
                                                                       c.FillRect({0, 0, 20, 20});
                                                                   }),
                                                                   kSize));
    // The first select sets the triangle and the second clears it.
    const auto selects = OfType(cleared, kExtSelectClipRgn);
    ASSERT_EQ(selects.size(), 2u);
    // 16 bytes: type, size, a zero byte count and the mode, with no region data.
    EXPECT_EQ(selects[1]->Size(), 16u);
    EXPECT_EQ(selects[1]->U32(8), 0u);
    EXPECT_EQ(selects[1]->I32(12), 5);
}

// The frame is the recording's size at 96 dpi, and the reference device
// has exactly that resolution.
TEST(EmfOfRecordingTest, FrameIsTheRecordingSizeAt96Dpi) {
    // Sizes that are not multiples of anything convenient, so rounding to hundredths of a
    // millimetre is exercised.
    for (const CanvasSize size : {CanvasSize{64, 48}, CanvasSize{1000, 37}, CanvasSize{2401, 481}}) {
        SCOPED_TRACE(size.cx);
        const QByteArray emf = EmfOfRecording(Record([](Canvas& c) { c.Rectangle({1, 1, 9, 9}); }, size), size);
        const EmfRecord header = ParseEmf(emf).front();
        // Frame right and bottom at 32 and 36 are in hundredths of a millimetre, 2540 to the inch.
        // 64 px at 96 dpi is 1693.33 units, and the whole number 1693 reads back as 63.987 px,
        // within 0.02.
        EXPECT_NEAR(header.I32(32) * 96.0 / 2540.0, size.cx, 0.02);
        EXPECT_NEAR(header.I32(36) * 96.0 / 2540.0, size.cy, 0.02);
        // Device size in pixels (72, 76) against its size in millimetres (80, 84) must give
        // exactly 96 pixels per 25.4 mm.
        EXPECT_DOUBLE_EQ(header.I32(72) * 25.4 / header.I32(80), 96.0);
        EXPECT_DOUBLE_EQ(header.I32(76) * 25.4 / header.I32(84), 96.0);
        const auto bytes = std::span(reinterpret_cast<const uint8_t*>(emf.constData()), size_t(emf.size()));
        // The pixel size the player reads from the header must be the size written.
        EXPECT_EQ(MetafilePixelSize(bytes), size);
    }
}

}  // namespace
}  // namespace krvvu

namespace krvvu {
namespace {

// Plan units: 32 to the inch at the reference zoom of USA mode.
constexpr int32_t kFoot = 12 * 32;

// Holds a plan with every element kind, a figure library, a picture file and the draw context the
// exports use.
class EmfExportTest : public ::testing::Test {
protected:
    EmfExportTest() {
        // The outline of the figure's 640-unit square plus one diagonal.
        std::vector<ElementRec> box = {w::Line({0, 0}, {640, 0}), w::Line({640, 0}, {640, 640}),
                                       w::Line({640, 640}, {0, 640}), w::Line({0, 640}, {0, 0}),
                                       w::Line({0, 0}, {640, 640})};
        EXPECT_TRUE(dir_.Write("a.fg", w::FigureLibraryBytes(1, "Furniture", "Furniture", {{"box", 640, 640, box}})));
        figures_.SetFolder(dir_.Root());
        ctx.figures = &figures_;
        ctx.settings.keepBitmapImagesInMemory = false;  // pictures read from their files
        // An 8 x 8 red picture with one green pixel off the centre, so a flipped or shifted copy
        // would differ.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.setPixel(2, 3, qRgb(0, 128, 0));
        EXPECT_TRUE(picture.save(dir_.Path(QStringLiteral("p.bmp")), "BMP"));
    }

    // Every element kind that draws. `playable` leaves out the elements
    // whose calls our metafile player does not draw as the canvas does:
    // flood fills (turned filled ellipses), pattern brushes, clip regions
    // (scaled patterns and kind 36) and transparent bitmaps (turned
    // pictures).
    void BuildPlan(bool playable) {
        // Image elements refer to the picture file by its path.
        const std::string picture = dir_.Path(QStringLiteral("p.bmp")).toStdString();
        std::vector<ElementRec> elements = {
            w::Wall({0, 0}, {10 * kFoot, 0}, 6, 0, 0, 32, 1, "Walls"),
            w::Window({kFoot, 0}, {3 * kFoot, 0}, 96, 0, "Walls"),
            w::Door({5 * kFoot, 0}, {8 * kFoot, 0}, {6 * kFoot, kFoot}, 0, "Doors"),
            w::Line({0, 20 * kFoot}, {10 * kFoot, 20 * kFoot}, 0, 1, 0, "Shapes"),
            w::Line({0, 21 * kFoot}, {10 * kFoot, 21 * kFoot}, 3, 1, 2, "Shapes"),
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
            w::Ellipse({2 * kFoot, 16 * kFoot}, kFoot / 2, kFoot / 2, 0, -1, 0, "Shapes"),
            w::Ellipse({4 * kFoot, 16 * kFoot}, kFoot, kFoot / 2, 0, 2, 4, "Shapes"),
            w::Arc({kFoot, 18 * kFoot}, {2 * kFoot, 17 * kFoot}, {3 * kFoot, 18 * kFoot}, "Shapes"),
            w::Bezier({4 * kFoot, 18 * kFoot}, {5 * kFoot, 17 * kFoot}, {6 * kFoot, 19 * kFoot},
                      {7 * kFoot, 18 * kFoot}, "Shapes"),
            w::Figure({8 * kFoot, 22 * kFoot}, 1, 0, 100, 100, 0, "Shapes"),
            w::Image({kFoot, 25 * kFoot}, {2 * kFoot, 26 * kFoot}, picture, 0, "Shapes"),
            w::Line({0, 27 * kFoot}, {kFoot, 27 * kFoot}, 9, 1, 0, "Hidden"),
        };
        // The unplayable extras are added only for the converter test, which checks that each of
        // their records appears.
        if (!playable) {
            const std::vector<ElementRec> more = {
                w::FilledPolygon({{8 * kFoot, 14 * kFoot}, {9 * kFoot, 14 * kFoot}, {9 * kFoot, 15 * kFoot}}, 100, 2, 0,
                                 "Shapes"),
                w::ScalableFilledPoly({{4 * kFoot, 22 * kFoot}, {6 * kFoot, 22 * kFoot}, {6 * kFoot, 24 * kFoot}}, "Shapes"),
                w::Ellipse({7 * kFoot, 16 * kFoot}, kFoot, kFoot / 2, 30, 2, 4, "Shapes"),
                w::ScalablePattern({kFoot, 22 * kFoot}, {3 * kFoot, 24 * kFoot}, 1, 16, 2, 0, 0, "Shapes"),
                w::Image({3 * kFoot, 25 * kFoot}, {4 * kFoot, 26 * kFoot}, picture, 30, "Shapes"),
            };
            elements.insert(elements.end(), more.begin(), more.end());
        }
        // Layers are named by their elements, so each one is added as its element goes in.
        for (const ElementRec& e : elements) {
            plan.Add(e);
            plan.Layers().AddLayer(e.LayerName());
        }
        plan.fileName = QStringLiteral("test.pln");
        // Hidden is switched off only after every layer exists; the export test switches it back
        // on to compare.
        plan.Layers().SetLayerVisible("Hidden", false);
    }

    DrawContext ctx;
    Plan plan;
    test::TempFolder dir_;
    FigureRegistry figures_;
};

// Drawn by our metafile player from the file, a recording gives the
// picture the recording gives when replayed onto a raster canvas, pixel
// for pixel, texts included: one call of each kind in the states that
// matter, all sixteen raster modes, and a whole plan.
QImage Replayed(const DisplayList& list, CanvasSize size) {
    // The reference picture: the recording replayed straight onto a raster canvas.
    RasterCanvas canvas(size.cx, size.cy);
    list.Replay(canvas);
    return canvas.Image().convertToFormat(QImage::Format_RGB32);
}

QImage PlayedBack(const QByteArray& emf, CanvasSize size) {
    RasterCanvas canvas(size.cx, size.cy);
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(emf.constData()), size_t(emf.size()));
    // The file is played into the whole canvas, the size it was written for, so the pixels line up
    // one for one with the replay.
    EXPECT_TRUE(PlayMetafile(canvas, bytes, {0, 0, size.cx, size.cy}));
    return canvas.Image().convertToFormat(QImage::Format_RGB32);
}

// Walks a's size, so b must be at least as large; ExpectSamePicture asserts equal sizes first.
int DifferentPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void ExpectSamePicture(const DisplayList& list, CanvasSize size) {
    // Both pictures come from the same display list: one replayed directly, the other exported and
    // played back.
    const QImage want = Replayed(list, size), got = PlayedBack(EmfOfRecording(list, size), size);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(DifferentPixels(got, want), 0);
    // A drawing that leaves the canvas white would prove nothing.
    QImage white(want.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_NE(want, white);
}

TEST(EmfPlaybackTest, PlayerDrawsWhatTheRecordingDraws) {
    // Sharp corners, so a wide pen's joins show in the comparison.
    const DevicePoint zigzag[] = {{2, 40}, {12, 4}, {22, 40}, {32, 4}, {42, 40}, {60, 10}};
    struct Row {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const Row rows[] = {
        {"line", [](Canvas& c) { c.MoveTo(2, 3), c.LineTo(60, 40); }},
        {"dashed line",
         [](Canvas& c) {
             c.SetPen({0x0000C0, 1, PenStyle::DashDot, RasterMode::CopyPen});
             c.MoveTo(2, 24), c.LineTo(62, 24);
         }},
        {"wide polyline",
         [&](Canvas& c) {
             c.SetPen({0x008000, 5, PenStyle::Solid, RasterMode::CopyPen});
             c.Polyline(zigzag);
         }},
        {"hatched polygon",
         [](Canvas& c) {
             c.SetBrush({0xC00000, BrushStyle::DiagonalCross, {}});
             c.SetBackgroundColour(0x00E0E0);
             c.Polygon(kTriangle);
         }},
        {"rectangle through origins",
         [](Canvas& c) {
             // The origins move the rectangle in device space; a wrong sign or a dropped origin
             // changes pixels.
             c.SetWindowOrigin({-5, 7});
             c.SetViewportOrigin({3, -2});
             c.SetBrush({0x40A040, BrushStyle::Solid, {}});
             c.Rectangle({2, 2, 40, 30});
         }},
        {"ellipse",
         [](Canvas& c) {
             c.SetBrush({0, BrushStyle::Horizontal, {}});
             c.Ellipse({3, 5, 60, 44});
         }},
        {"arc",
         [](Canvas& c) {
             c.Arc({3, 5, 60, 44}, {60, 5}, {3, 44});
         }},
        {"pie",
         [](Canvas& c) {
             c.SetBrush({0x3060FF, BrushStyle::Solid, {}});
             c.Pie({3, 5, 60, 44}, {3, 5}, {60, 30});
         }},
        {"bezier",
         [](Canvas& c) {
             c.SetPenWidth(2);
             c.PolyBezier(kCurve);
         }},
        {"fill rect",
         [](Canvas& c) {
             c.SetBrush({0x808000, BrushStyle::Vertical, {}});
             c.SetBackgroundColour(0xF0F0F0);
             c.FillRect({5, 6, 50, 40});
         }},
        {"stretched bitmap",
         [](Canvas& c) {
             c.StretchDraw({4, 4, 60, 44}, Checker(7, 5));
         }},
        {"text on its cell",
         [](Canvas& c) {
             c.SetFont({"Arial", -14, 8, false, false, false, false, 0});
             c.SetBrush({0xC0FFC0, BrushStyle::Solid, {}});
             c.SetTextColour(0x800000);
             c.TextOut({2, 2}, "Kitchen");
         }},
        {"bold italic underlined text on a hollow brush",
         [](Canvas& c) {
             c.SetFont({"Times New Roman", -16, 8, true, true, true, false, 0});
             c.SetBrushStyle(BrushStyle::Hollow);
             c.TextOut({2, 12}, "Hall\xE9");
         }},
        {"turned text",
         [](Canvas& c) {
             c.SetFont({"Liberation Sans", 0, 11, false, false, false, false, 450});
             c.SetBrushStyle(BrushStyle::Hollow);
             c.TextOut({6, 40}, "Turned");
         }},
    };
    // Each call runs on a fresh canvas, so a failure names exactly one row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSamePicture(Record(row.draw), kSize);
    }
}

TEST(EmfPlaybackTest, EveryRasterModeIsTheCanvasMode) {
    // RasterMode(m) walks all sixteen modes.
    for (int m = 0; m < 16; ++m) {
        SCOPED_TRACE(m);
        ExpectSamePicture(Record([m](Canvas& c) {
                              c.SetBrush({0x3080C0, BrushStyle::Solid, {}});
                              // Only the left part is filled, so each mode is seen over the fill
                              // and over white.
                              c.FillRect({0, 0, 40, 48});
                              c.SetPen({0x60A020, 6, PenStyle::Solid, RasterMode(m)});
                              c.SetBrush({0xC02040, BrushStyle::Solid, {}});
                              c.Rectangle({10, 10, 60, 40});
                              // The line crosses the fill, the rectangle and bare canvas alike.
                              c.MoveTo(0, 46), c.LineTo(63, 2);
                          }),
                          kSize);
    }
}

TEST_F(EmfExportTest, PlayerDrawsThePlanAsItsRecording) {
    BuildPlan(true);
    const CanvasSize size{170, 360};
    RecordingCanvas canvas(size);
    ctx.view.viewOrigin = {-10, -10};
    // The main canvas is set for the repaint only and cleared right after, so the context keeps no
    // pointer to the local canvas.
    ctx.mainCanvas = &canvas;
    RepaintView(ctx, &plan, canvas);
    ctx.mainCanvas = nullptr;
    const DisplayList& list = canvas.List();
    std::set<CanvasOp> ops;
    // Collects the ops the plan really drew, so the comparison below is known to cover every kind.
    for (const CanvasRecord& r : list.Records()) ops.insert(r.op);
    for (CanvasOp op : {CanvasOp::Line, CanvasOp::Polygon, CanvasOp::Ellipse, CanvasOp::Arc, CanvasOp::PolyBezier,
                        CanvasOp::Text, CanvasOp::StretchDraw})
        EXPECT_TRUE(ops.contains(op)) << "the plan draws no op " << int(op);
    // Compares the recorded plan with its exported copy played back, at the plan's own canvas
    // size.
    ExpectSamePicture(list, size);
}

// A plan with every element kind, exported, is read by emf2svg: it makes
// an SVG with each text of the plan and a shape for each drawing record.
TEST_F(EmfExportTest, Emf2svgReadsTheExportedPlan) {
    KRVVU_REQUIRE_TOOL("emf2svg-conv", "emf2svg");
    BuildPlan(false);
    const QString emf = dir_.Path(QStringLiteral("plan.emf")), svg = dir_.Path(QStringLiteral("plan.svg"));
    // An error comes back as a message; the ASSERT prints it before anything reads the file.
    const auto error = ExportPlanToEmf(ctx, plan, emf);
    ASSERT_FALSE(error.has_value()) << error->toStdString();
    const std::vector<EmfRecord> records = ParseEmf(dir_.Read(QStringLiteral("plan.emf")));
    // The unplayable elements must have produced their records before the converter's output is
    // judged.
    for (uint32_t type : {kExtSelectClipRgn, kCreateMonoBrush, kExtFloodFill, kTransparentBlt, kStretchDiBits,
                          kExtTextOutW, kPie, kArc, kPolyBezier, kBitBlt})
        EXPECT_FALSE(OfType(records, type).empty()) << "no record of type " << type;

    QProcess conv;
    conv.start(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
    // Waits at most two minutes for the converter.
    ASSERT_TRUE(conv.waitForFinished(120000));
    ASSERT_EQ(conv.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(conv.exitCode(), 0) << conv.readAllStandardError().toStdString();

    std::map<QString, int> elements;
    std::vector<QString> texts;
    QXmlStreamReader xml(dir_.Read(QStringLiteral("plan.svg")));
    // Counts every start tag by name and keeps the text of each text element.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        ++elements[name];
        if (name == QStringLiteral("text")) texts.push_back(xml.readElementText());
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // One SVG text per text record.
    EXPECT_EQ(texts.size(), OfType(records, kExtTextOutW).size());
    for (const QString& t : {QStringLiteral("Kitchen"), QStringLiteral("Turned")})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t.toStdString();
    EXPECT_EQ(elements[QStringLiteral("ellipse")], int(OfType(records, kEllipse).size()));
    EXPECT_EQ(elements[QStringLiteral("image")],
              int(OfType(records, kStretchDiBits).size() + OfType(records, kTransparentBlt).size()));
    // A path per line, polygon, polyline, curve, arc, pie and brush fill.
    int paths = 0;
    // Move records add no path of their own; each line record does.
    for (uint32_t type : {kLineTo, kPolygon, kPolyline, kPolyBezier, kArc, kPie, kBitBlt})
        paths += int(OfType(records, type).size());
    EXPECT_EQ(elements[QStringLiteral("path")], paths);
    EXPECT_EQ(elements[QStringLiteral("rect")], int(OfType(records, kRectangle).size()));
    // One SVG pattern per monochrome brush created.
    EXPECT_EQ(elements[QStringLiteral("pattern")], int(OfType(records, kCreateMonoBrush).size()));
}

// The exported file: the plan's visible layers only, at the reference
// zoom with the margin; an unwritable path gives the error line and no file.
TEST_F(EmfExportTest, ExportWritesVisibleLayersOrSaysWhyNot) {
    BuildPlan(true);
    const QString path = dir_.Path(QStringLiteral("plan.emf"));
    // Exported first with Hidden switched off, then again with it on.
    ASSERT_FALSE(ExportPlanToEmf(ctx, plan, path).has_value());
    const std::vector<EmfRecord> records = ParseEmf(dir_.Read(QStringLiteral("plan.emf")));
    plan.Layers().SetLayerVisible("Hidden", true);
    ASSERT_FALSE(ExportPlanToEmf(ctx, plan, path).has_value());
    const std::vector<EmfRecord> withHidden = ParseEmf(dir_.Read(QStringLiteral("plan.emf")));
    // The Hidden layer's line adds line records only when the layer is visible.
    EXPECT_GT(OfType(withHidden, kLineTo).size(), OfType(records, kLineTo).size());

    // A folder that does not exist, and the temp folder itself, which is a directory.
    for (const QString& bad : {dir_.Path(QStringLiteral("missing/plan.emf")), dir_.Root()}) {
        SCOPED_TRACE(bad.toStdString());
        const auto error = ExportPlanToEmf(ctx, plan, bad);
        ASSERT_TRUE(error.has_value());
        // The error names the path it could not write, followed by a colon and the reason.
        EXPECT_TRUE(error->startsWith(QStringLiteral("cannot write ") + bad + QStringLiteral(": ")))
            << error->toStdString();
        // The message has to stay a single line.
        EXPECT_FALSE(error->contains(QLatin1Char('\n')));
    }
    // A failed export into a missing folder leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(dir_.Path(QStringLiteral("missing/plan.emf"))));
}
}  // namespace
}  // namespace krvvu
