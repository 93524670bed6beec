#include "draw/render/Extent.h"

#include "draw/render/DrawContext.h"
#include "plan/FigureRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "draw/canvas/CanvasGeometry.h"
#include "draw/canvas/RasterCanvas.h"
#include "draw/geometry/Geometry.h"
#include "draw/render/ArcGeometry.h"
#include "draw/render/DrawContext.h"
#include "draw/render/FigurePlace.h"
#include "draw/render/PrintedTextRule.h"
#include "draw/render/TwoHalves.h"
#include "draw/view/ViewState.h"
#include "plan/FigureRegistry.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr double kPi = std::numbers::pi;

int32_t Hold32(int64_t v) {
    return int32_t(std::clamp(v, kMin32, kMax32));
}

// Round half to even into 64 bits (as RoundInt does); every value rounded
// here is far inside the 64-bit range (sums of a few 32-bit values).
int64_t Round64(double v) {
    return int64_t(std::rint(v));
}

struct P64 {
    int64_t x = 0;
    int64_t y = 0;
};

P64 Sum(PlanPoint a, PlanPoint b) {
    return {int64_t(a.x) + b.x, int64_t(a.y) + b.y};
}

// A direction's cosine and sine, worked out once for the points that share it.
struct Direction {
    double cos, sin;
    static Direction Of(double angle) { return {std::cos(angle), std::sin(angle)}; }
};

// PolarPoint without the 32-bit wrap.
P64 Polar(P64 p, Direction a, double d) {
    return {p.x + Round64(a.cos * d), p.y + Round64(-a.sin * d)};
}

// Smallest and largest coordinates of the points added. It starts either
// empty or, as the outlines do, at lo = (2147483647, 2147483647) and
// hi = (0, 0).
struct Bounds {
    int64_t loX, loY, hiX, hiY;
    bool any = false;

    static Bounds Empty() { return {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN, false}; }
    static Bounds Outline() { return {kMax32, kMax32, 0, 0, true}; }
    void Add(P64 p) {
        loX = std::min(loX, p.x), loY = std::min(loY, p.y);
        hiX = std::max(hiX, p.x), hiY = std::max(hiY, p.y);
        any = true;
    }
    // Takes in the points another Bounds holds.
    void Join(const Bounds& b) {
        loX = std::min(loX, b.loX), loY = std::min(loY, b.loY);
        hiX = std::max(hiX, b.hiX), hiY = std::max(hiY, b.hiY);
        any = any || b.any;
    }
    ElementBox Box() const { return {{Hold32(loX), Hold32(loY)}, {Hold32(hiX), Hold32(hiY)}}; }
};

std::optional<ElementBox> PointsBox(const ElementRec& e, int count) {
    Bounds b = Bounds::Empty();
    for (int i = 0; i < count; ++i) b.Add(Sum(e.BegPt(), e.Pt(i)));
    if (!b.any) return std::nullopt;
    return b.Box();
}

// ---- The ellipse outline ----

// The outline is sampled at t = (2 pi / n) i, i = 1..n, n = round((rx + ry)
// pi / 2). Each coordinate of a sample is A cos(t - phi) for an amplitude A
// and phase phi of its own, so its largest value falls on the sample nearest
// phi and its smallest on the one nearest phi + pi. An ellipse of more than
// a few dozen samples is therefore sampled only around those four places,
// with enough samples on either side that no sample further away can round
// to a larger value: a circle of radius 10^8 takes a few dozen samples in
// place of 3 * 10^8, with the same box.
constexpr int64_t kSampleEveryPointUpTo = 64;
constexpr int64_t kAroundExtreme = 2;

struct EllipseSamples {
    double rx, ry, ct, st, dt;
    int64_t n;

    PointD Raw(int64_t i) const {
        const double t = dt * double(i);
        const double u = rx * std::cos(t), w = ry * std::sin(t);
        return {u * ct + w * st, u * st - w * ct};
    }
    // Sample numbers wrap around the outline.
    int64_t Wrap(int64_t i) const { return ((i - 1) % n + n) % n + 1; }
};

