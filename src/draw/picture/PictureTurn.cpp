#include "draw/picture/PictureTurn.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "draw/metafile/PictureLimits.h"
#include "plan/Prompter.h"

namespace krvvu {

namespace {

void ReportTurnError(const QString& reason, const PictureServices* services) {
    if (!services || !services->prompter) return;
    const PictureServices& s = *services;
    // The question offers Yes and Abort; Cancel stands for Abort, which the
    // prompters know no button for.
    const QString text =
        QStringLiteral("Error rotating image: ") + reason + QString::fromLatin1(kCrLf) + QStringLiteral("Continue?");
    if (s.prompter->Ask(MsgKind::Confirmation, text, BtnYes | BtnCancel) == BtnCancel && s.endProgram) s.endProgram();
}

// Qt's QTransform turns clockwise on the screen for positive angles, as
// RotatePoint does.
QTransform Turn(double degrees) {
    QTransform turn;
    turn.rotate(std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0);
    return turn;
}

}  // namespace

CanvasSize TurnedSize(int width, int height, double degrees) {
    if (!std::isfinite(degrees)) return {};
    const QRectF box = Turn(degrees).mapRect(QRectF(0, 0, width, height));
    return {int32_t(std::llround(box.width())), int32_t(std::llround(box.height()))};
}

bool TurnPicture(const Bitmap& source, Bitmap& target, ColourRef fill, double degrees,
                 const PictureServices* services) {
    target = Bitmap{};
    if (source.IsNull()) return false;
    const QImage& image = BitmapImage(source);
    const QTransform turn = Turn(degrees);
    // The result is the upright box of the turned picture.
    const CanvasSize box = TurnedSize(image.width(), image.height(), degrees);
    if (!std::isfinite(degrees) || !PictureSizeAllowed(box.cx, box.cy)) {
        ReportTurnError(QStringLiteral("Not enough memory for the turned picture"), services);
        return false;
    }
    // Nearest pixels, no smoothing: each pixel of the result is either a
    // pixel of the picture or exactly the fill colour, which transparent
    // drawing then leaves out.
    const QImage turned = image.transformed(turn, Qt::FastTransformation);
    if (turned.isNull()) {
        ReportTurnError(QStringLiteral("Not enough memory for the turned picture"), services);
        return false;
    }
    QImage out(turned.size(), QImage::Format_RGB32);
    out.fill(QColor(int(fill & 0xFF), int((fill >> 8) & 0xFF), int((fill >> 16) & 0xFF)));
    QPainter p(&out);
    p.drawImage(0, 0, turned);
    p.end();
    target = BitmapFromImage(out);
    return true;
}

}  // namespace krvvu
