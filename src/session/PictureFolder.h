// What the picture browser shows of a folder, apart from its widgets: the
// picture files in the order they appear, where each thumbnail cell goes,
// how a picture shrinks into a cell, and the details a right click shows.
#pragma once

#include <QFileInfo>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

namespace krvvu {

inline constexpr int kMaxThumbnailsDefault = 1000;
inline constexpr int kMaxThumbnailsLimit = 1000;
inline constexpr QSize kThumbnailBox{100, 60};

// The picture files of a folder: the names matching *.ico, *.bmp, *.gif,
// *.jpg, *.jpeg, *.wmf and *.emf in any case, sorted ignoring case.
QStringList PictureFilesOf(const QString& folder);

// The top-left corner of cell `index` in an area `areaWidth` pixels wide:
// from (10, 10) a cell every 110 pixels across, and a new row when the next
// cell would not fit with its margin.
QPoint ThumbnailCellPosition(int index, int areaWidth);
// Pixels from one row of cells to the next: a cell is 82 pixels high with
// its border, and rows keep a small gap.
inline constexpr int kThumbnailRowStep = 90;

// A picture's size shrunk to fit the thumbnail box, keeping its aspect:
// first to the box's width, then to its height. Smaller pictures keep their size.
QSize FitThumbnail(QSize picture);

// The message of a right click on a picture: its name, folder, size in
// bytes, the time of day of its date, and its size in pixels.
QString PictureDetailsText(const QFileInfo& file, QSize pixels);

// The line shown when a folder holds more pictures than the maximum.
QString TooManyPicturesText(int maximum);

}  // namespace krvvu
