#include "export/EmfExport.h"

#include <QFontMetrics>
#include <QSaveFile>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "draw/canvas/CanvasQt.h"
#include "draw/canvas/CanvasScan.h"
#include "draw/metafile/MetafileWriter.h"
#include "draw/render/DrawContext.h"
#include "export/PlanRecording.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

// The reference device: 96 pixels to the inch, which is 480 pixels to 127
// millimetres; whole multiples of that keep the resolution exact in the
// header's integer fields.
constexpr int32_t kDevicePixelsStep = 480;
constexpr int32_t kDeviceMmStep = 127;

// Stock objects selected before ours are deleted at the end.
constexpr uint32_t kStockWhiteBrush = 0x80000000, kStockBlackPen = 0x80000007, kStockSystemFont = 0x8000000D;
constexpr uint32_t kPatCopy = 0x00F00021;
constexpr int32_t kBkTransparent = 1, kBkOpaque = 2;
constexpr int32_t kPolyFillAlternate = 1;

// The platform's numbers of the sixteen raster modes, in the order of ours.
constexpr int32_t kRop2[16] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};

uint32_t BrushStyleCode(BrushStyle s) {
    switch (s) {
    case BrushStyle::Hollow:
        return 1;  // BS_NULL
    case BrushStyle::Solid:
        return 0;  // BS_SOLID
    default:
        return 2;  // BS_HATCHED
    }
}

uint32_t HatchCode(BrushStyle s) {
    switch (s) {
    case BrushStyle::Horizontal:
        return 0;
    case BrushStyle::Vertical:
        return 1;
    case BrushStyle::ForwardDiagonal:
        return 2;
    case BrushStyle::BackwardDiagonal:
        return 3;
    case BrushStyle::Cross:
        return 4;
    default:
        return 5;  // diagonal cross
    }
}

bool IsHatch(BrushStyle s) {
    return s != BrushStyle::Hollow && s != BrushStyle::Solid && s != BrushStyle::Pattern;
}

bool FillsWithBrush(CanvasOp op) {
    switch (op) {
    case CanvasOp::Polygon:
    case CanvasOp::Rectangle:
    case CanvasOp::Ellipse:
    case CanvasOp::Pie:
    case CanvasOp::FloodFill:
    case CanvasOp::FillRect:
        return true;
    default:
        return false;
    }
}

// Ops that draw with the pen, in its raster mode.
bool DrawsWithPen(CanvasOp op) {
    switch (op) {
    case CanvasOp::Line:
    case CanvasOp::Polyline:
    case CanvasOp::Polygon:
    case CanvasOp::Rectangle:
    case CanvasOp::Ellipse:
    case CanvasOp::Arc:
    case CanvasOp::Pie:
    case CanvasOp::PolyBezier:
        return true;
    default:
        return false;
    }
}

std::u16string Utf16(const std::string& latin1) {
    const QString s = QString::fromLatin1(latin1.data(), qsizetype(latin1.size()));
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

using RegionRect = std::array<int32_t, 4>;

// The pixels of the picture a clip polygon leaves drawable, by the raster
// canvas's own rule (odd-even, pixel centres), as region rectangles: rows
// with the same spans are joined into one band.
std::vector<RegionRect> ClipRegion(std::span<const DevicePoint> polygon, CanvasSize size) {
    std::vector<scan::Point64> pts;
    pts.reserve(polygon.size());
    for (const DevicePoint& p : polygon) pts.push_back({p.x, p.y});
    struct Row {
        int y;
        std::vector<std::pair<int, int>> spans;
    };
    std::vector<Row> rows;
    scan::PolygonScanner scanner;
    if (pts.size() >= 3)
        scanner.Scan(pts, size.cx, size.cy, scan::FillRule::OddEven, [&](int y, int x0, int x1) {
            if (rows.empty() || rows.back().y != y) rows.push_back({y, {}});
            auto& spans = rows.back().spans;
            if (!spans.empty() && spans.back().second == x0)
                spans.back().second = x1;
            else
                spans.emplace_back(x0, x1);
        });
    std::vector<RegionRect> rects;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i + 1;
        while (j < rows.size() && rows[j].y == rows[j - 1].y + 1 && rows[j].spans == rows[i].spans) ++j;
        for (const auto& [x0, x1] : rows[i].spans) rects.push_back({x0, rows[i].y, x1, rows[j - 1].y + 1});
        i = j;
    }
    return rects;
}

