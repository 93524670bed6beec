#include "draw/canvas/PaintDeviceCanvas.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "draw/canvas/CanvasGeometry.h"
#include "draw/canvas/CanvasQt.h"

namespace krvvu {

namespace {

// Points further out than this are clipped to the page before they are
// written, so that no page holds absurd coordinates.
constexpr double kFar = 1 << 20;

QPointF ToQ(const PointD& p) {
    return {p.x, p.y};
}

}  // namespace

// What a printer cannot do, and what is drawn instead:
// - Raster modes. A page is drawn once onto white paper and a print engine
//   has no way to combine with what is already there. Each element is given
//   the colour its mode would show on white: copy and not-xor keep the pen
//   colour, xor and not-copy give its inverse, black and white give those
//   colours, mask and merge modes give what they give over white. Rubber
//   bands (not-xor) are a screen-only matter and never reach a printer.
// - Flood fill. Nothing of the page can be read back. The drawing code fills
//   a closed outline it has just drawn (a rotated ellipse drawn as lines,
//   then filled from its centre up to its pen colour), so the canvas
//   remembers the last closed outline and, when the fill starts inside it
//   and the border colour is that outline's colour, fills the outline's
//   inside and draws the outline again on top, as the screen shows it. Any
//   other flood fill is left out rather than flooding the page.
class PaintDeviceCanvas::Engine {
public:
    Engine(PaintDeviceCanvas& canvas, QPaintDevice& d) : c(canvas), device(d) {
        painter.begin(&device);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    PaintDeviceCanvas& c;
    QPaintDevice& device;
    QPainter painter;
    QFont font;

    // The last outline drawn, for flood fill.
    QPainterPath outline;
    QPen outlinePen;
    ColourRef outlineColour = 0;
    bool outlineValid = false;
    bool chain = false;  // the outline is a chain of LineTo calls ending at chainEnd
    DevicePoint chainEnd;

    bool Ready() {
        if (!painter.isActive()) return false;
        if (c.TakeChange(kClipChanged)) ApplyClip();
        if (c.TakeChange(kFontChanged)) font = MakeQFont(c.Font(), c.FontDpi());
        return true;
    }

    QPointF Dev(DevicePoint p) const {
        const DevicePoint w = c.WindowOrigin(), v = c.ViewportOrigin();
        return {double(int64_t(p.x) - w.x + v.x), double(int64_t(p.y) - w.y + v.y)};
    }
    // Pixel (x, y) covers x..x+1; lines run through pixel centres.
    QPointF Centre(DevicePoint p) const { return Dev(p) + QPointF(0.5, 0.5); }
    bool Far(const QPointF& p) const { return std::abs(p.x()) > kFar || std::abs(p.y()) > kFar; }
    double Margin() const { return std::min(std::max(c.Pen().width, 1), kMaxPenWidth) + 2.0; }

    ColourRef Printed(ColourRef colour) const {
        return FromQRgb(ApplyRasterMode(KnownMode(c.Pen().mode), ToQRgb(colour), 0xFFFFFFFFu));
    }

    bool HasPen() const { return KnownStyle(c.Pen().style) != PenStyle::Invisible; }
    bool HasBrush() const { return c.Brush().style != BrushStyle::Hollow; }

    QPen Pen() const {
        const CanvasPen& p = c.Pen();
        const QColor colour = ToQColor(Printed(p.colour));
        if (p.width > 1)
            return QPen(colour, std::min(p.width, kMaxPenWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        QPen pen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        const QList<qreal> dashes = DashPatternFor(p.style);
        if (!dashes.isEmpty()) pen.setDashPattern(dashes);
        return pen;
    }

    // The brush, with its colour through the raster mode for shapes.
    QBrush Brush(bool throughMode) const {
        const CanvasBrush& b = c.Brush();
        const ColourRef colour = throughMode ? Printed(b.colour) : b.colour;
        switch (b.style) {
        case BrushStyle::Solid:
            return QBrush(ToQColor(colour));
        case BrushStyle::Pattern:
            return QBrush(BrushTileImage(BrushTile(b, c.TextColour(), c.BackgroundColour())));
        case BrushStyle::ForwardDiagonal:
            return QBrush(ToQColor(colour), Qt::FDiagPattern);
        case BrushStyle::BackwardDiagonal:
            return QBrush(ToQColor(colour), Qt::BDiagPattern);
        case BrushStyle::Cross:
            return QBrush(ToQColor(colour), Qt::CrossPattern);
        case BrushStyle::DiagonalCross:
            return QBrush(ToQColor(colour), Qt::DiagCrossPattern);
        case BrushStyle::Horizontal:
            return QBrush(ToQColor(colour), Qt::HorPattern);
        case BrushStyle::Vertical:
            return QBrush(ToQColor(colour), Qt::VerPattern);
        default:
            return Qt::NoBrush;
        }
    }

    void Fill(const QPainterPath& path, bool throughMode) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Brush(throughMode));
        // Hatches are drawn over the background colour.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(ToQColor(c.BackgroundColour()));
        painter.drawPath(path);
        painter.setBackgroundMode(Qt::TransparentMode);
    }

    void Stroke(const QPainterPath& path, const QPen& pen) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

    // A shape: the fill, then the outline over it; remembered for flood fill
    // when it is closed.
    void Shape(const QPainterPath& fillPath, const QPainterPath& strokePath, bool closed) {
        if (HasBrush()) Fill(fillPath, true);
        if (!HasPen()) return;
        const QPen pen = Pen();
        Stroke(strokePath, pen);
        Remember(strokePath, pen, closed);
    }

    void Remember(const QPainterPath& path, const QPen& pen, bool closed) {
        outline = path;
        outlinePen = pen;
        outlineColour = c.Pen().colour;
        outlineValid = closed;
        chain = false;
    }

    void ApplyClip() {
        if (!c.HasClip()) {
            painter.setClipping(false);
            return;
        }
        std::vector<PointD> poly;
        for (const DevicePoint& p : c.ClipPolygon()) poly.push_back({double(p.x), double(p.y)});
        const CanvasSize size = c.DeviceSize();
        poly = ClipPolygonToRect(poly, -2, -2, size.cx + 2.0, size.cy + 2.0);
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        if (poly.size() >= 3 && c.ClipPolygon().size() >= 3) {
            path.moveTo(ToQ(poly[0]));
            for (size_t i = 1; i < poly.size(); ++i) path.lineTo(ToQ(poly[i]));
            path.closeSubpath();
        }
        painter.setClipPath(path);
    }

    // A polyline as a path; far-away parts are clipped segment by segment.
    QPainterPath LinePath(std::span<const DevicePoint> points, bool closed) const {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        std::vector<QPointF> q;
        for (const DevicePoint& p : points) q.push_back(Centre(p));
        if (closed) q.push_back(q.front());
        const bool far = std::any_of(q.begin(), q.end(), [&](const QPointF& p) { return Far(p); });
        if (!far) {
            path.moveTo(q[0]);
            for (size_t i = 1; i < q.size(); ++i) path.lineTo(q[i]);
            if (closed) path.closeSubpath();
            return path;
        }
        const CanvasSize size = c.DeviceSize();
        const double m = Margin();
        if (closed) {
            // Filled shapes keep their odd-even inside within the page.
            std::vector<PointD> poly;
            for (size_t i = 0; i + 1 < q.size(); ++i) poly.push_back({q[i].x(), q[i].y()});
            poly = ClipPolygonToRect(poly, -m, -m, size.cx + m, size.cy + m);
            if (poly.size() < 2) return path;
            path.moveTo(ToQ(poly[0]));
            for (size_t i = 1; i < poly.size(); ++i) path.lineTo(ToQ(poly[i]));
            path.closeSubpath();
            return path;
        }
        for (size_t i = 0; i + 1 < q.size(); ++i) {
            PointD a{q[i].x(), q[i].y()}, b{q[i + 1].x(), q[i + 1].y()};
            if (!ClipSegmentToRect(a, b, -m, -m, size.cx + m, size.cy + m)) continue;
            if (path.isEmpty() || path.currentPosition() != ToQ(a)) path.moveTo(ToQ(a));
            path.lineTo(ToQ(b));
        }
        return path;
    }

    // The path rectangle of a box: through the outline pixels' centres, or
    // half a pen inside the box for a wide inside-frame pen.
    QRectF PathBox(const CanvasRect& r) const {
        const QPointF a = Dev({r.left, r.top}), b = Dev({r.right, r.bottom});
        const CanvasPen& pen = c.Pen();
        if (KnownStyle(pen.style) == PenStyle::InsideFrame && pen.width > 1) {
            const double w = std::min(pen.width, kMaxPenWidth);
            const double dx = std::min(w / 2, (b.x() - a.x()) / 2), dy = std::min(w / 2, (b.y() - a.y()) / 2);
            return QRectF(a.x() + dx, a.y() + dy, b.x() - a.x() - 2 * dx, b.y() - a.y() - 2 * dy);
        }
        return QRectF(a.x() + 0.5, a.y() + 0.5, b.x() - a.x() - 1, b.y() - a.y() - 1);
    }
    QRectF CentreBox(const CanvasRect& r) const {
        const QPointF a = Dev({r.left, r.top}), b = Dev({r.right, r.bottom});
        return QRectF(a.x() + 0.5, a.y() + 0.5, b.x() - a.x() - 1, b.y() - a.y() - 1);
    }

    QPainterPath ArcPath(const CanvasRect& r, DevicePoint start, DevicePoint end, bool pie, const QRectF& box) const {
        const QPointF a = Dev({r.left, r.top}), b = Dev({r.right, r.bottom}), s = Dev(start), e = Dev(end);
        const ArcGeometry g = MakeArcGeometry(int64_t(a.x()), int64_t(a.y()), int64_t(b.x()), int64_t(b.y()),
                                              int64_t(s.x()), int64_t(s.y()), int64_t(e.x()), int64_t(e.y()));
        const double from = g.ParameterDegrees(g.start);
        double sweep = 360.0;
        if (!g.full) {
            sweep = std::fmod(g.ParameterDegrees(g.start + g.sweep) - from, 360.0);
            if (sweep < 0) sweep += 360.0;
            if (sweep == 0) sweep = g.sweep > 3.0 ? 360.0 : 0.0;
        }
        QPainterPath path;
        if (pie) {
            path.moveTo(box.center());
            path.arcTo(box, from, sweep);
            path.closeSubpath();
        } else {
            path.arcMoveTo(box, from);
            path.arcTo(box, from, sweep);
        }
        return path;
    }

    void Image(const CanvasRect& r, const QImage& img) {
        const QPointF a = Dev({r.left, r.top}), b = Dev({r.right, r.bottom});
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setTransform(
            QTransform((b.x() - a.x()) / img.width(), 0, 0, (b.y() - a.y()) / img.height(), a.x(), a.y()));
        painter.drawImage(QPointF(0, 0), img);
        painter.resetTransform();
    }
};

PaintDeviceCanvas::PaintDeviceCanvas(QPaintDevice& device)
    : Canvas({int32_t(device.width()), int32_t(device.height())}, device.logicalDpiY()),
      e_(std::make_unique<Engine>(*this, device)) {}

PaintDeviceCanvas::~PaintDeviceCanvas() = default;

bool PaintDeviceCanvas::IsActive() const {
    return e_->painter.isActive();
}

bool PaintDeviceCanvas::NewPage() {
    auto* paged = dynamic_cast<QPagedPaintDevice*>(&e_->device);
    if (!paged || !e_->painter.isActive()) return false;
    e_->outlineValid = false;
    return paged->newPage();
}

void PaintDeviceCanvas::End() {
    if (e_->painter.isActive()) e_->painter.end();
}

void PaintDeviceCanvas::OnLine(DevicePoint from, DevicePoint to) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    const DevicePoint points[] = {from, to};
    const QPainterPath path = e.LinePath(points, false);
    const QPen pen = e.Pen();
    e.Stroke(path, pen);
    // A chain of lines that comes back to its start is an outline a flood
    // fill may mean.
    if (e.chain && from == e.chainEnd && e.outlinePen == pen && !e.Far(e.Centre(to))) {
        e.outline.lineTo(e.Centre(to));
        e.outlineValid = e.outline.currentPosition() == QPointF(e.outline.elementAt(0));
    } else {
        e.Remember(path, pen, false);
        e.chain = true;
    }
    e.chainEnd = to;
}

void PaintDeviceCanvas::OnPolyline(std::span<const DevicePoint> points) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    const QPen pen = e.Pen();
    const QPainterPath path = e.LinePath(points, false);
    e.Stroke(path, pen);
    e.Remember(path, pen, points.front() == points.back());
}

