/*
 * Keeps the plan view's zoom, origin and scroll bars in step with each other and with the host
 * window. The zoom and origin live in drawing_.view, and hor_ and ver_ mirror them as scroll bars.
 * MoveView is the one place the origin changes: it clamps the origin to the bar maxima and informs
 * the host. Zoom changes set zoomSetting, apply it and call RecomputeScrollRanges before moving
 * the view, because MoveView clamps to whatever maxima are current. Extent measurements are reused
 * through keptExtent_ while the plan revision, view, settings and figure state are unchanged. Bar
 * positions also choose one of sixteen highlighted panels.
 */
#include "session/ViewNavigator.h"

#include "session/DisplayCommands.h"

#include <algorithm>
#include <limits>

#include "draw/geometry/Geometry.h"
#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "draw/view/ViewState.h"
#include "plan/FigureRegistry.h"
#include "plan/PlanSet.h"
#include "session/DisplayCommands.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

// Saturates to the int32 range instead of wrapping as Wrap32 does.
int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Fitting measures texts at their unscaled size; the setting comes back
// however the fit ends.
class TextScalingOff {
public:
    // Zeroes both the stored setting and the view's own copy. The destructor restores them on
    // every exit from the fit's scope.
    TextScalingOff(ViewState& view, Settings& settings)
        : view_(view), settings_(settings), saved_(settings.textScaling), viewScaling_(view.textScaling) {
        settings_.textScaling = 0;
        view_.textScaling = 0;
    }
    ~TextScalingOff() { Restore(); }
    void Restore() {
        settings_.textScaling = saved_;
        view_.textScaling = viewScaling_;
    }
    TextScalingOff(const TextScalingOff&) = delete;
    TextScalingOff& operator=(const TextScalingOff&) = delete;

private:
    ViewState& view_;
    Settings& settings_;
    quint8 saved_;
    int32_t viewScaling_;
};

}  // namespace

ViewNavigator::ViewNavigator(DrawContext& drawing, PlanSet& plans, ActivePlanState& state, ViewHost& host,
                             Settings& settings)
    : drawing_(drawing), plans_(plans), state_(state), host_(host), settings_(settings) {
    // The host sees initial bar maxima as soon as the navigator exists.
    ResetBars();
}

DrawContext& ViewNavigator::Measuring() {
    // Measuring reads the text size settings, which the person may have
    // changed since the last measure.
    drawing_.settings = settings_;
    return drawing_;
}

ExtentBox ViewNavigator::MeasureExtent(Plan& plan) {
    DrawContext& ctx = Measuring();
    // The key covers everything a measurement reads: plan revision, view, settings, the figure
    // pointer and its generation.
    auto keyNow = [&] {
        return KeptExtent{plan.CurrentRevision(), ctx.view,    ctx.settings, ctx.drawingFigure,
                          ctx.figures,             ctx.figures ? ctx.figures->Generation() : 0};
    };
    const KeptExtent before = keyNow();
    // A matching key returns the kept extent without measuring.
    if (keptExtent_ && keptExtent_->first == before) return keptExtent_->second;
    const ExtentBox ext = extentKeeper_.Compute(ctx, plan);
    // Kept only when measuring changed nothing it depends on: no element was
    // retired (that is a change of the plan) and no figure library was
    // loaded or tried.
    if (keyNow() == before)
        keptExtent_.emplace(before, ext);
    else
        keptExtent_.reset();
    return ext;
}

Plan& ViewNavigator::CurrentPlan() {
    return plans_.ActivePlan(state_);
}

QSize ViewNavigator::Client() const {
    const QSize s = host_.ClientSize();
    // A negative client size, as a window may report while collapsed, is taken as 0.
    return {std::max(s.width(), 0), std::max(s.height(), 0)};
}

QString ViewNavigator::PerPixel() const {
    return PerPixelText(ZoomStepValue(), drawing_.view.metricMode, drawing_.view.referenceZoom);
}

void ViewNavigator::ResetBars() {
    hor_ = ScrollAxis{};
    ver_ = ScrollAxis{};
    hor_.max = ver_.max = kInitialMax;
    lastScrollPos_ = {};
    host_.ScrollBarsChanged();
}

