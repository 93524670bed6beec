#include "draw/canvas/RasterCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <unordered_map>

#include "draw/canvas/CanvasGeometry.h"
#include "draw/canvas/CanvasQt.h"
#include "draw/canvas/CanvasScan.h"

namespace krvvu {

using scan::Point64;

namespace {

// Values in the coverage mask of a shape drawn in a mode other than copy.
constexpr uint8_t kMaskBrush = 100;
constexpr uint8_t kMaskPen = 200;

struct Box64 {
    int64_t left, top, right, bottom;  // right and bottom outside
};

bool IsThin(const CanvasPen& pen) {
    return pen.width <= 1;
}

// The path rectangle of a shape in box left..right-1: through the centres of
// its outline pixels, or half a pen inside the box for a wide inside-frame pen.
QRectF PathBox(const Box64& b, const CanvasPen& pen) {
    if (KnownStyle(pen.style) == PenStyle::InsideFrame && !IsThin(pen)) {
        const double w = std::min(pen.width, kMaxPenWidth);
        const double dx = std::min(w / 2, double(b.right - b.left) / 2),
                     dy = std::min(w / 2, double(b.bottom - b.top) / 2);
        return {double(b.left) + dx, double(b.top) + dy, double(b.right - b.left) - 2 * dx,
                double(b.bottom - b.top) - 2 * dy};
    }
    return {double(b.left) + 0.5, double(b.top) + 0.5, double(b.right - b.left - 1), double(b.bottom - b.top - 1)};
}

double QtSweepDegrees(const ArcGeometry& g) {
    if (g.full) return 360.0;
    double d = std::fmod(g.ParameterDegrees(g.start + g.sweep) - g.ParameterDegrees(g.start), 360.0);
    if (d < 0) d += 360.0;
    if (d == 0) d = g.sweep > 3.0 ? 360.0 : 0.0;
    return d;
}

}  // namespace

class RasterCanvas::Engine {
public:
    Engine(RasterCanvas& canvas, QImage img)
        : c(canvas), image(std::move(img)), width(image.width()), height(image.height()) {}

    RasterCanvas& c;
    QImage image;
    const int width, height;  // the image never changes size
    QPainter painter;
    uint32_t* bits = nullptr;
    qsizetype stride = 0;  // pixels per row

    // Clip region as a mask over its bounding box, and as a QRegion for Qt.
    bool clipOn = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    std::vector<uint8_t> clipMask;
    std::vector<QRect> clipRects;
    QRegion clipRegion;
    bool painterClipSet = false;

    std::array<QRgb, 64> tile{};
    QFont font;

    // Measured texts by font and text. Plans repeat their labels, and
    // shaping a text is the dearest part of measuring a plan's extent, which
    // every change of zoom does; the turn of the font changes no extent.
    static constexpr size_t kMostMeasuredTexts = 4096;
    std::unordered_map<std::string, CanvasSize> measured;
    std::string measuredKey;

    const std::string& MeasuredKey(std::string_view text) {
        const CanvasFont& f = c.Font();
        measuredKey.assign(f.face);
        measuredKey.push_back('\0');
        const int32_t sizes[] = {f.height, f.pointSize};
        measuredKey.append(reinterpret_cast<const char*>(sizes), sizeof sizes);
        measuredKey.push_back(char(f.bold | f.italic << 1 | f.underline << 2 | f.strikeOut << 3));
        measuredKey.append(text);
        return measuredKey;
    }

    // Styled one-pixel lines continue their pattern along a chain of LineTo calls.
    DevicePoint chainEnd;
    CanvasPen chainPen;
    int64_t chainPhase = 0;
    bool chainValid = false;

    // Scratch space kept between calls.
    std::vector<Point64> pts;
    std::vector<DevicePoint> flat;
    scan::EllipseTrace trace;
    scan::PolygonScanner scanner;
    scan::FloodScanner flood;
    std::vector<std::array<int, 3>> spans;
    QImage mask;
    int maskX = 0, maskY = 0;

    int Width() const { return width; }
    int Height() const { return height; }
    // A device column is 64-bit (window and viewport origins may push a
    // 32-bit plan coordinate past int); it is limited to the bitmap before
    // it is narrowed, so a far-off span can never index outside a row.
    int ClampX(int64_t x) const { return int(std::clamp<int64_t>(x, 0, width)); }

    Point64 Dev(DevicePoint p) const {
        const DevicePoint w = c.WindowOrigin(), v = c.ViewportOrigin();
        return {int64_t(p.x) - w.x + v.x, int64_t(p.y) - w.y + v.y};
    }
    Box64 DevBox(const CanvasRect& r) const {
        const Point64 a = Dev({r.left, r.top}), b = Dev({r.right, r.bottom});
        return {a.x, a.y, b.x, b.y};
    }
    void DevPoints(std::span<const DevicePoint> in) {
        pts.resize(in.size());
        for (size_t i = 0; i < in.size(); ++i) pts[i] = Dev(in[i]);
    }

