// Writing pictures for tests and for the pictures the program ships with.
// The viewer never writes picture files; exporting a plan as a picture has
// writers of its own.
#pragma once

#include <QByteArray>
#include <QImage>

namespace krvvu {

// A GIF89a of the picture, encoded by giflib. Its colours make the palette,
// in the order they first appear, when there are at most 256 of them; else
// each is rounded to the nearest of the 6 x 6 x 6 web palette. Transparency
// is not kept. An empty picture, or one wider or taller than 65535 pixels,
// gives no bytes.
QByteArray GifBytes(const QImage& image);

}  // namespace krvvu