void ViewNavigator::SetBarMaxima(int horMax, int verMax) {
    const QSize client = Client();
    // A bar's maximum never falls below the client size, and the positions are pulled down into
    // the new range.
    hor_.max = std::max(horMax, client.width());
    ver_.max = std::max(verMax, client.height());
    hor_.position = std::min(hor_.position, hor_.max);
    ver_.position = std::min(ver_.position, ver_.max);
    host_.ScrollBarsChanged();
}

int32_t ViewNavigator::UsableZoom(int32_t stored) const {
    // A stored zoom that is not in the table falls back to the reference zoom.
    return table_.Outside(stored) ? drawing_.view.referenceZoom : stored;
}

void ViewNavigator::ShowOpenedPlan() {
    Plan& plan = CurrentPlan();
    const int32_t zoom = UsableZoom(plan.zoom);
    // The saved zoom and origin are used only when the setting allows it and the plan's
    // restoreFlag is 1. Otherwise the plan is fitted.
    if (!(settings_.useSavedZoomAndPosition && plan.restoreFlag == 1)) {
        Fit();
        return;
    }
    ViewState& v = drawing_.view;
    v.zoomSetting = zoom;
    ApplyZoomSetting(drawing_.view);
    SetZoomStepValue(zoom);
    // The ranges first, so that the saved origin is not cut by the ranges
    // of the plan shown before.
    RecomputeScrollRanges();
    MoveView(plan.viewOrigin, false);
    PressZoomButtonOf(zoom);
    UpdateHighlight();
    host_.ZoomStateChanged();
}

void ViewNavigator::ParkView(Plan& plan) const {
    const ViewState& v = drawing_.view;
    // Stores everything ShowParkedPlan reads back. fitZoom holds the step value, not the divisor.
    plan.zoom = v.zoomDivisor;
    plan.viewOrigin = v.viewOrigin;
    plan.fitZoom = zoomStepValue_;
    plan.metricFlag = v.metricMode ? 1 : 0;
}

void ViewNavigator::ShowParkedPlan() {
    Plan& plan = CurrentPlan();
    if ((plan.metricFlag != 0) != drawing_.view.metricMode) {
        // The plan was left in the other drawing mode: set that mode up again.
        SetUpUnits(plan.metricFlag != 0, *this);
    }
    zoomStepValue_ = plan.fitZoom;
    const int32_t zoom = UsableZoom(plan.zoom);
    drawing_.view.zoomSetting = zoom;
    ApplyZoomSetting(drawing_.view);
    // The bars take the plan's stored extents before the move, so its origin is not cut by the
    // maxima of the plan shown before. The ranges are then recomputed from a fresh measure.
    SetBarMaxima(plan.scrollExtents[2], plan.scrollExtents[3]);
    MoveView(plan.viewOrigin, false);
    RecomputeScrollRanges();
    PressZoomButtonOf(zoom);
    UpdateHighlight();
}

void ViewNavigator::SetZoomButtons(int s) {
    buttons_.zoomInEnabled = true;
    buttons_.zoomOutEnabled = true;
    buttons_.downStep = s;
    // Step 0 disables zoom in and the last step disables zoom out, so lower steps are closer
    // views.
    if (s == 0) buttons_.zoomInEnabled = false;
    if (s == kZoomSteps - 1) buttons_.zoomOutEnabled = false;
    host_.ZoomStateChanged();
}

void ViewNavigator::PressZoomButtonOf(int32_t z) {
    const int s = table_.StepOf(z);
    // A zoom that is not in the table presses the default step's button.
    buttons_.downStep = s >= 0 ? s : kDefaultZoomStep;
    host_.ZoomStateChanged();
}

