/*
 * Text helpers for numbers and words: case folding, writing a double with a chosen decimal
 * separator, parsing numbers that take either ',' or '.', fixed-decimal text, plural choice and
 * rounding. The functions keep no state; valueText builds on significantDigits, and both parsers
 * on trimmed.
 */
#include "model/text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace kestrova {

// Folds byte by byte: ASCII A..Z and the bytes 192..223 (А..Я in Windows-1251) move up by 32, and
// every other byte stays as it is.
std::string ChCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 65 && byte <= 90) || (byte >= 192 && byte <= 223))
            c = static_cast<char>(byte + 32);
    }
    return folded;
}

namespace {

// The 15 significant digits of |value| (trailing zeros dropped) and the exponent e of the
// form 0.d1d2... × 10^e.
struct Digits {
    std::string digits;
    int exponent = 0;
};

// Precision 14 in scientific form gives 15 significant digits; the exponent is raised by one to
// put the point before the first digit. Example: 1234.5 gives "1.23450000000000e+03", digits
// "12345", exponent 4.
Digits significantDigits(double value) {
    char buf[64];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view text(buf, static_cast<std::size_t>(result.ptr - buf));
    // text is "d.dddddddddddddde±XX"
    const auto ePos = text.find('e');
    Digits out;
    out.digits += text[0];
    out.digits.append(text.substr(2, ePos - 2));
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    out.exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str()) + 1;
    return out;
}

std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

std::string valueText(double value, char separator) {
    if (value == 0) return "0";
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    const Digits d = significantDigits(value);
    std::string out = value < 0 ? "-" : "";
    const int e = d.exponent;
    // Exponents -3..15 are written positionally, others as mantissa and E. With ',': 1234.5 gives
    // "1234,5", 1500000 (digits "15", e 7) is padded to "1500000", 0.00123 (e -2) gives "0,00123",
    // 0.000015 (e -4) gives "1,5E-5".
    if (e >= -3 && e <= 15) {
        if (e >= 1) {
            std::string whole = d.digits.substr(0, std::min<std::size_t>(e, d.digits.size()));
            whole.append(static_cast<std::size_t>(e) - whole.size(), '0');
            out += whole;
            if (d.digits.size() > static_cast<std::size_t>(e)) {
                out += separator;
                out += d.digits.substr(static_cast<std::size_t>(e));
            }
        } else {
            out += '0';
            out += separator;
            out.append(static_cast<std::size_t>(-e), '0');
            out += d.digits;
        }
        return out;
    }
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += separator;
        out += d.digits.substr(1);
    }
    out += 'E';
    out += std::to_string(e - 1);
    return out;
}

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::string normal(text);
    bool separatorSeen = false;
    for (char& c : normal) {
        // A second separator of either kind rejects the text, so "1.000,5" fails.
        if (c == ',' || c == '.') {
            if (separatorSeen) return std::nullopt;
            separatorSeen = true;
            c = '.';
        }
    }
    double value = 0;
    const auto result =
        std::from_chars(normal.data(), normal.data() + normal.size(), value, std::chars_format::general);
    // The whole text must be consumed, and an out-of-range value sets ec; "inf" and "nan" parse
    // but are rejected next.
    if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A fraction or exponent leaves text unconsumed and a value beyond 32 bits sets ec; both give
    // nullopt.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string integerText(long long value) { return std::to_string(value); }

std::string fixedText(double value, int decimals) {
    // value × 10^decimals is exact in long double for the few decimals used here, so an exact
    // half is recognised and goes away from zero; anything else rounds to the nearest.
    long double scaled = value;
    for (int i = 0; i < decimals; ++i) scaled *= 10;
    const long long units = std::llroundl(scaled);
    // Example with 3 decimals: 0.05 scales to 50, "50" is padded to "0050" and split into "0.050".
    // A value rounding to 0 units loses its sign: -0.0004 gives "0.000".
    std::string digits = std::to_string(units < 0 ? -units : units);
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    std::string out = units < 0 ? "-" : "";
    out += digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) {
        out += '.';
        out += digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    }
    return out;
}

const std::string& pluralForm(long long count, const std::string& one, const std::string& few,
                              const std::string& many) {
    const long long n = count < 0 ? -count : count;
    // 11..14 at the end take `many`; otherwise the last digit decides: 1 and 21 take `one`, 3 and
    // 22 `few`, 0 and 25 `many`.
    const long long lastTwo = n % 100;
    if (lastTwo >= 11 && lastTwo <= 14) return many;
    switch (n % 10) {
    case 1: return one;
    case 2:
    case 3:
    case 4: return few;
    default: return many;
    }
}

// In the default rounding mode ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
long long roundHalfEven(double value) { return std::llrint(value); }

} // namespace kestrova
