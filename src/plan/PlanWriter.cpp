/*
 * Builds the element records of each task by starting from Base's defaults and then setting
 * geometry and style, and turns records into file bytes. Points are mostly stored relative to
 * BegPt, using wrapping 32-bit arithmetic. Records become a current-format plan (header then
 * elements), a figure library with no plan header, or an older-format plan through OlderRecord.
 * WriteFile writes through QSaveFile, and WriteZip packs named byte buffers with libzip.
 */
#include "plan/PlanWriter.h"

#include <zip.h>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace krvvu::writer {

namespace {

// Plans for tests carry extreme coordinates: the writer wraps as 32-bit
// arithmetic would instead of overflowing.
int32_t WrapAdd(int32_t a, int32_t b) {
    // The sum is taken in uint32_t, where overflow is defined modulo 2^32, and then cast back, so
    // INT32_MAX + 1 gives INT32_MIN rather than undefined signed overflow.
    return static_cast<int32_t>(uint32_t(a) + uint32_t(b));
}
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(uint32_t(a) - uint32_t(b));
}

PlanPoint Sub(PlanPoint a, PlanPoint b) {
    return {WrapSub(a.x, b.x), WrapSub(a.y, b.y)};
}

// Only the first maxPoints points are kept and the rest are dropped, and each point is stored as
// an offset from origin. The count goes into a byte.
void SetPoints(ElementRec& r, const std::vector<PlanPoint>& abs, PlanPoint origin, int maxPoints) {
    const int n = std::min<int>(int(abs.size()), maxPoints);
    for (int i = 0; i < n; ++i) r.SetPt(i, Sub(abs[size_t(i)], origin));
    r.SetNumPts(uint8_t(n));
}

// The corners are stored clockwise on screen (a, top-right, b, bottom-left when a is top-left)
// relative to a, so point 0 is always (0,0).
ElementRec Corners(uint8_t task, PlanPoint a, PlanPoint b, std::string_view layer) {
    ElementRec r = Base(task, a, b, layer);
    SetPoints(r, {a, {b.x, a.y}, b, {a.x, b.y}}, a, 4);
    return r;
}

}  // namespace

// Point 0 holds the zoom in both coordinates, point 1 the view origin, and point 2's x the restore
// flag as 1 or 0.
ElementRec Header(int32_t zoom, PlanPoint origin, bool restore) {
    ElementRec h;
    h.SetTask(TaskUndefined);
    h.SetBegPt({1000000, 2000000});
    h.SetEndPt({1, 0});
    h.SetPt(0, {zoom, zoom});
    h.SetPt(1, origin);
    h.SetPt(2, {restore ? 1 : 0, 0});
    return h;
}

ElementRec Base(uint8_t task, PlanPoint beg, PlanPoint end, std::string_view layer) {
    ElementRec r;
    r.SetTask(task);
    r.SetKind(TaskUsesTextOverlay(task) ? 0 : 1);
    r.SetBegPt(beg);
    r.SetEndPt(end);
    r.SetLnWidth(1);
    r.SetLnMode(4);
    r.SetLayerId(1);
    r.SetLayerName(layer);
    r.SetFillIndex(-1);
    return r;
}

ElementRec Line(PlanPoint a, PlanPoint b, int32_t colour, int32_t width, uint8_t style, std::string_view layer) {
    ElementRec r = Base(TaskLine, a, b, layer);
    r.SetLnColour(colour);
    r.SetLnWidth(width);
    r.SetLnStyle(style);
    return r;
}

