// Reading a printed PDF back with an independent reader: pdftoppm turns the
// first page into a grey picture at a known resolution, and the dark ink on
// it is measured in pixels.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>

namespace krvvu::test {

// The first page of the PDF as a greyscale picture at `dpi`; null on failure.
inline QImage RasterisePdf(const QString& pdf, int dpi) {
    const QString prefix = pdf + QStringLiteral(".page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                         // Hairlines as whole pixels, not faint grey.
                                         QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                         QStringLiteral("no"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(prefix + QStringLiteral(".pgm"));
}

// The smallest rectangle holding every pixel darker than mid-grey.
inline QRect InkBox(const QImage& page) {
    QRect box;
    const QImage g = page.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < g.height(); ++y) {
        const uchar* row = g.constScanLine(y);
        for (int x = 0; x < g.width(); ++x) {
            if (row[x] < 128) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace krvvu::test
