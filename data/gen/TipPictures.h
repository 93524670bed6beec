// The tip of the day pictures: each tip text drawn into a 303 by 118 picture
// of 16 colours and written as "TIP<n>.bmp".
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace krvvu::sample {

// The 27 tips, in the order they are shown.
const QStringList& TipTexts();

// The tip drawn: a title bar colour, a light bulb and the wrapped text.
QImage DrawTip(int index, const QString& text);

// Writes a picture as an uncompressed 4-bit BMP with the 16-colour palette.
bool WriteBmp16(const QImage& picture, const QString& path);

// Draws every tip into folder/TIP0.bmp .. TIP26.bmp.
bool MakeTipPictures(const QString& folder, QString* error);

}  // namespace krvvu::sample
