// Elements a hostile plan of one element (646 bytes) can hold that ask a
// drawing for millions of strokes: each spans the largest coordinates a plan
// stores, 2 * 10^8 plan units, with the finest spacing its kind has. A
// canvas of pixels draws only the few that show on it; a drawing that keeps
// every stroke (an export) would keep them all. Beside them, elements of the
// same kinds at the sizes of a real plan, which no budget may cut.
#pragma once

#include <string>
#include <vector>

#include "draw/render/WallRender.h"
#include "plan/ElementRec.h"
#include "plan/PlanWriter.h"

namespace krvvu::test {

struct NamedElement {
    std::string name;
    ElementRec rec;
};

// A wall of the style along a..b whose framing members are `spacing` inches apart.
inline ElementRec WallWithSpacing(PlanPoint a, PlanPoint b, int32_t style, int32_t spacing) {
    ElementRec e = writer::Wall(a, b, 6, style);
    e.SetI32(rec::WallFramingSpacing, spacing);
    return e;
}

inline std::vector<NamedElement> HostileElements() {
    constexpr int32_t k = kMaxCoordinate;
    return {
        // Pattern 0 (boards) of sizes 1: a board every pixel, millions of them.
        {"fine pattern", writer::ScalablePattern({-k, -k}, {k, k}, 0, 1, 1)},
        // Members every inch, a pixel apart at the export's zoom.
        {"framed wall", WallWithSpacing({-k, 0}, {k, 0}, kWallFramed, 1)},
        // An insulation arc every half thickness: every 3 pixels.
        {"insulated wall", writer::Wall({-k, 0}, {k, 0}, 6, kWallInsulated)},
        // A turned ellipse's outline: a segment every few pixels of it.
        {"turned ellipse", writer::Ellipse({0, 0}, k, k / 2, 30)},
    };
}

// Plan units of a foot at the reference zoom of USA mode (32 to the inch).
inline constexpr int32_t kPlanFoot = 12 * 32;

// The same kinds at the largest sizes real plans give them: bricks of 3 by 8
// inches (pattern 12) over a plaza 300 feet square, framing at 16 inches and
// insulation along a wall of 300 feet, an oval of 300 feet by 150.
inline std::vector<NamedElement> RealElements() {
    constexpr int32_t k = 300 * kPlanFoot;
    return {
        {"brick pattern", writer::ScalablePattern({0, 0}, {k, k}, 12, 16, 2)},
        {"framed wall", WallWithSpacing({0, 0}, {k, 0}, kWallFramed, 16)},
        {"insulated wall", writer::Wall({0, 0}, {k, 0}, 6, kWallInsulated)},
        {"turned ellipse", writer::Ellipse({k / 2, k / 2}, k / 2, k / 4, 30)},
    };
}

}  // namespace krvvu::test