// Two table slots for one kind of object: a new object goes into the slot
// not in use and is selected before the old one is deleted, so the table
// stays this size and no object is deleted while selected.
class SlotPair {
public:
    explicit SlotPair(uint32_t first) : first_(first) {}
    uint32_t Free() const { return selected_ == first_ ? first_ + 1 : first_; }
    // Call after the object in Free() is selected: the slot to delete, 0 for none.
    uint32_t Swap() {
        const uint32_t old = selected_;
        selected_ = Free();
        return old;
    }
    uint32_t Selected() const { return selected_; }

private:
    uint32_t first_;
    uint32_t selected_ = 0;
};

// Writes the records of a display list, keeping track of what the
// metafile's device context holds so that only changes are written.
class EmfRecorder {
public:
    EmfRecorder(const DisplayList& list, CanvasSize size);
    void Add(const CanvasRecord& r);
    QByteArray Finish();

private:
    void UsePen(const CanvasPen& pen);
    void UseBrush(const CanvasBrush& brush);
    void UseFont(const CanvasFont& font);
    void UseTextColour(ColourRef c);
    void UseBkMode(int32_t mode);
    void UseBkColour(ColourRef c);
    void UseRop2(RasterMode mode);
    // False when the record's clip leaves nothing drawable.
    bool UseClip(const CanvasRecordState& s);
    template <class Create>
    void Replace(SlotPair& pair, Create&& create);
    std::vector<PlanPoint> DevicePoints(const CanvasRecord& r) const;

    const DisplayList& list_;
    CanvasSize size_;
    metafile::EmfWriter w_;
    SlotPair penSlots_{1}, brushSlots_{3}, fontSlots_{5};
    std::optional<CanvasPen> pen_;
    std::optional<CanvasBrush> brush_;
    std::optional<CanvasFont> font_;
    std::optional<ColourRef> textColour_, bkColour_;
    std::optional<int32_t> bkMode_;
    int32_t rop2_ = 13;       // the device context starts in copy mode
    int32_t clip_ = -1;       // the clip in force: a DisplayList clip index, -1 none
    int32_t emptyClip_ = -1;  // the last clip found to leave nothing drawable
};

metafile::EmfWriter MakeWriter(CanvasSize size) {
    auto frame = [](int32_t px) { return int32_t(std::lround(double(px) * 2540.0 / 96.0)); };
    auto steps = [](int32_t px) { return std::max<int32_t>(1, (px + kDevicePixelsStep - 1) / kDevicePixelsStep); };
    return metafile::EmfWriter(0, 0, frame(size.cx), frame(size.cy), steps(size.cx) * kDevicePixelsStep,
                               steps(size.cy) * kDevicePixelsStep, steps(size.cx) * kDeviceMmStep,
                               steps(size.cy) * kDeviceMmStep);
}

EmfRecorder::EmfRecorder(const DisplayList& list, CanvasSize size) : list_(list), size_(size), w_(MakeWriter(size)) {
    w_.SetPolyFillMode(kPolyFillAlternate);
    w_.SetTextAlign(0);  // texts placed by their cell's top-left corner
}

template <class Create>
void EmfRecorder::Replace(SlotPair& pair, Create&& create) {
    const uint32_t slot = pair.Free();
    create(slot);
    w_.Select(slot);
    if (const uint32_t old = pair.Swap()) w_.Delete(old);
}

void EmfRecorder::UsePen(const CanvasPen& pen) {
    if (pen_ && pen_->colour == pen.colour && pen_->width == pen.width && pen_->style == pen.style) return;
    pen_ = pen;
    Replace(penSlots_, [&](uint32_t slot) {
        w_.CreatePen(slot, uint32_t(KnownStyle(pen.style)), std::max(pen.width, 1), pen.colour & 0xFFFFFF);
    });
}

