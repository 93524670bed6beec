// Drawing a plan onto a printer canvas: every element once, in file order,
// with the print factors of the context and the "Print Line Boldness"
// widening of solid lines. No printer here, only a canvas, so that the loop
// is tested on any backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace krvvu {

class Canvas;
class Plan;
struct DrawContext;

inline constexpr int kMaxLineBoldness = 10;

// The boldness a print uses: at most 10; 0 or less leaves widths alone.
int EffectiveLineBoldness(int boldness);
// The pen width a line of the given stored width and style prints with.
int32_t PrintedLineWidth(int32_t width, uint8_t style, int boldness);

// Draws the plan with `Printing` set in the context; the flag is cleared on
// the way out, also when a renderer fails (the error then goes on to the
// caller). The elements themselves are never changed: a widened line is a
// copy. Returns the arcs that could not be printed (none so far).
int RunPrintLoop(DrawContext& ctx, const Plan& plan, Canvas& c, int lineBoldness);

// The message for arcs left out of a print, or nothing when there were none.
std::optional<std::string> SkippedArcsMessage(int count);

}  // namespace krvvu
