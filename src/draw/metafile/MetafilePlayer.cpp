/*
 * Carries out the drawing calls of the record readers on a Canvas while keeping their own graphics
 * state. The state lives in dc_: pen, brush, font, colours, mapping, world transform, clip and
 * current position, with SaveDc/RestoreDc keeping a bounded stack. Logical points go through the
 * world transform, then the page transform of the map mode, then the output transform onto the
 * target, and are rounded to device points. Pen, brush and font reach the canvas only just before
 * a drawing that has first been paid for through Spend. Between BeginPath and FillPath or
 * AbortPath, drawings collect figures instead of painting, and the destructor puts back the canvas
 * state captured by the constructor.
 */
#include "draw/metafile/MetafilePlayer.h"

#include <QByteArray>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "draw/canvas/Bitmap.h"
#include "draw/geometry/Geometry.h"
#include "draw/metafile/PictureLimits.h"

namespace krvvu::metafile {

namespace {

// Caps that keep one record's cost bounded whatever numbers it carries.
constexpr size_t kMaxObjects = 65536;
// Saves beyond this depth are dropped silently; a later restore then reaches an older state.
constexpr size_t kMaxSavedStates = 1024;
constexpr size_t kMaxPathPoints = 1 << 20;
// Text longer than this is cut to its first 1024 bytes.
constexpr size_t kMaxTextChars = 1024;
// Pen width in device pixels after scaling.
constexpr double kMaxPenWidth = 1024;
// Font height in device pixels after scaling, kept with its sign.
constexpr int32_t kMaxFontHeight = 1024;
// A quarter arc therefore gets 16 segments, and any arc gets at least 2.
constexpr int kArcSteps = 64;  // segments of a whole ellipse drawn as a polygon

// What these drawings cost against a pixel of plain fill, as the raster
// canvas does them: a pie's fill tests each pixel of its box against its
// sweep; a pixel across a wide stroke is about two; a line is also stepped
// pixel by pixel along its length; a curve is flattened and stroked by
// Qt's stroker; a stretched bitmap samples its source for each pixel of the
// target; text is drawn glyph by glyph, large glyphs as outlines.
constexpr double kPieFillCost = 128;
constexpr double kStrokeCost = 2;
constexpr double kLineStepCost = 24;
constexpr double kCurveStrokeCost = 32;
constexpr double kStretchCost = 8;
constexpr double kTextCost = 32;

RasterMode Rop2Mode(int32_t rop2) {
    // The platform numbers the sixteen modes from 1 in another order than our records do.
    static constexpr RasterMode kModes[16] = {
        RasterMode::Black,      RasterMode::NotMergePen, RasterMode::MaskNotPen, RasterMode::NotCopyPen,
        RasterMode::MaskPenNot, RasterMode::InvertDest,  RasterMode::XorPen,     RasterMode::NotMaskPen,
        RasterMode::MaskPen,    RasterMode::NotXorPen,   RasterMode::Nop,        RasterMode::MergeNotPen,
        RasterMode::CopyPen,    RasterMode::MergePenNot, RasterMode::MergePen,   RasterMode::White,
    };
    // Values outside 1..16 draw as a plain copy of the pen.
    return rop2 >= 1 && rop2 <= 16 ? kModes[rop2 - 1] : RasterMode::CopyPen;
}

BrushStyle HatchStyle(uint32_t hatch) {
    switch (hatch) {
    case 0:
        return BrushStyle::Horizontal;
    case 1:
        return BrushStyle::Vertical;
    case 2:
        return BrushStyle::ForwardDiagonal;
    case 3:
        return BrushStyle::BackwardDiagonal;
    case 4:
        return BrushStyle::Cross;
    default:
        // Any hatch value above 4 falls to the diagonal cross.
        return BrushStyle::DiagonalCross;
    }
}

double Finite(double v) {
    // Turns a degenerate transform's NaN or infinity into 0 so that rounding and cost sums stay
    // finite.
    return std::isfinite(v) ? v : 0.0;
}

// Angle of p seen from the centre, counter-clockwise on a y-down surface.
double AngleOf(PointD centre, PointD p) {
    // y is negated so that angles grow counter-clockwise on screen. For example, centre (0,0) and
    // point (0,-10), which lies above the centre, gives π/2.
    return std::atan2(-(p.y - centre.y), p.x - centre.x);
}

}  // namespace

// Composes with a acting first and b second under the row-vector rule: a's translation passes
// through b's linear part and then gets b's translation added.
Xform Then(const Xform& a, const Xform& b) {
    Xform r;
    r.m11 = a.m11 * b.m11 + a.m12 * b.m21;
    r.m12 = a.m11 * b.m12 + a.m12 * b.m22;
    r.m21 = a.m21 * b.m11 + a.m22 * b.m21;
    r.m22 = a.m21 * b.m12 + a.m22 * b.m22;
    r.dx = a.dx * b.m11 + a.dy * b.m21 + b.dx;
    r.dy = a.dx * b.m12 + a.dy * b.m22 + b.dy;
    return r;
}

Player::Player(Canvas& canvas, const Xform& output, double pixelsPerMmX, double pixelsPerMmY, MetafileWork& work)
    : c_(canvas),
      output_(output),
      pxPerMmX_(pixelsPerMmX > 0 && std::isfinite(pixelsPerMmX) ? pixelsPerMmX : 96 / 25.4),
      pxPerMmY_(pixelsPerMmY > 0 && std::isfinite(pixelsPerMmY) ? pixelsPerMmY : 96 / 25.4),
      work_(work) {
    // stop_ is the absolute spent count at which this play must end: the caller's remaining
    // allowance, at most kMaxMetafileWork and never negative. For example, limit 1000 and spent
    // 900 give stop 1000, while spent already at the limit gives stop equal to spent, so nothing
    // plays.
    stop_ = work_.spent + std::min(kMaxMetafileWork, std::max<int64_t>(work_.limit - work_.spent, 0));
    // Snapshot of the canvas state for the destructor to restore.
    penBefore_ = c_.Pen();
    brushBefore_ = c_.Brush();
    fontBefore_ = c_.Font();
    textBefore_ = c_.TextColour();
    bkBefore_ = c_.BackgroundColour();
    clipBefore_ = c_.HasClip();
    clipPolygonBefore_.assign(c_.ClipPolygon().begin(), c_.ClipPolygon().end());
    // Start state: a solid white brush and a black cosmetic pen of style 0 and width 0.
    dc_.brush = BrushObj{0xFFFFFF, 0, 0};
    dc_.pen = PenObj{0, 0, 0, true};
}

Player::~Player() {
    c_.SetPen(penBefore_);
    c_.SetBrush(brushBefore_);
    c_.SetFont(fontBefore_);
    c_.SetTextColour(textBefore_);
    c_.SetBackgroundColour(bkBefore_);
    // A canvas that came clipped gets its polygon back; otherwise any clip the metafile set is
    // removed.
    if (clipBefore_)
        c_.SetClipPolygon(clipPolygonBefore_);
    else
        c_.ClearClip();
}

void Player::CountRecord() {
    ++work_.records;
    // Spend adds one to every cost, so Spend(0) is exactly the record's one unit.
    Spend(0);
}

bool Player::Spend(double work) {
    // A negative or non-finite estimate counts as zero, and the +1 makes even an empty drawing
    // cost something.
    const double cost = std::max(Finite(work), 0.0) + 1.0;
    if (!Going() || cost > double(stop_ - work_.spent)) {
        // On refusal, spent jumps to stop_, so every later Spend fails as well and the rest of the
        // play is refused.
        work_.spent = stop_;
        return false;
    }
    // The cost is truncated toward zero. For example, 10.9 units add 10.
    work_.spent += int64_t(cost);
    return true;
}

// ---- Objects ----

void Player::SetObjectTableSize(size_t n) {
    // Empties every slot. The header's count is capped at 65536, so a huge handle count cannot
    // allocate without limit.
    objects_.assign(std::min(n, kMaxObjects), GdiObject{});
}

void Player::PutObject(uint32_t index, GdiObject o) {
    if (index < objects_.size()) objects_[index] = std::move(o);
}

// Fills the first empty slot and gives its index, or -1 when every slot is taken.
int Player::AddObject(GdiObject o) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (std::holds_alternative<std::monostate>(objects_[i])) {
            objects_[i] = std::move(o);
            return int(i);
        }
    }
    return -1;
}

