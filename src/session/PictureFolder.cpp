/*
 * Lists the picture files of a folder, lays thumbnails out in rows, scales pictures to fit the
 * thumbnail box, and builds the detail and warning texts of the picture browser. Cell positions
 * start at (10, 10) and advance by 110 across, then by kThumbnailRowStep down.
 */
#include "session/PictureFolder.h"

#include <QDir>
#include <QDateTime>
#include <QLocale>
#include <algorithm>

#include "plan/Prompter.h"

namespace krvvu {

namespace {

constexpr int kFirstCell = 10;
constexpr int kColumnStep = 110;

}  // namespace

QStringList PictureFilesOf(const QString& folder) {
    static const char* const kPatterns[] = {"*.ICO", "*.BMP", "*.GIF", "*.JPG", "*.JPEG", "*.WMF", "*.EMF"};
    QDir dir(folder);
    QStringList names;
    for (const char* pattern : kPatterns)
        names += dir.entryList({QLatin1String(pattern)}, QDir::Files | QDir::Readable, QDir::NoSort);
    // QDir matches the patterns ignoring case on every file system the
    // browser meets; a name is listed once even if two patterns matched it.
    names.removeDuplicates();
    // The order ignores case, so "b.jpg" comes before "C.BMP".
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QPoint ThumbnailCellPosition(int index, int areaWidth) {
    QPoint p(kFirstCell, kFirstCell);
    // The position is stepped forward from cell 0 once per index, so this is O(index).
    for (int i = 0; i < index; ++i) {
        // Wraps to a new row when a further cell would no longer fit within the width minus the
        // margins on both sides.
        if (areaWidth - kFirstCell < p.x() + 2 * kThumbnailBox.width() + kFirstCell)
            p = QPoint(kFirstCell, p.y() + kThumbnailRowStep);
        else
            p.rx() += kColumnStep;
    }
    return p;
}

QSize FitThumbnail(QSize picture) {
    double w = picture.width(), h = picture.height();
    // An empty or negative size gives (0, 0) and is not scaled.
    if (w <= 0 || h <= 0) return {0, 0};
    // Width is fitted first and height scaled with it; then, if the height is still too large,
    // both are scaled again, so the aspect ratio is kept.
    if (w > kThumbnailBox.width()) {
        h = h * kThumbnailBox.width() / w;
        w = kThumbnailBox.width();
    }
    if (h > kThumbnailBox.height()) {
        w = w * kThumbnailBox.height() / h;
        h = kThumbnailBox.height();
    }
    // Each side is rounded and kept at least 1 pixel, so a very thin picture still shows.
    return {std::max(1, qRound(w)), std::max(1, qRound(h))};
}

QString PictureDetailsText(const QFileInfo& file, QSize pixels) {
    const QString br = QLatin1String(kCrLf);
    return QStringLiteral("File Name:   ") + file.fileName() + br + br + QStringLiteral(" File Path:  ") +
           file.absolutePath() + br + QStringLiteral(" File Size:  ") + QString::number(file.size()) +
           QStringLiteral(" bytes") + br + QStringLiteral(" File Date:  ") +
           QLocale::system().toString(file.lastModified().time(), QLocale::ShortFormat) + br +
           QStringLiteral(" Width:      ") + QString::number(pixels.width()) + QStringLiteral(" pixels") + br +
           QStringLiteral(" Height:     ") + QString::number(pixels.height()) + QStringLiteral(" pixels") + br + br;
}

QString TooManyPicturesText(int maximum) {
    // Lines are separated by a bare "\r".
    return QStringLiteral("Too many images in this folder to display. \r") + QString::number(maximum) +
           QStringLiteral(" shown.") + QStringLiteral("\r") + QStringLiteral("Use the Configure Menu to change the setting.");
}

}  // namespace krvvu
