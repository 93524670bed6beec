// One ruler beside the plan image: shows the ruler's own bitmap, which the
// main window redraws after every change of zoom, origin, mode or size.
#pragma once

#include <QWidget>
#include <memory>

#include "draw/canvas/RasterCanvas.h"

namespace krvvu {

class RulerImage : public QWidget {
    Q_OBJECT
public:
    explicit RulerImage(QWidget* parent = nullptr);
    ~RulerImage() override;

    RasterCanvas& Canvas() { return *canvas_; }
    // A fresh white bitmap of that size.
    RasterCanvas& Recreate(QSize size);
    QImage Bitmap() const;

signals:
    void RightClicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::unique_ptr<RasterCanvas> canvas_;
};

}  // namespace krvvu
