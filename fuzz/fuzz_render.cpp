// Any plan, once read, must draw without a crash, a hang or an out-of-bounds
// access, at any zoom and origin the bytes ask for.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "draw/canvas/RasterCanvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/ElementRec.h"
#include "plan/Plan.h"

namespace {
volatile uint32_t g_sink;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

// The input is 12 bytes of view (zoom, origin x, origin y), one byte of
// switches, then element records of 323 bytes (as a plan file holds them).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 13) return 0;
    int32_t zoom, ox, oy;
    std::memcpy(&zoom, data, 4);
    std::memcpy(&ox, data + 4, 4);
    std::memcpy(&oy, data + 8, 4);
    const uint8_t switches = data[12];
    krvvu::Plan plan;
    for (size_t at = 13; at + krvvu::rec::kSize <= size && plan.Count() < 64; at += krvvu::rec::kSize) {
        krvvu::ElementRec r;
        std::memcpy(r.bytes.data(), data + at, krvvu::rec::kSize);
        plan.Add(r);
        plan.Layers().AddLayer(r.LayerName());
    }
    krvvu::DrawContext ctx;
    ctx.view.zoomDivisor = zoom;
    ctx.view.viewOrigin = {ox, oy};
    ctx.view.printing = switches & 1;
    ctx.view.metricMode = switches & 2;
    ctx.blackAndWhite = switches & 4;
    krvvu::RasterCanvas canvas(160, 120);
    ctx.mainCanvas = &canvas;
    krvvu::RepaintView(ctx, &plan, canvas);
    for (int i = 0; i < plan.Count(); ++i)
        krvvu::DrawElement(ctx, plan.At(i).Rec(), canvas, switches & 8, i, switches & 16);
    g_sink = canvas.Image().pixel(80, 60);
    return 0;
}
