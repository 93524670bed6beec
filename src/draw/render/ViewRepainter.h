// The repaints of a window's plan view. It keeps the picture of the last
// repaint and what it was drawn with; when the next repaint differs only in
// the view origin (a scroll), it moves that picture and draws only the strips
// the move uncovered, each clipped to its strip. The pixels are those of a
// full repaint at the new origin: where that cannot be promised, it repaints
// in full (see MovedRepaintIsExact).
#pragma once

#include <QImage>
#include <optional>
#include <vector>

#include "draw/render/DrawContext.h"
#include "draw/render/RepaintIndex.h"
#include "plan/ElementRec.h"

namespace krvvu {

class Plan;
class RasterCanvas;

// True when the element may fill with an 8 x 8 hatch or bitmap pattern. Such
// patterns repeat from the bitmap's corner, so a picture moved by a distance
// that is not a multiple of 8 no longer shows them where a repaint would.
bool MayFillWithPattern(const ElementRec& e);

class ViewRepainter {
public:
    // Repaints as RepaintView does, moving the last picture when only the
    // origin changed and the context carries a repaint index.
    void Repaint(DrawContext& ctx, const Plan* plan, RasterCanvas& c);
    // Forgets the last picture: the next repaint is a full one.
    void Forget();
    // Whether the last repaint moved the picture rather than drawing it all.
    bool LastWasMoved() const { return lastMoved_; }

private:
    // Everything besides the origin that the picture depends on.
    struct Drawn {
        RepaintIndex::PlanId plan;
        ViewState view;
        bool blackAndWhite = false, hideText = false, hideDimensions = false, hidePictures = false;
        Settings settings;
        std::vector<uint8_t> layersShown;
        QString planFileName;
        std::string printScaleText;
        const void* figures = nullptr;
        const void* pictures = nullptr;
        int width = 0, height = 0;
    };

    Drawn Capture(const DrawContext& ctx, const Plan& plan, RasterCanvas& c) const;
    bool SameBesidesOrigin(const Drawn& now) const;
    bool RepaintMoved(DrawContext& ctx, const Plan& plan, RasterCanvas& c);

    std::optional<Drawn> drawn_;
    QImage picture_;
    bool lastMoved_ = false;
};

}  // namespace krvvu