void Player::SelectObject(uint32_t index) {
    // The top bit marks a stock object, and the remaining bits are its id.
    if (index & 0x80000000u) {
        SelectStockObject(index & 0x7FFFFFFFu);
        return;
    }
    if (index >= objects_.size()) return;
    const GdiObject& o = objects_[index];
    // Selection goes by the slot's type; an empty slot or one holding another kind of object
    // changes nothing.
    if (const auto* pen = std::get_if<PenObj>(&o)) dc_.pen = *pen;
    if (const auto* brush = std::get_if<BrushObj>(&o)) dc_.brush = *brush;
    if (const auto* font = std::get_if<FontObj>(&o)) dc_.font = *font;
}

void Player::SelectStockObject(uint32_t id) {
    switch (id) {
    case 0:
        dc_.brush = {0xFFFFFF, 0, 0};
        break;
    case 1:
        dc_.brush = {0xC0C0C0, 0, 0};
        break;
    case 2:
        dc_.brush = {0x808080, 0, 0};
        break;
    case 3:
        dc_.brush = {0x404040, 0, 0};
        break;
    case 4:
        dc_.brush = {0x000000, 0, 0};
        break;
    case 5:
        dc_.brush = {0, 1, 0};
        break;
    case 6:
        dc_.pen = {0xFFFFFF, 0, 0, true};
        break;
    case 7:
        dc_.pen = {0x000000, 0, 0, true};
        break;
    case 8:
        dc_.pen = {0, 5, 0, true};
        break;
    default:
        // Stock ids 10 to 17 other than 15 select the default font; all other unknown ids are
        // ignored.
        if (id >= 10 && id <= 17 && id != 15) dc_.font = FontObj{};
        break;
    }
}

void Player::DeleteObject(uint32_t index) {
    // Deleting does not deselect: dc_ keeps its own copy of the pen, brush or font.
    if (index < objects_.size()) objects_[index] = GdiObject{};
}

void Player::SaveDc() {
    if (saved_.size() < kMaxSavedStates) saved_.push_back(dc_);
}

