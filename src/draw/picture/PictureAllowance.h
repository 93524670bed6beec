// What decoding pictures may still use, and what a load within it gave.
#pragma once

#include <cstdint>

#include "draw/canvas/Bitmap.h"

namespace krvvu {

// Pixels of the pictures made, and work of playing metafiles (units of
// MetafileWork). Whoever decodes many pictures as a whole (a drawing, the
// picture cache) keeps one and passes it to each load, which takes what it
// used.
struct PictureAllowance {
    int64_t pixels = 0;
    int64_t metafileWork = 0;
};

// A picture loaded within an allowance: a null bitmap when it did not load;
// overAllowance when that was for want of allowance.
struct LoadedPicture {
    Bitmap bitmap;
    bool overAllowance = false;
};

}  // namespace krvvu
