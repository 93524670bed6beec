/*
 * Keeps one result per file state: Load keys the map by canonical path, size and modification
 * time, returns a kept entry on a hit, and otherwise decodes within the allowance and keeps that
 * result, even a failed one.
 */
#include "draw/picture/DecodedPictures.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include "draw/picture/Picture.h"

namespace krvvu {

LoadedPicture DecodedPictures::Load(const QString& path, PictureAllowance& left) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    struct stat st {};
    if (canonical.isEmpty() || ::stat(QFile::encodeName(canonical).constData(), &st) != 0) return {};
    // Seconds and nanoseconds are joined into one count, so a rewrite within the same second still
    // changes the key.
    const FileKey key{canonical, int64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    if (const auto kept = files_.find(key); kept != files_.end()) return kept->second;
    ++decodes_;
    // Read by the name given: its extension says what the file holds.
    return files_.emplace(key, LoadPictureWithin(path, left)).first->second;
}

void DecodedPictures::Clear() {
    files_.clear();
}

}  // namespace krvvu
