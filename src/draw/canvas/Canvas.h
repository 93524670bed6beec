// The drawing surface every renderer talks to: a device context in the manner
// of GDI. It holds the drawing state (pen, brush, font, colours, origins, clip
// region) and offers the drawing calls the plan renderers need. The public
// calls are plain functions that check their arguments and keep the state;
// each backend implements the protected hooks, so adding a primitive breaks
// every backend at compile time.
//
// Coordinates passed to drawing calls are logical: a logical point p lands on
// the device at p - WindowOrigin() + ViewportOrigin(). The clip polygon is
// given in device coordinates and does not move with the origins.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "draw/canvas/Bitmap.h"
#include "plan/ElementRec.h"

namespace krvvu {

using DevicePoint = PlanPoint;

// A rectangle in the GDI sense: right and bottom are just outside it.
struct CanvasRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

struct CanvasSize {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

// Numbered as the element records store them. Values outside the named ones
// (a damaged record) draw as Solid.
enum class PenStyle : uint8_t {
    Solid = 0,
    Dash = 1,        // 18 pixels on, 6 off
    Dot = 2,         // 3 on, 3 off
    DashDot = 3,     // 9 on, 6 off, 3 on, 6 off
    DashDotDot = 4,  // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
    Invisible = 5,
    InsideFrame = 6,  // solid; a wide pen stays inside a shape's bounding rectangle
};

// How pen and brush pixels combine with what is already there (the sixteen
// binary raster operations), numbered as the element records store them.
// Values outside the named ones draw as CopyPen.
enum class RasterMode : uint8_t {
    Black = 0,
    White = 1,
    Nop = 2,
    InvertDest = 3,
    CopyPen = 4,
    NotCopyPen = 5,
    MergePenNot = 6,   // pen | ~dst
    MaskPenNot = 7,    // pen & ~dst
    MergeNotPen = 8,   // ~pen | dst
    MaskNotPen = 9,    // ~pen & dst
    MergePen = 10,     // pen | dst
    NotMergePen = 11,  // ~(pen | dst)
    MaskPen = 12,      // pen & dst
    NotMaskPen = 13,   // ~(pen & dst)
    XorPen = 14,       // pen ^ dst
    NotXorPen = 15,    // ~(pen ^ dst): drawing twice restores the picture
};

enum class BrushStyle : uint8_t {
    Hollow,
    Solid,
    ForwardDiagonal,   // lines from top-left to bottom-right
    BackwardDiagonal,  // lines from bottom-left to top-right
    Cross,
    DiagonalCross,
    Horizontal,
    Vertical,
    Pattern,  // the 8 x 8 bitmap in CanvasBrush::pattern
};

// Eight rows from top to bottom, most significant bit = leftmost pixel. A 0 bit
// is painted in the text colour, a 1 bit in the background colour.
using BrushPattern = std::array<uint8_t, 8>;

struct CanvasPen {
    ColourRef colour = 0;
    int32_t width = 1;  // device pixels; 0 and below draw as 1
    PenStyle style = PenStyle::Solid;
    RasterMode mode = RasterMode::CopyPen;
    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

struct CanvasBrush {
    ColourRef colour = 0xFFFFFF;
    BrushStyle style = BrushStyle::Solid;
    BrushPattern pattern{};
    friend bool operator==(const CanvasBrush&, const CanvasBrush&) = default;
};

struct CanvasFont {
    std::string face = "Arial";  // Latin-1
    // Negative: character (em) height in device pixels; positive: cell height
    // (ascent + descent); 0: the point size decides.
    int32_t height = 0;
    int32_t pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int32_t escapement = 0;  // tenths of a degree, counter-clockwise
    friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // ---- Pen ----
    const CanvasPen& Pen() const { return pen_; }
    void SetPen(const CanvasPen& pen) {
        if (pen == pen_) return;
        pen_ = pen;
        changes_ |= kPenChanged;
    }
    void SetPenColour(ColourRef c) { SetPenField(pen_.colour, c); }
    void SetPenWidth(int32_t w) { SetPenField(pen_.width, w); }
    void SetPenStyle(PenStyle s) { SetPenField(pen_.style, s); }
    void SetRasterMode(RasterMode m) { SetPenField(pen_.mode, m); }

