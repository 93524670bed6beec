// One decoded copy of each picture file. A file is known by what it is now:
// its canonical path (links and "." or ".." resolved), its size and its
// modification time; every Image element naming it, by whatever path,
// shares one bitmap (bitmaps are shared handles to their pixels), and a
// file changed since is read again. What a file gave is kept, a failure
// too, so that a file that does not load is not read again either.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <tuple>

#include "draw/picture/PictureAllowance.h"

namespace krvvu {

class DecodedPictures {
public:
    // The file's picture: the one kept, or loaded now within the allowance
    // (LoadPictureWithin in Picture.h), which pays for each file once. A
    // file that is not there gives a null bitmap and is not kept.
    LoadedPicture Load(const QString& path, PictureAllowance& left);
    // How many files were decoded since this was made (a file changed
    // since counts again, and so does a file read again after Clear).
    int64_t Decodes() const { return decodes_; }
    // Forgets every file.
    void Clear();

private:
    struct FileKey {
        QString canonicalPath;
        int64_t size = 0;
        int64_t modifiedNs = 0;
        bool operator<(const FileKey& o) const {
            return std::tie(canonicalPath, size, modifiedNs) < std::tie(o.canonicalPath, o.size, o.modifiedNs);
        }
    };
    std::map<FileKey, LoadedPicture> files_;
    int64_t decodes_ = 0;
};

}  // namespace krvvu