// The largest (sign 1) or smallest (sign -1) unrounded value of one
// coordinate over all samples, as far as rounding can tell them apart.
double SampledExtreme(const EllipseSamples& s, bool y, double amplitude, double phase, int sign) {
    auto value = [&](int64_t i) {
        const PointD p = s.Raw(s.Wrap(i));
        return double(sign) * (y ? p.y : p.x);
    };
    // A bound on the rounding error of one sample's value.
    const double noise = 2e-15 * (std::abs(s.rx) + std::abs(s.ry));
    // Every sample's value is below one half: all of them round to 0.
    if (amplitude + noise < 0.5) return value(1) * sign;
    const double target = sign > 0 ? phase : phase + kPi;
    const int64_t centre = Round64(target / s.dt);
    auto best = [&](int64_t reach) {
        double v = -std::numeric_limits<double>::infinity();
        for (int64_t k = -reach; k <= reach; ++k) v = std::max(v, value(centre + k));
        return v;
    };
    double v = best(kAroundExtreme);
    // Samples outside the window fall short of the nearest one by at least
    // drop; when that does not outweigh the noise, a larger value beyond it
    // can only matter if a rounding boundary lies within the noise.
    const double a = 0.5 * s.dt, b = (double(kAroundExtreme) - 0.5) * s.dt;
    const double drop = amplitude * 2 * std::sin((a + b) / 2) * std::sin((b - a) / 2);
    const double boundary = std::floor(v) + 0.5;
    if (drop < 2 * noise && std::abs(v - boundary) <= 2 * noise) {
        const double reach = std::sqrt(4 * noise / (amplitude * s.dt * s.dt)) + 2;
        v = best(std::min<int64_t>(int64_t(reach), s.n / 2 + 1));
    }
    return double(sign) * v;
}

// The outline's smallest and largest sample offsets from the centre: a
// function of the radii and the turn alone.
struct OutlineOffsets {
    int64_t loX, loY, hiX, hiY;
};

OutlineOffsets MeasureOutlineOffsets(int32_t rx, int32_t ry, int32_t turn) {
    EllipseSamples s;
    s.rx = rx, s.ry = ry;
    const double theta = DegToRad(360.0 - double(turn));
    s.ct = std::cos(theta), s.st = std::sin(theta);
    s.n = std::max<int64_t>(Round64((s.rx + s.ry) * kPi / 2), 10);
    s.dt = 2 * kPi / double(s.n);
    Bounds b = Bounds::Empty();
    auto add = [&](double dx, double dy) { b.Add({Round64(dx), Round64(dy)}); };
    if (s.n <= kSampleEveryPointUpTo) {
        for (int64_t i = 1; i <= s.n; ++i) {
            const PointD p = s.Raw(i);
            add(p.x, p.y);
        }
    } else {
        // x = A cos(t - phiX) with A cos phiX = rx ct, A sin phiX = ry st;
        // y = B cos(t - phiY) with B cos phiY = rx st, B sin phiY = -ry ct.
        const double ampX = std::hypot(s.rx * s.ct, s.ry * s.st), phiX = std::atan2(s.ry * s.st, s.rx * s.ct);
        const double ampY = std::hypot(s.rx * s.st, s.ry * s.ct), phiY = std::atan2(-s.ry * s.ct, s.rx * s.st);
        add(SampledExtreme(s, false, ampX, phiX, 1), SampledExtreme(s, true, ampY, phiY, 1));
        add(SampledExtreme(s, false, ampX, phiX, -1), SampledExtreme(s, true, ampY, phiY, -1));
    }
    return {b.loX, b.loY, b.hiX, b.hiY};
}

