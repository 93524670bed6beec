// Limits that keep absurd input (a hostile or damaged plan) from holding a
// drawing for minutes, and a flag another thread sets to stop a drawing. Real
// plans never reach the limits. Each drawing carries its own budget in its
// context; the renderers that could run away check it.
#pragma once

#include <atomic>
#include <cstdint>

#include "draw/metafile/PictureLimits.h"

namespace krvvu {

// What one drawing's pictures may use in all: the pixels of the pictures it
// decodes from their files or turns, as many as four pictures of the largest
// size (512 MB), and the work of playing metafiles, two metafiles of the
// most work (about half a second of playing). A plan's pictures are a few
// photos and logos, far below both; pictures past them are drawn as missing
// ones, so that a plan naming many large or busy picture files cannot take
// the memory or the time of the program.
inline constexpr int64_t kDrawingPicturePixels = 4 * kMaxPicturePixels;
inline constexpr int64_t kDrawingMetafileWork = 2 * kMaxMetafileWork;

// What one drawing spent of its budget for canvases that keep every stroke,
// and what it left out; several canvases may share one (the DXF export
// records each layer on a canvas of its own).
struct StrokeTally {
    // The strokes of patterns, wall ornaments and ellipse outlines drawn.
    int64_t strokes = 0;
    // The elements whose strokes ended at a limit of the budget: the drawing
    // lacks the rest of them.
    int64_t elementsCutShort = 0;
};

struct WorkBudget {
    // Figures inside figures deeper than this draw nothing.
    int maxFigureDepth = 3;
    // Members of one figure drawn at most.
    int64_t maxMembersPerFigure = 100000;
    // A line of a real plan is a few pixels wide. With a pen wider than this,
    // a fine pattern or wall ornament can reach the canvas with millions of
    // strokes, each costing a good part of it: unless one of them covers the
    // canvas, it stops after mostWideStrokes of them (in drawing order).
    int32_t widePen = 128;
    int64_t mostWideStrokes = 4096;
    // However thin the pen, a pattern whose area is a sliver millions of
    // pixels long can reach the canvas with every one of millions of strokes:
    // a pattern draws at most the larger of this and twice the canvas's
    // pixels. The finest real pattern, one-pixel bricks over the whole
    // canvas, comes to about one stroke per pixel.
    int64_t leastPatternStrokes = 1000000;
    // Pictures, as a whole (PictureWork counts them).
    int64_t mostPicturePixels = kDrawingPicturePixels;
    int64_t mostMetafileWork = kDrawingMetafileWork;
    // A canvas that keeps every stroke (a recording for export, a vector
    // device) has no pixels to bound that by: a pattern, wall ornament or
    // ellipse outline over a huge area hands it every stroke, each kept in
    // memory until the file is written. There one element draws at most
    // mostKeptStrokesPerElement such strokes, and a drawing that counts them
    // in a tally at most mostKeptStrokes in all, so that one runaway element
    // leaves room for the rest of the plan. Real plans stay below: at the
    // export's zoom (a pixel to the inch) bricks of 3 by 8 inches (pattern
    // 12) over a plaza 300 feet square are some 540000 strokes, a framed
    // wall that long a few hundred. Two million strokes make a DXF of about
    // 280 MB, which its writer builds in some 2 GB.
    int64_t mostKeptStrokesPerElement = 1000000;
    int64_t mostKeptStrokes = 2000000;
    // When set, the drawing counts its strokes and its elements cut short there.
    StrokeTally* tally = nullptr;
    // When set and true the repaint stops before its next element.
    const std::atomic<bool>* cancel = nullptr;

    bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

}  // namespace krvvu