void ViewNavigator::SelectStep(int s) {
    // Out-of-range steps are ignored.
    if (s < 0 || s >= kZoomSteps) return;
    ViewState& v = drawing_.view;
    const QSize client = Client();
    const bool atOrigin = hor_.position == 0 && ver_.position == 0;
    buttons_.zoomInEnabled = true;
    // Whether the plan fitted at the old zoom, by the extent last computed.
    const ExtentBox& ext = lastExtent_;
    const bool fitted =
        PlanToDeviceValue(v, ext.maxX) <= client.width() && PlanToDeviceValue(v, ext.maxY) <= client.height();
    const int64_t z = v.zoomDivisor;
    // The client centre in plan units, kept so the new view centres on the same point. With a
    // width of 800, origin x 100 and divisor 32, centreX is 16000. At divisor 16 the new origin x
    // is 16000/16 - 400 = 600.
    const int64_t centreX = (int64_t(client.width() / 2) + v.viewOrigin.x) * z;
    const int64_t centreY = (int64_t(client.height() / 2) + v.viewOrigin.y) * z;

    SetZoomStepValue(table_.Zoom(s));
    v.zoomSetting = ZoomStepValue();
    ApplyZoomSetting(drawing_.view);

    Plan& plan = CurrentPlan();
    plan.zoom = ZoomStepValue();
    hor_.position = ver_.position = 0;
    RecomputeScrollRanges();
    host_.ZoomStateChanged();

    // A divisor of at least 1 keeps the division defined.
    const int64_t nz = std::max<int32_t>(v.zoomDivisor, 1);
    const PlanPoint origin{Clamp32(centreX / nz - client.width() / 2), Clamp32(centreY / nz - client.height() / 2)};
    // A plan that fitted before, or a view at the origin, goes to the upper left instead of
    // keeping its centre.
    if (fitted || atOrigin)
        UpperLeft();
    else
        MoveView(origin, false);

    host_.RulersChanged();
    UpdateHighlight();
    SetZoomButtons(s);
    // An empty plan is always shown from the upper left.
    if (plan.Count() == 0) UpperLeftCommand();
}

void ViewNavigator::ZoomIn() {
    // No zoom in when the divisor is not in the table or is already at step 0.
    const int i = table_.StepOf(drawing_.view.zoomDivisor);
    if (i > 0) SelectStep(i - 1);
}

void ViewNavigator::ZoomOut() {
    const int i = table_.StepOf(drawing_.view.zoomDivisor);
    if (i < 0) return;
    // At the last step the same step is selected again.
    SelectStep(std::min(i + 1, kZoomSteps - 1));
}

void ViewNavigator::Fit() {
    ViewState& v = drawing_.view;
    {
        // The inner scope restores text scaling before the ranges and the upper-left move measure
        // again.
        TextScalingOff scaling(drawing_.view, settings_);
        host_.LayOut();
        Plan& plan = CurrentPlan();
        if (plan.Count() > 0) {
            host_.PlanAboutToChange();
            const ExtentBox ext = lastExtent_ = MeasureExtent(plan);
            const QSize client = Client();
            // The plan's own size plus the margin it gets at the upper left,
            // both at the candidate zoom: where the last move left the plan
            // (a margin at the old zoom) must not change the answer.
            const double width = double(ext.maxX) - ext.minX, height = double(ext.maxY) - ext.minY;
            const QPoint margin = UpperLeftMargin();
            // Scans from step 0 and takes the first zoom at which the plan plus its margin fits. A
            // 20000-unit width at zoom 32 is 625 pixels, plus 24 is 649, which fits in 800. When
            // no step fits, or the plan is empty, the previous step value stays.
            for (int s = 0; s < kZoomSteps; ++s) {
                const double z = table_.Zoom(s);
                if (RoundInt(width / z) + margin.x() <= client.width() &&
                    RoundInt(height / z) + margin.y() <= client.height()) {
                    SetZoomStepValue(table_.Zoom(s));
                    break;
                }
            }
        }
        plan.zoom = ZoomStepValue();
        v.zoomSetting = ZoomStepValue();
        ApplyZoomSetting(drawing_.view);
    }
    RecomputeScrollRanges();
    UpperLeft();
    // A value that is not in the table presses no button and only notifies the host.
    const int s = table_.StepOf(ZoomStepValue());
    if (s >= 0)
        SetZoomButtons(s);
    else
        host_.ZoomStateChanged();
    UpdateHighlight();
    host_.RulersChanged();
}

QPoint ViewNavigator::UpperLeftMargin() const {
    const ViewState& v = drawing_.view;
    // A ruler zero below 1 gives a 24-pixel margin on that side.
    return {v.rulerZero.x < 1 ? 24 : v.rulerZero.x, v.rulerZero.y < 1 ? 24 : v.rulerZero.y};
}