// Plans repeat a few ellipse shapes many times (fixtures, symbols), and
// sampling one costs a few dozen sines: each thread remembers the offsets
// of the shapes it measured last, one per slot of a small table.
OutlineOffsets OutlineOffsetsOf(int32_t rx, int32_t ry, int32_t turn) {
    struct Slot {
        int32_t rx = 0, ry = 0, turn = 0;
        bool used = false;
        OutlineOffsets offsets{};
    };
    constexpr size_t kSlots = 256;
    thread_local std::array<Slot, kSlots> table;
    const uint64_t h = (uint64_t(uint32_t(rx)) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(uint32_t(ry)) * 0xC2B2AE3D27D4EB4Full) ^
                       (uint64_t(uint32_t(turn)) * 0x165667B19E3779F9ull);
    Slot& slot = table[size_t(h >> 56) % kSlots];
    if (!slot.used || slot.rx != rx || slot.ry != ry || slot.turn != turn) {
        slot = {rx, ry, turn, true, MeasureOutlineOffsets(rx, ry, turn)};
    }
    return slot.offsets;
}

}  // namespace

ElementBox EllipseOutlineBox(const ElementRec& e) {
    const PlanPoint c = e.BegPt();
    const OutlineOffsets o = OutlineOffsetsOf(e.Pt(0).x, e.Pt(0).y, e.Pt(1).x);
    // Every sample is the centre plus its offset, so the samples' box is the
    // centre plus the offsets' box.
    Bounds b = Bounds::Outline();
    b.Add({c.x + o.loX, c.y + o.loY});
    b.Add({c.x + o.hiX, c.y + o.hiY});
    return b.Box();
}

ElementBox ArcBox(const ElementRec& e) {
    // A fresh calculator: an arc without a circle keeps its zeros and
    // measures as its BegPt.
    ArcCalculator calc;
    SolveThreePointArc(calc, e.Pt(0), e.Pt(1), e.Pt(2));
    const int64_t start = calc.startAngle;
    int64_t end = calc.endAngle;
    if (start > end) end += 360;
    // The sweep is sampled every 10 degrees with 1 / 57.3 for pi / 180, as
    // the drawing program measures it. The upper corner starts at BegPt; the
    // lower one at the first sample (see Extent.h).
    constexpr double k = 0.017452006980802792;
    Bounds b{INT64_MAX, INT64_MAX, 0, 0, true};
    const double r = calc.radius;
    for (int64_t a = start; a <= end; a += 10) {
        const int64_t turn = a > 360 ? a - 360 : a < 0 ? a + 360 : a;
        b.Add({calc.centreX + Round64(std::cos(double(turn) * k) * r),
               calc.centreY - Round64(std::sin(double(turn) * k) * r)});
    }
    const PlanPoint at = e.BegPt();
    b.loX += at.x, b.hiX += at.x, b.loY += at.y, b.hiY += at.y;
    return b.Box();
}

namespace {

CanvasFont MeasuringFontOf(const ElementRec& e) {
    // A fresh font each time, so no earlier text's size carries over.
    CanvasFont f;
    f.face = e.FontName();
    f.height = e.FillColour();
    f.bold = e.FontBold();
    f.italic = e.FontItalic();
    f.underline = e.FontUnderline();
    f.strikeOut = e.FontStrikeout();
    return f;
}

}  // namespace

void SetTextMeasuringFont(Canvas& c, const ElementRec& e) {
    c.SetFont(MeasuringFontOf(e));
}

