#include "draw/render/ImageRender.h"

#include "draw/geometry/Geometry.h"
#include "draw/metafile/PictureLimits.h"
#include "draw/picture/Picture.h"
#include "draw/picture/PictureCache.h"
#include "draw/picture/PictureTurn.h"
#include "draw/render/DrawContext.h"
#include "draw/render/PictureWork.h"
#include "draw/view/ViewState.h"
#include "plan/FileUtil.h"
#include "plan/Prompter.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

// Where the picture's unscaled size is kept: in the tail of the path field,
// which a path leaves free.
constexpr int kWidthAt = 314;
constexpr int kHeightAt = 318;

bool IsRightAngle(int32_t a) {
    return a == 0 || a == 90 || a == 180 || a == 270 || a == 360;
}

// Takes the cross-hair off the view for the drawing and puts it back after,
// also when the drawing fails.
class CrossHairOff {
public:
    explicit CrossHairOff(const PictureServices* services) : services_(services) { Toggle(); }
    ~CrossHairOff() { Toggle(); }
    CrossHairOff(const CrossHairOff&) = delete;
    CrossHairOff& operator=(const CrossHairOff&) = delete;

private:
    void Toggle() {
        if (services_ && services_->toggleCrossHair) services_->toggleCrossHair();
    }
    const PictureServices* services_;
};

// A picture past what the drawing's pictures may use is drawn as a missing
// one, and the person is told once a drawing.
void LeaveOut(const DrawContext& ctx, PictureWork& work) {
    if (work.toldLeftOut) return;
    work.toldLeftOut = true;
    const PictureServices* services = ctx.pictureServices;
    if (services && services->prompter)
        services->prompter->Ask(MsgKind::Warning,
                                QStringLiteral("Some pictures are not shown: together the plan's pictures need more "
                                               "memory or time than one drawing may use."),
                                BtnOk);
}

// A turned copy is made pixels too, taken from the drawing's allowance.
// A turn too large for any picture is left to TurnPicture, which asks.
bool TurnAllowed(const Bitmap& picture, int32_t degrees, PictureWork& work) {
    const CanvasSize turned = TurnedSize(picture.Width(), picture.Height(), degrees);
    if (!PictureSizeAllowed(turned.cx, turned.cy)) return true;
    const int64_t pixels = int64_t(turned.cx) * turned.cy;
    if (pixels > work.left.pixels) return false;
    work.left.pixels -= pixels;
    return true;
}

}  // namespace

std::array<DevicePoint, 4> PictureCorners(ViewState& view, const ElementRec& e) {
    std::array<DevicePoint, 4> q{};
    if (e.Task() != TaskImage) return q;
    const int32_t bx = PlanToDeviceValue(view, e.BegPt().x), by = PlanToDeviceValue(view, e.BegPt().y);
    const int32_t ex = PlanToDeviceValue(view, e.EndPt().x), ey = PlanToDeviceValue(view, e.EndPt().y);
    const DevicePoint c{Wrap32(bx + (int64_t(ex) - bx) / 2), Wrap32(by + (int64_t(ey) - by) / 2)};
    // The scale is a 32-bit float, as the drawing program keeps it.
    const double fx = float(e.Pt(1).x * 0.01), fy = float(e.Pt(1).y * 0.01);
    const int32_t hw = RoundInt(PlanToDeviceValue(view, e.I32(kWidthAt)) * 0.5);
    const int32_t hh = RoundInt(PlanToDeviceValue(view, e.I32(kHeightAt)) * 0.5);
    const int32_t left = RoundInt(c.x - fx * hw), top = RoundInt(c.y - fy * hh);
    const int32_t right = RoundInt(fx * hw + c.x), bottom = RoundInt(fy * hh + c.y);
    q = {DevicePoint{left, top}, DevicePoint{right, top}, DevicePoint{right, bottom}, DevicePoint{left, bottom}};
    const int32_t a = e.I32(rec::ImageRotation);
    if (a != 0 && a != 180)
        for (DevicePoint& p : q) p = PointAdd(RotatePoint(PointSub(p, c), a), c);
    return q;
}

void DrawImageElement(DrawContext& ctx, Canvas& c, const ElementRec& element, const ElementCall& call) {
    const ElementRec e = element;
    const bool keep = ctx.settings.keepBitmapImagesInMemory;
    const QString path = PicturePathOf(e);
    if (!keep && !IsRegularFile(path)) return;
    const PictureWorkScope drawing(ctx);
    PictureWork& work = *ctx.pictureWork;
    CrossHairOff crossHair(ctx.pictureServices);

    Bitmap working;
    if (keep) {
        // Kept pictures were decoded (and paid for) when the plan was read.
        const PictureCache* cache = ctx.pictures;
        const int32_t slot = e.I32(rec::ImageSlot);
        if (cache && cache->ValidSlot(slot)) working = cache->At(slot);
    } else {
        const LoadedPicture loaded = work.files.Load(path, work.left);
        if (loaded.overAllowance) {
            LeaveOut(ctx, work);
            return;
        }
        working = loaded.bitmap;
    }
    const int32_t a = e.I32(rec::ImageRotation);
    Bitmap drawn;
    if (a == 0 || a == 360) {
        drawn = working;
    } else if (!working.IsNull()) {
        if (!TurnAllowed(working, a, work)) {
            LeaveOut(ctx, work);
            return;
        }
        TurnPicture(working, drawn, kTurnFillColour, a, ctx.pictureServices);
    }
    working = Bitmap{};
    // Nothing to draw: the element ends here, without its highlight.
    if (drawn.IsNull()) return;

    CanvasRect box{call.b.x, call.b.y, call.e.x, call.e.y};
    if (ctx.view.printing) {
        const DevicePoint tl = PrintPoint(ctx.view, {box.left, box.top}),
                          br = PrintPoint(ctx.view, {box.right, box.bottom});
        box = {tl.x, tl.y, br.x, br.y};
    }
    // A turned picture leaves the plan visible in its filled corners.
    if (IsRightAngle(a))
        c.StretchDraw(box, drawn);
    else
        c.StretchDrawTransparent(box, drawn);

    if (call.highlight) {
        c.SetPenColour(kHighlightColour);
        if (a != 0 && a != 180) {
            const auto corners = PictureCorners(ctx.view, e);
            c.Polygon(corners);
        } else {
            c.Rectangle(box);
        }
    }
}

}  // namespace krvvu