void PaintDeviceCanvas::OnPolygon(std::span<const DevicePoint> points) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    const QPainterPath path = e.LinePath(points, true);
    e.Shape(path, path, true);
}

void PaintDeviceCanvas::OnRectangle(const CanvasRect& r) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    QPainterPath stroke;
    stroke.addRect(e.PathBox(r));
    if (e.HasPen()) {
        QPainterPath fill;
        fill.addRect(e.CentreBox(r));
        e.Shape(fill, stroke, true);
        return;
    }
    // Without a pen the filled area is one pixel smaller.
    const QPointF a = e.Dev({r.left, r.top}), b = e.Dev({r.right, r.bottom});
    QPainterPath fill;
    fill.addRect(QRectF(a, b - QPointF(1, 1)));
    e.Shape(fill, stroke, true);
}

void PaintDeviceCanvas::OnEllipse(const CanvasRect& box) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    QPainterPath fill, stroke;
    fill.addEllipse(e.CentreBox(box));
    stroke.addEllipse(e.PathBox(box));
    e.Shape(fill, stroke, true);
}

void PaintDeviceCanvas::OnArc(const CanvasRect& box, DevicePoint start, DevicePoint end) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    e.Stroke(e.ArcPath(box, start, end, false, e.PathBox(box)), e.Pen());
}