ElementBox TextBox(DrawContext& ctx, const ElementRec& e, Canvas& measuring) {
    const Settings& settings = ctx.settings;
    const double factor = settings.textSizeFactor * 0.01;
    // The measuring font at the current zoom, set in one go so that texts of
    // one font measure without the canvas making its font again.
    CanvasFont font = MeasuringFontOf(e);
    font.height = ScaleTextHeight(ctx.view, font.height);
    if (ctx.view.printing || ctx.view.previewActive) font.height = RoundInt(font.height * factor);
    measuring.SetFont(font);
    // The printed size limits hold for the measured box whether or not a
    // print runs. The preview fraction is 1: no preview is rendering while
    // a plan is measured.
    PrintedTextLimits limits = PrintedTextLimitsOf(ctx);
    limits.previewFraction = 1.0;
    const bool figureText = ctx.drawingFigure && e.LnBkColour() == kFigureTextMark;
    const bool exempt = e.LnBkColour() == kTextSizeExemptMark;
    if (const auto points = LimitedTextPoints(measuring.FontPointSize(), limits, figureText, exempt))
        measuring.SetFontPointSize(*points);
    const CanvasSize extent = measuring.TextExtent(e.Txt());

    const double z = ctx.view.zoomDivisor, w = double(extent.cx) * z, h = double(extent.cy) * z;
    // The text's direction and the one down its height. Nearly every text
    // stands upright, and its directions are worked out once.
    auto directions = [](int32_t fontDeg) {
        const double alpha = DegToRad(fontDeg * 0.1), down = alpha + DegToRad(270);
        return std::pair{Direction::Of(alpha), Direction::Of(down)};
    };
    static const std::pair<Direction, Direction> kUpright = directions(0);
    const auto [along, down] = e.FontDeg() == 0 ? kUpright : directions(e.FontDeg());
    const P64 p0{e.BegPt().x, e.BegPt().y};
    const P64 p1 = Polar(p0, along, w);
    Bounds b = Bounds::Empty();
    b.Add(p0);
    b.Add(p1);
    b.Add(Polar(p1, down, h));
    b.Add(Polar(p0, down, h));
    return b.Box();
}

namespace {

ElementBox WallBox(const ElementRec& e) {
    const P64 a = Sum(e.BegPt(), e.Pt(0)), z = Sum(e.BegPt(), e.Pt(1));
    const Direction heading = Direction::Of(Heading(double(z.y - a.y), double(z.x - a.x)) - kPi / 2);
    const double t = e.I32(rec::WallUnits);
    Bounds b = Bounds::Empty();
    b.Add(a);
    b.Add(z);
    b.Add(Polar(z, heading, t));
    b.Add(Polar(a, heading, t));
    return b.Box();
}

// The corners of a turned picture as drawn, in device units.
ElementBox ImageBox(ViewState& view, const ElementRec& e) {
    const int32_t turn = e.Pt(0).x;
    if (turn == 0 || turn == 90 || turn == 180 || turn == 270 || turn == 360) {
        Bounds b = Bounds::Empty();
        b.Add({e.BegPt().x, e.BegPt().y});
        b.Add({e.EndPt().x, e.EndPt().y});
        return b.Box();
    }
    const int64_t bx = PlanToDeviceValue(view, e.BegPt().x), by = PlanToDeviceValue(view, e.BegPt().y);
    const int64_t ex = PlanToDeviceValue(view, e.EndPt().x), ey = PlanToDeviceValue(view, e.EndPt().y);
    const P64 c{bx + (ex - bx) / 2, by + (ey - by) / 2};
    const float fx = float(e.Pt(1).x * 0.01), fy = float(e.Pt(1).y * 0.01);
    const int32_t hw = RoundInt(PlanToDeviceValue(view, e.I32(314)) * 0.5),
                  hh = RoundInt(PlanToDeviceValue(view, e.I32(318)) * 0.5);
    const int64_t left = Round64(double(c.x) - double(fx) * hw), top = Round64(double(c.y) - double(fy) * hh);
    const int64_t right = Round64(double(fx) * hw + double(c.x)), bottom = Round64(double(fy) * hh + double(c.y));
    Bounds corners = Bounds::Empty();
    for (const P64& q : {P64{left, top}, P64{right, top}, P64{right, bottom}, P64{left, bottom}}) {
        // RotatePoint about the centre, without the 32-bit wrap.
        const double rad = DegToRad(turn), co = std::cos(rad), si = std::sin(rad);
        const double x = double(q.x - c.x), y = double(q.y - c.y);
        corners.Add({Round64(x * co - y * si) + c.x, Round64(x * si + y * co) + c.y});
    }
    // Back to plan units; a product past the 32-bit range is held at its end.
    const double z = view.zoomDivisor;
    auto plan = [&](int64_t v) { return int64_t(std::clamp(double(v) * z, -4e18, 4e18)); };
    Bounds b = Bounds::Empty();
    b.Add({plan(corners.loX), plan(corners.loY)});
    b.Add({plan(std::max<int64_t>(corners.hiX, 0)), plan(std::max<int64_t>(corners.hiY, 0))});
    return b.Box();
}

}  // namespace

