// Font text of the settings file ("Arial,clRed,12,bu").
#include <gtest/gtest.h>

#include <optional>

#include "plan/TestFiles.h"
#include "settings/FontSetting.h"

namespace krvvu {
namespace {

// The plan image's font before its setting is read: Arial 10 navy.
FontSpec Start() {
    // Colours are stored blue-green-red, as the named colours below show (clNavy is 0x800000,
    // clRed 0x0000FF). Italic is set so that a spec that applies visibly clears it.
    FontSpec f;
    f.name = "Arial";
    f.colour = 0x800000;
    f.size = 10;
    f.italic = true;
    return f;
}

FontSpec Font(const char* name, quint32 colour, int size, const char* styles) {
    FontSpec f;
    f.name = name;
    f.colour = colour;
    f.size = size;
    const QString st = styles;
    // Each style is a lower-case letter anywhere in the text; other characters are ignored.
    f.bold = st.contains('b');
    f.italic = st.contains('i');
    f.underline = st.contains('u');
    f.strikeOut = st.contains('s');
    return f;
}

struct SpecCase {
    const char* text;
    FontSpec expected;
};

TEST(FontSpec, AppliesTheWholeSpecOrNothing) {
    // A spec needs a name, a colour and a size that all parse; if any is missing or bad, the font
    // comes back as Start unchanged. Styles may be absent, empty, split over further fields or
    // carry unknown letters, and when the spec applies they replace the start's italic.
    const SpecCase cases[] = {
        {"Arial,clRed,12,bu", Font("Arial", 0x0000FF, 12, "bu")},
        {"Arial", Start()},  // no comma: unchanged
        {"", Start()},
        {"Times New Roman,$00FF00,14,isx", Font("Times New Roman", 0x00FF00, 14, "is")},
        {"Courier New,255,9", Font("Courier New", 255, 9, "")},  // style cleared
        {"Courier New,255,9,", Font("Courier New", 255, 9, "")},
        {"Arial,CLNAVY,8,b,i", Font("Arial", 0x800000, 8, "bi")},
        {"Arial , clMoneyGreen , 8 , u", Font("Arial", 0xC0DCC0, 8, "u")},
        {"Arial,clRed,12,BIUS", Font("Arial", 0x0000FF, 12, "")},  // only the lower-case letters count
        {"Arial,clNoSuchColour,12,b", Start()},
        {"Arial,clRed,big,b", Start()},
        {"Arial,clRed", Start()},
        {"Arial,,12,b", Start()},
        {"Arial,clRed,,b", Start()},
    };
    for (const SpecCase& c : cases) EXPECT_EQ(ApplyFontSpec(c.text, Start()), c.expected) << c.text;
}

struct ColourCase {
    const char* text;
    std::optional<quint32> expected;
};

TEST(FontSpec, ColourNamesAndNumbers) {
    // Names start with cl and ignore case, $ marks hexadecimal, other numbers are decimal, and -1
    // gives all 32 bits set.
    const ColourCase cases[] = {
        {"clBlack", 0x000000u},      {"clMaroon", 0x000080u},  {"clGreen", 0x008000u},  {"clOlive", 0x008080u},
        {"clNavy", 0x800000u},       {"clPurple", 0x800080u},  {"clTeal", 0x808000u},   {"clGray", 0x808080u},
        {"clSilver", 0xC0C0C0u},     {"clRed", 0x0000FFu},     {"clLime", 0x00FF00u},   {"clYellow", 0x00FFFFu},
        {"clBlue", 0xFF0000u},       {"clFuchsia", 0xFF00FFu}, {"clAqua", 0xFFFF00u},   {"clWhite", 0xFFFFFFu},
        {"clMoneyGreen", 0xC0DCC0u}, {"clSkyBlue", 0xF0CAA6u}, {"clCream", 0xF0FBFFu},  {"clMedGray", 0xA4A0A0u},
        {"clred", 0x0000FFu},        {"$FF", 0xFFu},           {"16711680", 0xFF0000u}, {"-1", 0xFFFFFFFFu},
        {"red", std::nullopt},       {"clRedd", std::nullopt}, {"", std::nullopt},      {"$", std::nullopt},
    };
    for (const ColourCase& c : cases) EXPECT_EQ(ParseColourText(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(FontSpec, ReadFromTheSettingsFile) {
    test::TempFolder dir;
    // The same key appears in two sections. Only the named section counts, and in OTHER the value
    // Arial alone, with no comma, changes nothing.
    ASSERT_TRUE(dir.Write("k.ini", "[DRAWING FONT]\nDrawing Font=Arial,clRed,12,bu\n[OTHER]\nDrawing Font=Arial\n"));
    const QString path = dir.Path("k.ini");
    EXPECT_EQ(ReadFontSpec(path, "DRAWING FONT", "Drawing Font", Start()), Font("Arial", 0x0000FF, 12, "bu"));
    EXPECT_EQ(ReadFontSpec(path, "OTHER", "Drawing Font", Start()), Start());
    // A missing file also yields the start font.
    EXPECT_EQ(ReadFontSpec(dir.Path("none.ini"), "DRAWING FONT", "Drawing Font", Start()), Start());
}

}  // namespace
}  // namespace krvvu
