/*
 * Parses a font given as comma-separated text into a FontSpec. The colour field is read either as
 * a name from a fixed table or as a number through ParseDelphiInteger.
 */
#include "settings/FontSetting.h"

#include "settings/IniFile.h"

namespace krvvu {

namespace {

struct NamedColour {
    const char* name;
    quint32 value;
};

constexpr NamedColour kColours[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

}  // namespace

// Names are tried before numbers, in table order, and compared without regard to case.
std::optional<quint32> ParseColourText(QStringView text) {
    for (const NamedColour& c : kColours)
        if (text.compare(QLatin1StringView(c.name), Qt::CaseInsensitive) == 0) return c.value;
    if (const auto v = ParseDelphiInteger(text)) return quint32(*v);
    return std::nullopt;
}

FontSpec ApplyFontSpec(const QString& text, const FontSpec& font) {
    const qsizetype c1 = text.indexOf(u',');
    if (c1 < 0) return font;
    qsizetype c2 = text.indexOf(u',', c1 + 1);
    if (c2 < 0) c2 = text.size();
    // c2 and c3 fall back to the text's length when their comma is missing, so the last field
    // present runs to the end of the text; with no second comma there is no size field at all.
    qsizetype c3 = c2 < text.size() ? text.indexOf(u',', c2 + 1) : -1;
    if (c3 < 0) c3 = text.size();

    const QStringView all(text);
    const auto colour = ParseColourText(all.mid(c1 + 1, c2 - c1 - 1).trimmed());
    const auto size = c2 < text.size() ? ParseDelphiInteger(all.mid(c2 + 1, c3 - c2 - 1).trimmed()) : std::nullopt;
    // For "Arial,clRed,12,bu" the commas sit at 5, 11 and 14, so the colour is "clRed", the size
    // "12" and the styles "bu"; "Arial,clRed" has no size and returns the font unchanged.
    if (!colour || !size) return font;

    FontSpec out = font;
    out.name = all.left(c1).trimmed().toString();
    out.colour = *colour;
    out.size = *size;
    // Styles are cleared even when no style field follows, so "Arial,clRed,12" gives a plain font.
    out.bold = out.italic = out.underline = out.strikeOut = false;
    for (const QChar ch : all.mid(qMin(c3 + 1, text.size()))) {
        switch (ch.unicode()) {
        case u'b':
            out.bold = true;
            break;
        case u'i':
            out.italic = true;
            break;
        case u'u':
            out.underline = true;
            break;
        case u's':
            out.strikeOut = true;
            break;
        default:
            break;
        }
    }
    return out;
}

FontSpec ReadFontSpec(const QString& iniPath, const QString& section, const QString& key, const FontSpec& font) {
    return ApplyFontSpec(IniReader(iniPath).ReadString(section, key, QString()), font);
}

}  // namespace krvvu