namespace {

FigureBox AsFigureBox(const ElementBox& b) {
    FigureBox f;
    f.lo = b.lo;
    f.hi = b.hi;
    return f;
}

std::optional<ElementBox> FigureBoxOf(DrawContext& ctx, const ElementRec& e, Canvas& measuring) {
    // Measuring meets a plan's figures before drawing does (fitting the view
    // on open), so it loads the libraries as drawing would.
    if (ctx.figures) ctx.figures->EnsureLoaded();
    FigureMemberBoxes boxes;
    boxes.ellipse = [](const ElementRec& m) { return AsFigureBox(EllipseOutlineBox(m)); };
    boxes.text = [&ctx, &measuring](const ElementRec& m) { return AsFigureBox(TextBox(ctx, m, measuring)); };
    boxes.arc = [](const ElementRec& m) { return AsFigureBox(ArcBox(m)); };
    const std::optional<FigureBox> box = FigureElementExtent(ctx, e, boxes);
    if (!box) return std::nullopt;
    return ElementBox{box->lo, box->hi};
}

// Whether an element's box depends on the view: a text is measured in its
// font at the zoom, a turned picture in device units, a figure by its
// members (texts among them) and its library.
bool BoxFollowsTheView(const ElementRec& e) {
    const int task = e.Task();
    return task == TaskText || task == TaskImage || task == TaskFigure;
}

}  // namespace

std::optional<ElementBox> FixedElementBoxOf(const ElementRec& e) {
    if (BoxFollowsTheView(e)) return std::nullopt;
    switch (e.Task()) {
    case TaskUndefined:
        return std::nullopt;
    case TaskEllipse:
        return EllipseOutlineBox(e);
    case TaskRectangle:
    case TaskScalablePatterns:
    case TaskHide:
    case TaskWindow:
        return PointsBox(e, 4);
    case TaskDoor:
        return PointsBox(e, 3);
    case TaskArc:
        return ArcBox(e);
    case TaskPolygon:
    case TaskFilledPolygon:
    case TaskBezier:
    case TaskScalableFilledPoly:
        return PointsBox(e, e.UsedPointCount());
    case TaskWall:
        return WallBox(e);
    default: {
        Bounds b = Bounds::Empty();
        b.Add({e.BegPt().x, e.BegPt().y});
        b.Add({e.EndPt().x, e.EndPt().y});
        return b.Box();
    }
    }
}

std::optional<ElementBox> ElementBoxOf(DrawContext& ctx, const ElementRec& e, Canvas& measuring) {
    switch (e.Task()) {
    case TaskText:
        return TextBox(ctx, e, measuring);
    // A figure measures as its placed members, which needs its library; a
    // figure whose library is not loaded adds nothing.
    case TaskFigure:
        return FigureBoxOf(ctx, e, measuring);
    case TaskImage:
        return ImageBox(ctx.view, e);
    default:
        return FixedElementBoxOf(e);
    }
}

namespace {

// Folds a box into the extent; a runaway box (see MeasureElements) into the
// minima only.
void Fold(ExtentBox& x, const ElementBox& b, bool runaway) {
    x.minX = std::min({x.minX, b.lo.x, b.hi.x});
    x.minY = std::min({x.minY, b.lo.y, b.hi.y});
    if (runaway) return;
    x.maxX = std::max({x.maxX, b.lo.x, b.hi.x});
    x.maxY = std::max({x.maxY, b.lo.y, b.hi.y});
}

}  // namespace

void ElementExtent(DrawContext& ctx, const ElementRec& e, const LayerTable& layers, Canvas& measuring, ExtentBox& x) {
    if (e.Task() == TaskUndefined) return;
    if (layers.Count() > 0 && !layers.IsLayerVisible(e.LayerName())) return;
    const std::optional<ElementBox> box = ElementBoxOf(ctx, e, measuring);
    if (box) Fold(x, *box, false);
}

