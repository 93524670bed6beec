// Reading the picture files that Image elements link to into bitmaps: BMP,
// JPEG, GIF and ICO through Qt's readers, WMF and EMF through our own
// metafile player. The format is chosen by the file's extension.
#pragma once

#include <QByteArray>
#include <QString>

#include "draw/canvas/Bitmap.h"
#include "draw/picture/PictureAllowance.h"
#include "plan/ElementRec.h"

namespace krvvu {

enum class PictureFormat { None, Bmp, Jpeg, Gif, Ico, Wmf, Emf };

// By the extension, ignoring case: .bmp, .jpg and .jpeg, .gif, .ico, .wmf,
// .emf; None for any other.
PictureFormat PictureFormatOf(const QString& path);

// The picture path of an Image element as a local path (backslashes turned
// into slashes).
QString PicturePathOf(const ElementRec& image);

// Fills the bitmap from the picture file; true when it did. A file that is
// missing, of another extension, unreadable or larger than the picture
// limits leaves the bitmap as it was. Pictures have no transparency here:
// transparent parts of GIF and ICO pictures come out white, as they would on
// a new white bitmap.
bool LoadPicture(const QString& path, Bitmap& bitmap);

// The same for bytes already in memory; a null bitmap when they do not read.
Bitmap DecodePicture(const QByteArray& bytes, PictureFormat format);

// Loads the picture as LoadPicture does, within the allowance, and takes
// from it the pixels made and the metafile work spent. A picture whose
// stated size is more pixels than are left is not decoded; a metafile whose
// playing the work left cuts short is dropped (what it drew so far is not
// the picture). The limits of a single picture apply as well.
LoadedPicture LoadPictureWithin(const QString& path, PictureAllowance& left);

}  // namespace krvvu
