// The element builder of the DOS conversion: one element record from a
// prepared DOS record, with the defaults of elements the system creates and
// the settings of each kind, added to the plan unless it is degenerate.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace krvvu {

class Plan;
struct PlanReadEnv;

// A point in scaled DOS units. 64 bits wide so that numbers taken from texts
// cannot wrap before the builder sees them.
struct DosPoint {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const DosPoint&, const DosPoint&) = default;
};

struct DosBuild {
    int32_t zoomDivisor = 32;          // plan units per scaled DOS unit
    int32_t referenceZoom = 32;        // the reader's: 32 USA, 25 metric
    const PlanReadEnv* env = nullptr;  // texts are measured as the reader measures them
};

// Builds one element of `task` from the scaled points and appends it to the
// plan, entering "Base Layer" in its layer table. Nothing is added for task
// 16, for an element that fails the degenerate test, and for one whose
// coordinates lie outside the range the reader accepts once multiplied by the
// zoom divisor. `points` are absolute for the point-list kinds, offsets from
// beg for doors and the library, figure, scale and angle values for figures.
// True when the element was added.
bool BuildElement(Plan& plan, const DosBuild& build, uint8_t task, DosPoint beg, DosPoint end, int32_t style,
                  std::string_view text, std::span<const DosPoint> points);

}  // namespace krvvu