namespace {

// The extent over the plan's elements in list order; `runaway` hears of each
// element that carries a maximum to the end of the 32-bit range, which is
// left out.
template <class OnRunaway>
ExtentBox MeasureElements(DrawContext& ctx, const Plan& plan, OnRunaway runaway) {
    ExtentBox x;
    RasterCanvas measuring(1, 1);
    // With every layer shown no element needs its layer looked up.
    static const LayerTable kNoneHidden;
    const LayerTable& layers = plan.Layers().HiddenCount() > 0 ? plan.Layers() : kNoneHidden;
    for (int i = 0; i < plan.Count(); ++i) {
        const ElementRec& e = plan.At(i).Rec();
        const int32_t maxX = x.maxX, maxY = x.maxY;
        ElementExtent(ctx, e, layers, measuring, x);
        if (x.maxX >= kMax32 || x.maxY >= kMax32) {
            x.maxX = maxX, x.maxY = maxY;
            runaway(i);
        }
    }
    return x;
}

}  // namespace

ExtentBox MeasurePlanExtent(DrawContext& ctx, const Plan& plan) {
    return MeasureElements(ctx, plan, [](int) {});
}

ExtentBox ComputePlanExtent(DrawContext& ctx, Plan& plan) {
    return MeasureElements(ctx, plan, [&plan](int i) { plan.At(i).Rec().SetTask(TaskUndefined); });
}

PlanPoint MovePlanTo(DrawContext& ctx, Plan& plan, int32_t x, int32_t y, ExtentBox* measured) {
    const ExtentBox ext = ComputePlanExtent(ctx, plan);
    if (measured) *measured = ext;
    return MoveMeasuredPlanTo(plan, ext, x, y);
}

PlanPoint MoveMeasuredPlanTo(Plan& plan, const ExtentBox& ext, int32_t x, int32_t y) {
    const PlanPoint old{ext.minX, ext.minY};
    // Nothing measured: there is no corner to move, and moving by the start
    // values would throw the hidden elements to the far end of the plane.
    if (ext.minX == kMax32 && ext.minY == kMax32) return old;
    const PlanPoint d = PointSub(old, {x, y});
    const auto& elements = plan.ElementsToChange();
    InTwoHalves(int(elements.size()), [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            ElementRec& e = elements[size_t(i)]->Rec();
            e.SetBegPt(PointSub(e.BegPt(), d));
            e.SetEndPt(PointSub(e.EndPt(), d));
        }
    });
    return old;
}

namespace {

// Whether an element carries a maximum to the end of the 32-bit range: it
// is left out of the maxima and retired (see MeasureElements).
bool RunsAway(const ElementBox& b) {
    return std::max(b.lo.x, b.hi.x) >= kMax32 || std::max(b.lo.y, b.hi.y) >= kMax32;
}

}  // namespace

struct PlanExtentKeeper::Kept {
    bool valid = false;
    Plan::Revision revision;
    // The boxes of the shown elements that do not follow the view, folded
    // (64 bits, so that a move can be checked before it is made), and the
    // stored points of those elements, which a move must not wrap.
    Bounds fixed = Bounds::Empty();
    Bounds anchors = Bounds::Empty();
    std::vector<int32_t> fixedRunaways;
    // The shown elements measured on every call, in file order, and
    // whether a figure is among them.
    std::vector<int32_t> following;
    bool followingFigure = false;
    // Texts are measured on canvases kept for the keeper's life: they
    // remember what they measured. The second measures the second half of
    // a long list on another thread.
    RasterCanvas measuring{1, 1};
    RasterCanvas measuringSecond{1, 1};

    // What one run over a stretch of the elements found.
    struct Part {
        Bounds fixed = Bounds::Empty();
        Bounds anchors = Bounds::Empty();
        std::vector<int32_t> fixedRunaways;
        std::vector<int32_t> following;
        bool followingFigure = false;
    };