    bool Visible(int x, int y) const {
        if (!clipOn) return true;
        const unsigned cx = unsigned(x - clipX), cy = unsigned(y - clipY);
        return cx < unsigned(clipW) && cy < unsigned(clipH) && clipMask[size_t(cy) * clipW + cx];
    }

    // Brings pixels, clip and brush up to date before drawing.
    void Prepare() {
        if (!bits) {
            bits = reinterpret_cast<uint32_t*>(image.bits());
            stride = image.bytesPerLine() / 4;
        }
        if (c.TakeChange(kClipChanged)) RebuildClip();
        if (c.TakeChange(kBrushChanged)) {
            tile = BrushTile(c.Brush(), c.TextColour(), c.BackgroundColour());
        }
    }

    QPainter& Painter() {
        if (!painter.isActive()) {
            painter.begin(&image);
            painterClipSet = false;
        }
        if (!painterClipSet) {
            if (clipOn)
                painter.setClipRegion(clipRegion);
            else
                painter.setClipping(false);
            painterClipSet = true;
        }
        return painter;
    }

    void UpdateFont() {
        if (c.TakeChange(kFontChanged)) font = MakeQFont(c.Font(), c.FontDpi());
    }

    void RebuildClip() {
        clipOn = c.HasClip();
        painterClipSet = false;
        clipRects.clear();
        if (!clipOn) return;
        pts.clear();
        for (const DevicePoint& p : c.ClipPolygon()) pts.push_back({p.x, p.y});
        int x0 = Width(), y0 = Height(), x1 = 0, y1 = 0;
        scanner.Scan(pts, Width(), Height(), scan::FillRule::OddEven, [&](int y, int a, int b) {
            // Spans that touch become one rectangle, as QRegion requires.
            if (!clipRects.empty() && clipRects.back().top() == y && clipRects.back().right() + 1 == a)
                clipRects.back().setRight(b - 1);
            else
                clipRects.emplace_back(a, y, b - a, 1);
            x0 = std::min(x0, a), x1 = std::max(x1, b), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        });
        clipX = x0, clipY = y0, clipW = std::max(0, x1 - x0), clipH = std::max(0, y1 - y0);
        clipMask.assign(size_t(clipW) * size_t(clipH), 0);
        for (const QRect& r : clipRects)
            std::fill_n(&clipMask[size_t(r.top() - clipY) * clipW + (r.left() - clipX)], r.width(), uint8_t(1));
        clipRegion = QRegion();
        if (!clipRects.empty()) clipRegion.setRects(clipRects.data(), int(clipRects.size()));
    }