// The thickness in plan units is inches times referenceZoom, wrapped as 32-bit. For example, 6
// inches at zoom 32 gives 192, and with a=(0,0), b=(100,0), side +1, the offset is (0,-192). The
// points are then (0,0), (100,0), (100,-192), (0,-192), outlining both faces.
ElementRec Wall(PlanPoint a, PlanPoint b, int32_t inches, int32_t style, int32_t colour, int32_t referenceZoom,
                int side, std::string_view layer) {
    ElementRec r = Base(TaskWall, a, b, layer);
    const auto t = static_cast<int32_t>(uint32_t(inches) * uint32_t(referenceZoom));
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len = std::hypot(dx, dy);
    PlanPoint off{};
    // With a zero-length wall there is no direction, so the offset stays (0,0) and both faces
    // coincide.
    if (len > 0) {
        // Perpendicular of a->b, turned to the left on screen for side +1.
        off = {int32_t(std::lround(dy / len * t * side)), int32_t(std::lround(-dx / len * t * side))};
    }
    r.SetPt(0, {0, 0});
    r.SetPt(1, Sub(b, a));
    r.SetPt(2, Sub(PlanPoint{WrapAdd(b.x, off.x), WrapAdd(b.y, off.y)}, a));
    r.SetPt(3, off);
    r.SetNumPts(4);
    r.SetI32(rec::WallFramingSpacing, 16);
    r.SetI32(rec::WallFramingSize, 2);
    r.SetI32(rec::WallInches, inches);
    r.SetI32(rec::WallUnits, t);
    r.SetFillIndex(style);
    r.SetFillColour(colour);
    return r;
}

ElementRec Door(PlanPoint hinge, PlanPoint otherEnd, PlanPoint swingSide, int32_t colour, std::string_view layer) {
    ElementRec r = Base(TaskDoor, hinge, otherEnd, layer);
    SetPoints(r, {hinge, otherEnd, swingSide}, hinge, 3);
    r.SetLnColour(colour);
    return r;
}

ElementRec Window(PlanPoint a, PlanPoint b, int32_t depth, int32_t outline, std::string_view layer) {
    ElementRec r = Base(TaskWindow, a, b, layer);
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    // The length is clamped to 1, so a window with a == b divides by 1 and gets a zero offset
    // instead of dividing by zero.
    const double len = std::max(std::hypot(dx, dy), 1.0);
    const PlanPoint n{int32_t(std::lround(dy / len * depth)), int32_t(std::lround(-dx / len * depth))};
    // The corners are a+n, b+n, b-n, a-n. For a=(0,0), b=(100,0) and depth 10, n=(0,-10), giving
    // (0,-10), (100,-10), (100,10), (0,10). The same four are also written to points 4 to 7, while
    // the count stays 4.
    const std::vector<PlanPoint> corners = {{WrapAdd(a.x, n.x), WrapAdd(a.y, n.y)},
                                            {WrapAdd(b.x, n.x), WrapAdd(b.y, n.y)},
                                            {WrapSub(b.x, n.x), WrapSub(b.y, n.y)},
                                            {WrapSub(a.x, n.x), WrapSub(a.y, n.y)}};
    for (int i = 0; i < 4; ++i) {
        r.SetPt(i, Sub(corners[size_t(i)], a));
        r.SetPt(i + 4, Sub(corners[size_t(i)], a));
    }
    r.SetNumPts(4);
    r.SetLnColour(outline);
    return r;
}

ElementRec Dimension(PlanPoint a, PlanPoint b, std::string_view label, int32_t endStyle, std::string_view layer) {
    ElementRec r = Base(TaskDimension, a, b, layer);
    r.SetShortString(rec::DimLabel, 20, label);
    r.SetI32(rec::DimEndStyle, endStyle);
    return r;
}

ElementRec Text(PlanPoint at, std::string_view text, int32_t size, int32_t deg, int32_t colour, std::string_view font,
                std::string_view layer) {
    // BegPt and EndPt are both the anchor. FillIndex 0 replaces Base's -1, and the background is
    // white.
    ElementRec r = Base(TaskText, at, at, layer);
    r.SetFontName(font);
    r.SetFontColour(colour);
    r.SetFontBkColour(0xFFFFFF);
    r.SetFontSize(size);
    r.SetFontDeg(deg);
    r.SetTxt(text);
    r.SetFillIndex(0);
    return r;
}