    static void Measure(const Plan& plan, int begin, int end, Part& out) {
        // Gathered here and stored once: the two halves' parts lie side by
        // side, and writing them on every element would pass their cache
        // line back and forth between the two threads.
        Part part;
        const LayerTable& layers = plan.Layers();
        const bool anyHidden = layers.HiddenCount() > 0;
        for (int i = begin; i < end; ++i) {
            const ElementRec& e = plan.At(i).Rec();
            if (e.Task() == TaskUndefined) continue;
            if (anyHidden && !layers.IsLayerVisible(e.LayerName())) continue;
            if (BoxFollowsTheView(e)) {
                part.following.push_back(i);
                part.followingFigure = part.followingFigure || e.Task() == TaskFigure;
                continue;
            }
            const std::optional<ElementBox> box = FixedElementBoxOf(e);
            if (!box) continue;
            const bool runaway = RunsAway(*box);
            if (runaway) part.fixedRunaways.push_back(i);
            Bounds& fixed = part.fixed;
            fixed.loX = std::min<int64_t>({fixed.loX, box->lo.x, box->hi.x});
            fixed.loY = std::min<int64_t>({fixed.loY, box->lo.y, box->hi.y});
            if (!runaway) {
                fixed.hiX = std::max<int64_t>({fixed.hiX, box->lo.x, box->hi.x});
                fixed.hiY = std::max<int64_t>({fixed.hiY, box->lo.y, box->hi.y});
            }
            fixed.any = true;
            part.anchors.Add({e.BegPt().x, e.BegPt().y});
            part.anchors.Add({e.EndPt().x, e.EndPt().y});
        }
        out = std::move(part);
    }

    void Build(const Plan& plan) {
        // Each half of a large plan on a thread of its own; the lists are
        // joined in file order.
        std::array<Part, 2> parts;
        const int halves = InTwoHalves(
            plan.Count(), [&](int begin, int end, int half) { Measure(plan, begin, end, parts[size_t(half)]); });
        fixed = parts[0].fixed, anchors = parts[0].anchors;
        fixedRunaways = std::move(parts[0].fixedRunaways), following = std::move(parts[0].following);
        if (halves == 2) {
            fixed.Join(parts[1].fixed), anchors.Join(parts[1].anchors);
            fixedRunaways.insert(fixedRunaways.end(), parts[1].fixedRunaways.begin(), parts[1].fixedRunaways.end());
            following.insert(following.end(), parts[1].following.begin(), parts[1].following.end());
        }
        followingFigure = parts[0].followingFigure || (halves == 2 && parts[1].followingFigure);
    }

    // Measures following[begin, end) into `x`; elements that run away are
    // added to `runaways`.
    void MeasureFollowing(DrawContext& ctx, const Plan& plan, Canvas& on, int begin, int end, ExtentBox& out,
                          std::vector<int32_t>& runaways) const {
        // Folded here and stored once (see Measure).
        ExtentBox x = out;
        for (int j = begin; j < end; ++j) {
            const int32_t i = following[size_t(j)];
            const std::optional<ElementBox> box = ElementBoxOf(ctx, plan.At(i).Rec(), on);
            if (!box) continue;
            const bool runaway = RunsAway(*box);
            if (runaway) runaways.push_back(i);
            Fold(x, *box, runaway);
        }
        out = x;
    }

    // Whether moving every element by -d moves each kept box by exactly -d:
    // no stored point wraps, no box is held at the ends of the 32-bit range,
    // and every box lies right of and below 0 before and after (an ellipse's
    // outline box starts its maximum at 0, so one left of 0 does not move
    // with its points).
    bool MovesExactly(PlanPoint d) const {
        auto inside32 = [](int64_t v) { return v >= kMin32 && v <= kMax32; };
        if (anchors.any && !(inside32(anchors.loX - d.x) && inside32(anchors.hiX - d.x) &&
                             inside32(anchors.loY - d.y) && inside32(anchors.hiY - d.y)))
            return false;
        if (!fixed.any) return true;
        if (!fixedRunaways.empty()) return false;
        return fixed.loX >= 0 && fixed.loY >= 0 && fixed.loX - d.x >= 0 && fixed.loY - d.y >= 0 && fixed.hiX < kMax32 &&
               fixed.hiY < kMax32 && fixed.hiX - d.x < kMax32 && fixed.hiY - d.y < kMax32;
    }

