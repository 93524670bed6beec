// Case handling for the single-byte (Windows-1252 / Latin-1) texts held in
// records: layer names, font names and texts compare ignoring letter case.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace krvvu {

char AnsiUpperChar(char c);
std::string AnsiUpper(std::string_view s);
// Negative, zero or positive as a is before, equal to or after b ignoring case.
int AnsiCompareText(std::string_view a, std::string_view b);
inline bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

// Record bytes to and from Qt strings (Latin-1; characters that do not fit become '?').
QString AnsiToQString(std::string_view s);
std::string QStringToAnsi(const QString& s);

}  // namespace krvvu
