// Preparing a canvas for an element and putting it back: colour palettes,
// the element's pen, brushes from fill fields, rotated text, the save slots,
// and the process-wide switches that decide what a repaint shows.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "draw/Canvas.h"
#include "plan/ElementRec.h"

namespace krvvu {

class LayerTable;
struct MacroContext;
struct ElementCall;

inline constexpr ColorRef kBackgroundColour = 0xFFFFFF;  // white, never changed
inline constexpr ColorRef kHighlightColour = 0xFF00FF;   // magenta
// What a view without a plan shows (the system's button face).
inline constexpr ColorRef kButtonFaceColour = 0xF0F0F0;

// Stored line colours 1..15 index the line palette; other values are colours.
inline ColorRef MapLineColour(int32_t c) { return PenColour(c); }
// Stored fill colours 0..13 index the fill palette; other values are colours.
inline ColorRef MapFillColour(int32_t i) { return FillPaletteColour(i); }

// Process-wide drawing switches and the state of the repaint in progress.
struct DrawState {
    bool blackAndWhite = false;  // "Black and White"
    bool hideText = false;
    bool hideDimensions = false;
    bool hidePictures = false;
    bool drawingFigure = false;  // the members of a figure are being drawn
    bool repaintArmed = true;    // when clear, the next repaint only sets it
    bool drawing = false;        // a repaint runs
    bool crossHairs = false;     // full-window cross-hairs are shown
    // The layer table of the active plan; nullptr counts as empty.
    const LayerTable* layers = nullptr;
    // The main view's canvas, whose window origin follows the view origin.
    Canvas* mainCanvas = nullptr;
    // What text macros read: the plan's file name and the print scale text;
    // during a repaint one context with one clock reading serves every text.
    QString planFileName;
    std::string printScaleText;
    const MacroContext* macros = nullptr;
    // When set, sees every element after its pen is set and before its
    // renderer; returning true means it drew the element itself. Overlays and
    // tests (a renderer that fails) use it.
    std::function<bool(Canvas&, const ElementRec&, const ElementCall&)> renderOverride;
};
DrawState& Draw();

// Restores the drawing switches when it goes out of scope.
class SavedDrawState {
public:
    SavedDrawState() : saved_(Draw()) {}
    ~SavedDrawState() { Draw() = saved_; }
    SavedDrawState(const SavedDrawState&) = delete;
    SavedDrawState& operator=(const SavedDrawState&) = delete;

private:
    DrawState saved_;
};

// One slot of each, not a stack: a figure drawing its members overwrites them.
void SavePen(const Canvas& c);
void RestorePen(Canvas& c);
void SaveBrush(const Canvas& c);
void RestoreBrush(Canvas& c);
// The font and its colour (the canvas text colour).
void SaveFont(const Canvas& c);
void RestoreFont(Canvas& c);
// The saved pen width and style (the repaint puts them back at its end).
int32_t SavedPenWidth();
PenStyle SavedPenStyle();

// Pen of the element: not-xor for rubber bands, else its stored mode; its
// width and style; magenta when highlighted, black (text too) in black and
// white, else its own colour.
void SetElementPen(Canvas& c, const ElementRec& e, bool highlight, bool rubberBand);
// Brush from an ellipse's or filled polygon's fill fields (not the bitmap patterns).
void BrushFromFill(Canvas& c, int32_t fillIndex, int32_t fillColour);
// Text with its top-left at (x, y), turned by |angle| tenths of a degree.
void TextOutRotated(Canvas& c, int32_t x, int32_t y, bool transparent, std::string_view text, int32_t angle);
// Fills the drawable area with the background colour.
void ClearCanvas(Canvas& c);

}  // namespace krvvu