    void Shift(PlanPoint d) {
        for (Bounds* b : {&fixed, &anchors}) {
            if (!b->any) continue;
            b->loX -= d.x, b->hiX -= d.x;
            b->loY -= d.y, b->hiY -= d.y;
        }
    }
};

PlanExtentKeeper::PlanExtentKeeper() : kept_(std::make_unique<Kept>()) {}
PlanExtentKeeper::~PlanExtentKeeper() = default;

ExtentBox PlanExtentKeeper::Compute(DrawContext& ctx, Plan& plan) {
    Kept& k = *kept_;
    const Plan& reading = plan;
    if (!k.valid || k.revision != plan.CurrentRevision()) {
        k.Build(reading);
        k.valid = true;
        k.revision = plan.CurrentRevision();
    }
    ExtentBox x;
    if (k.fixed.any) {
        x.minX = int32_t(std::min<int64_t>(x.minX, k.fixed.loX));
        x.minY = int32_t(std::min<int64_t>(x.minY, k.fixed.loY));
        x.maxX = int32_t(std::max<int64_t>(x.maxX, k.fixed.hiX));
        x.maxY = int32_t(std::max<int64_t>(x.maxY, k.fixed.hiY));
    }
    std::vector<int32_t> runaways = k.fixedRunaways;
    // Many texts in two halves, the second with a context of its own; the
    // extent is the same in any order. Not with a figure among them: it may
    // load its libraries while it is measured, which is for one thread to do.
    const int count = int(k.following.size());
    const int splitFrom = k.followingFigure ? std::numeric_limits<int>::max() : kSplitTextsFrom;
    std::optional<DrawContext> second;
    if (count >= splitFrom) second.emplace(ctx.CopyForAnotherThread());
    std::array<ExtentBox, 2> parts{x, ExtentBox{}};
    std::array<std::vector<int32_t>, 2> runs;
    const int halves = InTwoHalves(
        count,
        [&](int begin, int end, int half) {
            if (half == 0) {
                k.MeasureFollowing(ctx, reading, k.measuring, begin, end, parts[0], runs[0]);
            } else {
                k.MeasureFollowing(*second, reading, k.measuringSecond, begin, end, parts[1], runs[1]);
            }
        },
        splitFrom);
    x = parts[0];
    if (halves == 2) {
        x.minX = std::min(x.minX, parts[1].minX), x.minY = std::min(x.minY, parts[1].minY);
        x.maxX = std::max(x.maxX, parts[1].maxX), x.maxY = std::max(x.maxY, parts[1].maxY);
    }
    runaways.insert(runaways.end(), runs[0].begin(), runs[0].end());
    runaways.insert(runaways.end(), runs[1].begin(), runs[1].end());
    if (!runaways.empty()) {
        // Retiring changes the plan: what was kept is measured again next time.
        for (int32_t i : runaways) plan.At(i).Rec().SetTask(TaskUndefined);
        k.valid = false;
    }
    return x;
}

PlanPoint PlanExtentKeeper::MoveTo(Plan& plan, const ExtentBox& extent, int32_t x, int32_t y) {
    Kept& k = *kept_;
    // A plan without a measured corner is not moved (MoveMeasuredPlanTo).
    const bool moves = !(extent.minX == kMax32 && extent.minY == kMax32);
    const PlanPoint d = PointSub({extent.minX, extent.minY}, {x, y});
    const bool keep = k.valid && k.revision == plan.CurrentRevision() && (!moves || k.MovesExactly(d));
    const PlanPoint old = MoveMeasuredPlanTo(plan, extent, x, y);
    if (!keep) {
        k.valid = false;
        return old;
    }
    if (moves) k.Shift(d);
    k.revision = plan.CurrentRevision();
    return old;
}

}  // namespace krvvu
