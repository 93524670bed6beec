/*
 * A widget that shows the plan's raster canvas and reports mouse and wheel input in device pixels.
 * Ratio converts between the widget's logical pixels and the canvas's device pixels, in both
 * directions. ResizeBitmap swaps in a new canvas of the asked size, keeping the drawing state.
 * paintEvent draws the canvas image at the screen's ratio and fills any uncovered strip with the
 * button face colour.
 */
#include "viewer/PlanImage.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "draw/canvas/Bitmap.h"

namespace krvvu {

namespace {
// The drawing area before the window has its size.
constexpr int kStartWidth = 1200;
constexpr int kStartHeight = 1000;
}  // namespace

PlanImage::PlanImage(QWidget* parent)
    : QWidget(parent), canvas_(std::make_unique<RasterCanvas>(kStartWidth, kStartHeight)) {
    setObjectName(QStringLiteral("Image"));
    // paintEvent covers the whole widget itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With tracking on, moves with no button held also emit MouseMoved.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(40, 40);
}

PlanImage::~PlanImage() = default;

qreal PlanImage::Ratio() const {
    const qreal r = devicePixelRatioF();
    // A ratio that is not positive is treated as 1.
    return r > 0 ? r : 1.0;
}

QSize PlanImage::DeviceSize() const {
    const qreal r = Ratio();
    // Rounded to the nearest pixel. For example, 101 logical pixels at ratio 1.5 is 151.5, which
    // gives 152.
    return {int(std::lround(width() * r)), int(std::lround(height() * r))};
}

QSize PlanImage::BitmapSize() const {
    const CanvasSize s = canvas_->DeviceSize();
    return {s.cx, s.cy};
}

void PlanImage::ResizeBitmap(QSize size) {
    // The size is at least 1 by 1. An unchanged size keeps the current canvas along with its
    // pixels.
    size = size.expandedTo({1, 1});
    if (size == BitmapSize()) return;
    // The new canvas starts without the old pixels, but its pen, brush, font and colours are
    // carried over.
    auto fresh = std::make_unique<RasterCanvas>(size.width(), size.height());
    fresh->SetPen(canvas_->Pen());
    fresh->SetBrush(canvas_->Brush());
    fresh->SetFont(canvas_->Font());
    fresh->SetTextColour(canvas_->TextColour());
    fresh->SetBackgroundColour(canvas_->BackgroundColour());
    canvas_ = std::move(fresh);
}

void PlanImage::ShowPicture(const QImage& picture) {
    RasterCanvas& c = *canvas_;
    const DevicePoint origin = c.WindowOrigin();
    // The picture is drawn at device 0,0 whatever the window origin is, and the origin is then put
    // back.
    c.SetWindowOrigin({0, 0});
    c.StretchDraw({0, 0, picture.width(), picture.height()}, BitmapFromImage(picture));
    c.SetWindowOrigin(origin);
}

QPoint PlanImage::MouseDevicePos() const {
    const QPointF p = mapFromGlobal(QCursor::pos());
    const qreal r = Ratio();
    // Flooring maps a point to the device pixel that contains it. For example, logical 5.3 at
    // ratio 2 gives 10.6, which becomes 10.
    return {int(std::floor(p.x() * r)), int(std::floor(p.y() * r))};
}

void PlanImage::MoveMouseBy(int dx, int dy) {
    const qreal r = Ratio();
    // Device deltas become logical ones by division and rounding. At ratio 2, a move of 3 device
    // pixels is 1.5, which rounds to 2.
    QCursor::setPos(QCursor::pos() + QPoint(int(std::lround(dx / r)), int(std::lround(dy / r))));
}

void PlanImage::SetMouseDevicePos(QPoint p) {
    const qreal r = Ratio();
    QCursor::setPos(mapToGlobal(QPoint(int(std::lround(p.x() / r)), int(std::lround(p.y() / r)))));
}

Qt::CursorShape DrawingCursorShape(int value) {
    switch (value) {
    case -2:
        // Any value other than -2 and -4 gets the cross, not only the two named below.
        return Qt::ArrowCursor;
    case -4:
        return Qt::IBeamCursor;
    default:  // 41, the program's cross-hair cursor, and -3, the cross
        return Qt::CrossCursor;
    }
}

void PlanImage::SetDrawingCursor(int value) {
    setCursor(DrawingCursorShape(value));
}

void PlanImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QImage image = canvas_->Image();
    // With the ratio set on the image, drawImage paints it at its logical size.
    image.setDevicePixelRatio(Ratio());
    p.drawImage(QPointF(0, 0), image);
    // Before the bitmap follows the window it may be smaller than the widget.
    const QSizeF shown = image.deviceIndependentSize();
    const QColor face = palette().color(QPalette::Button);
    // The strip to the right of the image takes the full height. The strip below is only as wide
    // as the image, so the corner is filled once.
    if (shown.width() < width()) p.fillRect(QRectF(shown.width(), 0, width() - shown.width(), height()), face);
    if (shown.height() < height())
        p.fillRect(QRectF(0, shown.height(), std::min<qreal>(shown.width(), width()), height() - shown.height()), face);
}

void PlanImage::resizeEvent(QResizeEvent*) {
    emit Resized();
}

void PlanImage::mouseMoveEvent(QMouseEvent* e) {
    const qreal r = Ratio();
    emit MouseMoved(QPoint(int(std::floor(e->position().x() * r)), int(std::floor(e->position().y() * r))),
                    e->modifiers());
}

void PlanImage::mousePressEvent(QMouseEvent* e) {
    const qreal r = Ratio();
    emit MousePressed(QPoint(int(std::floor(e->position().x() * r)), int(std::floor(e->position().y() * r))),
                      e->button(), e->modifiers());
}

void PlanImage::mouseReleaseEvent(QMouseEvent*) {
    // A release carries no position; only the fact of the click is reported.
    emit Clicked();
}

void PlanImage::wheelEvent(QWheelEvent* e) {
    // One notch is 120 eighths of a degree and scrolls the system's lines per notch.
    wheelRemainder_ += e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    // Small deltas add up until a whole notch is reached, and the remainder keeps its sign. For
    // example, 50 then 80 gives one notch with 10 left over, and -130 gives -1 notch with -10
    // left.
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    // The count is in lines. For example, one notch at 3 lines per notch emits 3.
    if (notches != 0) emit WheelTurned(notches * QApplication::wheelScrollLines(), e->modifiers());
    e->accept();
}

void PlanImage::enterEvent(QEnterEvent*) {
    // The flag is what MouseInside() later reports.
    mouseInside_ = true;
    emit MouseInsideChanged(true);
}

void PlanImage::leaveEvent(QEvent*) {
    mouseInside_ = false;
    emit MouseInsideChanged(false);
}

}  // namespace krvvu
