// Zoom and scroll of the main view: the zoom steps, fitting the plan, moving
// it to the upper left, the two scroll bars with their growing ranges, the
// move-view panels, edge steps and the wheel. It keeps the scroll bars'
// model and changes the process-wide view state; the window shows the
// result through ViewHost. No widget code here, so it is tested alone.
//
// All sizes are device pixels of the plan image (on a high-density screen
// one plan pixel is one physical pixel).
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

#include "draw/render/DrawContext.h"
#include "draw/render/Extent.h"
#include "plan/ElementRec.h"
#include "plan/Plan.h"
#include "session/ZoomTable.h"

namespace krvvu {

struct Settings;

class PlanSet;
class Plan;
struct ActivePlanState;

enum class Axis { Horizontal, Vertical };
enum class Edge { Right, Left, Down, Up };
// What the person did to a scroll bar, as the bar reports it before the
// new position is taken.
enum class ScrollAction { LineBack, LineForward, PageBack, PageForward, Other };

struct ScrollAxis {
    int position = 0;
    int max = 1200;
    int smallChange = 36;
    int largeChange = 72;
};

struct ZoomButtonState {
    int downStep = kDefaultZoomStep;  // -1: none down
    bool zoomInEnabled = true;
    bool zoomOutEnabled = true;
};

// What the navigator needs from the window.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // The plan image panel's client size.
    virtual QSize ClientSize() const = 0;
    // Redraws the plan into the off-screen bitmap and shows it.
    virtual void Repaint() = 0;
    // The bars' Max and positions changed; set them without their change events.
    virtual void ScrollBarsChanged() = 0;
    // Zoom buttons, the per-pixel text.
    virtual void ZoomStateChanged() = 0;
    virtual void HighlightChanged() = 0;
    virtual void RulersChanged() {}
    // Lays the window out again so that the client size is current.
    virtual void LayOut() {}
    // The mouse in plan image coordinates, when known.
    virtual std::optional<QPoint> MousePos() const = 0;
    virtual void MoveMouseBy(int dx, int dy) = 0;
    // The view origin moved; things kept in view pixels follow it.
    virtual void ViewOriginMoved(PlanPoint /*from*/, PlanPoint /*to*/) {}
    // The shown plan's elements are about to be changed in place (moved to
    // a corner, runaway elements retired): nothing may be reading them.
    virtual void PlanAboutToChange() {}
};

class ViewNavigator {
public:
    // The bars' Max at creation.
    static constexpr int kInitialMax = 38400;
    // Edge steps want the mouse this close to the edge; edge scrolling this close.
    static constexpr int kEdgeStepZone = 10;
    static constexpr int kEdgeScrollZone = 8;

    // The navigator owns the window's view: `drawing` is the window's
    // drawing context, whose view it moves and zooms. `settings` are the
    // window's settings (the navigator reads them and keeps the mode in them).
    ViewNavigator(DrawContext& drawing, PlanSet& plans, ActivePlanState& state, ViewHost& host, Settings& settings);

    ViewState& View() { return drawing_.view; }
    const ViewState& View() const { return drawing_.view; }
    DrawContext& Drawing() { return drawing_; }
    Settings& UserSettings() { return settings_; }
    const Settings& UserSettings() const { return settings_; }

    ZoomTable& Table() { return table_; }
    const ZoomTable& Table() const { return table_; }
    // The zoom of the step last chosen.
    int32_t ZoomStepValue() const { return zoomStepValue_; }
    void SetZoomStepValue(int32_t z) { zoomStepValue_ = z; }
    const ScrollAxis& Bar(Axis a) const { return a == Axis::Horizontal ? hor_ : ver_; }
    ScrollAxis& Bar(Axis a) { return a == Axis::Horizontal ? hor_ : ver_; }
    const ZoomButtonState& ZoomButtons() const { return buttons_; }
    // The navy move-view panel, 1..16, or 0 for none.
    int HighlightedPanel() const { return highlight_; }
    QString PerPixel() const;
    void SetPlanOpen(bool open) { planOpen_ = open; }
    bool PlanOpen() const { return planOpen_; }

    // Both bars to Max 38400 and position 0, as at start-up.
    void ResetBars();
    // The bars' Max from a plan's stored scroll extent, never below the client size.
    void SetBarMaxima(int horMax, int verMax);

    void SelectStep(int s);
    void ZoomIn();
    void ZoomOut();
    void Fit();
    void UpperLeft();
    // The pixels left free above and to the left of a plan moved to the
    // upper left: the rulers' zero point, or 24 without one.
    QPoint UpperLeftMargin() const;
    // The upper-left command of the button and menu: also rulers and highlight.
    void UpperLeftCommand();
    void MoveView(PlanPoint p, bool relative);
    void RecomputeScrollRanges();
    void SetPosition(Axis a, int p);
    void ScrollBy(Axis a, int d);

