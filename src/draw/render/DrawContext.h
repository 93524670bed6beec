// Everything a drawing reads and writes besides the canvas and the element:
// the view, the drawing switches, the settings renderers read, the layers,
// the text macros, the figure libraries and picture cache, scratch state and
// a work budget. A repaint, a print, an export or a thumbnail each make their
// own context, so two drawings never share mutable state and may run on two
// threads at once. A renderer that needs a changed view or changed settings
// (a figure, a wall label) draws with a copy.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "draw/canvas/Canvas.h"
#include "draw/picture/PictureTurn.h"
#include "draw/render/ArcGeometry.h"
#include "draw/render/WorkBudget.h"
#include "draw/view/ViewState.h"
#include "plan/ElementRec.h"
#include "settings/Settings.h"

namespace krvvu {

class LayerTable;
class FigureRegistry;
class PictureCache;
struct MacroContext;
struct ElementCall;
class RepaintIndex;
struct PictureWork;

inline constexpr ColourRef kBackgroundColour = 0xFFFFFF;  // white, never changed
inline constexpr ColourRef kHighlightColour = 0xFF00FF;   // magenta
// What a view without a plan shows (the system's button face).
inline constexpr ColourRef kButtonFaceColour = 0xF0F0F0;

// Stored line colours 1..15 index the line palette; other values are colours.
inline ColourRef MapLineColour(int32_t c) {
    return PenColour(c);
}
// Stored fill colours 0..13 index the fill palette; other values are colours.
inline ColourRef MapFillColour(int32_t i) {
    return FillPaletteColour(i);
}

// How a dimension is drawn besides its label: the wall labels turn parts off.
struct DimensionSwitches {
    bool endBars = true;   // the short bars across both ends
    bool drawLine = true;  // the dimension line itself
};

struct DrawContext {
    ViewState view;

    // The drawing switches.
    bool blackAndWhite = false;  // "Black and White"
    bool hideText = false;
    bool hideDimensions = false;
    bool hidePictures = false;
    bool drawingFigure = false;  // the members of a figure are being drawn
    bool repaintArmed = true;    // when clear, the next repaint only sets it
    bool drawing = false;        // a repaint runs
    bool crossHairs = false;     // full-window cross-hairs are shown

    // The settings renderers read, as values.
    Settings settings;
    DimensionSwitches dimensions;

    // The layer table of the plan drawn; nullptr counts as empty.
    const LayerTable* layers = nullptr;
    // The main view's canvas, whose window origin follows the view origin.
    Canvas* mainCanvas = nullptr;
    // What text macros read: the plan's file name and the print scale text;
    // during a repaint one context with one clock reading serves every text.
    QString planFileName;
    std::string printScaleText;
    const MacroContext* macros = nullptr;
    // When set, a repaint of the screen draws only the elements that can
    // reach the drawable area (the owner keeps it from one repaint to the
    // next); when null, every element is visited.
    RepaintIndex* repaintIndex = nullptr;
    // When set, sees every element after its pen is set and before its
    // renderer; returning true means it drew the element itself. Overlays and
    // tests (a renderer that fails) use it.
    std::function<bool(const DrawContext&, Canvas&, const ElementRec&, const ElementCall&)> renderOverride;

    // Shared with other drawings; both are safe to read from two threads.
    // Without libraries figures draw nothing; without a cache pictures are
    // read from their files.
    FigureRegistry* figures = nullptr;
    const PictureCache* pictures = nullptr;
    const PictureServices* pictureServices = nullptr;

    // Scratch state of this drawing.
    ArcCalculator arc;  // the last arc worked out
    WorkBudget budget;
    int figureDepth = 0;            // figures inside figures being drawn
    int64_t figureMembersLeft = 0;  // members the outermost figure may still draw
    // What the drawing's pictures have used (PictureWorkScope sets it while
    // a drawing runs); the copies a renderer draws with share it.
    PictureWork* pictureWork = nullptr;

    // The canvas texts are measured on, at screen resolution; made on first use
    // and shared by the copies of this context.
    Canvas& Measuring();
    // A copy for a drawing on another thread: the same view, switches and
    // shared libraries; its own scratch state (measuring canvas too); no
    // canvas, index, cancel flag, stroke tally or picture questions (the
    // owner's thread's).
    DrawContext CopyForAnotherThread() const;

private:
    std::shared_ptr<Canvas> measuring_;
};

// Pen of the element: not-xor for rubber bands, else its stored mode; its
// width and style; magenta when highlighted, black (text too) in black and
// white, else its own colour.
void SetElementPen(const DrawContext& ctx, Canvas& c, const ElementRec& e, bool highlight, bool rubberBand);
// Brush from an ellipse's or filled polygon's fill fields (not the bitmap patterns).
void BrushFromFill(const DrawContext& ctx, Canvas& c, int32_t fillIndex, int32_t fillColour);
// Text with its top-left at (x, y), turned by |angle| tenths of a degree.
void TextOutRotated(Canvas& c, int32_t x, int32_t y, bool transparent, std::string_view text, int32_t angle);
// Fills the drawable area with the background colour.
void ClearCanvas(Canvas& c);

}  // namespace krvvu
