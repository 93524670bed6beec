// The outline of a turned ellipse: a closed chain of n straight segments
// between points of the ellipse, n growing with the radii so that the
// segments stay a few pixels long.
//
// n follows the radii, not the canvas, so a huge ellipse would need hundreds
// of millions of segments. Drawing only the runs of segments that can reach
// the canvas keeps the cost to what can show there, with the same pixels:
// every segment that is drawn is the segment the whole chain has, and a
// segment that is left out has no pixel on the canvas.
#pragma once

#include <cstdint>

#include "draw/canvas/Canvas.h"
#include "draw/render/WorkBudget.h"

namespace krvvu {

struct ViewState;

struct TurnedEllipse {
    DevicePoint centre;  // device units, before print scaling
    int32_t rx = 0;      // device radii, before turning
    int32_t ry = 0;
    // Whole degrees; positive angles turn the ellipse clockwise on the screen.
    int32_t degrees = 0;
};

// round((rx + ry) * pi / 2), at least 10.
int64_t TurnedEllipseSegments(const TurnedEllipse& e);

// Point i (0..n) of the chain: point n closes it on point 0 (up to
// rounding). Passed through PrintX / PrintY while printing; coordinates past
// the 32-bit range are held at its ends.
DevicePoint TurnedEllipsePoint(const ViewState& view, const TurnedEllipse& e, int64_t n, int64_t i);

enum class OutlineReach {
    Visible,  // only the runs of segments whose pen can reach the canvas's drawable area
    Whole,    // every segment
};

// Draws the chain with MoveTo and LineTo in the canvas's pen; the current
// position is left on point n either way.
//
// The dash pattern of a thin styled pen runs on from one LineTo to the next,
// so leaving a run out would move the dashes of the runs after it; for such
// pens the whole chain is drawn as long as it has at most
// kWholeStyledChainLimit segments, and past that only the visible runs, each
// starting its dashes afresh.
//
// With a budget, the chain stops at its limits (see ElementStrokes), as
// patterns and wall ornaments do: after mostWideStrokes segments of a pen
// wider than widePen, each of which can cost a good part of the canvas, and
// on a canvas that keeps every stroke after its most strokes.
void StrokeTurnedEllipse(const ViewState& view, Canvas& c, const TurnedEllipse& e,
                         OutlineReach reach = OutlineReach::Visible, const WorkBudget* budget = nullptr);

inline constexpr int64_t kWholeStyledChainLimit = 1 << 16;

}  // namespace krvvu