void PaintDeviceCanvas::OnPie(const CanvasRect& box, DevicePoint start, DevicePoint end) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    e.Shape(e.ArcPath(box, start, end, true, e.CentreBox(box)), e.ArcPath(box, start, end, true, e.PathBox(box)), true);
}

void PaintDeviceCanvas::OnPolyBezier(std::span<const DevicePoint> points) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    QPainterPath path(e.Centre(points[0]));
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(e.Centre(points[i]), e.Centre(points[i + 1]), e.Centre(points[i + 2]));
    e.Stroke(path, e.Pen());
}

void PaintDeviceCanvas::OnFloodFill(DevicePoint p, ColourRef border) {
    Engine& e = *e_;
    if (!e.Ready() || !e.outlineValid || e.outlineColour != border) return;
    QPainterPath inside = e.outline;
    inside.setFillRule(Qt::OddEvenFill);
    if (!inside.contains(e.Centre(p))) return;
    e.Fill(inside, false);
    e.Stroke(e.outline, e.outlinePen);
}

void PaintDeviceCanvas::OnFillRect(const CanvasRect& r) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    QPainterPath path;
    path.addRect(QRectF(e.Dev({r.left, r.top}), e.Dev({r.right, r.bottom})));
    e.Fill(path, false);
}

void PaintDeviceCanvas::OnStretchDraw(const CanvasRect& r, const Bitmap& bitmap, bool transparent) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    e.Image(r, transparent ? BitmapTransparentImage(bitmap) : BitmapImage(bitmap));
}