void Player::RestoreDc(int32_t which) {
    size_t level;
    // A negative value counts back from the top of the stack, and a positive value is a 1-based
    // absolute level. For example, with 3 saved, -1 gives level 2 and 1 gives level 0, which
    // empties the stack. Out-of-range values are ignored.
    if (which < 0) {
        const uint64_t back = uint64_t(-int64_t(which));
        if (back > saved_.size()) return;
        level = saved_.size() - size_t(back);
    } else {
        if (which == 0 || size_t(which) > saved_.size()) return;
        level = size_t(which) - 1;
    }
    const PointD position = dc_.position;
    dc_ = saved_[level];
    dc_.position = position;  // the current position is not part of a saved state
    saved_.resize(level);
    // The clip is part of the restored state, so the canvas must be told again.
    ApplyClip();
}

// ---- Mapping ----

void Player::SetMapMode(int32_t mode) {
    // Modes outside the known range are ignored and the old mode stays.
    if (mode >= MmText && mode <= MmAnisotropic) dc_.mapMode = mode;
}

void Player::SetWindowExt(PointD e) {
    // Zero or non-finite extents are ignored, so Combined never divides by zero.
    if (e.x != 0 && e.y != 0 && std::isfinite(e.x) && std::isfinite(e.y)) dc_.winExt = e;
}

void Player::SetViewportExt(PointD e) {
    if (e.x != 0 && e.y != 0 && std::isfinite(e.x) && std::isfinite(e.y)) dc_.vpExt = e;
}

