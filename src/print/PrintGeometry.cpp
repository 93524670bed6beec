/*
 * Turns printer pixels, paper, margins and the plan's extent into a PrintGeometry. That covers the
 * room inside the margins, the fill scale, the chosen 1:N with its printed size and centring
 * offsets, and the pixel factors the drawing uses. RecomputeGeometry fills every field through the
 * fill and fixed-scale helpers, and the conversion and text functions then read the finished
 * geometry.
 */
#include "print/PrintGeometry.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>

#include "draw/geometry/Geometry.h"

namespace krvvu {

namespace {

// x / y, and 0 when y is 0: a printer that reports no resolution or a plan
// of no size must not stop the arithmetic.
double SafeDiv(double x, double y) {
    return y == 0 ? 0.0 : x / y;
}

int CorrectedDpi(int dpi, int percent) {
    return RoundInt(double(dpi) * percent * 0.01);
}

// The ratio a printed size stands for, rounded to a whole 1:N.
int DerivedRatio(const PrintGeometry& g) {
    // Takes the larger of the two rounded axis ratios: a plan 470 inches high printed 4.7 inches
    // high gives 100.
    return std::max(RoundInt(SafeDiv(g.planH, g.printedH)), RoundInt(SafeDiv(g.planW, g.printedW)));
}

struct Scaled {
    double sx = 0, sy = 0, printedW = 0, printedH = 0, centreX = 0, centreY = 0;
};

// A fixed 1:n divides the plan's inches by n and centres the result in the room on both axes, so
// sx and sy come out as dpi divided by n.
Scaled FixedScale(const PrintGeometry& g, int n) {
    Scaled s;
    s.printedW = SafeDiv(g.planW, n);
    s.printedH = SafeDiv(g.planH, n);
    s.centreX = (g.availW - s.printedW) * 0.5;
    s.centreY = (g.availH - s.printedH) * 0.5;
    s.sx = SafeDiv(s.printedW, g.planW) * g.dpiX;
    s.sy = SafeDiv(s.printedH, g.planH) * g.dpiY;
    return s;
}

// The largest ratio that keeps the plan's shape inside the margins: the
// tighter axis limits, the other is centred.
Scaled FillScale(const PrintGeometry& g) {
    Scaled s;
    const double rW = SafeDiv(g.availW, g.planW);
    const double rH = SafeDiv(g.availH, g.planH);
    s.sx = rW * g.dpiX;
    s.sy = rH * g.dpiY;
    // The axis with the smaller room-to-plan ratio sets the factor, and the other axis takes the
    // same paper inches per plan inch at its own dpi. For example, a plan 690 by 470 in room 6.9
    // by 9.4 gives rW 0.01 and rH 0.02, so the width limits.
    if (rH >= rW) {
        s.sy = SafeDiv(s.sx * g.dpiY, g.dpiX);
    } else {
        s.sx = SafeDiv(s.sy * g.dpiX, g.dpiY);
    }
    s.printedH = g.planH * SafeDiv(s.sy, g.dpiY);
    s.printedW = g.planW * SafeDiv(s.sx, g.dpiX);
    if (rH >= rW) {
        // Only the loose axis gets an offset: in the example printedH is 4.7 and centreY is (9.4 -
        // 4.7) / 2 = 2.35, while centreX stays 0.
        s.centreY = (g.availH - s.printedH) * 0.5;
    } else {
        s.centreX = (g.availW - s.printedW) * 0.5;
    }
    return s;
}

}  // namespace

// PresetN picks the imperial or metric ratio of an entry by mode; an index outside
// 0..kPresetCount-1 makes at() throw std::out_of_range.
const std::array<PresetScale, kPresetCount> kPresetScales = {{
    {"1/4\" per Ft", 48, "1:25", 25},
    {"1/8\" per Ft", 96, "1:50", 50},
    {"3/32\" per Ft", 128, "1:75", 75},
    {"1/16\" per Ft", 192, "1:100", 100},
    {"1/32\" per Ft", 384, "1:200", 200},
}};

int PresetN(int preset, bool metricMode) {
    const PresetScale& p = kPresetScales.at(size_t(preset));
    return metricMode ? p.metricN : p.imperialN;
}

double PlanUnitsPerInch(bool metricMode) {
    return metricMode ? 25.4 : 32.0;
}

bool PresetFits(const PrintGeometry& g, int n) {
    // Compares the printed size at 1:n with the room: a plan 960 inches wide prints 10 inches wide
    // at 1:96, which does not fit in 6.9.
    return SafeDiv(g.planW, n) <= g.availW && SafeDiv(g.planH, n) <= g.availH;
}

PrintGeometry RecomputeGeometry(const GeometryInputs& in, int scaleN) {
    PrintGeometry g;
    const PrinterMetrics& p = in.printer;
    g.pageW = p.pageW;
    g.pageH = p.pageH;
    g.dpiX = p.dpiX;
    g.dpiY = p.dpiY;
    // A reported sheet size under one pixel falls back to the printable area.
    g.physW = p.physW < 1 ? p.pageW : p.physW;
    g.physH = p.physH < 1 ? p.pageH : p.physH;
    const double sheetW = SafeDiv(g.physW, g.dpiX);
    const double sheetH = SafeDiv(g.physH, g.dpiY);
    g.paperW = in.metricMode ? sheetW * 2.54 : sheetW;
    g.paperH = in.metricMode ? sheetH * 2.54 : sheetH;
    g.offX = p.offX;
    g.offY = p.offY;
    g.unprintR = g.physW - g.offX - g.pageW;
    g.unprintB = g.physH - g.offY - g.pageH;
    // The room is measured with the printer's own resolution; the correction
    // only stretches what is drawn into it.
    g.availW = sheetW - (in.margins.left + in.margins.right);
    g.availH = sheetH - (in.margins.top + in.margins.bottom);
    g.dpiX = CorrectedDpi(g.dpiX, in.correctionX);
    g.dpiY = CorrectedDpi(g.dpiY, in.correctionY);

    const double u = PlanUnitsPerInch(in.metricMode);
    g.extent = in.extent;
    g.planW = (double(in.extent.maxX) - in.extent.minX) / u;
    g.planH = (double(in.extent.maxY) - in.extent.minY) / u;
    // An extent with no width or height counts as one inch, so the later ratios never divide by
    // zero.
    if (g.planW == 0) g.planW = 1;
    if (g.planH == 0) g.planH = 1;
    for (int i = 0; i < kPresetCount; ++i) g.presetEnabled[size_t(i)] = PresetFits(g, PresetN(i, in.metricMode));

    const Scaled fill = FillScale(g);
    {
        // The fill ratio is derived on a copy, so that g's printed sizes stay free for the chosen
        // scale.
        PrintGeometry f = g;
        f.printedW = fill.printedW;
        f.printedH = fill.printedH;
        g.fitN = DerivedRatio(f);
    }
    const Scaled s = scaleN == 0 ? fill : FixedScale(g, scaleN);
    g.sx = s.sx;
    g.sy = s.sy;
    g.printedW = s.printedW;
    g.printedH = s.printedH;
    g.centreX = s.centreX;
    g.centreY = s.centreY;
    // n is derived back from the printed size, so for a fixed scale it equals scaleN, and for the
    // fill scale it is the rounded fill ratio.
    g.n = DerivedRatio(g);

    g.ratio = std::min(SafeDiv(g.sy, g.dpiY), SafeDiv(g.sx, g.dpiX));
    g.screenDpiX = in.screenDpiX;
    g.screenDpiY = in.screenDpiY;
    // Dividing by plan units per inch turns pixels per plan inch into pixels per plan unit; this
    // comes after ratio has used the per-inch values.
    g.sx /= u;
    g.sy /= u;
    return g;
}

PrintedSize WhatIfSize(const GeometryInputs& in, int n) {
    const double u = PlanUnitsPerInch(in.metricMode);
    double w = (double(in.extent.maxX) - in.extent.minX) / u;
    double h = (double(in.extent.maxY) - in.extent.minY) / u;
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    return {SafeDiv(w, n), SafeDiv(h, n)};
}

int PrinterToScreenX(const PrintGeometry& g, int x) {
    return RoundInt(double(x) / (g.dpiX == 0 ? 1 : g.dpiX) * g.screenDpiX);
}

int PrinterToScreenY(const PrintGeometry& g, int y) {
    return RoundInt(double(y) / (g.dpiY == 0 ? 1 : g.dpiY) * g.screenDpiY);
}

std::string PaperSizeText(const PrintGeometry& g, bool metricMode) {
    const double w = SafeDiv(g.physW, g.dpiX);
    const double h = SafeDiv(g.physH, g.dpiY);
    const QLocale c = QLocale::c();
    QString text;
    if (metricMode) {
        text = QString::number(RoundInt(w * 25.4)) + QStringLiteral("mm  x  ") + QString::number(RoundInt(h * 25.4)) +
               QStringLiteral("mm");
    } else {
        // The C locale keeps a decimal point whatever the user's locale. A 5100 by 6600 sheet at
        // 600 dpi shows 8.5" x 11.0".
        text = c.toString(w, 'f', 1) + QStringLiteral("\"  x  ") + c.toString(h, 'f', 1) + QStringLiteral("\"");
    }
    return text.toStdString();
}

std::string RatioText(int n, bool metricMode) {
    if (metricMode) {
        switch (n) {
        case 25:
            return "1:25";
        case 50:
            return "1:50";
        case 100:
            return "1:100";
        case 200:
            return "1:200";
        default:
            return "1 : " + std::to_string(n);
        }
    }
    switch (n) {
    case 48:
        return "1/4\" per Foot";
    case 96:
        return "1/8\" per Foot";
    case 192:
        return "1/16\" per Foot";
    case 384:
        return "1/32\" per Foot";
    default:
        return "1\" : " + std::to_string(n) + "\"";
    }
}

std::string ManualRatioCaption(int n, bool metricMode) {
    if (metricMode) return "1:" + std::to_string(n);
    return "1\" : " + std::to_string(n) + "\"";
}

PageOrigin PageOriginOf(const PrintGeometry& g, const PageMargins& m, bool centre) {
    if (centre) {
        // Centred, the origin is the offset into the room plus the margin, less the unprintable
        // strip. For example, centreY 2.35, offY 30 at 600 dpi and top 0.8 give (2.35 - 0.05 +
        // 0.8) * 600 = 1860.
        return {RoundInt((g.centreX - SafeDiv(g.offX, g.dpiX) + m.left) * g.dpiX),
                RoundInt((g.centreY - SafeDiv(g.offY, g.dpiY) + m.top) * g.dpiY)};
    }
    return {RoundInt(g.dpiX * m.left), RoundInt(g.dpiY * m.top)};
}

double MarginToDisplay(double inches, bool metricMode) {
    return metricMode ? inches * 2.54 : inches;
}

double MarginFromDisplay(double shown, bool metricMode) {
    return metricMode ? shown / 2.54 : shown;
}

double ClampMargin(double shown, double oppositeShown, double sheet) {
    // Leaves one display unit beside the opposite margin: sheet 8.5 and opposite 0.8 give a limit
    // of 6.7, so 7 becomes 6.7 while 5 stays.
    const double limit = sheet - (oppositeShown + 1);
    return shown >= limit ? limit : shown;
}

bool UserPaperCharAllowed(char c) {
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

UserPaperResult UserPaperToMillimetres(const std::string& width, const std::string& height, bool centimetres) {
    UserPaperResult r;
    bool ok = false;
    // Width is parsed first, so when both entries are bad only the width message comes back;
    // blanks around the text are trimmed before parsing.
    const double w = QString::fromStdString(width).trimmed().toDouble(&ok);
    if (!ok) {
        r.error = "Enter a valid paper width";
        return r;
    }
    const double h = QString::fromStdString(height).trimmed().toDouble(&ok);
    if (!ok) {
        r.error = "Enter a valid paper height";
        return r;
    }
    const double perUnit = centimetres ? 10.0 : 25.4;
    r.widthMm = w * perUnit;
    r.heightMm = h * perUnit;
    return r;
}

}  // namespace krvvu
