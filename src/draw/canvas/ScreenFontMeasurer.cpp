#include "draw/canvas/ScreenFontMeasurer.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plan/AnsiText.h"

namespace krvvu {

int ScreenFontMeasurer::CharHeightPixels(const FontQuery& query) const {
    // Sizes come from files: keep them in a range the font engine handles.
    const int points = int(std::clamp<int64_t>(std::abs(int64_t(query.size)), 1, 4000));
    double dpi = 96.0;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen()) dpi = s->logicalDotsPerInchY();
    QFont f(AnsiToQString(query.face));
    f.setPixelSize(std::max(1, int(std::nearbyint(points * dpi / 72.0))));
    f.setBold(query.bold);
    f.setItalic(query.italic);
    f.setUnderline(query.underline);
    f.setStrikeOut(query.strikeout);
    // The character height is the font's em height in pixels after matching.
    return QFontInfo(f).pixelSize();
}

}  // namespace krvvu