Xform Player::Combined() const {
    double sx = 1, sy = 1;
    const double mmX = pxPerMmX_, mmY = pxPerMmY_;
    switch (dc_.mapMode) {
    case MmLoMetric:
        // The fixed-unit modes scale by physical size and negate y, because their logical y grows
        // upward. For example, in the high-metric mode at 3.78 pixels per mm, 1000 units are 37.8
        // pixels.
        sx = mmX * 0.1, sy = -mmY * 0.1;
        break;
    case MmHiMetric:
        sx = mmX * 0.01, sy = -mmY * 0.01;
        break;
    case MmLoEnglish:
        sx = mmX * 0.254, sy = -mmY * 0.254;
        break;
    case MmHiEnglish:
        sx = mmX * 0.0254, sy = -mmY * 0.0254;
        break;
    case MmTwips:
        sx = mmX * 25.4 / 1440, sy = -mmY * 25.4 / 1440;
        break;
    case MmIsotropic:
    case MmAnisotropic:
        sx = dc_.vpExt.x / dc_.winExt.x;
        sy = dc_.vpExt.y / dc_.winExt.y;
        if (dc_.mapMode == MmIsotropic) {
            // The isotropic mode uses the smaller magnitude on both axes, with each axis keeping
            // its sign, so shapes keep their proportions.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default:
        break;
    }
    Xform page;
    page.m11 = sx;
    page.m22 = sy;
    page.dx = dc_.vpOrg.x - dc_.winOrg.x * sx;
    page.dy = dc_.vpOrg.y - dc_.winOrg.y * sy;
    // Recomputed on every call from the current dc_, so a change to the mapping takes effect at
    // the very next point.
    return Then(Then(dc_.world, page), output_);
}

PointD Player::DeviceD(PointD p) const {
    const PointD d = Combined().Map(p);
    return {Finite(d.x), Finite(d.y)};
}

DevicePoint Player::Device(PointD p) const {
    const PointD d = DeviceD(p);
    return {RoundInt(d.x), RoundInt(d.y)};
}

double Player::ScaleX() const {
    const Xform x = Combined();
    // The length of the first row, used to turn logical widths and text advances into device
    // pixels.
    return Finite(std::hypot(x.m11, x.m12));
}

double Player::ScaleY() const {
    const Xform x = Combined();
    return Finite(std::hypot(x.m21, x.m22));
}

// ---- Canvas state ----

int32_t Player::PenWidth() const {
    double width = 1;
    // A geometric pen is scaled by the mean of both axis scales. For example, width 10 with scales
    // 2 and 3 gives 25. A cosmetic or zero-width pen is 1 pixel, and the result is always between
    // 1 and 1024.
    if (!dc_.pen.cosmetic && dc_.pen.width > 0) width = dc_.pen.width * (ScaleX() + ScaleY()) / 2;
    return std::max(1, RoundInt(std::min(width, kMaxPenWidth)));
}

int32_t Player::PenPixels() const {
    // Costs use this, so a null pen makes strokes free and outlines cost nothing.
    return (dc_.pen.style & 0xF) == 5 ? 0 : PenWidth();  // the null pen draws nothing
}

void Player::ApplyPen() {
    CanvasPen p;
    p.colour = dc_.pen.colour & 0xFFFFFF;
    const uint32_t style = dc_.pen.style & 0xF;
    // Styles above 6 draw solid.
    p.style = style <= 6 ? PenStyle(style) : PenStyle::Solid;
    p.width = PenWidth();
    p.mode = Rop2Mode(dc_.rop2);
    c_.SetPen(p);
}

void Player::ApplyBrush() {
    // Starts from the canvas's brush so that its pattern field is kept.
    CanvasBrush b = c_.Brush();
    b.colour = dc_.brush.colour & 0xFFFFFF;
    switch (dc_.brush.style) {
    case 1:
        b.style = BrushStyle::Hollow;
        break;
    case 2:
        b.style = HatchStyle(dc_.brush.hatch);
        break;
    default:
        b.style = BrushStyle::Solid;
        break;  // pattern brushes carry their average colour
    }
    c_.SetBrush(b);
    c_.SetBackgroundColour(dc_.bkColour & 0xFFFFFF);
}

void Player::ApplyFont() {
    CanvasFont f;
    // An empty face falls back to Arial, and a zero height asks the canvas for its default
    // 12-point size.
    f.face = dc_.font.face.empty() ? std::string("Arial") : dc_.font.face;
    if (dc_.font.height == 0) {
        f.height = 0;
        f.pointSize = 12;
    } else {
        const double h =
            std::clamp(double(dc_.font.height) * ScaleY(), -double(kMaxFontHeight), double(kMaxFontHeight));
        int32_t hh = RoundInt(h);
        // A non-zero height that scales below half a pixel becomes ±1 instead of 0, which would
        // mean the default size. For example, -8 × 0.05 = -0.4 becomes -1.
        if (hh == 0) hh = dc_.font.height < 0 ? -1 : 1;
        f.height = hh;
    }
    // A weight of 600 or more is drawn bold.
    f.bold = dc_.font.weight >= 600;
    f.italic = dc_.font.italic;
    f.underline = dc_.font.underline;
    f.strikeOut = dc_.font.strikeOut;
    // The angle is in tenths of a degree, wrapped to below a full turn. A negative value stays
    // negative under %.
    f.escapement = dc_.font.escapement % 3600;
    c_.SetFont(f);
}

void Player::ApplyClip() {
    if (clipBefore_) return;  // a canvas that came clipped keeps its own clip
    if (!dc_.hasClip) {
        c_.ClearClip();
        return;
    }
    // The canvas clips in device pixels; the player draws in its logical units.
    const DevicePoint shift = PointSub(c_.ViewportOrigin(), c_.WindowOrigin());
    // The clip is kept in player device coordinates and shifted by the canvas's
    // viewport-minus-window offset into its pixels.
    const int32_t l = RoundInt(dc_.clipLeft + shift.x), t = RoundInt(dc_.clipTop + shift.y);
    const int32_t r = RoundInt(dc_.clipRight + shift.x), b = RoundInt(dc_.clipBottom + shift.y);
    const DevicePoint poly[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    c_.SetClipPolygon(poly);
}

void Player::IntersectClip(double left, double top, double right, double bottom) {
    const PointD a = DeviceD({left, top}), b = DeviceD({right, bottom});
    // The two corners are mapped and then ordered, so a mirroring transform still gives left below
    // right.
    double l = std::min(a.x, b.x), t = std::min(a.y, b.y), r = std::max(a.x, b.x), bt = std::max(a.y, b.y);
    if (dc_.hasClip) {
        l = std::max(l, dc_.clipLeft), t = std::max(t, dc_.clipTop);
        r = std::min(r, dc_.clipRight), bt = std::min(bt, dc_.clipBottom);
    }
    dc_.hasClip = true;
    // An empty intersection collapses to a zero-size rectangle, which clips everything away rather
    // than clearing the clip.
    dc_.clipLeft = l, dc_.clipTop = t, dc_.clipRight = std::max(l, r), dc_.clipBottom = std::max(t, bt);
    ApplyClip();
}

void Player::ResetClip() {
    dc_.hasClip = false;
    ApplyClip();
}

PointD Player::SizeOnCanvas(double l, double t, double r, double b) const {
    // Each side is capped at the canvas size + 2, so a huge or far-off shape costs at most about
    // one canvas.
    return {std::min(std::abs(r - l), double(c_.DeviceSize().cx) + 2),
            std::min(std::abs(b - t), double(c_.DeviceSize().cy) + 2)};
}

double Player::FillWork(double l, double t, double r, double b) const {
    const PointD s = SizeOnCanvas(l, t, r, b);
    // Area plus both sides. For example, a 10 × 10 box costs 120.
    return s.x * s.y + s.x + s.y;
}

double Player::OutlineWork(double l, double t, double r, double b) const {
    const PointD s = SizeOnCanvas(l, t, r, b);
    // The perimeter times the cost of one stroked pixel; a null pen costs nothing.
    return PenPixels() == 0 ? 0 : 2 * (s.x + s.y) * (PenPixels() * kStrokeCost + kLineStepCost);
}

double Player::StrokeLength(std::span<const DevicePoint> points, bool closed) const {
    if (PenPixels() == 0) return 0;
    const double longest = double(c_.DeviceSize().cx) + double(c_.DeviceSize().cy) + 2;
    double length = 0;
    auto add = [&](DevicePoint a, DevicePoint b) {
        // Each segment is capped at the canvas's half-perimeter + 2, and 1 is added for its end
        // pixel.
        length += std::min(std::hypot(double(b.x) - a.x, double(b.y) - a.y), longest) + 1;
    };
    for (size_t i = 1; i < points.size(); ++i) add(points[i - 1], points[i]);
    if (closed && points.size() > 2) add(points.back(), points.front());
    return length;
}

double Player::StrokeWork(std::span<const DevicePoint> points, bool closed) const {
    // For example, a 100-pixel line with a 1-pixel pen costs (100 + 1) × (1 × 2 + 24) = 2626
    // units.
    return StrokeLength(points, closed) * (PenPixels() * kStrokeCost + kLineStepCost);
}

bool Player::ShapeAllowed(double l, double t, double r, double b, double perPixel) {
    return Spend(FillWork(l, t, r, b) * perPixel + OutlineWork(l, t, r, b));
}

// ---- Drawing ----

void Player::MoveTo(PointD p) {
    // Inside a path, moving ends the figure being built and keeps it as an open figure when it has
    // at least 2 points.
    if (inPath_ && openFigure_.size() > 1) AddToPath(std::move(openFigure_), false);
    openFigure_.clear();
    dc_.position = p;
}

void Player::LineTo(PointD p) {
    if (inPath_) {
        // A figure begins at the current position.
        if (openFigure_.empty()) openFigure_.push_back(dc_.position);
        if (openFigure_.size() < kMaxPathPoints) openFigure_.push_back(p);
        dc_.position = p;
        return;
    }
    const DevicePoint a = Device(dc_.position), b = Device(p);
    // The position moves even when the line is refused for cost.
    dc_.position = p;
    const DevicePoint line[2] = {a, b};
    if (!Spend(StrokeWork(line, false))) return;
    ApplyPen();
    c_.MoveTo(a);
    c_.LineTo(b);
}

void Player::Polyline(std::span<const PointD> points, bool fromCurrent) {
    std::vector<PointD> all;
    if (fromCurrent) all.push_back(dc_.position);
    all.insert(all.end(), points.begin(), points.end());
    if (fromCurrent && !points.empty()) dc_.position = points.back();
    if (inPath_) {
        if (fromCurrent) {
            // Continues the figure being built rather than starting a separate figure.
            if (openFigure_.empty()) openFigure_.push_back(all.front());
            for (size_t i = 1; i < all.size() && openFigure_.size() < kMaxPathPoints; ++i)
                openFigure_.push_back(all[i]);
        } else {
            AddToPath(std::move(all), false);
        }
        return;
    }
    std::vector<DevicePoint> d;
    d.reserve(all.size());
    for (const PointD& p : all) d.push_back(Device(p));
    // Fewer than 2 points draw nothing.
    if (d.size() < 2 || !Spend(StrokeWork(d, false))) return;
    ApplyPen();
    c_.Polyline(d);
}

void Player::Polygon(std::span<const PointD> points) {
    if (inPath_) {
        AddToPath(std::vector<PointD>(points.begin(), points.end()), true);
        return;
    }
    std::vector<std::vector<DevicePoint>> rings(1);
    for (const PointD& p : points) rings[0].push_back(Device(p));
    DrawRings(rings, true, true);
}

void Player::PolyPolygon(std::span<const std::vector<PointD>> rings) {
    if (inPath_) {
        for (const auto& r : rings) AddToPath(r, true);
        return;
    }
    std::vector<std::vector<DevicePoint>> d;
    for (const auto& r : rings) {
        d.emplace_back();
        for (const PointD& p : r) d.back().push_back(Device(p));
    }
    DrawRings(d, true, true);
}

void Player::DrawRings(const std::vector<std::vector<DevicePoint>>& rings, bool fill, bool outline) {
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    size_t count = 0;
    for (const auto& r : rings) {
        count += r.size();
        for (const DevicePoint& p : r) {
            minX = std::min<int64_t>(minX, p.x), maxX = std::max<int64_t>(maxX, p.x);
            minY = std::min<int64_t>(minY, p.y), maxY = std::max<int64_t>(maxY, p.y);
        }
    }
    // Fewer than 2 points in all draw nothing and cost nothing.
    if (count < 2) return;
    double work = fill ? FillWork(double(minX), double(minY), double(maxX), double(maxY)) : 0;
    if (outline)
        for (const auto& r : rings) work += StrokeWork(r, true);
    if (!Spend(work)) return;
    ApplyPen();
    ApplyBrush();
    // The styles are overridden after ApplyPen and ApplyBrush, so a fill-only or stroke-only call
    // can hide either.
    if (!fill) c_.SetBrushStyle(BrushStyle::Hollow);
    if (!outline) c_.SetPenStyle(PenStyle::Invisible);
    if (rings.size() == 1) {
        c_.Polygon(rings[0]);
        return;
    }
    // Several rings fill as one polygon by the odd-even rule: each ring is
    // reached from the first point and left back to it, so the joining
    // edges are crossed twice and cancel out.
    if (fill && c_.Brush().style != BrushStyle::Hollow) {
        std::vector<DevicePoint> joined;
        joined.reserve(count + 3 * rings.size());
        // For example, rings A and B give A…, A0, H, B…, B0, H, where H is the first ring's first
        // point.
        const DevicePoint home = rings[0].empty() ? DevicePoint{} : rings[0][0];
        for (const auto& r : rings) {
            if (r.empty()) continue;
            joined.insert(joined.end(), r.begin(), r.end());
            joined.push_back(r[0]);
            joined.push_back(home);
        }
        const CanvasPen pen = c_.Pen();
        // The pen is hidden so that the joining edges are not stroked; each ring's outline is
        // drawn separately below.
        c_.SetPenStyle(PenStyle::Invisible);
        c_.Polygon(joined);
        c_.SetPen(pen);
    }
    if (!outline) return;
    for (const auto& r : rings) {
        if (r.size() < 2) continue;
        std::vector<DevicePoint> closed(r);
        closed.push_back(r[0]);
        c_.Polyline(closed);
    }
}

void Player::PolyBezier(std::span<const PointD> points, bool fromCurrent) {
    std::vector<PointD> all;
    if (fromCurrent) all.push_back(dc_.position);
    all.insert(all.end(), points.begin(), points.end());
    if (all.size() < 4) return;
    // Keeps 1 + 3k points, each curve taking three after the shared start. For example, 8 points
    // become 7, which is two curves.
    all.resize(1 + (all.size() - 1) / 3 * 3);
    if (fromCurrent) dc_.position = all.back();
    if (inPath_) {
        // Paths keep straight segments: each curve becomes sixteen of them.
        std::vector<PointD> flat{all[0]};
        for (size_t i = 1; i + 2 < all.size() && flat.size() < kMaxPathPoints; i += 3) {
            const PointD p0 = all[i - 1], p1 = all[i], p2 = all[i + 1], p3 = all[i + 2];
            for (int s = 1; s <= 16; ++s) {
                const double t = s / 16.0, u = 1 - t;
                // The cubic Bézier at parameter t.
                flat.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                                u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
            }
        }
        if (fromCurrent) {
            if (openFigure_.empty()) openFigure_.push_back(flat.front());
            for (size_t i = 1; i < flat.size() && openFigure_.size() < kMaxPathPoints; ++i)
                openFigure_.push_back(flat[i]);
        } else {
            AddToPath(std::move(flat), false);
        }
        return;
    }
    std::vector<DevicePoint> d;
    for (const PointD& p : all) d.push_back(Device(p));
    // Cost is the stroke length times pen pixels times the curve weight, so a null pen costs only
    // the base unit.
    if (!Spend(StrokeLength(d, false) * PenPixels() * kCurveStrokeCost)) return;
    ApplyPen();
    c_.PolyBezier(d);
}

std::vector<PointD> Player::EllipsePoints(double l, double t, double r, double b, double from, double sweep) const {
    const PointD centre{(l + r) / 2, (t + b) / 2};
    const double rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
    // Segments follow the sweep: 64 for a whole turn and 16 for a quarter, never fewer than 2.
    const int steps = std::max(
        2, int(std::ceil(kArcSteps * std::min(std::abs(sweep), 2 * std::numbers::pi) / (2 * std::numbers::pi))));
    std::vector<PointD> pts;
    pts.reserve(size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double a = from + sweep * i / steps;
        // y is subtracted so that growing angles run counter-clockwise on a y-down surface.
        pts.push_back({centre.x + rx * std::cos(a), centre.y - ry * std::sin(a)});
    }
    return pts;
}

void Player::Rectangle(double l, double t, double r, double b) {
    // The canvas rectangle is axis-aligned, so a turning world transform or a path needs the
    // corners as a polygon.
    if (inPath_ || dc_.world.Turns()) {
        const PointD corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
        Polygon(corners);
        return;
    }
    const DevicePoint a = Device({l, t}), z = Device({r, b});
    if (!ShapeAllowed(a.x, a.y, z.x, z.y)) return;
    ApplyPen();
    ApplyBrush();
    c_.Rectangle({a.x, a.y, z.x, z.y});
}

void Player::RoundRect(double l, double t, double r, double b, double cw, double ch) {
    const double x0 = std::min(l, r), x1 = std::max(l, r), y0 = std::min(t, b), y1 = std::max(t, b);
    // Each corner's radius is half the given ellipse size, capped at half the rectangle's side. A
    // zero radius draws a plain rectangle.
    const double rx = std::min(std::abs(cw) / 2, (x1 - x0) / 2), ry = std::min(std::abs(ch) / 2, (y1 - y0) / 2);
    if (rx <= 0 || ry <= 0) {
        Rectangle(l, t, r, b);
        return;
    }
    // Four quarter ellipses joined by the straight sides.
    constexpr double q = std::numbers::pi / 2;
    std::vector<PointD> pts;
    auto corner = [&](double cx, double cy, double from) {
        for (const PointD& p : EllipsePoints(cx - rx, cy - ry, cx + rx, cy + ry, from, q)) pts.push_back(p);
    };
    // The corners start at the top right and go counter-clockwise, each sweeping a quarter turn
    // from its starting angle.
    corner(x1 - rx, y0 + ry, 0);
    corner(x0 + rx, y0 + ry, q);
    corner(x0 + rx, y1 - ry, 2 * q);
    corner(x1 - rx, y1 - ry, 3 * q);
    Polygon(pts);
}

void Player::Ellipse(double l, double t, double r, double b) {
    if (inPath_ || dc_.world.Turns()) {
        Polygon(EllipsePoints(l, t, r, b, 0, 2 * std::numbers::pi));
        return;
    }
    const DevicePoint a = Device({l, t}), z = Device({r, b});
    if (!ShapeAllowed(a.x, a.y, z.x, z.y)) return;
    ApplyPen();
    ApplyBrush();
    c_.Ellipse({a.x, a.y, z.x, z.y});
}

void Player::ArcShape(ArcKind kind, double l, double t, double r, double b, PointD start, PointD end, bool arcTo) {
    const PointD centre{(l + r) / 2, (t + b) / 2};
    const double rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
    const double a0 = AngleOf(centre, start), a1 = AngleOf(centre, end);
    double sweep = a1 - a0;
    if (dc_.clockwiseArcs) {
        while (sweep >= 0) sweep -= 2 * std::numbers::pi;
    } else {
        while (sweep <= 0) sweep += 2 * std::numbers::pi;
    }
    // Where the rays through start and end meet the ellipse, which the arc actually runs between.
    const PointD onStart{centre.x + rx * std::cos(a0), centre.y - ry * std::sin(a0)};
    const PointD onEnd{centre.x + rx * std::cos(a1), centre.y - ry * std::sin(a1)};
    if (arcTo) {
        LineTo(onStart);
        dc_.position = onEnd;
    }
    // The canvas draws no chords, so a chord is always a polygon; pies add the centre to close the
    // wedge.
    if (inPath_ || dc_.world.Turns() || kind == ArcKind::Chord) {
        std::vector<PointD> pts = EllipsePoints(l, t, r, b, a0, sweep);
        if (kind == ArcKind::Pie) pts.push_back(centre);
        if (kind == ArcKind::Arc) {
            if (inPath_) {
                if (arcTo) {
                    // The first arc point is skipped, because the line drawn just before already
                    // ends there.
                    for (size_t i = 1; i < pts.size() && openFigure_.size() < kMaxPathPoints; ++i)
                        openFigure_.push_back(pts[i]);
                } else {
                    AddToPath(std::move(pts), false);
                }
                return;
            }
            Polyline(pts, false);
        } else {
            Polygon(pts);
        }
        return;
    }
    const DevicePoint a = Device({l, t}), z = Device({r, b});
    // A pie with a hollow brush costs as a plain outline.
    const bool filled = kind == ArcKind::Pie && dc_.brush.style != 1;
    if (!ShapeAllowed(a.x, a.y, z.x, z.y, filled ? kPieFillCost : 1)) return;
    DevicePoint s = Device(start), e = Device(end);
    // The canvas turns counter-clockwise from start to end; a mirroring map
    // or a clockwise arc direction swaps the two.
    const Xform x = Combined();
    // A negative determinant means the mapping mirrors.
    const bool mirrored = x.m11 * x.m22 - x.m12 * x.m21 < 0;
    if (mirrored != dc_.clockwiseArcs) std::swap(s, e);
    ApplyPen();
    ApplyBrush();
    if (kind == ArcKind::Pie)
        c_.Pie({a.x, a.y, z.x, z.y}, s, e);
    else
        c_.Arc({a.x, a.y, z.x, z.y}, s, e);
}

void Player::SetPixel(PointD p, ColourRef colour) {
    if (inPath_ || !Spend(1)) return;
    const DevicePoint d = Device(p);
    if (d.x == INT32_MAX || d.y == INT32_MAX) return;  // far off any picture
    const CanvasBrush before = c_.Brush();
    // Only this pixel uses the given colour; the brush is put back straight after.
    c_.SetBrush({colour & 0xFFFFFF, BrushStyle::Solid, before.pattern});
    c_.FillRect({d.x, d.y, d.x + 1, d.y + 1});
    c_.SetBrush(before);
}

void Player::Text(PointD at, const std::string& text, const double* opaqueRect) {
    if (inPath_ || text.empty()) return;
    const std::string s = text.substr(0, kMaxTextChars);
    ApplyFont();
    c_.SetTextColour(dc_.textColour & 0xFFFFFF);
    if (opaqueRect) {
        const DevicePoint a = Device({opaqueRect[0], opaqueRect[1]}), z = Device({opaqueRect[2], opaqueRect[3]});
        if (Spend(FillWork(a.x, a.y, z.x, z.y))) {
            c_.SetBrush({dc_.bkColour & 0xFFFFFF, BrushStyle::Solid, {}});
            c_.FillRect({std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)});
        }
    }
    // With this flag, the current position is used as the reference point and is advanced after
    // drawing.
    const bool updateCp = (dc_.textAlign & kTaUpdateCp) != 0;
    const DevicePoint d = Device(updateCp ? dc_.position : at);
    const CanvasSize ext = c_.TextExtent(s);
    // Cost is the text's extent area times the text weight; a zero height counts as 1.
    if (!Spend(double(ext.cx) * double(std::max(ext.cy, 1)) * kTextCost)) return;
    // The canvas puts the cell's top-left at the point; the alignment flags
    // name another point of the cell, so the cell is moved along the
    // (possibly turned) text direction.
    double dx = 0, dy = 0;
    const uint32_t horizontal = dc_.textAlign & kTaCenter;
    if (horizontal == kTaCenter)
        dx = -ext.cx / 2.0;
    else if (horizontal == kTaRight)
        dx = -ext.cx;
    const uint32_t vertical = dc_.textAlign & kTaBaseline;
    if (vertical == kTaBaseline)
        dy = -ext.cy * 0.81;  // the ascent of the usual faces
    else if (vertical == kTaBottom)
        dy = -ext.cy;
    const double angle = DegToRad(c_.Font().escapement / 10.0);
    // Rotates the alignment offset by the font's escapement so that it runs along the text's
    // direction.
    const double ox = dx * std::cos(angle) + dy * std::sin(angle);
    const double oy = -dx * std::sin(angle) + dy * std::cos(angle);
    CanvasBrush cell = c_.Brush();
    cell.colour = dc_.bkColour & 0xFFFFFF;
    cell.style = dc_.bkMode == kBkTransparent ? BrushStyle::Hollow : BrushStyle::Solid;
    c_.SetBrush(cell);
    c_.TextOut({RoundInt(d.x + ox), RoundInt(d.y + oy)}, s);
    if (updateCp && horizontal != kTaCenter) {
        // The advance is turned back into logical units by dividing by ScaleX. Centred text leaves
        // the position where it was.
        const double advance = ScaleX() > 0 ? ext.cx / ScaleX() : 0;
        dc_.position.x += horizontal == kTaRight ? -advance : advance;
    }
}

void Player::StretchImage(double x, double y, double w, double h, const QImage& image, double sx, double sy, double sw,
                          double sh) {
    if (inPath_ || image.isNull()) return;
    // The source part, cut to the picture.
    const double l = std::clamp(std::min(sx, sx + sw), 0.0, double(image.width()));
    const double r = std::clamp(std::max(sx, sx + sw), 0.0, double(image.width()));
    const double t = std::clamp(std::min(sy, sy + sh), 0.0, double(image.height()));
    const double b = std::clamp(std::max(sy, sy + sh), 0.0, double(image.height()));
    const int il = int(l), it = int(t), iw = int(r) - il, ih = int(b) - it;
    if (iw <= 0 || ih <= 0) return;
    const DevicePoint a = Device({x, y}), z = Device({x + w, y + h});
    if (!Spend(FillWork(a.x, a.y, z.x, z.y) * kStretchCost)) return;
    QImage part =
        (il == 0 && it == 0 && iw == image.width() && ih == image.height()) ? image : image.copy(il, it, iw, ih);
    // A negative source size mirrors the picture, as a negative target size does.
    if (sw < 0 || sh < 0) part = part.mirrored(sw < 0, sh < 0);
    c_.StretchDraw({a.x, a.y, z.x, z.y}, BitmapFromImage(part));
}

void Player::PatBlt(double x, double y, double w, double h, uint32_t rop) {
    if (inPath_) return;
    CanvasBrush b{0, BrushStyle::Solid, {}};
    // Only four raster operations draw. The two copy operations fill with the current brush, which
    // draws nothing when hollow.
    if (rop == kBlackness) {
        b.colour = 0;
    } else if (rop == kWhiteness) {
        b.colour = 0xFFFFFF;
    } else if (rop == kPatCopy || rop == kSrcCopy) {
        if (dc_.brush.style == 1) return;
        ApplyBrush();
        b = c_.Brush();
    } else {
        return;  // the inverting blits need the destination; left out
    }
    const DevicePoint a = Device({x, y}), z = Device({x + w, y + h});
    if (!Spend(FillWork(a.x, a.y, z.x, z.y))) return;
    c_.SetBrush(b);
    c_.FillRect({std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)});
}

