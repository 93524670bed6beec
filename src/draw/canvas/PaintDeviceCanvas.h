// The canvas on any Qt paint device, for printer pages and PDF files: vector
// output at the device's resolution. Point sizes are converted at the
// device's resolution and pen widths are device pixels, as on a printer.
//
// Two things a printer cannot do are given their visible equivalent (see the
// .cpp): raster modes other than copy, and flood fill.
#pragma once

#include <memory>

#include "draw/canvas/Canvas.h"

class QPaintDevice;

namespace krvvu {

class PaintDeviceCanvas final : public Canvas {
public:
    // Starts painting on the device; it must outlive the canvas.
    explicit PaintDeviceCanvas(QPaintDevice& device);
    ~PaintDeviceCanvas() override;

    // False when the device could not be opened for painting (drawing then does nothing).
    bool IsActive() const;
    // Starts a new page on a paged device (printer, PDF); false otherwise or on failure.
    bool NewPage();
    // Finishes painting (the destructor does it too); drawing afterwards does nothing.
    void End();

    bool KeepsEveryStroke() const override { return true; }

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
