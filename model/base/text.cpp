#include "model/base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace kestrova {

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
// form 0.d1d2... × 10^e. Digits live in a small buffer: value text is written very often.
struct Digits {
    char digits[24];
    int count = 0;
    int exponent = 0;

    std::string_view view(int from = 0, int to = -1) const {
        const int end = to < 0 || to > count ? count : to;
        return {digits + from, static_cast<std::size_t>(end > from ? end - from : 0)};
    }
};

// Splits a scientific text "d.ddde±XX" (or "de±XX") into digits and exponent.
Digits splitScientific(const char* first, const char* last) {
    Digits out;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p != '.') out.digits[out.count++] = *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), last, exponent);
    out.exponent = exponent + 1;
    while (out.count > 1 && out.digits[out.count - 1] == '0')
        --out.count;
    return out;
}

Digits significantDigits(double value) {
    char buf[64];
    // The shortest text that reads back as the same double is the 15-digit rounding whenever
    // it has no more than 15 digits (15-digit decimals lie several units in the last place of
    // a double apart); otherwise round to 15 digits.
    auto result =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    Digits out = splitScientific(buf, result.ptr);
    if (out.count <= 15) return out;
    result =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    return splitScientific(buf, result.ptr);
}

std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Values with a few decimals (12,5; 1234,56; 0,05) are the common case: when r / 10^k reads
// back as the very same double for a small k, those digits are the value's 15-digit rounding,
// which spares the general conversion. Covers 10^-4 <= |value| < 10^9.
bool appendShortDecimal(std::string& out, double value, char separator) {
    const double magnitude = std::fabs(value);
    if (magnitude < 1e-4 || magnitude >= 1e9) return false;
    double scale = 1;
    for (int k = 1; k <= 6; ++k) {
        scale *= 10;
        const double units = std::nearbyint(magnitude * scale);
        if (units / scale != magnitude) continue;
        char digits[24];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, static_cast<long long>(units)).ptr;
        const int count = static_cast<int>(end - digits);
        if (value < 0) out += '-';
        if (count > k)
            out.append(digits, static_cast<std::size_t>(count - k));
        else
            out += '0';
        out += separator;
        if (count < k) out.append(static_cast<std::size_t>(k - count), '0');
        out.append(count > k ? digits + (count - k) : digits, end);
        return true;
    }
    return false;
}

namespace {

// The digits in fixed notation, for exponents -3..15: "1234,5", "0,00123", "12000".
void appendFixedDigits(std::string& out, const Digits& d, char separator) {
    const int e = d.exponent;
    if (e >= 1) {
        out.append(d.view(0, e));
        if (e > d.count) out.append(static_cast<std::size_t>(e - d.count), '0');
        if (d.count > e) {
            out += separator;
            out.append(d.view(e));
        }
        return;
    }
    out += '0';
    out += separator;
    out.append(static_cast<std::size_t>(-e), '0');
    out.append(d.view());
}

// The digits in scientific notation: "1,5E-5", "1E16".
void appendScientificDigits(std::string& out, const Digits& d, char separator) {
    out += d.digits[0];
    if (d.count > 1) {
        out += separator;
        out.append(d.view(1));
    }
    out += 'E';
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, d.exponent - 1).ptr;
    out.append(buf, end);
}

} // namespace

void appendValueText(std::string& out, double value, char separator) {
    if (value == 0) {
        out += '0';
        return;
    }
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "INF" : "-INF";
        return;
    }
    char buf[32];
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        // Whole numbers below 10^15 have at most 15 digits and read the same in every notation.
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value)).ptr;
        out.append(buf, end);
        return;
    }
    if (appendShortDecimal(out, value, separator)) return;
    const Digits d = significantDigits(value);
    if (value < 0) out += '-';
    if (d.exponent >= -3 && d.exponent <= 15)
        appendFixedDigits(out, d, separator);
    else
        appendScientificDigits(out, d, separator);
}

std::string valueText(double value, char separator) {
    std::string out;
    appendValueText(out, value, separator);
    return out;
}

// The largest value text, 1.79769313486231E308: any value up to it is written as text that
// reads back, while a larger double rounds to 15 digits beyond the largest double.
constexpr double largestValue = 1.79769313486231e308;