// ---- Paths ----

void Player::BeginPath() {
    // Starting a path discards any path already being built.
    AbortPath();
    inPath_ = true;
}

void Player::AbortPath() {
    inPath_ = false;
    pathFigures_.clear();
    pathClosed_.clear();
    openFigure_.clear();
}

void Player::AddToPath(std::vector<PointD> figure, bool closed) {
    size_t total = 0;
    for (const auto& f : pathFigures_) total += f.size();
    // A figure of under 2 points, or one that would take the path past its point cap, is dropped
    // whole.
    if (figure.size() < 2 || total + figure.size() > kMaxPathPoints) return;
    pathFigures_.push_back(std::move(figure));
    pathClosed_.push_back(closed);
}

void Player::CloseFigure() {
    if (!inPath_) return;
    if (openFigure_.size() > 1) {
        // Closing moves the current position back to the figure's first point.
        dc_.position = openFigure_.front();
        AddToPath(std::move(openFigure_), true);
    }
    openFigure_.clear();
}

void Player::FillPath(bool stroke, bool fill) {
    // Filling or stroking ends the path, keeping an unfinished figure as an open one.
    if (openFigure_.size() > 1) AddToPath(std::move(openFigure_), false);
    openFigure_.clear();
    inPath_ = false;
    std::vector<std::vector<DevicePoint>> rings;
    for (const auto& f : pathFigures_) {
        rings.emplace_back();
        for (const PointD& p : f) rings.back().push_back(Device(p));
    }
    // The fill is drawn without an outline; the stroke, when asked for, follows as separate lines.
    if (fill && !rings.empty()) DrawRings(rings, true, false);
    if (stroke) {
        ApplyPen();
        for (size_t i = 0; i < rings.size(); ++i) {
            std::vector<DevicePoint>& r = rings[i];
            // Closed figures, and every figure of a filled path, are stroked back to their start.
            if (pathClosed_[i] || fill) r.push_back(r.front());
            // Each figure is paid for separately, and stroking stops at the first figure that
            // cannot be afforded.
            if (!Spend(StrokeWork(r, false))) break;
            c_.Polyline(r);
        }
    }
    pathFigures_.clear();
    pathClosed_.clear();
}

}  // namespace krvvu::metafile
