/*
 * Formats the scale information texts: a plan name cut to fit, and the lines giving the minimum
 * paper for a What If size.
 */
#include "print/PrintScaleInfo.h"

#include <QLocale>
#include <algorithm>
#include <utility>

namespace krvvu {

QString ShortenedPlanName(const QString& fileName) {
    const QString name = fileName.toLower();
    if (name.size() <= kPlanNameShownChars) return name;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString last = name.mid(slash + 1);
    if (last.size() >= kPlanNameShownChars) return last;
    // A 120-character name ending in a 30-character component keeps its first 57 characters, then
    // "..." and the component, 90 in all.
    return name.left(kPlanNameShownChars - last.size() - 3) + QStringLiteral("...") + last;
}

std::array<QString, 2> MinimumPaperLines(PrintedSize printed, const PageMargins& margins, bool metricMode,
                                         bool portrait) {
    double w = printed.w + margins.left + margins.right;
    double h = printed.h + margins.top + margins.bottom;
    const QLocale c = QLocale::c();
    // Shown a hair under the true size, so that 11.6 reads 11.59.
    auto format = [&](double v) {
        // 11.6 less 0.01 shows as 11.59 with two decimals; metric values take the same step and
        // are then rounded to whole millimetres.
        v -= 0.01;
        return metricMode ? c.toString(v, 'f', 0) + QStringLiteral("mm") : c.toString(v, 'f', 2) + QStringLiteral("\"");
    };
    if (metricMode) {
        w *= 25.4;
        h *= 25.4;
    }
    if (!portrait) std::swap(w, h);
    return {QStringLiteral("Width:  ") + format(w), QStringLiteral("Height: ") + format(h)};
}

}  // namespace krvvu
