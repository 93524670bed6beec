// The canvas on an image in memory: the main view's off-screen bitmap,
// previews and exported pictures. It keeps the platform's pixel rules
// exactly: one-pixel lines without their end pixel, all sixteen raster modes,
// hatches and patterns aligned to device (0, 0), a bounded flood fill and
// text without antialiasing.
#pragma once

#include <QImage>
#include <memory>

#include "draw/canvas/Canvas.h"

namespace krvvu {

class RasterCanvas final : public Canvas {
public:
    // A new image of that size filled with the colour.
    RasterCanvas(int width, int height, ColourRef fill = 0xFFFFFF);
    // Draws on (a copy of) the image, converted to 32-bit RGB.
    explicit RasterCanvas(QImage image);
    ~RasterCanvas() override;

    // The picture as drawn so far. Copies of it may be kept: drawing goes on
    // into a buffer of its own.
    const QImage& Image();

    bool KeepsEveryStroke() const override { return false; }

protected:
    void OnLine(DevicePoint from, DevicePoint to) override;
    void OnPolyline(std::span<const DevicePoint> points) override;
    void OnPolygon(std::span<const DevicePoint> points) override;
    void OnRectangle(const CanvasRect& r) override;
    void OnEllipse(const CanvasRect& box) override;
    void OnArc(const CanvasRect& box, DevicePoint start, DevicePoint end) override;
    void OnPie(const CanvasRect& box, DevicePoint start, DevicePoint end) override;
    void OnPolyBezier(std::span<const DevicePoint> points) override;
    void OnFloodFill(DevicePoint p, ColourRef border) override;
    void OnFillRect(const CanvasRect& r) override;
    void OnStretchDraw(const CanvasRect& r, const Bitmap& bitmap, bool transparent) override;
    void OnTextOut(DevicePoint p, std::string_view text) override;
    CanvasSize OnTextExtent(std::string_view text) override;

private:
    class Engine;
    std::unique_ptr<Engine> e_;
};

}  // namespace krvvu
