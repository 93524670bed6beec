// Turning a picture by any angle, and what the picture code needs from the
// viewer to do it: somewhere to ask its question and a way to take the
// cross-hair off the view while a picture is drawn.
#pragma once

#include <functional>

#include "draw/canvas/Bitmap.h"
#include "draw/canvas/Canvas.h"
#include "plan/ElementRec.h"

namespace krvvu {

class Prompter;

// What pictures may ask of the program around them; set by the viewer, all
// empty by default. With no prompter a failed turn
// takes the answer that changes nothing (go on without the picture).
struct PictureServices {
    Prompter* prompter = nullptr;
    // Called for the answer Abort to the turning question: the viewer ends
    // the program in its own orderly way. Without it Abort goes on like Yes;
    // drawing code never ends the process itself.
    std::function<void()> endProgram;
    // Redraws the cross-hair at its last position in exclusive-or, which
    // takes it off the view and, called again, puts it back.
    std::function<void()> toggleCrossHair;
};

// The colour of the corners a turn uncovers: (204, 255, 255).
inline constexpr ColourRef kTurnFillColour = 0x00FFFFCC;

// The size of the upright box of a width x height picture turned by
// `degrees`, as TurnPicture makes it; (0, 0) for an angle that is no number.
CanvasSize TurnedSize(int width, int height, double degrees);

// Puts the source turned by `degrees` into target: the upright box of the
// turned picture, the uncovered corners in the fill colour. The sense is
// that of RotatePoint: clockwise on the screen for positive angles. A null
// source gives a null target. When the turn fails (a result too large to
// make) the person is asked "Error rotating image: ...", "Continue?"; the
// target is left null either way and false is returned.
bool TurnPicture(const Bitmap& source, Bitmap& target, ColourRef fill, double degrees,
                 const PictureServices* services = nullptr);

}  // namespace krvvu