    // ---- Brush ----
    const CanvasBrush& Brush() const { return brush_; }
    void SetBrush(const CanvasBrush& brush) {
        if (brush == brush_) return;
        brush_ = brush;
        changes_ |= kBrushChanged;
    }
    // Giving a hollow brush a colour makes it solid; other styles keep theirs.
    void SetBrushColour(ColourRef c);
    void SetBrushStyle(BrushStyle s);
    // Selects the pattern and makes it the brush style.
    void SetBrushPattern(const BrushPattern& rows);

    // ---- Font ----
    const CanvasFont& Font() const { return font_; }
    void SetFont(const CanvasFont& font);
    void SetFontFace(std::string_view face);
    void SetFontHeight(int32_t height);
    // Sets the point size and lets it decide the height.
    void SetFontPointSize(int32_t points);
    void SetFontStyle(bool bold, bool italic, bool underline, bool strikeOut);
    void SetFontEscapement(int32_t tenthsOfDegree);
    // The font's size in points on this canvas: from the height when one is
    // set (a positive cell height gives a negative size), else the point size.
    int32_t FontPointSize() const;

    // ---- Colours ----
    // Painted behind hatches, in the 1 bits of a pattern brush and behind
    // nothing else.
    ColourRef BackgroundColour() const { return background_; }
    void SetBackgroundColour(ColourRef c);
    // Colour of text and of the 0 bits of a pattern brush.
    ColourRef TextColour() const { return textColour_; }
    void SetTextColour(ColourRef c);

    // ---- Saved state ----
    // What Save keeps: the pen's colour, width and style (its raster mode is
    // set by every element anyway), the brush's colour and style (its
    // pattern stays), the font with the text colour.
    enum SaveParts : uint32_t { kSavePen = 1, kSaveBrush = 2, kSaveFont = 4, kSaveAll = 7 };
    // Pushes the chosen parts; Restore puts the last pushed parts back
    // through the setters (a recording canvas records them) and pops them.
    // Restore without a Save does nothing.
    void Save(uint32_t parts = kSaveAll);
    void Restore();
    int SaveDepth() const { return int(saved_.size()); }

    // ---- Coordinates ----
    DevicePoint WindowOrigin() const { return windowOrigin_; }
    void SetWindowOrigin(DevicePoint p);
    DevicePoint ViewportOrigin() const { return viewportOrigin_; }
    void SetViewportOrigin(DevicePoint p);
    CanvasSize DeviceSize() const { return deviceSize_; }
    // Resolution that point sizes are converted at.
    int FontDpi() const { return fontDpi_; }
    // Whether every stroke handed to the canvas is kept (a display list, the
    // page or file of a vector device) instead of being painted into a grid
    // of pixels: each stroke then costs memory until the drawing is written,
    // and the canvas's size puts no bound on how many it takes.
    virtual bool KeepsEveryStroke() const = 0;

    // ---- Clip region ----
    // Drawing is limited to the inside of the polygon (odd-even rule), given
    // in device pixels; fewer than three points clip everything away.
    void SetClipPolygon(std::span<const DevicePoint> devicePoints);
    void ClearClip();
    bool HasClip() const { return hasClip_; }
    std::span<const DevicePoint> ClipPolygon() const { return clip_; }
    // Bounding box of the drawable area in logical coordinates.
    CanvasRect ClipBox() const;

    // ---- Lines and shapes (pen and raster mode apply; shapes fill with the brush) ----
    DevicePoint CurrentPosition() const { return position_; }
    void MoveTo(DevicePoint p) { position_ = p; }
    void MoveTo(int32_t x, int32_t y) { position_ = {x, y}; }
    // Draws from the current position to p without p's own pixel, then moves there.
    void LineTo(DevicePoint p);
    void LineTo(int32_t x, int32_t y) { LineTo(DevicePoint{x, y}); }
    void Polyline(std::span<const DevicePoint> points);
    // Filled with the brush by the odd-even rule, outlined with the pen.
    void Polygon(std::span<const DevicePoint> points);
    // The outline covers left..right-1 and top..bottom-1.
    void Rectangle(const CanvasRect& r);
    void Ellipse(const CanvasRect& box);
    // The part of the ellipse in box from the ray through start
    // counter-clockwise to the ray through end; the whole ellipse when both
    // rays are the same.
    void Arc(const CanvasRect& box, DevicePoint start, DevicePoint end);
    // As Arc, closed by two radii to the centre and filled.
    void Pie(const CanvasRect& box, DevicePoint start, DevicePoint end);
    // A start point and three points (two controls, end) per cubic segment.
    void PolyBezier(std::span<const DevicePoint> points);

