#include "draw/view/ViewState.h"

#include <cstdlib>

#include "draw/view/LengthFormat.h"

namespace krvvu {

namespace {

// Truncating division; b must not be 0. Done in 64 bits so INT32_MIN div -1
// is defined; the wrap gives INT32_MIN back, as 32-bit arithmetic would.
int32_t DivTrunc(int32_t a, int32_t b) {
    return Wrap32(int64_t(a) / b);
}

int32_t MulWrap(int32_t a, int32_t b) {
    return Wrap32(int64_t(a) * b);
}

// The real-valued scalings are not given a divisor of 0 either.
double SafeDivisor(const ViewState& view) {
    const int32_t z = view.zoomDivisor;
    return z == 0 ? 1.0 : double(z);
}

}  // namespace

PlanPoint PlanToDevice(const ViewState& view, PlanPoint p) {
    const int32_t z = view.zoomDivisor;
    if (z == 0) return p;
    return {DivTrunc(p.x, z), DivTrunc(p.y, z)};
}

int32_t PlanToDeviceValue(ViewState& view, int32_t v) {
    if (view.zoomDivisor == 0) view.zoomDivisor = 1;
    return DivTrunc(v, view.zoomDivisor);
}

IntRect PlanRectToDevice(ViewState& view, IntRect r) {
    if (view.zoomDivisor == 0) view.zoomDivisor = 1;
    const int32_t z = view.zoomDivisor;
    return {DivTrunc(r.left, z), DivTrunc(r.top, z), DivTrunc(r.right, z), DivTrunc(r.bottom, z)};
}

PlanPoint DeviceToPlan(const ViewState& view, PlanPoint p) {
    const int32_t z = view.zoomDivisor;
    return {MulWrap(p.x, z), MulWrap(p.y, z)};
}

int32_t DeviceToPlanValue(const ViewState& view, int32_t v) {
    return MulWrap(v, view.zoomDivisor);
}

int32_t ScaleByReference(const ViewState& view, int32_t v) {
    // The quotient first, as a real: R / Z, then the product.
    const double factor = double(view.referenceZoom) / SafeDivisor(view);
    return RoundInt(double(v) * factor);
}

int32_t ScaleTextHeight(const ViewState& view, int32_t h) {
    switch (view.textScaling) {
    case 0: {
        const int64_t scaled = std::llabs(int64_t(RoundInt(double(h) * view.referenceZoom / SafeDivisor(view))));
        const int64_t stored = std::llabs(int64_t(h));
        // Both magnitudes are at most 2^31, so the negation fits.
        return int32_t(-(scaled < stored ? scaled : stored));
    }
    case 2:
        return RoundInt(double(h) * view.referenceZoom / SafeDivisor(view));
    default:
        return h;
    }
}

int32_t PrintX(const ViewState& view, int32_t v) {
    return view.printing ? RoundInt(double(v) * double(view.printScaleX)) : v;
}

int32_t PrintY(const ViewState& view, int32_t v) {
    return view.printing ? RoundInt(double(v) * double(view.printScaleY)) : v;
}

PlanPoint PrintPoint(const ViewState& view, PlanPoint p) {
    return {PrintX(view, p.x), PrintY(view, p.y)};
}

void PrintScaleElement(const ViewState& view, ElementRec& r) {
    if (!view.printing) return;
    r.SetBegPt(PrintPoint(view, r.BegPt()));
    r.SetEndPt(PrintPoint(view, r.EndPt()));
    // Only the points the record can hold for its kind: a count byte above
    // that must not reach the bytes after the point list (pattern sizes,
    // the count itself).
    const int n = r.UsedPointCount();
    for (int i = 0; i < n; ++i) r.SetPt(i, PrintPoint(view, r.Pt(i)));
}

int32_t SnapZoomValue(int32_t v, bool metricMode) {
    struct Range {
        int32_t last;  // highest value of the range
        int32_t zoom;
    };
    static constexpr Range kUsa[] = {{2, 2},   {6, 4},    {14, 8},    {18, 16},  {36, 32},
                                     {80, 64}, {102, 96}, {192, 128}, {384, 256}};
    static constexpr Range kMetric[] = {{1, 1},     {2, 2},     {7, 5},     {17, 10},   {37, 25},
                                        {87, 50},   {112, 100}, {137, 125}, {175, 150}, {213, 200},
                                        {238, 225}, {350, 250}, {625, 500}, {800, 750}};
    const int32_t outside = metricMode ? 150 : 32;
    if (v < 0) return outside;
    if (metricMode) {
        for (const Range& r : kMetric)
            if (v <= r.last) return r.zoom;
    } else {
        for (const Range& r : kUsa)
            if (v <= r.last) return r.zoom;
    }
    return outside;
}

void SnapZoom(ViewState& view) {
    view.zoomSetting = SnapZoomValue(view.zoomSetting, view.metricMode);
}

void ApplyZoomSetting(ViewState& view) {
    if (view.metricMode) SnapZoom(view);
    view.zoomDivisor = view.zoomSetting == 0 ? 1 : view.zoomSetting;
}

CursorReadout ShowCursorPosition(const ViewState& view, int32_t x, int32_t y, int usaType) {
    const int32_t z = view.zoomDivisor;
    // 32-bit sum first, then the product, each wrapped as 32-bit arithmetic would.
    const int32_t pixelX = Wrap32(int64_t(x) + view.viewOrigin.x - view.rulerZero.x);
    const int32_t pixelY = Wrap32(int64_t(y) + view.viewOrigin.y - view.rulerZero.y);
    const int32_t planX = MulWrap(pixelX, z);
    const int32_t planY = MulWrap(pixelY, z);
    return {" X = " + FormatLength(view, planX, usaType, 2), " Y = " + FormatLength(view, planY, usaType, 2)};
}

}  // namespace krvvu
