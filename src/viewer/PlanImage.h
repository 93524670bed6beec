// The plan image: shows the off-screen bitmap the plan is drawn into.
//
// The bitmap has one pixel per physical pixel of the screen: on a screen
// with a device pixel ratio above 1 it is sized in device pixels and shown
// with that ratio, so the plan stays sharp instead of being scaled up. All
// positions this widget reports are device pixels, the units the zoom and
// scroll code works in.
#pragma once

#include <QPoint>
#include <QWidget>
#include <memory>

#include "draw/canvas/RasterCanvas.h"

namespace krvvu {

// The pointer shape of a "Drawing Cursor" value.
Qt::CursorShape DrawingCursorShape(int value);

class PlanImage : public QWidget {
    Q_OBJECT
public:
    explicit PlanImage(QWidget* parent = nullptr);
    ~PlanImage() override;

    RasterCanvas& Canvas() { return *canvas_; }
    // The widget's size in device pixels.
    QSize DeviceSize() const;
    // The bitmap's size (the drawing area).
    QSize BitmapSize() const;
    // Makes a new bitmap of that size that keeps the pen, brush and font.
    void ResizeBitmap(QSize size);
    // Copies a picture of the bitmap's size onto the bitmap, pixel for pixel.
    void ShowPicture(const QImage& picture);
    // The mouse in device pixels of this widget (also when outside it).
    QPoint MouseDevicePos() const;
    void MoveMouseBy(int dx, int dy);
    // Puts the mouse cursor at a device pixel of this widget.
    void SetMouseDevicePos(QPoint p);
    bool MouseInside() const { return mouseInside_; }
    // The cursor for a "Drawing Cursor" value.
    void SetDrawingCursor(int value);

signals:
    void Resized();
    void MouseMoved(QPoint devicePos, Qt::KeyboardModifiers modifiers);
    void WheelTurned(int lines, Qt::KeyboardModifiers modifiers);
    void MouseInsideChanged(bool inside);
    void MousePressed(QPoint devicePos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A button went up after a press on the image.
    void Clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    qreal Ratio() const;

    std::unique_ptr<RasterCanvas> canvas_;
    bool mouseInside_ = false;
    int wheelRemainder_ = 0;
};

}  // namespace krvvu
