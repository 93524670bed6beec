// A canvas that keeps the drawing calls made on it as a display list: every
// record holds the call's arguments and the state it was drawn with, so the
// list can be read on its own (the DXF writer does) or replayed onto any
// other canvas with the same result as drawing there directly.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "draw/canvas/Canvas.h"

class QFont;

namespace krvvu {

enum class CanvasOp : uint8_t {
    Line,
    Polyline,
    Polygon,
    Rectangle,
    Ellipse,
    Arc,
    Pie,
    PolyBezier,
    FloodFill,
    FillRect,
    StretchDraw,
    StretchDrawTransparent,
    Text,
};

// The drawing state a call was made in.
struct CanvasRecordState {
    CanvasPen pen;
    CanvasBrush brush;
    ColourRef background = 0xFFFFFF;
    ColourRef textColour = 0;
    DevicePoint windowOrigin;
    DevicePoint viewportOrigin;
    int32_t clip = -1;  // index of the clip polygon in DisplayList::Clip(); -1: none

    // Where a logical point of the call lands on the device (held to the
    // 32-bit range).
    DevicePoint ToDevice(DevicePoint p) const;
};

struct CanvasRecord {
    CanvasOp op = CanvasOp::Line;
    CanvasRecordState state;
    CanvasRect rect;  // Rectangle, Ellipse, Arc, Pie, FillRect, StretchDraw*
    // Line: from and to; Arc, Pie: the start and end points; FloodFill, Text: the point.
    DevicePoint p1, p2;
    ColourRef border = 0;  // FloodFill
    // Polyline, Polygon, PolyBezier: the points (DisplayList::Points).
    uint32_t first = 0, count = 0;
    int32_t text = -1;    // Text: DisplayList::Text
    int32_t font = -1;    // Text: DisplayList::Font
    int32_t bitmap = -1;  // StretchDraw*: DisplayList::BitmapOf
};

class DisplayList {
public:
    const std::vector<CanvasRecord>& Records() const { return records_; }
    std::span<const DevicePoint> Points(const CanvasRecord& r) const {
        return std::span<const DevicePoint>(points_).subspan(r.first, r.count);
    }
    const std::string& Text(const CanvasRecord& r) const { return texts_[size_t(r.text)]; }
    const CanvasFont& Font(const CanvasRecord& r) const { return fonts_[size_t(r.font)]; }
    const Bitmap& BitmapOf(const CanvasRecord& r) const { return bitmaps_[size_t(r.bitmap)]; }
    // The clip polygon in device pixels (state.clip must be 0 or more).
    std::span<const DevicePoint> Clip(const CanvasRecordState& s) const { return clips_[size_t(s.clip)]; }

    // Draws every record onto the target, setting the target's state from
    // each record as it goes (the target keeps the last record's state).
    void Replay(Canvas& target) const;

private:
    friend class RecordingCanvas;
    std::vector<CanvasRecord> records_;
    std::vector<DevicePoint> points_;
    std::vector<std::string> texts_;
    std::vector<CanvasFont> fonts_;
    std::vector<Bitmap> bitmaps_;
    std::vector<std::vector<DevicePoint>> clips_;
};

class RecordingCanvas final : public Canvas {
public:
    // Text is measured as on a raster canvas of that resolution.
    explicit RecordingCanvas(CanvasSize deviceSize, int fontDpi = 96);
    ~RecordingCanvas() override;

    const DisplayList& List() const { return list_; }
    void Replay(Canvas& target) const { list_.Replay(target); }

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
    CanvasRecord& Add(CanvasOp op);
    CanvasRecord& AddPoints(CanvasOp op, std::span<const DevicePoint> points);

    DisplayList list_;
    int32_t clip_ = -1;
    std::unique_ptr<QFont> measuringFont_;
};

}  // namespace krvvu