ElementRec MeasuredText(PlanPoint at, std::string_view text, int32_t size, int32_t heightPixels,
                        std::string_view layer) {
    ElementRec r = Text(at, text, size, 0, 0, "Arial", layer);
    // The height is stored negated in FillColour. Its magnitude is taken in 64 bits and capped at
    // INT32_MAX, so INT32_MIN gives -INT32_MAX rather than overflowing; 12 and -12 both give -12.
    r.SetFillColour(int32_t(-std::min<int64_t>(std::abs(int64_t(heightPixels)), INT32_MAX)));
    r.SetFillIndex(kTextHeightMarker);
    return r;
}

ElementRec Rectangle(PlanPoint a, PlanPoint b, int32_t colour, std::string_view layer) {
    ElementRec r = Corners(TaskRectangle, a, b, layer);
    r.SetLnColour(colour);
    return r;
}

ElementRec Polygon(const std::vector<PlanPoint>& points, int32_t colour, std::string_view layer) {
    // An empty list gives BegPt = EndPt = (0,0) and no points. Otherwise BegPt is the first point
    // and EndPt the last, and at most rec::PointCount points are kept.
    const PlanPoint a = points.empty() ? PlanPoint{} : points.front();
    const PlanPoint b = points.empty() ? PlanPoint{} : points.back();
    ElementRec r = Base(TaskPolygon, a, b, layer);
    SetPoints(r, points, a, rec::PointCount);
    r.SetLnColour(colour);
    return r;
}

ElementRec FilledPolygon(const std::vector<PlanPoint>& points, int32_t fillIndex, int32_t fillColour, int32_t colour,
                         std::string_view layer) {
    ElementRec r = Polygon(points, colour, layer);
    r.SetTask(TaskFilledPolygon);
    r.SetFillIndex(fillIndex);
    r.SetFillColour(fillColour);
    return r;
}

ElementRec Ellipse(PlanPoint centre, int32_t rx, int32_t ry, int32_t rotation, int32_t fillIndex, int32_t fillColour,
                   std::string_view layer) {
    // EndPt is the centre plus the radii. Point 0 holds the radii and point 1's x the rotation.
    ElementRec r = Base(TaskEllipse, centre, {WrapAdd(centre.x, rx), WrapAdd(centre.y, ry)}, layer);
    r.SetPt(0, {rx, ry});
    r.SetPt(1, {rotation, 0});
    r.SetNumPts(1);
    r.SetFillIndex(fillIndex);
    r.SetFillColour(fillColour);
    return r;
}

ElementRec Arc(PlanPoint start, PlanPoint mid, PlanPoint end, std::string_view layer) {
    // The circle through the three points gives EndPt = BegPt + diameter.
    const double ax = start.x, ay = start.y, bx = mid.x, by = mid.y, cx = end.x, cy = end.y;
    // d is zero when the three points are collinear or coincide; the diameter then stays 0 and
    // EndPt equals start. For example, start (0,0), mid (1,1), end (2,0) give d = -4 and centre
    // (1,0), so the diameter is 2 and EndPt is (2,2).
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    double diameter = 0;
    if (d != 0) {
        const double ux =
            ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
        const double uy =
            ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
        diameter = 2 * std::hypot(ax - ux, ay - uy);
    }
    const auto di = int32_t(std::lround(diameter));
    ElementRec r = Base(TaskArc, start, {WrapAdd(start.x, di), WrapAdd(start.y, di)}, layer);
    // The stored order is start, end, mid, not the argument order.
    SetPoints(r, {start, end, mid}, start, 3);
    return r;
}

ElementRec Bezier(PlanPoint start, PlanPoint c1, PlanPoint c2, PlanPoint end, std::string_view layer) {
    ElementRec r = Base(TaskBezier, start, end, layer);
    // The stored order is start, end, c1, c2, so both end points come before the control points.
    SetPoints(r, {start, end, c1, c2}, start, 4);
    return r;
}

ElementRec ScalableFilledPoly(const std::vector<PlanPoint>& points, std::string_view layer) {
    // The list must hold at least one point, since points[0] is read unchecked. Offsets from the
    // first point are taken with plain subtraction, and every point is written.
    ElementRec r = Base(TaskScalableFilledPoly, points[0], points[0], layer);
    for (size_t i = 0; i < points.size(); ++i) r.SetPt(int(i), {points[i].x - points[0].x, points[i].y - points[0].y});
    r.SetNumPts(uint8_t(points.size()));
    r.SetFillIndex(43);
    r.SetI32(318, 16);  // the pattern's first and second sizes
    r.SetI32(314, 2);
    return r;
}