    // A bar's scroll event before it takes its new position `proposed`;
    // returns the position the bar is to take.
    int ScrollActionTriggered(Axis a, ScrollAction action, int proposed, bool shift);
    // A bar's position changed by the person.
    void ScrollChanged(Axis a, int position);
    // horNegativeCMD and verNegativeCMD: shift the plan right or down.
    void ShiftButton(Axis a);

    bool EdgeStep(Edge e);
    // A mouse move over the plan image.
    void EdgeScroll(QPoint mouse, bool ctrl, bool scrollWithMouse);
    // Signed lines of one wheel event (positive: turned away from the person).
    void Wheel(int lines, bool ctrl);
    // The paging keys: a quarter of the stored scroll extent, or its ends.
    void PageVertical(bool down);
    void PageHorizontal(bool right);
    void Home();
    void End();

    void UpdateHighlight();
    void ClickPanel(int n);
    // Shows the button of zoom z down (step 5 when z is no step).
    void PressZoomButtonOf(int32_t z);
    // The zoom buttons for step s: both enabled, s down, the ends disabled.
    void SetZoomButtons(int s);

    // The zoom a plan's stored zoom gives: the reference zoom when outside the table.
    int32_t UsableZoom(int32_t stored) const;
    // The view of the active plan right after it was read: its saved zoom
    // and origin when "Use Saved Zoom And Position" is set and it carries a
    // saved view, else fitted.
    void ShowOpenedPlan();
    // The navigator owns the shown plan's view. Before another plan is shown
    // the view is parked in the plan it belongs to; showing a plan again
    // takes the view back from it (ShowParkedPlan).
    void ParkView(Plan& plan) const;
    // Shows the active plan with the view it was parked with: its drawing
    // mode (set up again when it differs), zoom, bars and origin.
    void ShowParkedPlan();

private:
    // The window's context with the settings as they are now, for measuring.
    DrawContext& Measuring();
    // The plan's extent as ComputePlanExtent measures it (with the
    // settings as they are now); one change of zoom asks for it more than
    // once, so a measure is kept while nothing it depends on has changed.
    ExtentBox MeasureExtent(Plan& plan);
    Plan& CurrentPlan();
    QSize Client() const;
    bool WholeRangeVisible() const;
    void ApplyBarPosition(Axis a, int position);
    void GrowMax(Axis a);
    void ShiftPlan(Axis a);

    DrawContext& drawing_;
    PlanSet& plans_;
    ActivePlanState& state_;
    ViewHost& host_;
    Settings& settings_;
    // The extent last measured, for the zoom step's "did it fit" test.
    ExtentBox lastExtent_;
    // The last measure and what it was measured from.
    struct KeptExtent {
        Plan::Revision plan;
        ViewState view;
        Settings settings;
        bool drawingFigure = false;
        const FigureRegistry* figures = nullptr;
        uint64_t figuresGeneration = 0;
        friend bool operator==(const KeptExtent&, const KeptExtent&) = default;
    };
    std::optional<std::pair<KeptExtent, ExtentBox>> keptExtent_;
    // Measures the plan at each new zoom without measuring again what the
    // zoom does not change, and moves it.
    PlanExtentKeeper extentKeeper_;
    ZoomTable table_;
    ScrollAxis hor_;
    ScrollAxis ver_;
    QPoint lastScrollPos_;
    ZoomButtonState buttons_;
    int32_t zoomStepValue_ = 32;
    int highlight_ = 0;
    bool planOpen_ = true;
};

// A view without a window: a fixed client size and nothing to show. The
// headless render command and tests use it.
class FixedViewHost : public ViewHost {
public:
    explicit FixedViewHost(QSize size) : size_(size) {}
    QSize ClientSize() const override { return size_; }
    void SetClientSize(QSize size) { size_ = size; }
    void Repaint() override { ++repaints_; }
    void ScrollBarsChanged() override {}
    void ZoomStateChanged() override {}
    void HighlightChanged() override {}
    std::optional<QPoint> MousePos() const override { return mouse_; }
    void MoveMouseBy(int dx, int dy) override {
        if (mouse_) *mouse_ += QPoint(dx, dy);
    }
    void SetMouse(std::optional<QPoint> p) { mouse_ = p; }
    int Repaints() const { return repaints_; }

private:
    QSize size_;
    std::optional<QPoint> mouse_;
    int repaints_ = 0;
};

}  // namespace krvvu