    QPen WidePen() const {
        QPen pen(ToQColor(c.Pen().colour), std::min(c.Pen().width, kMaxPenWidth), Qt::SolidLine, Qt::RoundCap,
                 Qt::RoundJoin);
        return pen;
    }
    // A one-pixel pen for curves the tracer does not draw (styled or huge).
    QPen ThinQtPen() const {
        QPen pen(ToQColor(c.Pen().colour), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        const QList<qreal> dashes = DashPatternFor(c.Pen().style);
        if (!dashes.isEmpty()) pen.setDashPattern(dashes);
        return pen;
    }

    // ---- Sinks: where a shape's pen and brush pixels go ----

    // Straight onto the image in the raster mode, inside the clip region.
    struct DirectSink {
        Engine& e;
        RasterMode mode;
        uint32_t pen;

        void PenPixel(int x, int y) {
            if (!e.Visible(x, y)) return;
            uint32_t& d = e.bits[y * e.stride + x];
            d = ApplyRasterMode(mode, pen, d);
        }
        void BrushPixel(int x, int y) {
            if (!e.Visible(x, y)) return;
            uint32_t& d = e.bits[y * e.stride + x];
            d = ApplyRasterMode(mode, e.tile[(y & 7) * 8 + (x & 7)], d);
        }
        void PenSpan(int64_t y, int64_t x0, int64_t x1) {
            if (y < 0 || y >= e.Height()) return;
            const int a = e.ClampX(x0), b = e.ClampX(x1);
            if (a >= b) return;
            if (mode == RasterMode::CopyPen && !e.clipOn) {
                std::fill(e.bits + y * e.stride + a, e.bits + y * e.stride + b, pen);
                return;
            }
            for (int x = a; x < b; ++x) PenPixel(x, int(y));
        }
        void BrushSpan(int64_t y, int64_t x0, int64_t x1) {
            if (y < 0 || y >= e.Height()) return;
            const int a = e.ClampX(x0), b = e.ClampX(x1);
            const QRgb* row = &e.tile[(y & 7) * 8];
            uint32_t* d = e.bits + y * e.stride;
            if (mode == RasterMode::CopyPen && !e.clipOn) {
                // A solid brush (every repaint's clearing of the bitmap
                // among them) fills the span in one go.
                if (std::all_of(row + 1, row + 8, [&](QRgb v) { return v == row[0]; })) {
                    if (a < b) std::fill(d + a, d + b, row[0]);
                    return;
                }
                for (int x = a; x < b; ++x) d[x] = row[x & 7];
                return;
            }
            for (int x = a; x < b; ++x)
                if (e.Visible(x, int(y))) d[x] = ApplyRasterMode(mode, row[x & 7], d[x]);
        }
        void QtStroke(const QPainterPath& path, const QPen& qpen) {
            QPainter& p = e.Painter();
            p.setCompositionMode(CompositionModeFor(mode));
            p.setPen(qpen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
    };

    // Into the coverage mask; the pen wins over the brush wherever both fall.
    struct MaskSink {
        Engine& e;

        uint8_t* Row(int64_t y) {
            const int64_t my = y - e.maskY;
            return my < 0 || my >= e.mask.height() ? nullptr : e.mask.scanLine(int(my));
        }
        void Span(int64_t y, int64_t x0, int64_t x1, uint8_t v) {
            uint8_t* row = Row(y);
            if (!row) return;
            const int64_t a = std::max<int64_t>(x0 - e.maskX, 0), b = std::min<int64_t>(x1 - e.maskX, e.mask.width());
            for (int64_t x = a; x < b; ++x) row[x] = std::max(row[x], v);
        }
        void PenPixel(int x, int y) { Span(y, x, x + 1, kMaskPen); }
        void PenSpan(int64_t y, int64_t x0, int64_t x1) { Span(y, x0, x1, kMaskPen); }
        void BrushSpan(int64_t y, int64_t x0, int64_t x1) { Span(y, x0, x1, kMaskBrush); }
        void Draw(const QPainterPath& path, const QPen& pen, const QBrush& brush) {
            QPainter p(&e.mask);
            p.translate(-e.maskX, -e.maskY);
            p.setPen(pen);
            p.setBrush(brush);
            p.drawPath(path);
        }
        void QtStroke(const QPainterPath& path, const QPen& qpen) {
            QPen pen = qpen;
            pen.setColor(QColor(kMaskPen, kMaskPen, kMaskPen));
            Draw(path, pen, Qt::NoBrush);
        }
    };

    DirectSink Direct(RasterMode mode) { return {*this, mode, ToQRgb(c.Pen().colour)}; }

    // Draws a shape made of a fill and an outline. In copy mode the outline
    // simply goes over the fill; in the other modes both are gathered in a
    // mask first, so that every pixel meets the raster mode once.
    template <class Render>
    void Shape(Box64 bounds, Render&& render) {
        const RasterMode mode = KnownMode(c.Pen().mode);
        if (mode == RasterMode::CopyPen) {
            DirectSink s = Direct(mode);
            render(s);
            return;
        }
        const int64_t left = std::max<int64_t>(bounds.left, 0), top = std::max<int64_t>(bounds.top, 0);
        const int64_t right = std::min<int64_t>(bounds.right, Width()),
                      bottom = std::min<int64_t>(bounds.bottom, Height());
        if (left >= right || top >= bottom) return;
        maskX = int(left), maskY = int(top);
        mask = QImage(int(right - left), int(bottom - top), QImage::Format_Grayscale8);
        mask.fill(0);
        MaskSink m{*this};
        render(m);
        DirectSink s = Direct(mode);
        for (int y = 0; y < mask.height(); ++y) {
            const uint8_t* row = mask.constScanLine(y);
            for (int x = 0; x < mask.width(); ++x) {
                if (row[x] >= (kMaskBrush + kMaskPen) / 2)
                    s.PenPixel(maskX + x, maskY + y);
                else if (row[x] >= kMaskBrush / 2)
                    s.BrushPixel(maskX + x, maskY + y);
            }
        }
    }

    // Bounds of points with room for the pen.
    Box64 Bounds(std::span<const Point64> p) const {
        Box64 b{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
        for (const Point64& q : p) {
            b.left = std::min(b.left, q.x), b.right = std::max(b.right, q.x);
            b.top = std::min(b.top, q.y), b.bottom = std::max(b.bottom, q.y);
        }
        return Grow({b.left, b.top, b.right + 1, b.bottom + 1});
    }
    Box64 Grow(Box64 b) const {
        const int64_t m = std::min(std::max(c.Pen().width, 1), kMaxPenWidth) / 2 + 2;
        return {b.left - m, b.top - m, b.right + m, b.bottom + m};
    }

    // ---- Thin pens ----

    template <class Sink>
    int64_t ThinLine(Sink& s, Point64 a, Point64 b, const DashBits& dash, int64_t phase) {
        if (dash.length == 0)
            return scan::LinePixels(a, b, Width(), Height(), [&](int x, int y, int64_t) { s.PenPixel(x, y); });
        return scan::LinePixels(a, b, Width(), Height(), [&](int x, int y, int64_t i) {
            if (dash.On(phase + i)) s.PenPixel(x, y);
        });
    }

    // Each segment leaves out its last pixel, which the next one draws.
    template <class Sink>
    void ThinPolyline(Sink& s, std::span<const Point64> p, bool closed) {
        const DashBits dash = DashBitsFor(c.Pen().style);
        int64_t phase = 0;
        auto segment = [&](Point64 a, Point64 b) {
            phase += ThinLine(s, a, b, dash, phase);
            if (dash.length) phase %= dash.length;
        };
        for (size_t i = 0; i + 1 < p.size(); ++i) segment(p[i], p[i + 1]);
        if (closed && p.size() > 1 && !(p.back() == p.front())) segment(p.back(), p.front());
    }

    // ---- Wide pens on straight strokes ----

    // A pen of radius r drawn from a to b with round ends: pixel (x, y) is
    // covered when its centre lies within r of the segment, ties going to
    // the top-left so that even widths cover exactly their width. The shape
    // is convex, so each row is a single span and no pixel is drawn twice.
    template <class Sink>
    void WideSegment(Sink& s, PointD a, PointD b, double r) {
        constexpr double kNudge = 1e-7, kInf = std::numeric_limits<double>::infinity();
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy, rl = r * std::sqrt(len2);
        // Bounds on u = X - a.x beside the segment, linear in v = Y - a.y:
        // within r of the line: |u - k v| <= half; between the ends: u
        // between m v and n + m v.
        const double k = dy != 0 ? dx / dy : 0, half = dy != 0 ? rl / std::abs(dy) : 0;
        const double m = dx != 0 ? -dy / dx : 0, n = dx != 0 ? len2 / dx : 0;
        const double top = std::max(std::floor(std::min(a.y, b.y) - r - 1), 0.0);
        const double bottom = std::min(std::ceil(std::max(a.y, b.y) + r + 1), double(Height() - 1));
        for (int64_t y = int64_t(top); y <= int64_t(bottom); ++y) {
            const double yc = double(y) + 0.5 + kNudge;
            double lo = kInf, hi = -kInf;
            for (const PointD& end : {a, b}) {
                const double v = yc - end.y;
                if (std::abs(v) > r) continue;
                const double h = std::sqrt(r * r - v * v);
                lo = std::min(lo, end.x - h), hi = std::max(hi, end.x + h);
            }
            if (len2 > 0) {
                const double v = yc - a.y;
                double bl = -kInf, bh = kInf;
                bool empty = false;
                if (dy != 0)
                    bl = k * v - half, bh = k * v + half;
                else
                    empty = std::abs(dx * v) > rl;
                if (dx != 0) {
                    const double p = m * v, q = n + m * v;
                    bl = std::max(bl, std::min(p, q)), bh = std::min(bh, std::max(p, q));
                } else {
                    empty = empty || dy * v < 0 || dy * v > len2;
                }
                if (!empty && bl <= bh) lo = std::min(lo, a.x + bl), hi = std::max(hi, a.x + bh);
            }
            if (lo > hi) continue;
            // Held to the device first, so the whole-number conversions are exact and cheap.
            const double x0 = std::clamp(lo - 0.5 - kNudge, -1.0, double(Width()));
            const double x1 = std::clamp(hi - 0.5 - kNudge, -1.0, double(Width()));
            const int64_t first = int64_t(x0) + (x0 > double(int64_t(x0))),
                          last = int64_t(x1) - (x1 < double(int64_t(x1)));
            if (first <= last) s.PenSpan(y, first, last + 1);
        }
    }
    double PenRadius() const { return std::min(c.Pen().width, kMaxPenWidth) / 2.0; }
    static PointD CentreD(Point64 p) { return {double(p.x) + 0.5, double(p.y) + 0.5}; }

    // A wide polyline: the union of its segments' strokes, which is the
    // stroke with round joins.
    template <class Sink>
    void WidePolyline(Sink& s, std::span<const Point64> p, bool closed) {
        const double r = PenRadius();
        for (size_t i = 0; i + 1 < p.size(); ++i) WideSegment(s, CentreD(p[i]), CentreD(p[i + 1]), r);
        if (closed && p.size() > 2) WideSegment(s, CentreD(p.back()), CentreD(p.front()), r);
        if (p.size() == 1) WideSegment(s, CentreD(p[0]), CentreD(p[0]), r);
    }

    // ---- Curves ----

    // Calls pixel(x, y) for the traced outline pixels of the visible rows.
    template <class Pixel>
    void OutlinePixels(Pixel&& pixel) {
        const int64_t y0 = std::max<int64_t>(trace.Top(), 0), y1 = std::min<int64_t>(trace.Bottom(), Height() - 1);
        for (int64_t y = y0; y <= y1; ++y) {
            const int64_t s0 = trace.RunStart(y), s1 = trace.RunEnd(y);
            const int64_t m0 = trace.Mirror(s1), m1 = trace.Mirror(s0);
            auto run = [&](int64_t a, int64_t b) {
                for (int64_t x = std::max<int64_t>(a, 0); x <= std::min<int64_t>(b, Width() - 1); ++x)
                    pixel(int(x), int(y));
            };
            if (s1 + 1 >= m0) {
                run(s0, m1);
            } else {
                run(s0, s1);
                run(m0, m1);
            }
        }
    }
    // Calls span(y, x0, x1) for the pixels strictly inside the traced outline
    // (whole rows when `whole`, outline included).
    template <class Span>
    void InteriorSpans(bool whole, Span&& span) {
        const int64_t y0 = std::max<int64_t>(trace.Top(), 0), y1 = std::min<int64_t>(trace.Bottom(), Height() - 1);
        for (int64_t y = y0; y <= y1; ++y) {
            const int64_t s0 = trace.RunStart(y), s1 = trace.RunEnd(y);
            if (whole)
                span(y, s0, trace.Mirror(s0) + 1);
            else if (s1 + 1 < trace.Mirror(s1))
                span(y, s1 + 1, trace.Mirror(s1));
        }
    }

    // Small curves are traced whole and may be handed to a painter path;
    // for large ones Qt's path (four Bezier curves, rasterised in limited
    // precision) strays pixels from the ellipse.
    static bool Small(const Box64& b) {
        return b.right - b.left <= scan::EllipseTrace::kMaxSide && b.bottom - b.top <= scan::EllipseTrace::kMaxSide;
    }
    // Traces the ellipse inscribed in left..right, top..bottom (inclusive):
    // a small one whole, a large one on the device rows only.
    void TraceEllipse(const Box64& b, int64_t right, int64_t bottom) {
        if (Small(b))
            trace.Trace(b.left, b.top, right, bottom);
        else
            trace.TraceRows(b.left, b.top, right, bottom, 0, Height() - 1);
    }
    // The path of an arc or pie of the ellipse in box, from the parameter
    // `from` over `sweep` degrees, for the wide and styled pens; an ellipse
    // when `whole`. A large one is made of points on the ellipse near the
    // device only.
    QPainterPath CurvePath(const Box64& b, const QRectF& box, double from, double sweep, bool pie, bool whole) const {
        QPainterPath p;
        if (Small(b)) {
            if (whole)
                p.addEllipse(box);
            else if (pie)
                p.moveTo(box.center()), p.arcTo(box, from, sweep), p.closeSubpath();
            else
                p.arcMoveTo(box, from), p.arcTo(box, from, sweep);
            return p;
        }
        const double m = PenRadius() + 4, left = -m, top = -m, right = Width() + m, bottom = Height() + m;
        const PointD centre{box.center().x(), box.center().y()};
        constexpr double kRadians = std::numbers::pi / 180;
        for (const auto& piece : EllipseArcInRect(centre, box.width() / 2, box.height() / 2, from * kRadians,
                                                  sweep * kRadians, left, top, right, bottom)) {
            p.moveTo(piece[0].x, piece[0].y);
            for (size_t i = 1; i < piece.size(); ++i) p.lineTo(piece[i].x, piece[i].y);
        }
        if (pie) {
            // The two radii, cut to the same rectangle.
            auto on = [&](double degrees) {
                return PointD{centre.x + box.width() / 2 * std::cos(degrees * kRadians),
                              centre.y - box.height() / 2 * std::sin(degrees * kRadians)};
            };
            for (PointD end : {on(from), on(from + sweep)}) {
                PointD a = centre;
                if (ClipSegmentToRect(a, end, left, top, right, bottom)) p.moveTo(a.x, a.y), p.lineTo(end.x, end.y);
            }
        }
        return p;
    }

    void Ellipse(const CanvasRect& r);
    void ArcOrPie(const CanvasRect& r, DevicePoint start, DevicePoint end, bool pie);
};

void RasterCanvas::Engine::Ellipse(const CanvasRect& r) {
    Prepare();
    const Box64 b = DevBox(r);
    const CanvasPen& pen = c.Pen();
    const bool fill = c.Brush().style != BrushStyle::Hollow, outline = KnownStyle(pen.style) != PenStyle::Invisible;
    const bool thinSolid = IsThin(pen) && DashBitsFor(pen.style).length == 0;
    const QRectF box = PathBox(b, pen);
    Shape(Grow(b), [&](auto& s) {
        if (!outline) {
            // Without a pen the filled shape is one pixel smaller.
            if (b.right - b.left < 2 || b.bottom - b.top < 2) return;
            TraceEllipse(b, b.right - 2, b.bottom - 2);
            InteriorSpans(true, [&](int64_t y, int64_t x0, int64_t x1) { s.BrushSpan(y, x0, x1); });
            return;
        }
        TraceEllipse(b, b.right - 1, b.bottom - 1);
        if (fill) InteriorSpans(false, [&](int64_t y, int64_t x0, int64_t x1) { s.BrushSpan(y, x0, x1); });
        if (thinSolid)
            OutlinePixels([&](int x, int y) { s.PenPixel(x, y); });
        else
            s.QtStroke(CurvePath(b, box, 0, 360, false, true), IsThin(pen) ? ThinQtPen() : WidePen());
    });
}

void RasterCanvas::Engine::ArcOrPie(const CanvasRect& r, DevicePoint start, DevicePoint end, bool pie) {
    Prepare();
    const Box64 b = DevBox(r);
    const Point64 ds = Dev(start), de = Dev(end);
    const ArcGeometry g = MakeArcGeometry(b.left, b.top, b.right, b.bottom, ds.x, ds.y, de.x, de.y);
    const CanvasPen& pen = c.Pen();
    const bool fill = pie && c.Brush().style != BrushStyle::Hollow;
    const bool outline = KnownStyle(pen.style) != PenStyle::Invisible;
    const bool thinSolid = IsThin(pen) && DashBitsFor(pen.style).length == 0;
    const QRectF box = PathBox(b, pen);
    const PointD centre{g.cx, g.cy};
    auto draw = [&](auto& s) {
        if (fill) {
            const bool whole = !outline && b.right - b.left >= 2 && b.bottom - b.top >= 2;
            if (whole)
                TraceEllipse(b, b.right - 2, b.bottom - 2);
            else
                TraceEllipse(b, b.right - 1, b.bottom - 1);
            InteriorSpans(whole, [&](int64_t y, int64_t x0, int64_t x1) {
                // Runs of the row that lie in the pie's sweep.
                int64_t runStart = -1;
                const int64_t a = std::max<int64_t>(x0, 0), z = std::min<int64_t>(x1, Width());
                for (int64_t x = a; x <= z; ++x) {
                    const bool in = x < z && g.InSweep(double(x), double(y));
                    if (in && runStart < 0) runStart = x;
                    if (!in && runStart >= 0) s.BrushSpan(y, runStart, x), runStart = -1;
                }
            });
        }
        if (!outline) return;
        if (!thinSolid) {
            s.QtStroke(CurvePath(b, box, g.ParameterDegrees(g.start), QtSweepDegrees(g), pie, false),
                       IsThin(pen) ? ThinQtPen() : WidePen());
            return;
        }
        TraceEllipse(b, b.right - 1, b.bottom - 1);
        OutlinePixels([&](int x, int y) {
            if (g.InSweep(x, y)) s.PenPixel(x, y);
        });
        if (pie) {
            const Point64 ctr{int64_t(std::floor(centre.x)), int64_t(std::floor(centre.y))};
            const PointD ps = g.PointOnRay(g.start), pe = g.PointOnRay(g.start + g.sweep);
            const Point64 s0{int64_t(std::nearbyint(ps.x)), int64_t(std::nearbyint(ps.y))};
            const Point64 e0{int64_t(std::nearbyint(pe.x)), int64_t(std::nearbyint(pe.y))};
            const DashBits solid;
            ThinLine(s, e0, ctr, solid, 0);
            ThinLine(s, ctr, s0, solid, 0);
        }
    };
    if (pie) {
        Shape(Grow(b), draw);
    } else {
        DirectSink s = Direct(KnownMode(pen.mode));
        draw(s);
    }
}

// ---- RasterCanvas ----

RasterCanvas::RasterCanvas(int width, int height, ColourRef fill)
    : RasterCanvas([&] {
          QImage img(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
          img.fill(ToQColor(fill));
          return img;
      }()) {}

RasterCanvas::RasterCanvas(QImage image)
    : Canvas({int32_t(image.width()), int32_t(image.height())}, 96),
      e_(std::make_unique<Engine>(*this, image.format() == QImage::Format_RGB32
                                             ? std::move(image)
                                             : image.convertToFormat(QImage::Format_RGB32))) {}

RasterCanvas::~RasterCanvas() = default;

const QImage& RasterCanvas::Image() {
    if (e_->painter.isActive()) e_->painter.end();
    e_->bits = nullptr;
    return e_->image;
}

void RasterCanvas::OnLine(DevicePoint from, DevicePoint to) {
    Engine& e = *e_;
    e.Prepare();
    const CanvasPen& pen = Pen();
    const Point64 a = e.Dev(from), b = e.Dev(to);
    Engine::DirectSink s = e.Direct(KnownMode(pen.mode));
    if (!IsThin(pen)) {
        e.WideSegment(s, Engine::CentreD(a), Engine::CentreD(b), e.PenRadius());
        return;
    }
    const DashBits dash = DashBitsFor(pen.style);
    int64_t phase = 0;
    if (dash.length && e.chainValid && from == e.chainEnd && pen == e.chainPen) phase = e.chainPhase;
    phase += e.ThinLine(s, a, b, dash, phase);
    e.chainEnd = to, e.chainPen = pen, e.chainValid = true;
    e.chainPhase = dash.length ? phase % dash.length : 0;
}

void RasterCanvas::OnPolyline(std::span<const DevicePoint> points) {
    Engine& e = *e_;
    e.Prepare();
    e.DevPoints(points);
    if (IsThin(Pen())) {
        Engine::DirectSink s = e.Direct(KnownMode(Pen().mode));
        e.ThinPolyline(s, e.pts, false);
    } else {
        e.Shape(e.Bounds(e.pts), [&](auto& s) { e.WidePolyline(s, e.pts, false); });
    }
}

void RasterCanvas::OnPolygon(std::span<const DevicePoint> points) {
    Engine& e = *e_;
    e.Prepare();
    e.DevPoints(points);
    const bool fill = Brush().style != BrushStyle::Hollow, outline = KnownStyle(Pen().style) != PenStyle::Invisible;
    e.Shape(e.Bounds(e.pts), [&](auto& s) {
        if (fill)
            e.scanner.Scan(e.pts, e.Width(), e.Height(), scan::FillRule::OddEven,
                           [&](int y, int x0, int x1) { s.BrushSpan(y, x0, x1); });
        if (!outline) return;
        if (IsThin(Pen()))
            e.ThinPolyline(s, e.pts, true);
        else
            e.WidePolyline(s, e.pts, true);
    });
}

void RasterCanvas::OnRectangle(const CanvasRect& r) {
    Engine& e = *e_;
    e.Prepare();
    const Box64 b = e.DevBox(r);
    const bool fill = Brush().style != BrushStyle::Hollow, outline = KnownStyle(Pen().style) != PenStyle::Invisible;
    e.Shape(e.Grow(b), [&](auto& s) {
        auto fillRows = [&](int64_t l, int64_t t, int64_t rr, int64_t bb) {
            for (int64_t y = std::max<int64_t>(t, 0); y < std::min<int64_t>(bb, e.Height()); ++y) s.BrushSpan(y, l, rr);
        };
        if (!outline) {
            // Without a pen the filled area is one pixel smaller.
            fillRows(b.left, b.top, b.right - 1, b.bottom - 1);
            return;
        }
        if (fill) fillRows(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1);
        if (!IsThin(Pen())) {
            const QRectF box = PathBox(b, Pen());
            const PointD corners[] = {{box.left(), box.top()},
                                      {box.right(), box.top()},
                                      {box.right(), box.bottom()},
                                      {box.left(), box.bottom()}};
            for (int i = 0; i < 4; ++i) e.WideSegment(s, corners[i], corners[(i + 1) % 4], e.PenRadius());
        } else if (b.right - b.left == 1 || b.bottom - b.top == 1) {
            // One pixel wide or high: the outline is the whole rectangle.
            for (int64_t y = std::max<int64_t>(b.top, 0); y < std::min<int64_t>(b.bottom, e.Height()); ++y)
                s.PenSpan(y, b.left, b.right);
        } else {
            const Point64 corners[] = {
                {b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1}, {b.left, b.bottom - 1}};
            e.ThinPolyline(s, corners, true);
        }
    });
}

void RasterCanvas::OnEllipse(const CanvasRect& box) {
    e_->Ellipse(box);
}

void RasterCanvas::OnArc(const CanvasRect& box, DevicePoint start, DevicePoint end) {
    e_->ArcOrPie(box, start, end, false);
}

void RasterCanvas::OnPie(const CanvasRect& box, DevicePoint start, DevicePoint end) {
    e_->ArcOrPie(box, start, end, true);
}

void RasterCanvas::OnPolyBezier(std::span<const DevicePoint> points) {
    Engine& e = *e_;
    e.Prepare();
    e.flat.assign(1, points[0]);
    FlattenBeziers(points, e.flat);
    e.DevPoints(e.flat);
    if (IsThin(Pen())) {
        Engine::DirectSink s = e.Direct(KnownMode(Pen().mode));
        e.ThinPolyline(s, e.pts, false);
    } else {
        e.Shape(e.Bounds(e.pts), [&](auto& s) { e.WidePolyline(s, e.pts, false); });
    }
}

void RasterCanvas::OnFloodFill(DevicePoint p, ColourRef border) {
    Engine& e = *e_;
    e.Prepare();
    const Point64 d = e.Dev(p);
    if (d.x < 0 || d.y < 0 || d.x >= e.Width() || d.y >= e.Height()) return;
    const uint32_t key = ToQRgb(border) & 0xFFFFFFu;
    e.spans.clear();
    e.flood.Fill(
        e.Width(), e.Height(), int(d.x), int(d.y),
        [&](int x, int y) { return (e.bits[y * e.stride + x] & 0xFFFFFFu) != key && e.Visible(x, y); },
        [&](int y, int x0, int x1) {
            e.spans.push_back({y, x0, x1});
        });
    Engine::DirectSink s = e.Direct(RasterMode::CopyPen);
    for (const auto& span : e.spans) s.BrushSpan(span[0], span[1], span[2]);
}

void RasterCanvas::OnFillRect(const CanvasRect& r) {
    Engine& e = *e_;
    e.Prepare();
    const Box64 b = e.DevBox(r);
    Engine::DirectSink s = e.Direct(RasterMode::CopyPen);
    for (int64_t y = std::max<int64_t>(b.top, 0); y < std::min<int64_t>(b.bottom, e.Height()); ++y)
        s.BrushSpan(y, b.left, b.right);
}

void RasterCanvas::OnStretchDraw(const CanvasRect& r, const Bitmap& bitmap, bool transparent) {
    // Nearest-pixel stretching as the platform's colour-on-colour mode does
    // it, computed here rather than through a painter transform so that any
    // rectangle, however far it reaches, maps exactly.
    Engine& e = *e_;
    e.Prepare();
    const QImage& img = BitmapImage(bitmap);
    const Box64 b = e.DevBox(r);
    const int64_t x0 = std::max<int64_t>(std::min(b.left, b.right), 0);
    const int64_t x1 = std::min<int64_t>(std::max(b.left, b.right), e.Width());
    const int64_t y0 = std::max<int64_t>(std::min(b.top, b.bottom), 0);
    const int64_t y1 = std::min<int64_t>(std::max(b.top, b.bottom), e.Height());
    if (x0 >= x1 || y0 >= y1) return;
    if (!transparent && !e.clipOn && b.right - b.left == img.width() && b.bottom - b.top == img.height()) {
        // Drawn whole at its own size (a picture moved, or shown as it is):
        // device pixel x takes source pixel x - left, as the mapping below
        // gives it, copied row by row without a table to look it up in.
        for (int64_t y = y0; y < y1; ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(img.constScanLine(int(y - b.top)));
            uint32_t* dst = e.bits + y * e.stride;
            for (int64_t x = x0; x < x1; ++x) dst[x] = src[x - b.left] | 0xFF000000u;
        }
        return;
    }
    // Source pixel of device pixel x: which share of the (possibly reversed) side its centre lies in.
    auto source = [](int64_t x, int64_t from, int64_t to, int size) {
        const double share = (double(x) + 0.5 - double(from)) / double(to - from);
        return int(std::clamp(std::floor(share * size), 0.0, double(size - 1)));
    };
    std::vector<int> columns(size_t(x1 - x0));
    for (int64_t x = x0; x < x1; ++x) columns[size_t(x - x0)] = source(x, b.left, b.right, img.width());
    const QRgb key = img.pixel(0, img.height() - 1) | 0xFF000000u;
    for (int64_t y = y0; y < y1; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(img.constScanLine(source(y, b.top, b.bottom, img.height())));
        uint32_t* dst = e.bits + y * e.stride;
        for (int64_t x = x0; x < x1; ++x) {
            const QRgb p = src[columns[size_t(x - x0)]] | 0xFF000000u;
            if ((transparent && p == key) || !e.Visible(int(x), int(y))) continue;
            dst[x] = p;
        }
    }
}

void RasterCanvas::OnTextOut(DevicePoint p, std::string_view text) {
    Engine& e = *e_;
    e.Prepare();
    e.UpdateFont();
    const QString s = QString::fromLatin1(text.data(), qsizetype(text.size()));
    const QFontMetrics fm(e.font);
    const Point64 d = e.Dev(p);
    QPainter& painter = e.Painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QTransform t;
    t.translate(double(d.x), double(d.y));
    t.rotate(-double(Font().escapement % 3600) / 10.0);
    painter.setTransform(t);
    if (Brush().style != BrushStyle::Hollow)
        painter.fillRect(QRectF(0, 0, fm.horizontalAdvance(s), fm.height()), ToQColor(Brush().colour));
    painter.setFont(e.font);
    painter.setPen(ToQColor(TextColour()));
    painter.drawText(QPointF(0, fm.ascent()), s);
    painter.resetTransform();
}

CanvasSize RasterCanvas::OnTextExtent(std::string_view text) {
    Engine& e = *e_;
    const std::string& key = e.MeasuredKey(text);
    if (const auto it = e.measured.find(key); it != e.measured.end()) return it->second;
    e.UpdateFont();
    const QFontMetrics fm(e.font);
    const CanvasSize size{fm.horizontalAdvance(QString::fromLatin1(text.data(), qsizetype(text.size()))), fm.height()};
    if (e.measured.size() >= Engine::kMostMeasuredTexts) e.measured.clear();
    e.measured.emplace(key, size);
    return size;
}

}  // namespace krvvu