ElementRec ScalablePattern(PlanPoint a, PlanPoint b, int32_t pattern, int32_t size1, int32_t size2, int32_t outline,
                           int32_t colour, std::string_view layer) {
    ElementRec r = Corners(TaskScalablePatterns, a, b, layer);
    r.SetFillIndex(pattern);
    r.SetI32(94, size1);
    r.SetI32(90, size2);
    r.SetLnColour(outline);
    r.SetFillColour(colour);
    return r;
}

ElementRec Mask(PlanPoint a, PlanPoint b, std::string_view layer) {
    return Corners(TaskHide, a, b, layer);
}

ElementRec Figure(PlanPoint at, int32_t library, int32_t figure, int32_t scaleX, int32_t scaleY, int32_t rotation,
                  std::string_view layer) {
    // Point 0 holds the library and figure numbers, point 1 the x and y scales, and point 2's x
    // the rotation.
    ElementRec r = Base(TaskFigure, at, at, layer);
    r.SetPt(0, {library, figure});
    r.SetPt(1, {scaleX, scaleY});
    r.SetPt(2, {rotation, 0});
    r.SetNumPts(3);
    return r;
}

ElementRec Image(PlanPoint a, PlanPoint b, std::string_view path, int32_t rotation, std::string_view layer) {
    ElementRec r = Base(TaskImage, a, b, layer);
    r.SetI32(rec::ImageRotation, rotation);
    r.SetTxt(path);
    return r;
}

// Each record adds exactly rec::kSize bytes after the header, so an empty element list yields the
// header record alone.
QByteArray PlanBytes(const ElementRec& header, const std::vector<ElementRec>& elements) {
    QByteArray out;
    out.reserve(qsizetype(rec::kSize * (elements.size() + 1)));
    out.append(reinterpret_cast<const char*>(header.bytes.data()), rec::kSize);
    for (const auto& e : elements) out.append(reinterpret_cast<const char*>(e.bytes.data()), rec::kSize);
    return out;
}

// Kind and FillIndex are forced to 0 after Base, whatever the task's text rule gives.
ElementRec FigureHeader(std::string_view name, int32_t width, int32_t height, std::string_view layer) {
    ElementRec r = Base(TaskUndefined, {0, 0}, {width, height}, layer);
    r.SetKind(0);
    r.SetFillIndex(0);
    r.SetTxt(name);
    return r;
}

std::vector<ElementRec> FigureLibraryRecords(int32_t number, std::string_view title, std::string_view layer,
                                             const std::vector<FigureSpec>& figures) {
    std::vector<ElementRec> out;
    // The library header is a figure header of size 0 by 0 with the library number in BegPt.x.
    ElementRec head = FigureHeader(title, 0, 0, layer);
    head.SetBegPt({number, 0});
    out.push_back(head);
    for (const FigureSpec& f : figures) {
        out.push_back(FigureHeader(f.name, f.width, f.height, layer));
        // Each element is copied and given the library's layer name, so the caller's specs are
        // left unchanged.
        for (ElementRec e : f.elements) {
            e.SetLayerName(layer);
            out.push_back(e);
        }
    }
    return out;
}

QByteArray RecordBytes(const std::vector<ElementRec>& records) {
    QByteArray out;
    out.reserve(qsizetype(rec::kSize * records.size()));
    for (const auto& r : records) out.append(reinterpret_cast<const char*>(r.bytes.data()), rec::kSize);
    return out;
}

QByteArray FigureLibraryBytes(int32_t number, std::string_view title, std::string_view layer,
                              const std::vector<FigureSpec>& figures) {
    return RecordBytes(FigureLibraryRecords(number, title, layer, figures));
}

