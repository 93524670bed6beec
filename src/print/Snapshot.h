// Printing a snapshot: a picture of the whole plan fitted to one page,
// without a scale. The picture is drawn in memory and goes to the page from
// there (no picture file in between, which another run could overwrite).
#pragma once

#include <QImage>
#include <QSize>
#include <optional>

class QPrinter;

namespace krvvu {

class Plan;
struct DrawContext;
struct ExtentBox;

// 1210 pixels wide; as high as the plan's shape asks, plus 10.
QSize SnapshotPictureSize(const ExtentBox& extent);

// The picture of the plan for the snapshot, at the smallest zoom step at
// which it fits (the plan moves to the upper left, as the picture export
// leaves it); null with the reason in *error.
QImage SnapshotPicture(const DrawContext& ctx, Plan& plan, QString* error);

// A picture narrower than high prints portrait, any other landscape.
bool SnapshotIsPortrait(QSize picture);

// The page margins around the picture, 20 millimetres on every side.
inline constexpr double kSnapshotMarginMm = 20.0;

// One page: the orientation by the picture's shape, the picture fitted into
// the room inside the margins (its shape kept), between a navy rule above
// and below. The error when the printer could not start.
std::optional<QString> PrintSnapshotPage(const QImage& picture, QPrinter& printer);

}  // namespace krvvu
