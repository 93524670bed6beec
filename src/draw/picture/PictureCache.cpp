#include "draw/picture/PictureCache.h"

#include "draw/picture/Picture.h"
#include "plan/Plan.h"
#include "plan/PlanSet.h"

namespace krvvu {

int32_t PictureCache::AddPicture(const QString& path) {
    // A file that is not there or does not read gives a null bitmap, and
    // loading never throws; an empty picture is not kept.
    const Bitmap bitmap = files_.Load(path, left_).bitmap;
    if (bitmap.IsNull() || bitmap.Width() == 0) return -1;
    pictures_.push_back(bitmap);
    return int32_t(pictures_.size() - 1);
}

void PictureCache::FreePictures() {
    while (!pictures_.empty()) pictures_.pop_back();
    files_.Clear();
    left_ = allowance_;
}

void PreloadPictures(PictureCache& cache, Plan& plan) {
    for (int i = 0; i < plan.Count(); ++i) {
        ElementRec& r = plan.At(i).Rec();
        if (r.Task() == TaskImage) r.SetI32(rec::ImageSlot, cache.AddPicture(PicturePathOf(r)));
    }
}

void ApplyPictureStorage(PictureCache& cache, PlanSet& plans, bool keepInMemory) {
    if (!keepInMemory) {
        cache.FreePictures();
        return;
    }
    for (int i = 0; i < plans.Count(); ++i) PreloadPictures(cache, plans.At(i));
}

int32_t PictureCachePreloader::Preload(const ElementRec& image) {
    return cache_.AddPicture(PicturePathOf(image));
}

}  // namespace krvvu
