/*
 * Holds the backend-independent half of Canvas. Each drawing call normalises its rectangle and
 * drops calls that could paint nothing before reaching the backend hook. Setters record in
 * changes_ which state a backend must pass on again. Save and Restore keep a stack of pen, brush
 * and font snapshots. Restore goes through the setters so the change flags stay right.
 */
#include "draw/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace krvvu {

namespace {

// Swaps corners so that left <= right and top <= bottom, which the hooks rely on.
CanvasRect Normalised(const CanvasRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

int32_t ClampToInt32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a * b / c rounded half away from zero, as the platform's MulDiv.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
    // A zero divisor gives 0. The product is taken in double so large operands do not overflow,
    // and std::round rounds halves away from zero.
    if (c == 0) return 0;
    const double q = double(a) * double(b) / double(c);
    return ClampToInt32(int64_t(std::round(q)));
}

}  // namespace

Canvas::Canvas(CanvasSize deviceSize, int fontDpi) : deviceSize_(deviceSize), fontDpi_(fontDpi > 0 ? fontDpi : 96) {}

void Canvas::SetBrushColour(ColourRef c) {
    CanvasBrush b = brush_;
    b.colour = c;
    if (b.style == BrushStyle::Hollow) b.style = BrushStyle::Solid;
    SetBrush(b);
}

void Canvas::SetBrushStyle(BrushStyle s) {
    CanvasBrush b = brush_;
    b.style = s;
    SetBrush(b);
}

void Canvas::SetBrushPattern(const BrushPattern& rows) {
    CanvasBrush b = brush_;
    b.pattern = rows;
    b.style = BrushStyle::Pattern;
    SetBrush(b);
}

void Canvas::SetFont(const CanvasFont& font) {
    if (font == font_) return;
    font_ = font;
    changes_ |= kFontChanged;
}

void Canvas::SetFontFace(std::string_view face) {
    if (face == font_.face) return;
    font_.face = std::string(face);
    changes_ |= kFontChanged;
}

void Canvas::SetFontHeight(int32_t height) {
    SetFontField(font_.height, height);
}

void Canvas::SetFontPointSize(int32_t points) {
    SetFontField(font_.pointSize, points);
    // The height must be cleared as well, since FontPointSize prefers any nonzero height.
    SetFontField(font_.height, int32_t(0));
}

void Canvas::SetFontStyle(bool bold, bool italic, bool underline, bool strikeOut) {
    SetFontField(font_.bold, bold);
    SetFontField(font_.italic, italic);
    SetFontField(font_.underline, underline);
    SetFontField(font_.strikeOut, strikeOut);
}

void Canvas::SetFontEscapement(int32_t tenthsOfDegree) {
    SetFontField(font_.escapement, tenthsOfDegree);
}

int32_t Canvas::FontPointSize() const {
    if (font_.height == 0) return font_.pointSize;
    // Points are height * 72 / dpi, negated. At 96 dpi a height of -16 gives MulDiv = -12 and so
    // 12 points; a cell height of +16 gives -12.
    return ClampToInt32(-int64_t(MulDiv(font_.height, 72, fontDpi_)));
}

void Canvas::SetBackgroundColour(ColourRef c) {
    if (c == background_) return;
    background_ = c;
    // Background and text colour both raise kBrushChanged, since they colour hatches and pattern
    // bits.
    changes_ |= kBrushChanged;
}

void Canvas::SetTextColour(ColourRef c) {
    if (c == textColour_) return;
    textColour_ = c;
    changes_ |= kBrushChanged;
}

void Canvas::SetWindowOrigin(DevicePoint p) {
    windowOrigin_ = p;
}

void Canvas::SetViewportOrigin(DevicePoint p) {
    viewportOrigin_ = p;
}

void Canvas::SetClipPolygon(std::span<const DevicePoint> devicePoints) {
    // An identical polygon leaves the change flag clear, so the backend has nothing new to apply.
    if (hasClip_ && std::equal(devicePoints.begin(), devicePoints.end(), clip_.begin(), clip_.end())) return;
    hasClip_ = true;
    clip_.assign(devicePoints.begin(), devicePoints.end());
    changes_ |= kClipChanged;
}

void Canvas::ClearClip() {
    if (!hasClip_) return;
    hasClip_ = false;
    clip_.clear();
    changes_ |= kClipChanged;
}

CanvasRect Canvas::ClipBox() const {
    // Starts from the whole device and narrows it to the clip polygon's bounding box, in device
    // pixels.
    int64_t left = 0, top = 0, right = deviceSize_.cx, bottom = deviceSize_.cy;
    if (hasClip_) {
        if (clip_.size() < 3) {
            right = left;
            bottom = top;
        } else {
            int64_t minX = std::numeric_limits<int64_t>::max(), minY = minX;
            int64_t maxX = std::numeric_limits<int64_t>::min(), maxY = maxX;
            for (const DevicePoint& p : clip_) {
                minX = std::min<int64_t>(minX, p.x), maxX = std::max<int64_t>(maxX, p.x);
                minY = std::min<int64_t>(minY, p.y), maxY = std::max<int64_t>(maxY, p.y);
            }
            left = std::max(left, minX), top = std::max(top, minY);
            // right and bottom never fall below left and top, so a polygon outside the device
            // gives an empty box.
            right = std::max(left, std::min(right, maxX)), bottom = std::max(top, std::min(bottom, maxY));
        }
    }
    // Device to logical is the inverse of p - window + viewport. With window origin (100, 0),
    // viewport (0, 0) and an 800 x 600 device, the box is (100, 0, 900, 600).
    const int64_t dx = int64_t(windowOrigin_.x) - viewportOrigin_.x;
    const int64_t dy = int64_t(windowOrigin_.y) - viewportOrigin_.y;
    return {ClampToInt32(left + dx), ClampToInt32(top + dy), ClampToInt32(right + dx), ClampToInt32(bottom + dy)};
}

