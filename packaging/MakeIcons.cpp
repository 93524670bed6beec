// Draws the program's icon from its SVG into the PNG sizes of the hicolor
// icon theme: krvvu-mkicons ICON.svg OUTDIR SIZE... writes
// OUTDIR/SIZExSIZE/apps/krvvu.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Exits with 2 for wrong usage and 1 when the SVG cannot be read or a PNG cannot be written.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: krvvu-mkicons ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    // Set before the QGuiApplication is constructed, which is when the platform plugin is chosen,
    // so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "krvvu-mkicons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, so "abc" fails the range check below just
        // like "0" or "2048".
        const int size = QByteArray(argv[i]).toInt();
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "krvvu-mkicons: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // The pixels start uninitialized, so the image is cleared to transparent before the SVG is
        // scaled onto all of it.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + QStringLiteral("/krvvu.png"));
        // The first size that fails stops the run, and the sizes already written are left in
        // place.
        if (!out.mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "krvvu-mkicons: cannot write %s\n", file.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
