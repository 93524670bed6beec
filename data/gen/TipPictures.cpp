/*
 * Paints the tip-of-the-day pictures and saves them as 16-colour BMP files. DrawTip lays out one
 * tip on a 303 by 118 image and reduces it to the fixed 16-colour palette. WriteBmp16 reduces
 * again in case it is given any other picture. It then builds the BMP header, palette and 4-bit
 * rows by hand and writes them. MakeTipPictures walks TipTexts and writes TIP<i>.bmp for each
 * zero-based i. It stops at the first failure and reports the path in *error.
 */
#include "TipPictures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtEndian>

namespace krvvu::sample {

namespace {

constexpr int kWidth = 303;
constexpr int kHeight = 118;

// The classic 16 colours of a 4-bit picture.
const QList<QRgb>& Palette16() {
    // Built on the first call and shared by every later conversion.
    static const QList<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return colours;
}

// BMP fields are little-endian whatever the host order, so every number goes through
// qToLittleEndian.
void Put16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void Put32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

}  // namespace

QImage DrawTip(int index, const QString& text) {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // A navy band on the left with the tip's number, and a yellow bulb.
    p.fillRect(0, 0, 56, kHeight, QColor(0, 0, 128));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QPoint(28, 34), 14, 14);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(22, 48, 12, 8);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The band shows the tip number counted from 1, while the file names count from 0.
    p.drawText(QRect(0, 68, 56, 30), Qt::AlignCenter, QString::number(index + 1));
    font.setBold(false);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(64, 6, kWidth - 70, kHeight - 12), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    p.end();
    // Threshold dithering keeps flat areas solid instead of speckled once they are mapped to the
    // 16 colours.
    return img.convertToFormat(QImage::Format_Indexed8, Palette16(), Qt::ThresholdDither);
}

bool WriteBmp16(const QImage& picture, const QString& path) {
    const QImage img = picture.convertToFormat(QImage::Format_Indexed8, Palette16(), Qt::ThresholdDither);
    // Two pixels per byte, rounded up to a multiple of 4. For 303 pixels: (304/2 + 3)/4*4 = 152
    // bytes a row.
    const int rowBytes = ((img.width() + 1) / 2 + 3) / 4 * 4;
    // 14-byte file header, 40-byte info header and 16 four-byte palette entries, 118 bytes in all.
    // A 303 by 118 tip is therefore 118 + 152*118 = 18054 bytes.
    const quint32 headers = 14 + 40 + 16 * 4;
    const quint32 size = headers + quint32(rowBytes * img.height());
    QByteArray b;
    b.append("BM", 2);
    Put32(b, size);
    Put32(b, 0);
    Put32(b, headers);
    Put32(b, 40);
    Put32(b, quint32(img.width()));
    // A positive height means the rows are stored bottom-up, which the row loop below follows.
    Put32(b, quint32(img.height()));
    Put16(b, 1);
    Put16(b, 4);
    Put32(b, 0);  // no compression
    Put32(b, quint32(rowBytes * img.height()));
    Put32(b, 3780);
    Put32(b, 3780);
    Put32(b, 16);
    Put32(b, 16);
    // The picture's own colour table follows the fixed palette's order.
    const QList<QRgb> table = img.colorTable();
    // A colour table shorter than 16 entries is padded from the fixed palette, so exactly 16
    // entries are always written.
    for (int i = 0; i < 16; ++i) {
        const QRgb c = i < table.size() ? table[i] : Palette16()[i];
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append(char(0));
    }
    // Rows bottom-up, two pixels a byte, high nibble first.
    for (int y = img.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            // Only the low four bits are kept, so an index above 15 would wrap into the palette.
            const uchar v = line[x] & 0x0F;
            // x 0 fills the high nibble of byte 0 and x 1 its low nibble. With the odd width 303,
            // the last pixel (x 302) takes the high nibble of byte 151, and the low nibble stays
            // 0.
            row[x / 2] = char(uchar(row[x / 2]) | (x % 2 == 0 ? uchar(v << 4) : v));
        }
        b.append(row);
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

// *error is set only on failure. Files already written stay on disk when a later one fails.
bool MakeTipPictures(const QString& folder, QString* error) {
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make ") + folder;
        return false;
    }
    const QStringList& tips = TipTexts();
    for (int i = 0; i < tips.size(); ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("TIP%1.bmp").arg(i));
        if (!WriteBmp16(DrawTip(i, tips[i]), path)) {
            *error = QStringLiteral("cannot write ") + path;
            return false;
        }
    }
    return true;
}

}  // namespace krvvu::sample
