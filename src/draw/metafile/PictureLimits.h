// How large a picture we agree to make. A picture file states its own size
// in a few bytes; these caps keep a false or hostile size from making us
// allocate gigabytes. They are far above what a plan's pictures need.
#pragma once

#include <cstdint>

namespace krvvu {

// Pixels of one decoded or played picture (128 MB at 32 bits a pixel).
inline constexpr int64_t kMaxPicturePixels = 32LL * 1024 * 1024;
// Longest side of a picture, in pixels.
inline constexpr int32_t kMaxPictureSide = 16384;
// Bytes of a metafile read into memory to be played.
inline constexpr int64_t kMaxMetafileBytes = 64LL * 1024 * 1024;

// The work one metafile may spend, in units of MetafileWork (about a pixel
// of plain fill each). Measured on the raster canvas for each kind of
// record, a unit takes at most about half a nanosecond, so a metafile stops
// within about a quarter of a second of playing; a real picture (a logo, a
// drawing of some thousands of records) spends a few million.
inline constexpr int64_t kMaxMetafileWork = 512LL * 1024 * 1024;

inline bool PictureSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

}  // namespace krvvu
