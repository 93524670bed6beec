// The picture cache: one list of decoded pictures, owned by the program,
// filled when plans are read with "Keep Bitmap Images in Memory" on, so that
// a redraw copies a bitmap instead of decoding the file again. An Image
// element keeps its slot in the list. The cache only grows while the
// setting stays on: reading a plan again appends its pictures again.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "draw/canvas/Bitmap.h"
#include "plan/ReadServices.h"

namespace krvvu {

class Plan;
class PlanSet;

class PictureCache {
public:
    // Loads the picture and appends it; its slot, or -1 when it did not load
    // (a missing file, an unknown extension, a damaged or oversized picture).
    int32_t AddPicture(const QString& path);
    bool ValidSlot(int32_t slot) const { return slot >= 0 && slot < Count(); }
    // The picture at the slot; a null bitmap for an invalid slot.
    Bitmap At(int32_t slot) const { return ValidSlot(slot) ? pictures_[size_t(slot)] : Bitmap{}; }
    int32_t Count() const { return int32_t(pictures_.size()); }
    // Frees every picture, last first.
    void FreePictures();

private:
    std::vector<Bitmap> pictures_;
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
