// A small picture of a whole plan, as file managers show for a plan file.
#pragma once

#include <QImage>

namespace krvvu {

class Plan;
struct DrawContext;

// The largest preview side drawn; file managers ask for 128 to 1024.
inline constexpr int kMaxThumbnailSide = 4096;

// The whole plan drawn at the smallest whole zoom at which it fits a square
// of `size` pixels less a thin margin; the picture is cut to the plan's
// aspect, so its longer side is about `size`. A plan with nothing to
// measure gives a blank square. The drawing uses a copy of the context and
// does not move the plan; only runaway elements are retired, as fitting the
// view does. `size` is clamped to 1..kMaxThumbnailSide.
QImage DrawPlanThumbnail(const DrawContext& ctx, Plan& plan, int size);

// The plain picture shown for a plan too large or too slow to draw: a sheet
// with a folded corner and a few grey lines, `size` pixels square.
QImage PlaceholderThumbnail(int size);

}  // namespace krvvu
