// Export to a picture: the whole plan drawn into a bitmap of a chosen pixel
// size, at the smallest whole zoom from the fitting zoom step on at which it
// fits, and written as BMP, GIF or JPEG (and PNG for `krvvu export`). The
// window's menu commands and `krvvu export` both end here.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace krvvu {

class Plan;
struct DrawContext;
struct ExtentBox;

enum class PictureFormat : uint8_t { Bmp, Gif, Jpeg, Png };

// "bmp", "gif", "jpg" or "png": the extension the save dialog proposes.
QString PictureExtension(PictureFormat format);

// The name the window's export writes to: the chosen name with its
// extension replaced, ".bmp", ".GIF" (upper case), ".jpg" (also for a
// ".jpeg" name) or ".png"; a name without an extension gets one.
QString PictureFileName(PictureFormat format, const QString& chosen);

// The plan's width over its height; 0 when the height is 0.
double PlanAspect(const ExtentBox& extent);

// The size form's two fields, which keep the plan's aspect: the longer side
// starts at 800 pixels, and a change of one field sets the other.
class BitmapSizeModel {
public:
    explicit BitmapSizeModel(double aspect);
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width);
    void SetHeight(int height);

private:
    double aspect_;
    int width_ = 0;
    int height_ = 0;
};

// The first zoom step at which the extent fits w x h pixels (rounding), in
// table order; 1 when none does.
int32_t FittingZoom(std::span<const int32_t> zoomSteps, const ExtentBox& extent, int width, int height);

// The largest picture written, in pixels (a side and the whole): far above
// any screen or print, and small enough to be allocated.
inline constexpr int kMaxExportSide = 32000;
inline constexpr int64_t kMaxExportPixels = 200LL * 1000 * 1000;

// Moves the plan to the upper left (it stays there, as after the window's
// move command), draws it into a width x height bitmap at the fitting zoom
// and writes it to `file` as it is named. The drawing uses a copy of the
// context, so the caller's zoom and origin are as they were whatever
// happens. The error line when nothing was written.
// The same drawing kept in memory (the format only sets where the zoom
// search starts): the picture, or a null one with the
// reason in *error.
QImage DrawPlanPicture(const DrawContext& ctx, Plan& plan, std::span<const int32_t> zoomSteps, PictureFormat format,
                       int width, int height, QString* error);
std::optional<QString> ExportPlanPicture(const DrawContext& ctx, Plan& plan, std::span<const int32_t> zoomSteps,
                                         PictureFormat format, const QString& file, int width, int height);

}  // namespace krvvu
