/*
 * Records each drawing call as a CanvasRecord and replays the list onto another canvas.
 * Variable-length data (points, texts, fonts, bitmaps, clip polygons) goes into side vectors of
 * the DisplayList, and each record refers to it by index. Add stamps every record with the current
 * pen, brush, colours, origins and clip index, so Replay can set the target's state record by
 * record before repeating the call. Text is measured with a cached Qt font at the canvas's font
 * resolution.
 */
#include "draw/canvas/RecordingCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <climits>

#include "draw/canvas/CanvasQt.h"

namespace krvvu {

DevicePoint CanvasRecordState::ToDevice(DevicePoint p) const {
    // The sum is taken in 64 bits so large origins cannot overflow. For example, x 10 with window
    // origin 100 and viewport origin 5 maps to -85.
    auto map = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {map(int64_t(p.x) - windowOrigin.x + viewportOrigin.x),
            map(int64_t(p.y) - windowOrigin.y + viewportOrigin.y)};
}

void DisplayList::Replay(Canvas& target) const {
    // -2 matches no record's clip index, which is always -1 or more, so the first record always
    // clears or sets the target's clip. After that the clip is touched only when the index
    // changes.
    int32_t clip = -2;  // nothing applied yet
    for (const CanvasRecord& r : records_) {
        const CanvasRecordState& s = r.state;
        target.SetPen(s.pen);
        target.SetBrush(s.brush);
        target.SetBackgroundColour(s.background);
        target.SetTextColour(s.textColour);
        target.SetWindowOrigin(s.windowOrigin);
        target.SetViewportOrigin(s.viewportOrigin);
        if (s.clip != clip) {
            if (s.clip < 0)
                target.ClearClip();
            else
                target.SetClipPolygon(Clip(s));
            clip = s.clip;
        }
        switch (r.op) {
        case CanvasOp::Line:
            target.MoveTo(r.p1);
            target.LineTo(r.p2);
            break;
        case CanvasOp::Polyline:
            target.Polyline(Points(r));
            break;
        case CanvasOp::Polygon:
            target.Polygon(Points(r));
            break;
        case CanvasOp::Rectangle:
            target.Rectangle(r.rect);
            break;
        case CanvasOp::Ellipse:
            target.Ellipse(r.rect);
            break;
        case CanvasOp::Arc:
            target.Arc(r.rect, r.p1, r.p2);
            break;
        case CanvasOp::Pie:
            target.Pie(r.rect, r.p1, r.p2);
            break;
        case CanvasOp::PolyBezier:
            target.PolyBezier(Points(r));
            break;
        case CanvasOp::FloodFill:
            target.FloodFill(r.p1, r.border);
            break;
        case CanvasOp::FillRect:
            target.FillRect(r.rect);
            break;
        case CanvasOp::StretchDraw:
            target.StretchDraw(r.rect, BitmapOf(r));
            break;
        case CanvasOp::StretchDrawTransparent:
            target.StretchDrawTransparent(r.rect, BitmapOf(r));
            break;
        case CanvasOp::Text:
            // The font is set before every text call because it is not part of the recorded state.
            target.SetFont(Font(r));
            target.TextOut(r.p1, Text(r));
            break;
        }
    }
}

RecordingCanvas::RecordingCanvas(CanvasSize deviceSize, int fontDpi) : Canvas(deviceSize, fontDpi) {}

RecordingCanvas::~RecordingCanvas() = default;

CanvasRecord& RecordingCanvas::Add(CanvasOp op) {
    // A polygon is copied only when a clip change is reported, so every record drawn under the
    // same clip shares one index. Going back to an earlier clip still stores a fresh copy.
    if (TakeChange(kClipChanged)) {
        if (HasClip()) {
            list_.clips_.emplace_back(ClipPolygon().begin(), ClipPolygon().end());
            clip_ = int32_t(list_.clips_.size() - 1);
        } else {
            clip_ = -1;
        }
    }
    CanvasRecord& r = list_.records_.emplace_back();
    r.op = op;
    r.state = {Pen(), Brush(), BackgroundColour(), TextColour(), WindowOrigin(), ViewportOrigin(), clip_};
    return r;
}

// Points go into the list's shared buffer, and first and count locate them. For example, a 3-point
// polyline added after 5 stored points gets first 5 and count 3.
CanvasRecord& RecordingCanvas::AddPoints(CanvasOp op, std::span<const DevicePoint> points) {
    CanvasRecord& r = Add(op);
    r.first = uint32_t(list_.points_.size());
    r.count = uint32_t(points.size());
    list_.points_.insert(list_.points_.end(), points.begin(), points.end());
    return r;
}

void RecordingCanvas::OnLine(DevicePoint from, DevicePoint to) {
    CanvasRecord& r = Add(CanvasOp::Line);
    r.p1 = from, r.p2 = to;
}

void RecordingCanvas::OnPolyline(std::span<const DevicePoint> points) {
    AddPoints(CanvasOp::Polyline, points);
}

void RecordingCanvas::OnPolygon(std::span<const DevicePoint> points) {
    AddPoints(CanvasOp::Polygon, points);
}

void RecordingCanvas::OnRectangle(const CanvasRect& rect) {
    Add(CanvasOp::Rectangle).rect = rect;
}

void RecordingCanvas::OnEllipse(const CanvasRect& box) {
    Add(CanvasOp::Ellipse).rect = box;
}

void RecordingCanvas::OnArc(const CanvasRect& box, DevicePoint start, DevicePoint end) {
    CanvasRecord& r = Add(CanvasOp::Arc);
    r.rect = box, r.p1 = start, r.p2 = end;
}

void RecordingCanvas::OnPie(const CanvasRect& box, DevicePoint start, DevicePoint end) {
    CanvasRecord& r = Add(CanvasOp::Pie);
    r.rect = box, r.p1 = start, r.p2 = end;
}

void RecordingCanvas::OnPolyBezier(std::span<const DevicePoint> points) {
    AddPoints(CanvasOp::PolyBezier, points);
}

void RecordingCanvas::OnFloodFill(DevicePoint p, ColourRef border) {
    CanvasRecord& r = Add(CanvasOp::FloodFill);
    r.p1 = p, r.border = border;
}

void RecordingCanvas::OnFillRect(const CanvasRect& rect) {
    Add(CanvasOp::FillRect).rect = rect;
}

void RecordingCanvas::OnStretchDraw(const CanvasRect& rect, const Bitmap& bitmap, bool transparent) {
    CanvasRecord& r = Add(transparent ? CanvasOp::StretchDrawTransparent : CanvasOp::StretchDraw);
    r.rect = rect;
    // A bitmap is shared only with the one stored just before it: drawing A, A, B keeps two
    // bitmaps, while A, B, A keeps three.
    if (list_.bitmaps_.empty() || !(list_.bitmaps_.back() == bitmap)) list_.bitmaps_.push_back(bitmap);
    r.bitmap = int32_t(list_.bitmaps_.size() - 1);
}

void RecordingCanvas::OnTextOut(DevicePoint p, std::string_view text) {
    CanvasRecord& r = Add(CanvasOp::Text);
    r.p1 = p;
    // Fonts are shared the same way, by equality with the last stored font, while every text gets
    // its own string.
    if (list_.fonts_.empty() || !(list_.fonts_.back() == Font())) list_.fonts_.push_back(Font());
    r.font = int32_t(list_.fonts_.size() - 1);
    list_.texts_.emplace_back(text);
    r.text = int32_t(list_.texts_.size() - 1);
}

CanvasSize RecordingCanvas::OnTextExtent(std::string_view text) {
    // The measuring font is rebuilt when a font change is reported or none exists yet. The text's
    // bytes are read as Latin-1, and the result is the advance width and the font's line height.
    if (TakeChange(kFontChanged) || !measuringFont_)
        measuringFont_ = std::make_unique<QFont>(MakeQFont(Font(), FontDpi()));
    const QFontMetrics fm(*measuringFont_);
    return {fm.horizontalAdvance(QString::fromLatin1(text.data(), qsizetype(text.size()))), fm.height()};
}

}  // namespace krvvu
