// A font given as text in the settings file: "name,colour,size,styles",
// e.g. "Arial,clRed,12,bu". Used for the plan image's canvas font.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace krvvu {

struct FontSpec {
    QString name;
    quint32 colour = 0;  // 0x00BBGGRR
    int size = 10;       // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontSpec&) const = default;
};

// A colour as Delphi writes it in text: one of the clXxx names of the
// sixteen standard colours or clMoneyGreen, clSkyBlue, clCream, clMedGray
// (ignoring case), or a number, decimal or "$" hexadecimal.
std::optional<quint32> ParseColourText(QStringView text);

// Applies the text to the font. Text without a comma changes nothing; so
// does a colour or size that cannot be read. Otherwise the name is the text
// before the first comma, the colour and the whole point size the next two
// fields, and after the third comma each "b", "i", "u" or "s" adds bold,
// italic, underline or strike-out to a cleared style (other letters are
// ignored). Blanks around the fields are ignored.
FontSpec ApplyFontSpec(const QString& text, const FontSpec& font);

// Reads the key's text from the settings file and applies it to the font.
FontSpec ReadFontSpec(const QString& iniPath, const QString& section, const QString& key, const FontSpec& font);

}  // namespace krvvu
