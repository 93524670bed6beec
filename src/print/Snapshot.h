// Printing a snapshot: a picture of the whole plan fitted to one page,
// without a scale. The picture is drawn in memory and goes to the page from
// there (no picture file in between, which another run could overwrite).
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <array>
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

// The page margins around the picture start at 20 millimetres on every side.
inline constexpr double kSnapshotMarginMm = 20.0;

// The margins of the snapshot's page in inches, in the order the margin
// form shows them. Without force, a margin narrower than the printer's
// unprintable border grows to that border, so nothing is cut off; with
// force, every margin is measured from the sheet's edge as given.
struct SnapshotMargins {
    enum Side { Left, Top, Right, Bottom };
    std::array<double, 4> inches{kSnapshotMarginMm / 25.4, kSnapshotMarginMm / 25.4, kSnapshotMarginMm / 25.4,
                                 kSnapshotMarginMm / 25.4};
    bool force = false;

    bool operator==(const SnapshotMargins&) const = default;
};

// Where the picture goes on the printer's page, in the painter's device
// pixels (measured from the printable area's corner): fitted into the room
// inside the margins with its shape kept, centred across, at the top.
QRect SnapshotPictureRect(QSize picture, const QPrinter& printer, const SnapshotMargins& margins);

// Prints one page in the printer's orientation as it stands: the picture at
// SnapshotPictureRect between a navy rule above and below. The error when
// the printer could not start.
std::optional<QString> PrintSnapshotPage(const QImage& picture, QPrinter& printer, const SnapshotMargins& margins);

// The same page turned by the picture's shape first (the command line's
// snapshot, which has no preview to turn it in).
std::optional<QString> PrintSnapshotPage(const QImage& picture, QPrinter& printer);

}  // namespace krvvu