void ViewNavigator::UpperLeft() {
    const ViewState& v = drawing_.view;
    const int32_t mx = UpperLeftMargin().x(), my = UpperLeftMargin().y();
    host_.PlanAboutToChange();
    Plan& plan = CurrentPlan();
    lastExtent_ = MeasureExtent(plan);
    // The pixel margin times the divisor is the plan-unit corner handed to extentKeeper_.MoveTo
    // along with the fresh extent. The view then returns to the origin.
    extentKeeper_.MoveTo(plan, lastExtent_, Wrap32(int64_t(mx) * v.zoomDivisor), Wrap32(int64_t(my) * v.zoomDivisor));
    MoveView({0, 0}, false);
}

void ViewNavigator::UpperLeftCommand() {
    UpperLeft();
    host_.RulersChanged();
    UpdateHighlight();
}

void ViewNavigator::MoveView(PlanPoint p, bool relative) {
    ViewState& v = drawing_.view;
    const PlanPoint old = v.viewOrigin;
    // A relative move adds to the old origin with Wrap32.
    PlanPoint t = relative ? PlanPoint{Wrap32(int64_t(old.x) + p.x), Wrap32(int64_t(old.y) + p.y)} : p;
    // A negative target keeps that axis's old value instead of clamping it to 0.
    if (t.x < 0) t.x = old.x;
    if (t.y < 0) t.y = old.y;
    t.x = std::min(t.x, hor_.max);
    t.y = std::min(t.y, ver_.max);
    // The host is told of both origins before the new one is stored.
    host_.ViewOriginMoved(old, t);
    v.viewOrigin = t;
    hor_.position = std::clamp(t.x, 0, hor_.max);
    ver_.position = std::clamp(t.y, 0, ver_.max);
    // The bars now stand where the view is; a later drag moves from here.
    lastScrollPos_ = {hor_.position, ver_.position};
    host_.ScrollBarsChanged();
    host_.Repaint();
}

void ViewNavigator::RecomputeScrollRanges() {
    Plan& plan = CurrentPlan();
    host_.PlanAboutToChange();
    const ExtentBox ext = lastExtent_ = MeasureExtent(plan);
    const QSize client = Client();
    int32_t right = client.width(), bottom = client.height();
    if (plan.Count() > 0 && (ext.maxX > 0 || ext.maxY > 0)) {
        const int64_t z = std::max<int32_t>(drawing_.view.zoomDivisor, 1);
        // The far edge plus the near margin, in pixels. minX 768 and maxX 20768 at divisor 32 give
        // 673, so the horizontal maximum is max(673-800, 800), which is 800.
        right = Clamp32((int64_t(ext.minX) + ext.maxX) / z);
        bottom = Clamp32((int64_t(ext.minY) + ext.maxY) / z);
    }
    plan.scrollExtents = {0, 0, right, bottom};
    hor_.max = std::max(right - client.width(), client.width());
    ver_.max = std::max(bottom - client.height(), client.height());
    hor_.position = std::min(hor_.position, hor_.max);
    ver_.position = std::min(ver_.position, ver_.max);
    host_.ScrollBarsChanged();
}

void ViewNavigator::ApplyBarPosition(Axis a, int position) {
    const PlanPoint o = drawing_.view.viewOrigin;
    if (a == Axis::Horizontal)
        MoveView({position, o.y}, false);
    else
        MoveView({o.x, position}, false);
}

void ViewNavigator::SetPosition(Axis a, int p) {
    ScrollAxis& bar = Bar(a);
    bar.position = std::clamp(p, 0, bar.max);
    ApplyBarPosition(a, bar.position);
    UpdateHighlight();
    host_.RulersChanged();
}

void ViewNavigator::ScrollBy(Axis a, int d) {
    const ScrollAxis& bar = Bar(a);
    // The sum is formed in 64 bits so a large d cannot overflow before the clamp.
    SetPosition(a, int(std::clamp<int64_t>(int64_t(bar.position) + d, 0, bar.max)));
}

void ViewNavigator::GrowMax(Axis a) {
    ScrollAxis& bar = Bar(a);
    // The grown maximum goes into scrollExtents slot 2 or 3, which the page, End and park code
    // read.
    bar.max += bar.smallChange;
    auto& ext = CurrentPlan().scrollExtents;
    ext[a == Axis::Horizontal ? 2 : 3] = bar.max;
}