void EmfRecorder::UseBrush(const CanvasBrush& brush) {
    // A hollow brush has no colour that matters, a pattern brush's colour
    // comes from the text and background colours.
    if (brush_ && brush_->style == brush.style &&
        (brush.style == BrushStyle::Pattern ? brush_->pattern == brush.pattern
                                            : brush.style == BrushStyle::Hollow || brush_->colour == brush.colour))
        return;
    brush_ = brush;
    Replace(brushSlots_, [&](uint32_t slot) {
        if (brush.style == BrushStyle::Pattern)
            w_.CreateMonoBrush(slot, brush.pattern);
        else
            w_.CreateBrush(slot, BrushStyleCode(brush.style), brush.colour & 0xFFFFFF,
                           IsHatch(brush.style) ? HatchCode(brush.style) : 0);
    });
}

void EmfRecorder::UseFont(const CanvasFont& font) {
    if (font_ == font) return;
    font_ = font;
    Replace(fontSlots_, [&](uint32_t slot) {
        // The character height in pixels, as the canvas makes it at 96 dpi.
        w_.CreateFont(slot, -FontEmPixels(font, 96), Utf16(font.face), font.bold ? 700 : 400, font.escapement,
                      font.italic, font.underline, font.strikeOut);
    });
}

void EmfRecorder::UseTextColour(ColourRef c) {
    if (textColour_ == c) return;
    textColour_ = c;
    w_.SetTextColour(c & 0xFFFFFF);
}

void EmfRecorder::UseBkMode(int32_t mode) {
    if (bkMode_ == mode) return;
    bkMode_ = mode;
    w_.SetBkMode(mode);
}

void EmfRecorder::UseBkColour(ColourRef c) {
    if (bkColour_ == c) return;
    bkColour_ = c;
    w_.SetBkColour(c & 0xFFFFFF);
}

void EmfRecorder::UseRop2(RasterMode mode) {
    const int32_t rop2 = kRop2[size_t(KnownMode(mode))];
    if (rop2 == rop2_) return;
    rop2_ = rop2;
    w_.SetRop2(rop2);
}

bool EmfRecorder::UseClip(const CanvasRecordState& s) {
    if (s.clip == clip_) return true;
    if (s.clip < 0) {
        w_.SelectClipRegion({});
        clip_ = -1;
        return true;
    }
    if (s.clip == emptyClip_) return false;
    const std::vector<RegionRect> rects = ClipRegion(list_.Clip(s), size_);
    if (rects.empty()) {
        emptyClip_ = s.clip;  // nothing is drawn; the clip in force stays
        return false;
    }
    w_.SelectClipRegion(rects);
    clip_ = s.clip;
    return true;
}

std::vector<PlanPoint> EmfRecorder::DevicePoints(const CanvasRecord& r) const {
    std::vector<PlanPoint> out;
    out.reserve(r.count);
    for (const DevicePoint& p : list_.Points(r)) out.push_back(r.state.ToDevice(p));
    return out;
}

