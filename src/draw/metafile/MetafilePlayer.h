// The device-context side of playing a metafile: what the WMF and EMF record
// readers share. It keeps the state the records change (objects, colours,
// modes, the coordinate mapping, the current position, saved states, an
// open path) and turns drawing records, given in the metafile's logical
// coordinates, into calls on our Canvas.
//
// Everything is bounded: the object table and the state stack have fixed
// upper sizes, pen widths and font heights are capped, and the work is
// counted (MetafileWork) and ends playing once a file has asked for far more
// drawing than its picture can show or its caller allows (a few bytes can
// otherwise ask for millions of full-size fills or canvas-wide strokes).
#pragma once

#include <QImage>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "draw/canvas/Canvas.h"
#include "draw/metafile/Metafile.h"
#include "draw/metafile/MetafileBytes.h"

namespace krvvu::metafile {

struct PointD {
    double x = 0;
    double y = 0;
};

// x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
struct Xform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    PointD Map(PointD p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
    bool Turns() const { return m12 != 0 || m21 != 0; }
};
// The transform that applies a, then b.
Xform Then(const Xform& a, const Xform& b);

struct PenObj {
    ColourRef colour = 0;
    uint32_t style = 0;  // PS_* in the low four bits
    double width = 0;    // logical units; 0 is one pixel
    bool cosmetic = false;
};
struct BrushObj {
    ColourRef colour = 0xFFFFFF;
    uint32_t style = 0;  // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2
    uint32_t hatch = 0;
};
struct FontObj {
    int32_t height = 0;
    int32_t escapement = 0;
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face;  // Latin-1
};
// Palettes, regions and the like: they take a slot but draw nothing.
struct OtherObj {};
using GdiObject = std::variant<std::monostate, PenObj, BrushObj, FontObj, OtherObj>;

// Map modes, text alignment and the other numbers records carry.
enum MapMode : int32_t {
    MmText = 1,
    MmLoMetric = 2,
    MmHiMetric = 3,
    MmLoEnglish = 4,
    MmHiEnglish = 5,
    MmTwips = 6,
    MmIsotropic = 7,
    MmAnisotropic = 8
};
inline constexpr int32_t kBkTransparent = 1;
inline constexpr uint32_t kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;
inline constexpr uint32_t kSrcCopy = 0x00CC0020, kPatCopy = 0x00F00021, kBlackness = 0x00000042,
                          kWhiteness = 0x00FF0062;

struct DcState {
    PenObj pen;
    BrushObj brush;
    FontObj font;
    ColourRef textColour = 0;
    ColourRef bkColour = 0xFFFFFF;
    int32_t bkMode = 2;  // opaque
    uint32_t textAlign = 0;
    int32_t rop2 = 13;  // copy pen
    bool clockwiseArcs = false;
    int32_t mapMode = MmText;
    PointD winOrg, winExt{1, 1}, vpOrg, vpExt{1, 1};
    Xform world;
    PointD position;  // logical
    bool hasClip = false;
    double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;  // canvas units
};

enum class ArcKind { Arc, Chord, Pie };

class Player {
public:
    // Plays onto the canvas; `output` takes the reference device space of
    // the records (after the map mode) onto the canvas's logical units.
    // pixelsPerMm gives the fixed map modes their scale. The work is added
    // to `work`, up to its limit and at most kMaxMetafileWork.
    Player(Canvas& canvas, const Xform& output, double pixelsPerMmX, double pixelsPerMmY, MetafileWork& work);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    DcState& Dc() { return dc_; }
    // False once the work allowed is spent: the readers stop there.
    bool Going() const { return work_.spent < stop_; }
    // The readers count each record they play: one unit of work.
    void CountRecord();

    // ---- Objects ----
    void SetObjectTableSize(size_t n);
    size_t ObjectTableSize() const { return objects_.size(); }
    void PutObject(uint32_t index, GdiObject o);  // ignored outside the table
    int AddObject(GdiObject o);                   // the lowest free slot, -1 when full
    void SelectObject(uint32_t index);
    void SelectStockObject(uint32_t id);
    void DeleteObject(uint32_t index);
    void SaveDc();
    void RestoreDc(int32_t which);  // negative: relative to the top; positive: absolute