void ViewNavigator::ShiftPlan(Axis a) {
    Plan& plan = CurrentPlan();
    host_.PlanAboutToChange();
    const ExtentBox ext = lastExtent_ = MeasureExtent(plan);
    if (plan.Count() == 0) return;
    // One bar step in plan units: smallChange pixels times the divisor.
    const int32_t step = Wrap32(int64_t(Bar(a).smallChange) * drawing_.view.zoomDivisor);
    // The corner moved from is measured again, as moving a plan always
    // measures it: the kept measure unless the first retired an element.
    lastExtent_ = MeasureExtent(plan);
    if (a == Axis::Horizontal)
        extentKeeper_.MoveTo(plan, lastExtent_, Wrap32(int64_t(ext.minX) + step), ext.minY);
    else
        extentKeeper_.MoveTo(plan, lastExtent_, ext.minX, Wrap32(int64_t(ext.minY) + step));
}

int ViewNavigator::ScrollActionTriggered(Axis a, ScrollAction action, int proposed, bool shift) {
    ScrollAxis& bar = Bar(a);
    const bool forward = action == ScrollAction::LineForward || action == ScrollAction::PageForward;
    // Scrolling forward at the end extends the range by one step, pins the bar there and moves the
    // view. The returned position replaces the proposed one.
    if (forward && bar.position >= bar.max) {
        GrowMax(a);
        bar.position = bar.max;
        host_.ScrollBarsChanged();
        ScrollChanged(a, bar.position);
        return bar.position;
    }
    // Shift with a line-back at 0 moves the plan itself by one step and grows the range.
    if (action == ScrollAction::LineBack && bar.position == 0 && shift) {
        ShiftPlan(a);
        GrowMax(a);
        host_.ScrollBarsChanged();
        // The position stays 0, so no change event follows: move here.
        ApplyBarPosition(a, 0);
        UpdateHighlight();
        host_.RulersChanged();
        return 0;
    }
    return proposed;
}

void ViewNavigator::ScrollChanged(Axis a, int position) {
    ScrollAxis& bar = Bar(a);
    // last aliases the matching part of lastScrollPos_, so the move is the difference from the
    // last position shown.
    int& last = a == Axis::Horizontal ? lastScrollPos_.rx() : lastScrollPos_.ry();
    bar.position = std::clamp(position, 0, bar.max);
    const int d = bar.position - last;
    if (d == 0) return;  // already shown there
    last = bar.position;
    if (a == Axis::Horizontal)
        MoveView({d, 0}, true);
    else
        MoveView({0, d}, true);
    UpdateHighlight();
    host_.RulersChanged();
}

void ViewNavigator::ShiftButton(Axis a) {
    Bar(a).position = 0;
    ShiftPlan(a);
    GrowMax(a);
    host_.ScrollBarsChanged();
    ApplyBarPosition(a, 0);
    UpdateHighlight();
    host_.RulersChanged();
}

bool ViewNavigator::EdgeStep(Edge e) {
    const std::optional<QPoint> mouse = host_.MousePos();
    if (!mouse) return false;
    const QSize client = Client();
    const bool horizontal = e == Edge::Right || e == Edge::Left;
    const Axis a = horizontal ? Axis::Horizontal : Axis::Vertical;
    const ScrollAxis& bar = Bar(a);
    int step = 0;
    if (e == Edge::Right || e == Edge::Down) {
        if (bar.position >= bar.max) return false;
        // The step never passes the bar's end.
        step = std::min(bar.smallChange, bar.max - bar.position);
        const bool nearEdge =
            horizontal ? mouse->x() > client.width() - kEdgeStepZone : mouse->y() > client.height() - kEdgeStepZone;
        if (!nearEdge) return false;
        SetPosition(a, bar.position + step);
        // The mouse moves back by the same step, so it stays over the same plan point.
        if (horizontal)
            host_.MoveMouseBy(-step, 0);
        else
            host_.MoveMouseBy(0, -step);
    } else {
        if (bar.position <= 0) return false;
        // The step never passes 0.
        step = std::min(bar.smallChange, bar.position);
        const bool nearEdge = horizontal ? mouse->x() < kEdgeStepZone : mouse->y() < kEdgeStepZone;
        if (!nearEdge) return false;
        SetPosition(a, bar.position - step);
        if (horizontal)
            host_.MoveMouseBy(step, 0);
        else
            host_.MoveMouseBy(0, step);
    }
    UpdateHighlight();
    return true;
}