void EmfRecorder::Add(const CanvasRecord& r) {
    const CanvasRecordState& s = r.state;
    if (!UseClip(s)) return;
    if (r.op == CanvasOp::Text) {
        // The text cell is painted in the brush colour unless the brush is hollow.
        UseTextColour(s.textColour);
        if (s.brush.style == BrushStyle::Hollow) {
            UseBkMode(kBkTransparent);
        } else {
            UseBkMode(kBkOpaque);
            UseBkColour(s.brush.colour);
        }
    }
    const bool pen = DrawsWithPen(r.op), brush = FillsWithBrush(r.op);
    if (pen) {
        UsePen(s.pen);
        UseRop2(s.pen.mode);
    }
    if (brush) UseBrush(s.brush);
    if (pen || brush) {
        // The canvas paints its background colour behind hatches and in
        // the 1 bits of a pattern (whose 0 bits take the text colour), and
        // nowhere else: not in the gaps of a dashed line. A shape with both
        // a hatch and a dashed outline gets the hatch's background, which
        // then also fills the gaps.
        const bool hatch = brush && IsHatch(s.brush.style);
        UseBkMode(hatch ? kBkOpaque : kBkTransparent);
        if (hatch) UseBkColour(s.background);
        if (brush && s.brush.style == BrushStyle::Pattern) {
            UseTextColour(s.textColour);
            UseBkColour(s.background);
        }
    }

    const DevicePoint a = s.ToDevice({r.rect.left, r.rect.top}), b = s.ToDevice({r.rect.right, r.rect.bottom});
    switch (r.op) {
    case CanvasOp::Line: {
        const DevicePoint from = s.ToDevice(r.p1), to = s.ToDevice(r.p2);
        w_.MoveTo(from.x, from.y);
        w_.LineTo(to.x, to.y);
        break;
    }
    case CanvasOp::Polyline:
        w_.Polyline(DevicePoints(r));
        break;
    case CanvasOp::Polygon:
        w_.Polygon(DevicePoints(r));
        break;
    case CanvasOp::PolyBezier:
        w_.PolyBezier(DevicePoints(r));
        break;
    case CanvasOp::Rectangle:
        w_.Rectangle(a.x, a.y, b.x, b.y);
        break;
    case CanvasOp::Ellipse:
        w_.Ellipse(a.x, a.y, b.x, b.y);
        break;
    case CanvasOp::Arc:
    case CanvasOp::Pie: {
        const DevicePoint from = s.ToDevice(r.p1), to = s.ToDevice(r.p2);
        w_.ArcRecord(r.op == CanvasOp::Arc ? 45 : 47, a.x, a.y, b.x, b.y, from.x, from.y, to.x, to.y);
        break;
    }
    case CanvasOp::FloodFill: {
        const DevicePoint p = s.ToDevice(r.p1);
        w_.ExtFloodFill(p.x, p.y, r.border & 0xFFFFFF);
        break;
    }
    case CanvasOp::FillRect:
        w_.PatBlt(a.x, a.y, b.x - a.x, b.y - a.y, kPatCopy);
        break;
    case CanvasOp::StretchDraw:
    case CanvasOp::StretchDrawTransparent: {
        const Bitmap& bitmap = list_.BitmapOf(r);
        if (bitmap.IsNull()) break;
        if (r.op == CanvasOp::StretchDraw)
            w_.StretchDiBits(a.x, a.y, b.x - a.x, b.y - a.y, BitmapImage(bitmap));
        else
            w_.TransparentBlt(a.x, a.y, b.x - a.x, b.y - a.y, BitmapImage(bitmap), bitmap.TransparentColour());
        break;
    }
    case CanvasOp::Text: {
        const CanvasFont& font = list_.Font(r);
        UseFont(font);
        const std::u16string text = Utf16(list_.Text(r));
        // Each character's advance, as readers that place characters one by
        // one need it.
        const QFontMetrics metrics(MakeQFont(font, 96));
        std::vector<int32_t> advances;
        advances.reserve(text.size());
        for (char16_t ch : text) advances.push_back(metrics.horizontalAdvance(QChar(ch)));
        const DevicePoint p = s.ToDevice(r.p1);
        w_.ExtTextOutW(p.x, p.y, text, advances);
        break;
    }
    }
}

QByteArray EmfRecorder::Finish() {
    // Our objects are put back to stock ones and deleted, so none is left over.
    if (penSlots_.Selected()) w_.Select(kStockBlackPen), w_.Delete(penSlots_.Selected());
    if (brushSlots_.Selected()) w_.Select(kStockWhiteBrush), w_.Delete(brushSlots_.Selected());
    if (fontSlots_.Selected()) w_.Select(kStockSystemFont), w_.Delete(fontSlots_.Selected());
    return w_.Finish();
}

}  // namespace

QByteArray EmfOfRecording(const DisplayList& list, CanvasSize size) {
    EmfRecorder recorder(list, size);
    for (const CanvasRecord& r : list.Records()) recorder.Add(r);
    return recorder.Finish();
}

std::optional<QString> ExportPlanToEmf(const DrawContext& ctx, const Plan& plan, const QString& path,
                                       QStringList* warnings) {
    const PlanRecording recording = RecordPlanAsShown(ctx, plan);
    const QByteArray bytes = EmfOfRecording(recording.list, recording.size);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    WarnOfCutShort(recording.elementsCutShort, warnings);
    return std::nullopt;
}

}  // namespace krvvu
