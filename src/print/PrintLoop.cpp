#include "print/PrintLoop.h"

#include <algorithm>

#include "draw/canvas/Canvas.h"
#include "draw/render/Dispatch.h"
#include "draw/render/DrawContext.h"
#include "draw/render/PictureWork.h"
#include "plan/Macros.h"
#include "plan/Plan.h"

namespace krvvu {

int EffectiveLineBoldness(int boldness) {
    return std::min(boldness, kMaxLineBoldness);
}

int32_t PrintedLineWidth(int32_t width, uint8_t style, int boldness) {
    const int b = EffectiveLineBoldness(boldness);
    // Dashed and dotted lines keep their width: a wide pen would draw them solid.
    if (style != 0 || b <= 0) return width;
    // Hairlines and absurd widths count as one unit.
    const int32_t w = (width == 0 || width > 5) ? 1 : width;
    return b * w;
}

int RunPrintLoop(DrawContext& ctx, const Plan& plan, Canvas& c, int lineBoldness) {
    const int boldness = EffectiveLineBoldness(lineBoldness);
    const LayerTable* layersBefore = ctx.layers;
    const MacroContext* macrosBefore = ctx.macros;
    // Put back what the loop set, whichever way it leaves.
    struct Restore {
        DrawContext& ctx;
        const LayerTable* layers;
        const MacroContext* macros;
        ~Restore() {
            ctx.view.printing = false;
            ctx.layers = layers;
            ctx.macros = macros;
        }
    } restore{ctx, layersBefore, macrosBefore};

    ctx.view.printing = true;
    ctx.layers = &plan.Layers();
    const MacroContext macros = LiveMacroContext(plan.fileName, ctx.view.metricMode, true, ctx.printScaleText);
    ctx.macros = &macros;
    // The page is one drawing: its pictures share one allowance and one decoded copy of each file.
    const PictureWorkScope pictures(ctx);
    for (int i = 0; i < plan.Count(); ++i) {
        const ElementRec& e = plan.At(i).Rec();
        if (boldness > 0 && e.LnStyle() == 0) {
            ElementRec widened = e;
            widened.SetLnWidth(PrintedLineWidth(e.LnWidth(), e.LnStyle(), boldness));
            DrawElement(ctx, widened, c, false, i, false);
        } else {
            DrawElement(ctx, e, c, false, i, false);
        }
        c.SetBrushColour(kBackgroundColour);
    }
    return 0;
}

std::optional<std::string> SkippedArcsMessage(int count) {
    if (count <= 0) return std::nullopt;
    return std::to_string(count) + " arc(s) did not print " +
           "because the Window's arc coordinate limit was exceeded " + "after scaling to the printer resolution" +
           "\r\n\r\n" + "You should delete arcs that do not print, and replace them " + "with smaller arcs.";
}

}  // namespace krvvu
