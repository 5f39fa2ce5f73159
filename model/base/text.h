#pragma once
// Text helpers shared by every part of the program: case folding, value text (how a number is
// written wherever values are shown or stored), number and integer reading, and the Russian
// plural of a count. All texts are Windows-1251 bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// Folds a text to lower case byte by byte: A-Z and А-Я (192-223) get 32 added; every other
// byte, Ё among them, is left as it is.
std::string ChCase(std::string_view text);

// Value text: rounded to 15 significant digits, trailing zeros dropped, fixed notation for
// exponents -3..15 of the form 0.d1d2...×10^e, scientific ("1E-5", "1E16") otherwise; the
// decimal separator is `separator`; no thousands separators. Zero is "0".
std::string valueText(double value, char separator);
void appendValueText(std::string& out, double value, char separator);

// Reads value text: leading and trailing blanks allowed, scientific notation accepted. Either
// "," or "." is taken as the decimal separator, so a text written under one regional setting
// reads under the other. nullopt when the text is not a number or its magnitude is beyond
// 1.79769313486231E308, the largest value text (so every value read is written back as text
// that reads again).
std::optional<double> parseNumber(std::string_view text);

// Reads a 32-bit signed decimal integer (leading blanks, an optional sign); nullopt when the
// text is not one or does not fit.
std::optional<std::int32_t> parseInteger(std::string_view text);

// Writes a whole number in decimal.
std::string integerText(long long value);

// Fixed notation with `decimals` (0 to 6) digits after a point, whatever the regional settings,
// an exact half going away from zero; every digit of the value at any magnitude. A value that
// is not finite is written as in value text ("INF", "-INF", "NAN").
std::string fixedText(double value, int decimals);
void appendFixedText(std::string& out, double value, int decimals);

// The noun form that follows a count: `one` for 1, 21, ...; `few` for 2-4, 22-24, ...; `many`
// for 0, 5-20, 25-30, ... (last two digits 11-14 always take `many`).
const std::string& pluralForm(long long count, const std::string& one, const std::string& few,
                              const std::string& many);

// Rounds to the nearest integer, an exact half going to the even neighbour; values beyond the
// range of long long give its nearest end, NaN gives 0.
long long roundHalfEven(double value);

} // namespace kestrova
