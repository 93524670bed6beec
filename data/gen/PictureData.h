// The picture folder the viewer ships with: "BitmapImages" under the data
// folder, with its fifteen subfolders and a few pictures of our own in each,
// drawn by code (plan symbols seen from above) as BMP, JPEG and GIF files,
// and one Windows metafile.
#pragma once

#include <QString>
#include <QStringList>

namespace krvvu::sample {

// Writes BitmapImages/<subfolder>/<picture> under dataFolder, replacing
// what is there; false (with the reason on stderr) when a file cannot be
// written. Needs no QGuiApplication: the pictures hold no text.
bool MakePictureFolders(const QString& dataFolder);

}  // namespace krvvu::sample
