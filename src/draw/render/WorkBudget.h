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
    // When set and true the repaint stops before its next element.
    const std::atomic<bool>* cancel = nullptr;

    bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    bool OutOfWideStrokes(int32_t penWidth, int64_t drawn) const {
        return penWidth > widePen && drawn >= mostWideStrokes;
    }
};

}  // namespace krvvu