void ViewNavigator::EdgeScroll(QPoint mouse, bool ctrl, bool scrollWithMouse) {
    // Runs only when the setting and Ctrl differ: setting on with Ctrl up, or off with Ctrl down.
    if (scrollWithMouse == ctrl) return;
    const QSize client = Client();
    if (mouse.x() > client.width() - kEdgeScrollZone) EdgeStep(Edge::Right);
    if (mouse.x() < kEdgeScrollZone) EdgeStep(Edge::Left);
    if (mouse.y() > client.height() - kEdgeScrollZone) EdgeStep(Edge::Down);
    if (mouse.y() < kEdgeScrollZone) EdgeStep(Edge::Up);
}

void ViewNavigator::Wheel(int lines, bool ctrl) {
    // The ruler hairs would trail behind a scrolling view.
    settings_.useRulerHairs = false;
    // Ten pixels per wheel line. Positive lines scroll up or left.
    ScrollBy(ctrl ? Axis::Horizontal : Axis::Vertical, -10 * lines);
}

void ViewNavigator::PageVertical(bool down) {
    const auto& ext = CurrentPlan().scrollExtents;
    // A page is a quarter of the recorded vertical extent.
    ScrollBy(Axis::Vertical, down ? (ext[3] - ext[1]) / 4 : (ext[1] - ext[3]) / 4);
}

void ViewNavigator::PageHorizontal(bool right) {
    const auto& ext = CurrentPlan().scrollExtents;
    ScrollBy(Axis::Horizontal, right ? (ext[2] - ext[0]) / 4 : (ext[0] - ext[2]) / 4);
}

void ViewNavigator::Home() {
    const auto ext = CurrentPlan().scrollExtents;
    // The vertical bar moves first, then the horizontal.
    SetPosition(Axis::Vertical, ext[1]);
    SetPosition(Axis::Horizontal, ext[0]);
}

void ViewNavigator::End() {
    const auto ext = CurrentPlan().scrollExtents;
    SetPosition(Axis::Vertical, ext[3]);
    SetPosition(Axis::Horizontal, ext[2]);
}

bool ViewNavigator::WholeRangeVisible() const {
    // A bar's Max never falls below the client size, and equals it for any
    // plan up to twice the view's size: a plan that shows only in part must
    // still get its panels, so Max equal to the client size does not count
    // as all visible. In practice the panels always apply.
    const QSize client = Client();
    return hor_.max < client.width() && client.height() >= ver_.max;
}

void ViewNavigator::UpdateHighlight() {
    highlight_ = 0;
    if (!WholeRangeVisible()) {
        auto cell = [](const ScrollAxis& bar) {
            // Quarters of the range: with a max of 800, q is 200. Position 150 gives 0, 200 to 400
            // give 1, 401 to 600 give 2, and above that gives 3.
            const int q = bar.max / 4;
            if (bar.position < q) return 0;
            if (bar.position <= 2 * q) return 1;
            if (bar.position <= 3 * q) return 2;
            return 3;
        };
        // Panels are numbered 1..16 row by row, and 0 means no highlight.
        highlight_ = cell(ver_) * 4 + cell(hor_) + 1;
    }
    host_.HighlightChanged();
}

void ViewNavigator::ClickPanel(int n) {
    // Ignored with no plan open or n outside 1..16.
    if (!planOpen_ || n < 1 || n > 16) return;
    if (WholeRangeVisible()) {
        highlight_ = 0;
        host_.HighlightChanged();
        return;
    }
    ViewState& v = drawing_.view;
    v.zoomSetting = ZoomStepValue();
    ApplyZoomSetting(drawing_.view);
    highlight_ = n;
    host_.HighlightChanged();
    const int column = (n - 1) % 4, row = (n - 1) / 4;
    // Panel columns and rows map to thirds of each bar's maximum: n=6 is column 1, row 1, so the
    // origin becomes (max/3, max/3), and n=16 reaches each maximum.
    const int h = hor_.max / 3, vv = ver_.max / 3;
    // The move repaints once; the repaint after it is the one that shows.
    drawing_.repaintArmed = false;
    MoveView({column * h, row * vv}, false);
    drawing_.repaintArmed = true;
    host_.Repaint();
    host_.RulersChanged();
}

}  // namespace krvvu