void PaintDeviceCanvas::OnTextOut(DevicePoint p, std::string_view text) {
    Engine& e = *e_;
    if (!e.Ready()) return;
    const QString s = QString::fromLatin1(text.data(), qsizetype(text.size()));
    const QFontMetrics fm(e.font, &e.device);
    const QPointF d = e.Dev(p);
    QTransform t;
    t.translate(d.x(), d.y());
    t.rotate(-double(Font().escapement % 3600) / 10.0);
    e.painter.setTransform(t);
    if (e.HasBrush()) e.painter.fillRect(QRectF(0, 0, fm.horizontalAdvance(s), fm.height()), ToQColor(Brush().colour));
    e.painter.setFont(e.font);
    e.painter.setPen(ToQColor(TextColour()));
    e.painter.drawText(QPointF(0, fm.ascent()), s);
    e.painter.resetTransform();
}

CanvasSize PaintDeviceCanvas::OnTextExtent(std::string_view text) {
    Engine& e = *e_;
    // Measuring works also when painting has ended.
    if (TakeChange(kFontChanged)) e.font = MakeQFont(Font(), FontDpi());
    const QFontMetrics fm(e.font, &e.device);
    return {fm.horizontalAdvance(QString::fromLatin1(text.data(), qsizetype(text.size()))), fm.height()};
}

}  // namespace krvvu
