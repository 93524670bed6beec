// Placing the members of a figure where a Figure element puts them: moved so
// that the figure's centre lands on the insertion point, scaled about it and
// turned about the Figure element's own point. Drawing and measuring share it.
#pragma once

#include <functional>
#include <optional>

#include "draw/view/ViewState.h"
#include "plan/ElementRec.h"

namespace krvvu {

struct LibraryFigure;
struct DrawContext;

struct FigurePlacement {
    PlanPoint insertion;  // the figure's centre lands here (plan units)
    PlanPoint turnAbout;  // the Figure element's BegPt
    float sx = 1.0f;
    float sy = 1.0f;
    int32_t angle = 0;  // degrees; 0 and 360 turn nothing
};

// A Figure element's stored scale (hundredths) as the factor it stands for.
float FigureScaleOf(int32_t hundredths);

// Moves, scales and turns one member copy (taken from `figure`); a text
// shrunk by a scale below 1 also has its point size shrunk by the larger scale.
void PlaceFigureMember(DrawContext& ctx, ElementRec& member, const LibraryFigure& figure, const FigurePlacement& p);

// A box in plan units: every coordinate of both points counts toward the
// smallest and the largest.
struct FigureBox {
    PlanPoint lo{2147483647, 2147483647};
    PlanPoint hi{0, 0};
};

// The shapes the extent code measures itself, each as a box of a placed
// member: the ellipse outline, the text box and the swept arc. A missing
// function measures BegPt and EndPt.
using FigureMemberBox = std::function<FigureBox(const ElementRec&)>;
struct FigureMemberBoxes {
    FigureMemberBox ellipse;
    FigureMemberBox text;
    FigureMemberBox arc;
};

// The box of a placed figure: every member (an end marker included) placed
// as drawing places it, with the insertion point p truncated to a multiple
// of the zoom divisor; without the scaled-library and metric factors.
FigureBox FigureExtent(DrawContext& ctx, const LibraryFigure& figure, PlanPoint p, float sx, float sy, int32_t angle,
                       const FigureMemberBoxes& boxes);

// The box of a Figure element whose library is loaded in the master list;
// nothing when the library is not loaded or the figure number is outside 0..23.
std::optional<FigureBox> FigureElementExtent(DrawContext& ctx, const ElementRec& figureElement,
                                             const FigureMemberBoxes& boxes);

}  // namespace krvvu
