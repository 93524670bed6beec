// The drawing of a recorded canvas as DXF entities: one table of how each
// canvas call becomes entities (lines, polylines, splines, circles,
// ellipses, arcs, points, hatches, multi-line texts), with y mirrored so the
// plan stands upright in DXF's y-up system, and the cut-away of opaque
// rectangles. Kept apart from the file writer so that the mapping can be
// tested on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/canvas/RecordingCanvas.h"

namespace krvvu {

enum class DxfKind : uint8_t { Line, LwPolyline, Spline, Circle, Ellipse, Arc, Point, Hatch, MText };

// Line types of the pen styles, in the order of the LTYPE table after
// "Continuous".
enum class DxfLineType : uint8_t { Continuous, Dash, Dot, DashDot, DashDotDot };

enum class DxfHatchPattern : uint8_t { Solid, Ansi31, Net };

struct DxfPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const DxfPoint&, const DxfPoint&) = default;
};

struct DxfEntity {
    DxfKind kind = DxfKind::Line;
    int layer = 0;         // index into the writer's layer list
    ColourRef colour = 0;  // 0x00BBGGRR
    DxfLineType lineType = DxfLineType::Continuous;
    // Line: from, to. LwPolyline: vertices. Spline: control points of the
    // cubic Bezier segments (start + 3 per segment). Point, MText: the point.
    std::vector<DxfPoint> points;
    bool closed = false;  // LwPolyline
    // Circle, Arc, Ellipse.
    DxfPoint centre;
    double radius = 0;   // Circle, Arc
    DxfPoint majorAxis;  // Ellipse: the major axis's end, relative to the centre
    double ratio = 1;    // Ellipse: minor / major
    double start = 0;    // Arc: degrees; Ellipse: parameter, radians
    double end = 0;      // as start; counter-clockwise from start
    // Hatch: boundary loops (each closed, odd-even), pattern, its angle in
    // degrees and the distance between its lines in drawing units.
    std::vector<std::vector<DxfPoint>> loops;
    DxfHatchPattern pattern = DxfHatchPattern::Solid;
    double patternAngle = 0;
    double patternSpacing = 0;
    // MText: the text (Latin-1, unformatted), its font, height (of capital
    // letters, drawing units) and direction in degrees; the text's top-left
    // corner is points[0].
    std::string text;
    std::string font;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    double height = 0;
    double angle = 0;
};

// Turns the records of a display list into entities on the given layer,
// appended to `out`. Device points (x, y) become (x, yOrigin - y). With
// cutAway, a solid fill in white (the background's colour) is opaque: when
// its area is convex (a rectangle, a four-point polygon, a filled rectangle,
// an ellipse, a pie of at most half a turn) it cuts what lies under it out
// of the entities this call added before it (see CutAway); either way it
// is dropped, and so is its outline when that is white too.
void AppendDxfEntities(const DisplayList& list, int layer, double yOrigin, bool cutAway, std::vector<DxfEntity>& out);

// Cuts the convex quadrilateral `quad` out of entities[from..]: lines and
// polylines lose the parts inside it (a closed polyline opens where it is
// cut); any other entity that lies wholly inside is removed; entities only
// partly inside keep their shape. A quadrilateral that is not convex cuts
// nothing and returns false.
bool CutAway(std::vector<DxfEntity>& entities, size_t from, const std::vector<DxfPoint>& quad);

// The character height of a canvas font in device units (the em height,
// before capitals are measured): from its height or point size.
double FontEmHeight(const CanvasFont& f, int fontDpi = 96);
// Height of capital letters as a share of the em height (Arial and its
// Liberation twin).
inline constexpr double kCapHeightPerEm = 0.716;

}  // namespace krvvu
