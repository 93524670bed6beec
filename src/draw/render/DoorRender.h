// Doors with their swing and width text, and windows. Both are drawn over the
// walls they sit in: each first paints the wall opening white.
#pragma once

#include <cstdint>

#include "draw/render/ElementCall.h"

namespace krvvu {

struct DrawContext;

// A door's directions in whole degrees, counter-clockwise from the +x axis
// with the screen's y axis pointing up (0..360).
struct DoorSwing {
    int32_t closed = 0;  // hinge toward the closed end
    int32_t open = 0;    // hinge toward the swing point: the open leaf
    int32_t behind = 0;  // the closed direction turned half a turn
    int32_t side = 0;    // the side of the opening the door opens to
    // The swing arc runs counter-clockwise from the closed end to the swing
    // point; when false, from the swing point to the closed end.
    bool arcFromClosedEnd = true;
    // No pie and no arc when the swing point lies on the line of the opening.
    bool HasArc() const { return open != closed && open != behind; }
};
DoorSwing DoorSwingOf(DevicePoint hinge, DevicePoint closedEnd, DevicePoint swingPoint);

// The door width in plan units from the stored opening, as the width text shows it.
int32_t DoorWidth(const ElementRec& e);

void DrawDoor(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);
void DrawWindow(DrawContext& ctx, Canvas& c, const ElementRec& e, const ElementCall& call);

}  // namespace krvvu
