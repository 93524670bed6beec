// Scaling and turning one element record about a point, kind by kind, as
// figures are placed (and measured) member by member. Both work in plan
// units on a copy the caller owns; turning may change an element's kind.
#pragma once

#include <cstdint>

#include "draw/canvas/Canvas.h"
#include "plan/ElementRec.h"

namespace krvvu {

struct DrawContext;

// One scaling job: distances from `ref` are multiplied by sx and sy and the
// result is placed around `target`.
struct ResizeRect {
    float sx = 1.0f;
    float sy = 1.0f;
    PlanPoint ref;
    PlanPoint target;
};

// Scales the element by the job.
void ScaleElement(DrawContext& ctx, ElementRec& e, const ResizeRect& job);

// Turns the element by `degrees` about `about` (positive turns clockwise on
// the screen). A rectangle becomes a polygon; a pattern area none of whose
// sides stays upright becomes a scalable filled polygon.
void RotateElement(ElementRec& e, int32_t degrees, PlanPoint about);

struct BoxSize {
    int32_t w = 0;
    int32_t h = 0;
    friend bool operator==(const BoxSize&, const BoxSize&) = default;
};
// The upright box that holds a w x h rectangle turned by the angle.
BoxSize RotatedBoxSize(int32_t w, int32_t h, int32_t degrees);

// After a text's BegPt and EndPt were scaled: its height (Fill.color) and
// point size follow the change of its width.
void FitTextToWidth(DrawContext& ctx, ElementRec& e);

// Gives the measuring canvas the text element's face, height (Fill.color) and
// styles; returns it, ready for TextExtent.
Canvas& SetMeasuringFont(Canvas& measuring, const ElementRec& e);

}  // namespace krvvu
