/*
 * Builds DOS plan records and whole files in the byte layout that DosPlan.cpp reads. Header and
 * Record fill DosRecord values, RecordBytes lays one out in 83 zeroed bytes, and PlanBytes joins a
 * header with its records. PolygonText and FigureText format text in the fixed field widths the
 * converter parses.
 */
#include "plan/DosPlanWriter.h"

#include <QString>
#include <algorithm>

namespace krvvu::writer::dos {

namespace {

// Low byte first, matching the I16 reader.
void Put16(QByteArray& b, int offset, uint16_t v) {
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char(v >> 8);
}

std::string Field(const QString& s) {
    return s.toStdString();
}

}  // namespace

DosRecord Header(int numerator, int divisor) {
    DosRecord r;
    // This is the inverse of DosScaleOf, so a numerator outside 1..40 gives a header type that
    // DosScaleOf ignores.
    r.type = uint8_t(numerator + 10);
    r.x2 = int16_t(divisor);
    return r;
}

DosRecord Record(uint8_t type, int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view text, uint16_t style) {
    DosRecord r;
    r.type = type;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.text = std::string(text);
    r.style = style;
    return r;
}

QByteArray RecordBytes(const DosRecord& r) {
    // Zero-filled, so text bytes past the length stay 0.
    QByteArray b(kDosRecordSize, '\0');
    b[dosrec::Type] = char(r.type);
    Put16(b, dosrec::X1, uint16_t(r.x1));
    Put16(b, dosrec::Y1, uint16_t(r.y1));
    Put16(b, dosrec::X2, uint16_t(r.x2));
    Put16(b, dosrec::Y2, uint16_t(r.y2));
    const size_t n = std::min(r.text.size(), size_t(dosrec::TextCap));
    b[dosrec::Text] = char(n);
    std::copy_n(r.text.data(), n, b.data() + dosrec::Text + 1);
    Put16(b, dosrec::Style, r.style);
    return b;
}

QByteArray PlanBytes(const DosRecord& header, const std::vector<DosRecord>& records) {
    QByteArray out = RecordBytes(header);
    for (const DosRecord& r : records) out += RecordBytes(r);
    return out;
}

std::string PolygonText(const std::vector<std::pair<int, int>>& points) {
    std::string s;
    // A field width of 4 or 3 right-aligns with spaces: (12, 5) becomes "  12  5".
    for (const auto& [x, y] : points) s += Field(QStringLiteral("%1%2").arg(x, 4).arg(y, 3));
    return s;
}

std::string FigureText(double scaleX, double scaleY, int angle) {
    // With two decimals in 6 characters, a scale of 1.5 becomes "  1.50".
    return Field(QStringLiteral("%1%2%3").arg(scaleX, 6, 'f', 2).arg(scaleY, 6, 'f', 2).arg(angle, 3));
}

}  // namespace krvvu::writer::dos
