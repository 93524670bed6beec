// The picture cache: one list of decoded pictures, owned by the program,
// filled when plans are read with "Keep Bitmap Images in Memory" on, so that
// a redraw copies a bitmap instead of decoding the file again. An Image
// element keeps its slot in the list. The cache only grows while the
// setting stays on: reading a plan again appends its pictures again, but
// slots naming one file (as it is now) share its one decoded copy.
//
// Drawings only read the cache (the window's background repaint among
// them); it changes only while no drawing runs.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "draw/canvas/Bitmap.h"
#include "draw/metafile/PictureLimits.h"
#include "draw/picture/DecodedPictures.h"
#include "plan/ReadServices.h"

namespace krvvu {

class Plan;
class PlanSet;

// What the cache decodes in all until it is freed: the pixels of four
// pictures of the largest size (512 MB, about ten photos of 12 megapixels)
// and the work of four metafiles of the most work (about a second of
// playing at most). A plan's pictures are a few photos and logos, a small part of
// it even with several plans open; a plan naming many large or busy picture
// files gets no more memory or time than this, and its further pictures are
// not kept (they draw as missing ones).
inline constexpr int64_t kCachedPicturePixels = 4 * kMaxPicturePixels;
inline constexpr int64_t kCachedMetafileWork = 4 * kMaxMetafileWork;

class PictureCache {
public:
    explicit PictureCache(PictureAllowance allowance = {kCachedPicturePixels, kCachedMetafileWork})
        : allowance_(allowance), left_(allowance) {}

    // Loads the picture (or takes the copy of its file already decoded) and
    // appends it; its slot, or -1 when it did not load (a missing file, an
    // unknown extension, a damaged or oversized picture, or past what the
    // cache decodes in all).
    int32_t AddPicture(const QString& path);
    bool ValidSlot(int32_t slot) const { return slot >= 0 && slot < Count(); }
    // The picture at the slot; a null bitmap for an invalid slot.
    Bitmap At(int32_t slot) const { return ValidSlot(slot) ? pictures_[size_t(slot)] : Bitmap{}; }
    int32_t Count() const { return int32_t(pictures_.size()); }
    // How many picture files were decoded: once for each file, however many slots name it.
    int64_t Decodes() const { return files_.Decodes(); }
    // Frees every picture, last first, and the decoded copies.
    void FreePictures();

private:
    PictureAllowance allowance_;
    PictureAllowance left_;
    std::vector<Bitmap> pictures_;
    DecodedPictures files_;
};

// Loads every Image element's picture of the plan into the cache, in list
// order, and stores each slot in its element.
void PreloadPictures(PictureCache& cache, Plan& plan);

// After the person changed "Keep Bitmap Images in Memory": on, every loaded
// plan's pictures are appended to the cache; off, the cache is freed.
void ApplyPictureStorage(PictureCache& cache, PlanSet& plans, bool keepInMemory);

// What the plan reader calls to put a picture in the cache (PlanReadEnv::preloader).
class PictureCachePreloader final : public PicturePreloader {
public:
    explicit PictureCachePreloader(PictureCache& cache) : cache_(cache) {}
    int32_t Preload(const ElementRec& image) override;

private:
    PictureCache& cache_;
};

}  // namespace krvvu
