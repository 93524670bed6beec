// Writing pictures for tests and for the pictures the program ships with.
// The viewer never writes picture files; exporting a plan as a picture has
// writers of its own.
#pragma once

#include <QByteArray>
#include <QImage>

namespace krvvu {

// A GIF of the picture. Its colours make the palette when there are at most
// 256 of them, else each is rounded to the 6 x 6 x 6 web palette. The LZW
// stream restarts its table often enough that every code stays one bit
// wider than a pixel index: larger than a packing encoder's output, but any
// reader takes it.
QByteArray GifBytes(const QImage& image);

}  // namespace krvvu