    // ---- Fills and pictures (the raster mode does not apply) ----
    // Fills with the brush the area around p that is bounded by the colour border.
    void FloodFill(DevicePoint p, ColourRef border);
    // Fills left..right-1, top..bottom-1 with the brush; no outline.
    void FillRect(const CanvasRect& r);
    void StretchDraw(const CanvasRect& r, const Bitmap& bitmap);
    // As StretchDraw, leaving out the pixels of the bitmap's bottom-left colour.
    void StretchDrawTransparent(const CanvasRect& r, const Bitmap& bitmap);

    // ---- Text (Latin-1) ----
    // The text cell's top-left corner at p, turned by the font's escapement
    // around p; the cell is painted in the brush colour unless the brush is
    // hollow.
    void TextOut(DevicePoint p, std::string_view text);
    // Width and cell height of the text in the current font, unturned.
    CanvasSize TextExtent(std::string_view text);

protected:
    Canvas(CanvasSize deviceSize, int fontDpi);

    // State a backend may have to pass on to its device; set by the setters
    // when a value really changes, cleared by TakeChange.
    enum Change : uint32_t {
        kPenChanged = 1,
        kBrushChanged = 2,  // also when the background or text colour changes
        kFontChanged = 4,
        kClipChanged = 8,
    };
    bool TakeChange(uint32_t what) {
        const bool changed = (changes_ & what) != 0;
        changes_ &= ~what;
        return changed;
    }

    // Hooks. Rectangles arrive with left <= right and top <= bottom; point
    // lists have the counts their call needs; nothing arrives in Nop mode for
    // the calls the raster mode applies to, and text is never empty.
    virtual void OnLine(DevicePoint from, DevicePoint to) = 0;
    virtual void OnPolyline(std::span<const DevicePoint> points) = 0;
    virtual void OnPolygon(std::span<const DevicePoint> points) = 0;
    virtual void OnRectangle(const CanvasRect& r) = 0;
    virtual void OnEllipse(const CanvasRect& box) = 0;
    virtual void OnArc(const CanvasRect& box, DevicePoint start, DevicePoint end) = 0;
    virtual void OnPie(const CanvasRect& box, DevicePoint start, DevicePoint end) = 0;
    virtual void OnPolyBezier(std::span<const DevicePoint> points) = 0;
    virtual void OnFloodFill(DevicePoint p, ColourRef border) = 0;
    virtual void OnFillRect(const CanvasRect& r) = 0;
    virtual void OnStretchDraw(const CanvasRect& r, const Bitmap& bitmap, bool transparent) = 0;
    virtual void OnTextOut(DevicePoint p, std::string_view text) = 0;
    virtual CanvasSize OnTextExtent(std::string_view text) = 0;

private:
    struct SavedState {
        uint32_t parts = 0;
        CanvasPen pen;
        CanvasBrush brush;
        CanvasFont font;
        ColourRef textColour = 0;
    };
    std::vector<SavedState> saved_;
    template <class T>
    void SetPenField(T& field, T value) {
        if (field == value) return;
        field = value;
        changes_ |= kPenChanged;
    }
    void SetFontField(auto& field, auto value) {
        if (field == value) return;
        field = value;
        changes_ |= kFontChanged;
    }

    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    ColourRef background_ = 0xFFFFFF;
    ColourRef textColour_ = 0;
    DevicePoint windowOrigin_;
    DevicePoint viewportOrigin_;
    DevicePoint position_;
    bool hasClip_ = false;
    std::vector<DevicePoint> clip_;
    CanvasSize deviceSize_;
    int fontDpi_ = 96;
    uint32_t changes_ = ~0u;
};

// Saves the chosen parts of a canvas's state for a scope and puts them back
// when it ends, also when an exception leaves it.
class CanvasSave {
public:
    explicit CanvasSave(Canvas& c, uint32_t parts = Canvas::kSaveAll) : c_(c) { c_.Save(parts); }
    ~CanvasSave() { c_.Restore(); }
    CanvasSave(const CanvasSave&) = delete;
    CanvasSave& operator=(const CanvasSave&) = delete;

private:
    Canvas& c_;
};

}  // namespace krvvu