std::vector<uint8_t> OlderRecord(const ElementRec& r) {
    std::vector<uint8_t> o(196, 0);
    // Writes v as four little-endian bytes at off.
    auto put32 = [&o](int off, int32_t v) {
        const auto u = uint32_t(v);
        for (int i = 0; i < 4; ++i) o[size_t(off + i)] = uint8_t(u >> (8 * i));
    };
    o[0] = r.Task();
    put32(4, r.BegPt().x);
    put32(8, r.BegPt().y);
    put32(12, r.EndPt().x);
    put32(16, r.EndPt().y);
    put32(20, r.LnWidth());
    o[24] = r.LnStyle();
    o[25] = r.LnMode();
    // Colours keep only their low byte in the older layout.
    o[26] = uint8_t(r.LnColour());
    o[27] = uint8_t(r.LnBkColour());
    put32(28, r.LayerId());
    std::copy_n(r.bytes.begin() + rec::LayerName, 11, o.begin() + 32);
    o[44] = uint8_t(r.FillColour());
    put32(48, r.FillIndex());
    // Text-overlay tasks and the header keep font fields and at most 100 text bytes, with the
    // length at offset 92 and the text from 93. Other tasks keep 17 points (136 bytes) and their
    // count at 192.
    if (TaskUsesTextOverlay(r.Task()) || r.Task() == TaskUndefined) {
        std::copy_n(r.bytes.begin() + rec::FontName, 21, o.begin() + 56);
        o[77] = uint8_t(r.FontColour());
        o[78] = uint8_t(r.FontBkColour());
        put32(80, r.FontSize());
        put32(84, r.FontDeg());
        std::copy_n(r.bytes.begin() + rec::FontBold, 4, o.begin() + 88);
        const std::string t = r.Txt().substr(0, 100);
        o[92] = uint8_t(t.size());
        std::copy(t.begin(), t.end(), o.begin() + 93);
    } else {
        std::copy_n(r.bytes.begin() + rec::Pts, 17 * 8, o.begin() + 56);
        o[192] = r.NumPts();
    }
    return o;
}

QByteArray OlderPlanBytes(const std::vector<ElementRec>& elements) {
    // The header uses the same BegPt and EndPt values as Header but no saved view. As
    // TaskUndefined it takes the text branch of OlderRecord, so no points would be copied.
    ElementRec h;
    h.SetTask(TaskUndefined);
    h.SetBegPt({1000000, 2000000});
    h.SetEndPt({1, 0});
    QByteArray out;
    const auto head = OlderRecord(h);
    out.append(reinterpret_cast<const char*>(head.data()), qsizetype(head.size()));
    for (const auto& e : elements) {
        const auto o = OlderRecord(e);
        out.append(reinterpret_cast<const char*>(o.data()), qsizetype(o.size()));
    }
    return out;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces path only on commit. Returning early
    // without committing discards it and leaves an existing file as it was. A short write counts
    // as failure.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes) != bytes.size()) return false;
    return f.commit();
}

bool WritePlan(const QString& path, const ElementRec& header, const std::vector<ElementRec>& elements) {
    return WriteFile(path, PlanBytes(header, elements));
}

bool WriteZip(const QString& zipPath, const std::vector<std::pair<QString, QByteArray>>& entries) {
    QFile::remove(zipPath);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const auto& [name, bytes] : entries) {
        // libzip reads the buffer at close time: give it its own copy. An
        // empty entry gets no buffer, as libzip would not free one.
        void* copy = nullptr;
        if (!bytes.isEmpty()) {
            copy = std::malloc(size_t(bytes.size()));
            if (!copy) {
                zip_discard(z);
                return false;
            }
            std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
        }
        // The last argument makes libzip free the malloc'd copy once the source is done with it;
        // with no copy there is nothing to free.
        zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), copy != nullptr);
        // When zip_file_add fails the source is still the caller's, so it is freed here.
        // zip_discard then closes without writing the archive. With ZIP_FL_OVERWRITE a repeated
        // name replaces the earlier entry.
        if (!src || zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    // The archive is written only here, so a write failure at close shows in this result.
    return zip_close(z) == 0;
}

}  // namespace krvvu::writer