namespace {

// Powers of ten that a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common case of value text, an optional "-", digits and at most one separator among them,
// read in place. The digits as a whole number and the power of ten both fit a double exactly,
// so their quotient is the correctly rounded value, the same that the full reading gives.
// nullopt when the text is of any other form or too long for that.
std::optional<double> plainDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::uint64_t digits = 0;
    int digitCount = 0;
    int decimals = 0;
    bool separatorSeen = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digitCount > 18) return std::nullopt;
            digits = digits * 10 + static_cast<unsigned>(c - '0');
            decimals += separatorSeen;
        } else if ((c == ',' || c == '.') && !separatorSeen) {
            separatorSeen = true;
        } else {
            return std::nullopt;
        }
    }
    constexpr std::uint64_t exactInDouble = std::uint64_t(1) << 53;
    if (digitCount == 0 || digits > exactInDouble || decimals > 22) return std::nullopt;
    const double value = static_cast<double>(digits) / exactPowersOfTen[decimals];
    return negative ? -value : value;
}

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    if (const auto plain = plainDecimal(text)) return plain;
    std::string normal(text);
    bool separatorSeen = false;
    for (char& c : normal) {
        if (c == ',' || c == '.') {
            if (separatorSeen) return std::nullopt;
            separatorSeen = true;
            c = '.';
        }
    }
    double value = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value,
                                        std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != normal.data() + normal.size())
        return std::nullopt;
    if (!(std::fabs(value) <= largestValue)) return std::nullopt;
    return value;
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string integerText(long long value) {
    return std::to_string(value);
}

namespace {

// Room for every digit of the largest double times 10^6.
using WholeDigitsBuffer = char[320];

// The decimal digits of a non-negative whole number held in a long double, every one of them.
// Below 2^64 the number converts exactly to an unsigned integer, whose digits come many times
// faster; larger ones are written from the long double itself.
std::string_view wholeDigits(long double whole, WholeDigitsBuffer& buffer) {
    const auto end =
        whole < 0x1p64L
            ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(whole))
                  .ptr
            : std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0).ptr;
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

} // namespace

void appendFixedText(std::string& out, double value, int decimals) {
    if (!std::isfinite(value)) {
        appendValueText(out, value, '.');
        return;
    }
    // value × 10^decimals is exact in long double for the few decimals used here, so an exact
    // half is recognised and goes away from zero; anything else rounds to the nearest. The
    // rounded units stay a long double, so no magnitude overflows an integer.
    long double scaled = value;
    for (int i = 0; i < decimals; ++i)
        scaled *= 10;
    const long double units = std::roundl(scaled);
    WholeDigitsBuffer buffer;
    const std::string_view digits = wholeDigits(std::fabs(units), buffer);
    const auto count = static_cast<int>(digits.size());
    if (units < 0) out += '-';
    if (count > decimals)
        out.append(digits.substr(0, static_cast<std::size_t>(count - decimals)));
    else
        out += '0';
    if (decimals > 0) {
        out += '.';
        out.append(static_cast<std::size_t>(std::max(0, decimals - count)), '0');
        const int fromDigit = count > decimals ? count - decimals : 0;
        out.append(digits.substr(static_cast<std::size_t>(fromDigit)));
    }
}

std::string fixedText(double value, int decimals) {
    std::string out;
    appendFixedText(out, value, decimals);
    return out;
}

const std::string& pluralForm(long long count, const std::string& one, const std::string& few,
                              const std::string& many) {
    const long long n = count < 0 ? -count : count;
    const long long lastTwo = n % 100;
    if (lastTwo >= 11 && lastTwo <= 14) return many;
    switch (n % 10) {
    case 1:
        return one;
    case 2:
    case 3:
    case 4:
        return few;
    default:
        return many;
    }
}

long long roundHalfEven(double value) {
    constexpr double limit = 9223372036854775807.0; // 2^63, the first double past the range
    if (std::isnan(value)) return 0;
    if (value >= limit) return std::numeric_limits<long long>::max();
    if (value < -limit) return std::numeric_limits<long long>::min();
    return std::llrint(value);
}

} // namespace kestrova
