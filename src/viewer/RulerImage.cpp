/*
 * Shows one ruler bitmap held in a RasterCanvas. The bitmap starts at 1×1, and Recreate replaces
 * it and schedules a repaint. Painting fills the widget white, then draws the bitmap at its
 * top-left corner. A right-button press emits RightClicked.
 */
#include "viewer/RulerImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace krvvu {

RulerImage::RulerImage(QWidget* parent) : QWidget(parent), canvas_(std::make_unique<RasterCanvas>(1, 1)) {
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

RulerImage::~RulerImage() = default;

RasterCanvas& RulerImage::Recreate(QSize size) {
    // Each side is raised to at least 1, so 0×20 becomes 1×20. The canvas is then replaced, so any
    // reference from an earlier Canvas() call no longer points to the shown bitmap.
    size = size.expandedTo({1, 1});
    canvas_ = std::make_unique<RasterCanvas>(size.width(), size.height());
    update();
    return *canvas_;
}

QImage RulerImage::Bitmap() const {
    return canvas_->Image();
}

void RulerImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The white fill covers whatever part of the widget a smaller bitmap leaves uncovered.
    p.fillRect(rect(), Qt::white);
    p.drawImage(QPointF(0, 0), canvas_->Image());
}

void RulerImage::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) emit RightClicked();
}

}  // namespace krvvu
