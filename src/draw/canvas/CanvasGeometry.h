// Geometry shared by the canvas backends: the arcs and pies of the platform
// (a bounding box plus two radial points), Bezier flattening, and clipping of
// far-away geometry to the device before it reaches a rasteriser or a file.
#pragma once

#include <span>
#include <vector>

#include "draw/canvas/Canvas.h"

namespace krvvu {

struct PointD {
    double x = 0;
    double y = 0;
};

// An arc of the ellipse inscribed in a box, in device pixel coordinates where
// the point (x, y) is the centre of pixel (x, y): the box left..right-1 has
// its centre at (left + right - 1) / 2.
struct ArcGeometry {
    double cx = 0, cy = 0;  // centre
    double a = 0, b = 0;    // horizontal and vertical semi-axes
    double start = 0;       // direction of the start ray, radians, counter-clockwise with y up, [0, 2 pi)
    double sweep = 0;       // counter-clockwise extent, (0, 2 pi]; 2 pi when both rays are the same
    bool full = false;

    // True when the direction from the centre to (x, y) lies in [start, start + sweep).
    bool InSweep(double x, double y) const;
    // Where a ray in the given direction leaves the ellipse.
    PointD PointOnRay(double direction) const;
    // The ellipse's own parameter for a ray direction, in degrees, as
    // QPainterPath::arcTo takes its angles.
    double ParameterDegrees(double direction) const;
};

// Box in device pixels (normalised, right and bottom outside), radial points in device pixels.
ArcGeometry MakeArcGeometry(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t startX, int64_t startY,
                            int64_t endX, int64_t endY);

// The pieces of an ellipse arc that lie in a rectangle, each a polyline of
// points on the ellipse whose chords stray less than a tenth of a pixel from
// it. The ellipse has its centre and semi-axes a (horizontal) and b; its point
// at parameter t is (centre.x + a cos t, centre.y - b sin t), and the arc
// runs from the parameter `from` over `sweep` radians counter-clockwise. Made
// for curves too large for a painter path: only what is near the rectangle is
// made, so the work follows the rectangle's size, not the ellipse's.
std::vector<std::vector<PointD>> EllipseArcInRect(PointD centre, double a, double b, double from, double sweep,
                                                  double left, double top, double right, double bottom);

// Appends the points of the cubic Bezier curves (start + 3 per segment) as a
// polyline close to within a quarter pixel, without the start point and
// without repeating a point.
void FlattenBeziers(std::span<const DevicePoint> points, std::vector<DevicePoint>& out);

// Clips a closed polygon to a rectangle. Inside the rectangle its odd-even
// area is unchanged; the parts outside are replaced by runs along the border.
std::vector<PointD> ClipPolygonToRect(std::span<const PointD> polygon, double left, double top, double right,
                                      double bottom);
// Clips a segment to a rectangle; false when nothing of it is inside.
bool ClipSegmentToRect(PointD& a, PointD& b, double left, double top, double right, double bottom);

}  // namespace krvvu
