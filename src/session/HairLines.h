// The marks that follow the mouse over the plan: a short line on each ruler
// (ruler hairs) and, when switched on, two lines across the whole plan image
// (cross-hairs). Both are drawn in a not-xor pen, so drawing a mark a second
// time takes it away again and nothing of the plan is redrawn for them.
#pragma once

#include <QSize>

#include "draw/canvas/Canvas.h"

namespace krvvu {

// Where the ruler hairs go.
struct RulerHairTargets {
    Canvas* top = nullptr;   // null while the top ruler image is not shown
    Canvas* left = nullptr;  // null while either ruler image is not shown
    int32_t leftWidth = 15;
    int32_t topHeight = 16;
    // View origin minus scroll bar position (normally 0 on both axes).
    PlanPoint shift;
};

class HairLines {
public:
    static constexpr ColourRef kDefaultColour = 0xC800C8;

    HairLines() { ResetPen(); }

    void ResetPen();
    void SavePen(const Canvas& c);
    void RestorePen(Canvas& c) const;
    void ApplyPen(Canvas& c) const;

    void SetRulers(const RulerHairTargets& t) { rulers_ = t; }
    // The plan panel's client size: the cross-hair lines run to its edges.
    void SetClientSize(QSize s) { client_ = s; }

    void DrawTopRulerHair(int32_t x);
    void DrawLeftRulerHair(int32_t y);
    // The four arms of a cross-hair at (x, y), client pixels, with the gap
    // around the cursor left empty.
    void DrawCrossHair(int32_t x, int32_t y, Canvas& c) const;
    void ShowCrossHair(int32_t x, int32_t y, Canvas& c);
    // A mouse move over the plan image.
    void Track(int32_t x, int32_t y, Canvas& c);
    // The mouse left the plan image: the cross-hair goes away.
    void Leave(Canvas& c);

    // The plan was repainted: no cross-hair is on it any more.
    void PlanCleared() { crossAbsent = true; }
    // A ruler was redrawn: its mark is gone.
    void TopRulerCleared() { topAbsent = true; }
    void LeftRulerCleared() { leftAbsent = true; }

    bool crossHairsOn = true;
    bool rememberedCrossHairs = true;
    bool rulerHairsOn = true;
    CanvasPen hairPen;
    CanvasPen savedPen;
    bool crossAbsent = true;
    bool topAbsent = true;
    bool leftAbsent = true;
    PlanPoint lastCross;
    PlanPoint lastRuler;
    int32_t gap = 20;

private:
    void Line(Canvas& c, PlanPoint from, PlanPoint to) const;

    RulerHairTargets rulers_;
    QSize client_;
};

}  // namespace krvvu
