// Small writers of Windows metafiles, record by record. The viewer itself
// never writes metafiles: these make the test pictures, the fuzzing seeds
// and the metafile among the shipped pictures.
#pragma once

#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "plan/ElementRec.h"

namespace krvvu::metafile {

// A placeable WMF: the picture's box in logical units and the units per inch.
// Coordinates are 16-bit; objects take the lowest free slot, as a player
// assigns them, and the Create calls return that slot.
class WmfWriter {
public:
    WmfWriter(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t unitsPerInch);

    // Any record: the function number and its 16-bit parameters as stored.
    void Record(uint16_t function, std::span<const uint16_t> params);

    void SetWindowOrg(int16_t x, int16_t y);
    void SetWindowExt(int16_t x, int16_t y);
    void SetBkColour(ColourRef c);
    void SetBkMode(uint16_t mode);  // 1 transparent, 2 opaque
    void SetTextColour(ColourRef c);
    void SetTextAlign(uint16_t align);
    void SetRop2(uint16_t rop2);
    int CreatePen(uint16_t style, int16_t width, ColourRef c);
    int CreateBrush(uint16_t style, ColourRef c, uint16_t hatch = 0);
    int CreateFont(int16_t height, std::string_view face, int16_t weight = 400, int16_t escapement = 0);
    void Select(int object);
    void Delete(int object);
    void SaveDc();
    void RestoreDc(int16_t which);
    void MoveTo(int16_t x, int16_t y);
    void LineTo(int16_t x, int16_t y);
    void Rectangle(int16_t l, int16_t t, int16_t r, int16_t b);
    void RoundRect(int16_t l, int16_t t, int16_t r, int16_t b, int16_t w, int16_t h);
    void Ellipse(int16_t l, int16_t t, int16_t r, int16_t b);
    // 0x0817 arc, 0x081A pie, 0x0830 chord.
    void ArcRecord(uint16_t function, int16_t l, int16_t t, int16_t r, int16_t b, int16_t xs, int16_t ys, int16_t xe,
                   int16_t ye);
    void Polygon(std::span<const PlanPoint> pts);
    void Polyline(std::span<const PlanPoint> pts);
    void PolyPolygon(const std::vector<std::vector<PlanPoint>>& rings);
    void TextOut(int16_t x, int16_t y, std::string_view latin1);
    void SetPixel(int16_t x, int16_t y, ColourRef c);
    void IntersectClipRect(int16_t l, int16_t t, int16_t r, int16_t b);
    // The picture stretched into the rectangle as a 24-bit device-independent bitmap.
    void StretchDib(int16_t x, int16_t y, int16_t w, int16_t h, const QImage& image);

    // The whole file: header sizes filled in and the end record added.
    QByteArray Finish() const;

private:
    int AddObject();
    std::vector<uint16_t> words_;  // the records
    std::vector<bool> slots_;
    int16_t box_[4];
    uint16_t inch_;
    uint32_t maxRecord_ = 3;
};

// An EMF: the frame in hundredths of a millimetre and the reference device
// (its size in pixels and in millimetres). Object slots are chosen by the
// caller, from 1.
class EmfWriter {
public:
    EmfWriter(int32_t frameL, int32_t frameT, int32_t frameR, int32_t frameB, int32_t devicePxX = 1024,
              int32_t devicePxY = 768, int32_t deviceMmX = 320, int32_t deviceMmY = 240);

    // Any record: the type and the bytes after the type and size fields.
    void Record(uint32_t type, const QByteArray& body);
    void Record(uint32_t type, std::initializer_list<int32_t> values);

    void SetMapMode(int32_t mode);
    void SetWindowOrg(int32_t x, int32_t y);
    void SetWindowExt(int32_t x, int32_t y);
    void SetViewportOrg(int32_t x, int32_t y);
    void SetViewportExt(int32_t x, int32_t y);
    void SetWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy);
    void SetBkMode(int32_t mode);
    void SetTextColour(ColourRef c);
    void SetTextAlign(uint32_t align);
    void SetBkColour(ColourRef c);
    void SetRop2(int32_t rop2);          // 1 black .. 13 copy pen .. 16 white
    void SetPolyFillMode(int32_t mode);  // 1 alternate (odd-even), 2 winding
    void CreatePen(uint32_t slot, uint32_t style, int32_t width, ColourRef c);
    void CreateBrush(uint32_t slot, uint32_t style, ColourRef c, uint32_t hatch = 0);
    void CreateFont(uint32_t slot, int32_t height, std::u16string_view face, int32_t weight = 400,
                    int32_t escapement = 0, bool italic = false, bool underline = false, bool strikeOut = false);
    // A brush of an 8 x 8 one-bit pattern (rows top to bottom, most
    // significant bit leftmost): 0 bits take the text colour, 1 bits the
    // background colour.
    void CreateMonoBrush(uint32_t slot, std::span<const uint8_t, 8> rows);
    void Select(uint32_t slot);  // 0x80000000 | n for a stock object
    void Delete(uint32_t slot);
    void SaveDc();
    void RestoreDc(int32_t which);
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void Rectangle(int32_t l, int32_t t, int32_t r, int32_t b);
    void Ellipse(int32_t l, int32_t t, int32_t r, int32_t b);
    // 45 arc, 46 chord, 47 pie.
    void ArcRecord(uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
                   int32_t ye);
    void Polygon(std::span<const PlanPoint> pts);
    void Polyline16(std::span<const PlanPoint> pts);
    void Polyline(std::span<const PlanPoint> pts);
    void PolyBezier(std::span<const PlanPoint> pts);
    void PolyPolygon(const std::vector<std::vector<PlanPoint>>& rings);
    void BeginPath();
    void EndPath();
    void FillPath();
    void StrokePath();
    void ExtTextOutW(int32_t x, int32_t y, std::u16string_view text);
    // With the advance of each character (as many as the text has).
    void ExtTextOutW(int32_t x, int32_t y, std::u16string_view text, std::span<const int32_t> advances);
    void StretchDiBits(int32_t x, int32_t y, int32_t w, int32_t h, const QImage& image);
    // The picture stretched into the rectangle, leaving out its pixels of the transparent colour.
    void TransparentBlt(int32_t x, int32_t y, int32_t w, int32_t h, const QImage& image, ColourRef transparent);
    // A blit without a source picture (PATCOPY fills with the brush).
    void PatBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop);
    // Fills with the brush the area around the point bounded by the colour.
    void ExtFloodFill(int32_t x, int32_t y, ColourRef border);
    // The clip region becomes these rectangles (right and bottom outside),
    // given banded and sorted by top, then left; none removes the clip.
    void SelectClipRegion(std::span<const std::array<int32_t, 4>> rects);

    QByteArray Finish() const;

private:
    void PointsRecord(uint32_t type, std::span<const PlanPoint> pts);

    QByteArray records_;
    uint32_t count_ = 0;
    uint32_t maxSlot_ = 0;
    int32_t frame_[4];
    int32_t device_[4];
};

// A 24-bit bottom-up BITMAPINFOHEADER and its rows, as bitmaps in metafiles are stored.
QByteArray DibHeader(const QImage& image);
QByteArray DibBits(const QImage& image);

}  // namespace krvvu::metafile
