#include "draw/render/CurveOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw/geometry/Geometry.h"
#include "draw/render/ElementStrokes.h"
#include "draw/view/ViewState.h"

namespace krvvu {

namespace {

constexpr double kPi = std::numbers::pi;

// Segments drawn without looking further once their run can reach the canvas.
constexpr int64_t kLeafSegments = 32;

int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool StyledThinPen(const CanvasPen& pen) {
    const bool dashed = pen.style == PenStyle::Dash || pen.style == PenStyle::Dot || pen.style == PenStyle::DashDot ||
                        pen.style == PenStyle::DashDotDot;
    return dashed && pen.width <= 1;
}

// How far outside a segment's end points its pen may put pixels.
double PenReach(const CanvasPen& pen) {
    const int64_t w = std::clamp<int64_t>(pen.width, 1, int64_t(1) << 16);
    return double(w / 2 + 3);
}

class ChainStroker {
public:
    ChainStroker(const ViewState& view, Canvas& c, const TurnedEllipse& e, int64_t n, const WorkBudget* budget)
        : view_(view), c_(c), e_(e), n_(n), strokes_(budget ? ElementStrokes(*budget, c) : ElementStrokes()) {
        const CanvasRect clip = c.ClipBox();
        left_ = clip.left, top_ = clip.top, right_ = clip.right, bottom_ = clip.bottom;
        radius_ = std::max(std::fabs(double(e.rx)), std::fabs(double(e.ry)));
        scale_ = 1;
        if (view.printing)
            scale_ = std::max({1.0, std::fabs(double(view.printScaleX)), std::fabs(double(view.printScaleY))});
        reach_ = PenReach(c.Pen());
    }

    void Whole() {
        DevicePoint from = Point(0);
        for (int64_t i = 1; i <= n_ && !strokes_.Spent(); ++i) {
            const DevicePoint to = Point(i);
            Segment(i, from, to);
            from = to;
        }
        Finish(from);
    }

    void Visible() {
        const DevicePoint first = Point(0), last = Point(n_);
        Run(0, n_, first, last);
        Finish(last);
    }

private:
    DevicePoint Point(int64_t i) const { return TurnedEllipsePoint(view_, e_, n_, i); }

    // Points i0..i1 lie on the ellipse between the parameters of i0 and i1,
    // and the ellipse moves at most `radius_` per unit of parameter, so every
    // point of the run (and every segment between them) lies within half the
    // run's length of one of its two end points, plus rounding and scaling.
    bool MayShow(int64_t i0, int64_t i1, DevicePoint a, DevicePoint b) const {
        const double dt = 2 * kPi / double(n_) * double(i1 - i0);
        const double d = scale_ * (radius_ * dt / 2 + 2) + 2 + reach_;
        const double l = std::min(a.x, b.x) - d, r = std::max(a.x, b.x) + d;
        const double t = std::min(a.y, b.y) - d, bo = std::max(a.y, b.y) + d;
        return r >= left_ && l < right_ && bo >= top_ && t < bottom_;
    }

    void Run(int64_t i0, int64_t i1, DevicePoint a, DevicePoint b) {
        if (strokes_.Spent() || !MayShow(i0, i1, a, b)) return;
        if (i1 - i0 <= kLeafSegments) {
            DevicePoint from = a;
            for (int64_t i = i0 + 1; i <= i1; ++i) {
                const DevicePoint to = i == i1 ? b : Point(i);
                Segment(i, from, to);
                from = to;
            }
            return;
        }
        const int64_t mid = i0 + (i1 - i0) / 2;
        const DevicePoint m = Point(mid);
        Run(i0, mid, a, m);
        Run(mid, i1, m, b);
    }

    // Segment i runs from point i - 1 to point i.
    void Segment(int64_t i, DevicePoint from, DevicePoint to) {
        if (strokes_.Spent()) return;
        if (at_ != i - 1) c_.MoveTo(from);
        c_.LineTo(to);
        strokes_.Drawn(c_);
        at_ = i;
    }

    void Finish(DevicePoint last) {
        if (at_ != n_) c_.MoveTo(last);
    }

    const ViewState& view_;
    Canvas& c_;
    const TurnedEllipse& e_;
    const int64_t n_;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    double radius_ = 0, scale_ = 1, reach_ = 0;
    int64_t at_ = -1;  // index of the point at the current position, -1 before the first
    ElementStrokes strokes_;
};

}  // namespace

int64_t TurnedEllipseSegments(const TurnedEllipse& e) {
    const int64_t n = RoundInt((double(e.rx) + double(e.ry)) * kPi / 2);
    return std::max<int64_t>(n, 10);
}

DevicePoint TurnedEllipsePoint(const ViewState& view, const TurnedEllipse& e, int64_t n, int64_t i) {
    const double th = (360.0 - double(e.degrees)) * kPi / 180;
    const double cosTh = std::cos(th), sinTh = std::sin(th);
    const double t = (2 * kPi / double(n)) * double(i);
    const double u = e.rx * std::cos(t), w = e.ry * std::sin(t);
    const int32_t x = Clamp32(int64_t(e.centre.x) + RoundInt(cosTh * u + sinTh * w));
    const int32_t y = Clamp32(int64_t(e.centre.y) + RoundInt(-sinTh * u + cosTh * w));
    return {PrintX(view, x), PrintY(view, y)};
}

void StrokeTurnedEllipse(const ViewState& view, Canvas& c, const TurnedEllipse& e, OutlineReach reach,
                         const WorkBudget* budget) {
    const int64_t n = TurnedEllipseSegments(e);
    ChainStroker stroker(view, c, e, n, budget);
    if (reach == OutlineReach::Whole || (StyledThinPen(c.Pen()) && n <= kWholeStyledChainLimit))
        stroker.Whole();
    else
        stroker.Visible();
}

}  // namespace krvvu
