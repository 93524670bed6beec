// What one drawing's pictures have used against its work budget: the pixels
// and metafile work still allowed, the pictures read from their files (one
// decoded copy of each file for the whole drawing, dropped when it ends,
// since these pictures are not kept in memory), and whether the person was
// told that pictures were left out. Scratch state of one drawing: the copies
// of the context a renderer draws with (a figure's members) share it; a copy
// for another thread gets none and its drawing its own.
#pragma once

#include <optional>

#include "draw/picture/DecodedPictures.h"
#include "draw/picture/PictureAllowance.h"

namespace krvvu {

struct DrawContext;
struct WorkBudget;

struct PictureWork {
    explicit PictureWork(const WorkBudget& budget);
    PictureAllowance left;
    DecodedPictures files;
    bool toldLeftOut = false;
};

// A drawing's PictureWork for as long as the scope lasts, unless the context
// carries one already: then the scope is part of a larger drawing (a repaint
// of which this is a strip, a test watching the work) and shares its work.
// RepaintView and the print loop open one for all their elements, a picture
// drawn alone for itself.
class PictureWorkScope {
public:
    explicit PictureWorkScope(DrawContext& ctx);
    ~PictureWorkScope();
    PictureWorkScope(const PictureWorkScope&) = delete;
    PictureWorkScope& operator=(const PictureWorkScope&) = delete;

private:
    DrawContext& ctx_;
    std::optional<PictureWork> own_;
};

}  // namespace krvvu