void Canvas::LineTo(DevicePoint p) {
    const DevicePoint from = position_;
    // The position moves even when nothing is drawn, so the next LineTo starts from p.
    position_ = p;
    if (from == p || pen_.mode == RasterMode::Nop || pen_.style == PenStyle::Invisible) return;
    OnLine(from, p);
}

void Canvas::Polyline(std::span<const DevicePoint> points) {
    if (points.size() < 2 || pen_.mode == RasterMode::Nop || pen_.style == PenStyle::Invisible) return;
    OnPolyline(points);
}

void Canvas::Polygon(std::span<const DevicePoint> points) {
    if (points.size() < 2 || pen_.mode == RasterMode::Nop) return;
    // An invisible pen together with a hollow brush leaves nothing to paint.
    if (pen_.style == PenStyle::Invisible && brush_.style == BrushStyle::Hollow) return;
    OnPolygon(points);
}

void Canvas::Rectangle(const CanvasRect& r) {
    const CanvasRect n = Normalised(r);
    if (n.left == n.right || n.top == n.bottom || pen_.mode == RasterMode::Nop) return;
    if (pen_.style == PenStyle::Invisible && brush_.style == BrushStyle::Hollow) return;
    OnRectangle(n);
}

void Canvas::Ellipse(const CanvasRect& box) {
    const CanvasRect n = Normalised(box);
    if (n.left == n.right || n.top == n.bottom || pen_.mode == RasterMode::Nop) return;
    if (pen_.style == PenStyle::Invisible && brush_.style == BrushStyle::Hollow) return;
    OnEllipse(n);
}

void Canvas::Arc(const CanvasRect& box, DevicePoint start, DevicePoint end) {
    const CanvasRect n = Normalised(box);
    if (n.left == n.right || n.top == n.bottom || pen_.mode == RasterMode::Nop) return;
    // An arc is not filled, so only the pen decides whether anything shows.
    if (pen_.style == PenStyle::Invisible) return;
    OnArc(n, start, end);
}

void Canvas::Pie(const CanvasRect& box, DevicePoint start, DevicePoint end) {
    const CanvasRect n = Normalised(box);
    if (n.left == n.right || n.top == n.bottom || pen_.mode == RasterMode::Nop) return;
    if (pen_.style == PenStyle::Invisible && brush_.style == BrushStyle::Hollow) return;
    OnPie(n, start, end);
}

void Canvas::PolyBezier(std::span<const DevicePoint> points) {
    // The count must be 1 + 3n with n at least 1: 4, 7, 10 points and so on.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
    if (pen_.mode == RasterMode::Nop || pen_.style == PenStyle::Invisible) return;
    OnPolyBezier(points);
}

void Canvas::FloodFill(DevicePoint p, ColourRef border) {
    if (brush_.style == BrushStyle::Hollow) return;
    OnFloodFill(p, border);
}

void Canvas::FillRect(const CanvasRect& r) {
    // Unlike the shapes, this rectangle is not normalised, so a reversed one draws nothing.
    if (r.right <= r.left || r.bottom <= r.top || brush_.style == BrushStyle::Hollow) return;
    OnFillRect(r);
}

void Canvas::StretchDraw(const CanvasRect& r, const Bitmap& bitmap) {
    // A reversed rectangle reaches the hook as given; only a zero width or height is skipped.
    if (bitmap.IsNull() || r.left == r.right || r.top == r.bottom) return;
    OnStretchDraw(r, bitmap, false);
}

void Canvas::StretchDrawTransparent(const CanvasRect& r, const Bitmap& bitmap) {
    if (bitmap.IsNull() || r.left == r.right || r.top == r.bottom) return;
    OnStretchDraw(r, bitmap, true);
}

void Canvas::TextOut(DevicePoint p, std::string_view text) {
    if (text.empty()) return;
    OnTextOut(p, text);
}

CanvasSize Canvas::TextExtent(std::string_view text) {
    // Has no checks, so even empty text reaches the backend.
    return OnTextExtent(text);
}

void Canvas::Save(uint32_t parts) {
    // The whole pen, brush and font are copied whatever parts says; parts only chooses what
    // Restore puts back.
    saved_.push_back({parts, pen_, brush_, font_, textColour_});
}

void Canvas::Restore() {
    if (saved_.empty()) return;
    const SavedState s = saved_.back();
    saved_.pop_back();
    if (s.parts & kSavePen) {
        // Going through the setters flags each real change for the backend.
        SetPenWidth(s.pen.width);
        SetPenStyle(s.pen.style);
        SetPenColour(s.pen.colour);
    }
    if (s.parts & kSaveBrush) {
        // The current pattern is kept; only the colour and style come back.
        CanvasBrush b = brush_;
        b.colour = s.brush.colour;
        b.style = s.brush.style;
        SetBrush(b);
    }
    if (s.parts & kSaveFont) {
        SetFont(s.font);
        SetTextColour(s.textColour);
    }
}

}  // namespace krvvu