    // ---- Mapping ----
    void SetMapMode(int32_t mode);
    void SetWindowOrg(PointD p) { dc_.winOrg = p; }
    void SetWindowExt(PointD e);
    void SetViewportOrg(PointD p) { dc_.vpOrg = p; }
    void SetViewportExt(PointD e);
    // Logical point to canvas point, and lengths along each axis.
    DevicePoint Device(PointD p) const;
    PointD DeviceD(PointD p) const;
    double ScaleX() const;
    double ScaleY() const;

    // ---- Clip ----
    void IntersectClip(double left, double top, double right, double bottom);
    void ResetClip();

    // ---- Drawing, logical coordinates ----
    void MoveTo(PointD p);
    void LineTo(PointD p);
    // fromCurrent: the line starts at the current position, which moves to the last point.
    void Polyline(std::span<const PointD> points, bool fromCurrent);
    void Polygon(std::span<const PointD> points);
    void PolyPolygon(std::span<const std::vector<PointD>> rings);
    void PolyBezier(std::span<const PointD> points, bool fromCurrent);
    void Rectangle(double l, double t, double r, double b);
    void RoundRect(double l, double t, double r, double b, double cw, double ch);
    void Ellipse(double l, double t, double r, double b);
    void ArcShape(ArcKind kind, double l, double t, double r, double b, PointD start, PointD end, bool arcTo = false);
    void SetPixel(PointD p, ColourRef colour);
    // text is Latin-1; opaque fills the given logical rectangle with the background colour first.
    void Text(PointD at, const std::string& text, const double* opaqueRect = nullptr);
    // Stretches the source part of the image into the logical rectangle.
    void StretchImage(double x, double y, double w, double h, const QImage& image, double sx, double sy, double sw,
                      double sh);
    // A blit without a source: pattern copy, blackness, whiteness.
    void PatBlt(double x, double y, double w, double h, uint32_t rop);

    // ---- Paths ----
    void BeginPath();
    void EndPath() { inPath_ = false; }
    void AbortPath();
    void CloseFigure();
    void FillPath(bool stroke, bool fill);

private:
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();
    void ApplyClip();
    // Takes the work (plus one unit for the call) when it is still
    // affordable; else spends what was left and stops the playing.
    bool Spend(double work);
    // What drawings reach, in units of work. A box is cut to the canvas,
    // since nothing past it is drawn; a stroke's segments likewise.
    PointD SizeOnCanvas(double l, double t, double r, double b) const;
    double FillWork(double l, double t, double r, double b) const;
    double OutlineWork(double l, double t, double r, double b) const;
    double StrokeLength(std::span<const DevicePoint> points, bool closed) const;  // 0 for the null pen
    double StrokeWork(std::span<const DevicePoint> points, bool closed) const;
    // A shape in the box: its fill at `perPixel` units a pixel and its outline.
    bool ShapeAllowed(double l, double t, double r, double b, double perPixel = 1);
    // The pen's width on the canvas in pixels, and the same as the pixels
    // across a stroke: 0 for the null pen, which draws nothing.
    int32_t PenWidth() const;
    int32_t PenPixels() const;
    Xform Combined() const;
    void AddToPath(std::vector<PointD> figure, bool closed);
    void DrawRings(const std::vector<std::vector<DevicePoint>>& rings, bool fill, bool outline);
    std::vector<PointD> EllipsePoints(double l, double t, double r, double b, double from, double sweep) const;

    Canvas& c_;
    Xform output_;
    double pxPerMmX_;
    double pxPerMmY_;
    DcState dc_;
    std::vector<DcState> saved_;
    std::vector<GdiObject> objects_;
    MetafileWork& work_;
    int64_t stop_;  // work_.spent at which playing stops
    bool inPath_ = false;
    std::vector<std::vector<PointD>> pathFigures_;
    std::vector<bool> pathClosed_;
    std::vector<PointD> openFigure_;
    // What the canvas had before playing, put back afterwards.
    CanvasPen penBefore_;
    CanvasBrush brushBefore_;
    CanvasFont fontBefore_;
    ColourRef textBefore_;
    ColourRef bkBefore_;
    bool clipBefore_;
    std::vector<DevicePoint> clipPolygonBefore_;
};

// A device-independent bitmap from its header (with colour table) and bits;
// a null image when the header is not one we read or the bits fall short.
QImage DecodeDib(Bytes header, Bytes bits);
// The same from a packed DIB: the header, its colour table and the bits in one run.
QImage DecodePackedDib(Bytes packed);
// The average colour of a small pattern picture (pattern brushes are drawn solid).
ColourRef AverageColour(const QImage& image);

}  // namespace krvvu::metafile
