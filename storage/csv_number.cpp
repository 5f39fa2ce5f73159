#include "storage/csv_number.h"

#include "model/base/codepage.h"
#include "model/base/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace kestrova {

namespace {

constexpr char noBreakSpace = '\xA0';
constexpr char euroSign = '\x88';

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == noBreakSpace;
}

// A blank, a no-break space or an apostrophe between groups of three digits.
bool isGroupingSign(char c) {
    return c == ' ' || c == noBreakSpace || c == '\'';
}

bool isCurrencySign(char c) {
    return c == '$' || c == euroSign;
}

// A character of a unit after the number: letters (Latin and Cyrillic), "%", "°", "/", ".",
// a currency sign.
bool isUnitCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || u >= 0xC0 || u == 0xA8 ||
           u == 0xB8 || u == 0xB0 || c == '%' || c == '/' || c == '.' || isCurrencySign(c);
}

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Takes a leading sign off `text`; true when there was one, `negative` set for "-".
bool takeSign(std::string_view& text, bool& negative) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    negative = text.front() == '-';
    text.remove_prefix(1);
    return true;
}

// Takes the currency sign or unit off either end: "$", "€" before the number (a sign may come
// before or after it), a unit of letters, "%" or a currency sign after it. False when what is
// left cannot start a number.
bool stripSignAndUnit(std::string_view& text, bool& negative) {
    const bool signFirst = takeSign(text, negative);
    if (!text.empty() && isCurrencySign(text.front())) text = withoutBlanks(text.substr(1));
    if (!signFirst) takeSign(text, negative);
    std::size_t end = text.size();
    while (end > 0 && isUnitCharacter(text[end - 1]))
        --end;
    // A unit needs something that is not a point: "5." keeps its point.
    const std::string_view unit = text.substr(end);
    if (!unit.empty() && unit.find_first_not_of('.') != std::string_view::npos)
        text = withoutBlanks(text.substr(0, end));
    return !text.empty() && (isDigit(text.front()) || text.front() == ',' || text.front() == '.');
}

// Whether `digits` split at the grouping signs (and `grouping`, "," or ".", when not 0) is a
// first group of one to three digits and then groups of exactly three; a text without any
// grouping is any run of digits.
bool validGrouping(std::string_view digits, char grouping) {
    std::size_t group = 0;
    bool grouped = false;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        if (isDigit(c)) {
            ++group;
            continue;
        }
        if (!(isGroupingSign(c) || (grouping != 0 && c == grouping))) return false;
        if (group == 0 || group > 3 || (grouped && group != 3)) return false;
        grouped = true;
        group = 0;
    }
    return group > 0 && (!grouped || group == 3);
}

// The largest magnitude a value text holds (model/base/text.h, parseNumber).
constexpr double largestValue = 1.79769313486231e308;

// The number of `integer` (digits and grouping) and `fraction` (digits), with `negative`, read
// as parseNumber reads its plain form.
std::optional<double> valueOf(std::string_view integer, std::string_view fraction, bool negative,
                              std::string_view exponent = {}) {
    char buffer[128];
    std::size_t n = 0;
    const auto put = [&](char c) {
        if (n < sizeof buffer) buffer[n] = c;
        ++n;
    };
    if (negative) put('-');
    bool digits = false;
    for (char c : integer)
        if (isDigit(c)) put(c), digits = true;
    if (!digits) put('0');
    if (!fraction.empty()) put('.');
    for (char c : fraction)
        put(c);
    for (char c : exponent)
        put(c);
    if (n > sizeof buffer) {
        std::string normal(negative ? "-" : "");
        for (char c : integer)
            if (isDigit(c)) normal += c;
        if (!digits) normal += '0';
        if (!fraction.empty()) normal += '.';
        normal += fraction;
        normal += exponent;
        return parseNumber(normal);
    }
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + n, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != buffer + n || !(std::fabs(value) <= largestValue))
        return std::nullopt;
    return value;
}

CsvNumber numberWith(std::optional<double> value, char decimalPoint) {
    if (!value) return {};
    return CsvNumber{CsvNumber::Kind::Number, *value, 0, decimalPoint};
}

char otherMark(char mark) {
    return mark == ',' ? '.' : ',';
}

// A text with an exponent: plain digits, at most one "," or "." and "E" with an optional sign.
CsvNumber withExponent(std::string_view text, std::size_t e, bool negative) {
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find_first_of(",.");
    const std::string_view integer = mantissa.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    const auto digitsOnly = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), isDigit);
    };
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-'))
        exponent.remove_prefix(1);
    if (!digitsOnly(integer) || !digitsOnly(fraction) || (integer.empty() && fraction.empty()) ||
        exponent.empty() || !digitsOnly(exponent))
        return {};
    return numberWith(valueOf(integer, fraction, negative, text.substr(e)),
                      point == std::string_view::npos ? 0 : mantissa[point]);
}

// A text with one "," or "." that is followed by three digits and has one to three digits
// before it: a decimal point for 1,25 and a digit grouping for 1250 alike.
bool bothReadingsPossible(std::string_view integer, std::string_view fraction) {
    return fraction.size() == 3 && !integer.empty() && integer.size() <= 3 &&
           integer.front() != '0';
}

// The common cell read in one pass: digits after an optional "-", at most one "," or "." that
// cannot be a digit grouping. nullopt for anything else, which the full reading takes.
std::optional<CsvNumber> plainNumber(std::string_view text) {
    char buffer[64];
    if (text.empty() || text.size() > sizeof buffer) return std::nullopt;
    std::size_t n = 0, point = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',' || c == '.') {
            if (point != std::string_view::npos) return std::nullopt;
            point = i;
            buffer[n++] = '.';
        } else if (isDigit(c) || (c == '-' && i == 0)) {
            buffer[n++] = c;
        } else {
            return std::nullopt;
        }
    }
    const std::size_t sign = text.front() == '-' ? 1 : 0;
    if (n == sign || (point != std::string_view::npos && n == sign + 1)) return std::nullopt;
    if (point != std::string_view::npos &&
        bothReadingsPossible(text.substr(sign, point - sign), text.substr(point + 1)))
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + n, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != buffer + n || !(std::fabs(value) <= largestValue))
        return std::nullopt;
    return CsvNumber{CsvNumber::Kind::Number, value, 0,
                     point == std::string_view::npos ? '\0' : text[point]};
}

} // namespace

CsvNumber readCsvNumber(std::string_view text, char decimalPoint) {
    if (const auto plain = plainNumber(text)) return *plain;
    text = withoutBlanks(text);
    bool negative = false;
    if (!stripSignAndUnit(text, negative)) return {};
    if (const std::size_t e = text.find_first_of("eE"); e != std::string_view::npos)
        return withExponent(text, e, negative);
    const std::size_t commas = std::count(text.begin(), text.end(), ',');
    const std::size_t points = std::count(text.begin(), text.end(), '.');
    const bool groupedBySign =
        std::any_of(text.begin(), text.end(), [](char c) { return isGroupingSign(c); });
    char decimal = 0, grouping = 0;
    if (commas > 0 && points > 0) {
        // "$1,250.50", "1.250,5": the last mark is the decimal point, the other groups digits.
        decimal = text[text.find_last_of(",.")];
        grouping = otherMark(decimal);
        if ((decimal == ',' ? commas : points) != 1) return {};
    } else if (commas + points == 1) {
        decimal = commas ? ',' : '.';
    } else if (commas + points > 1) {
        grouping = commas ? ',' : '.';
    }
    const std::size_t point = decimal ? text.find(decimal) : std::string_view::npos;
    const std::string_view integer = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (!std::all_of(fraction.begin(), fraction.end(), isDigit)) return {};
    if (integer.empty() && fraction.empty()) return {};
    if (!integer.empty() && !validGrouping(integer, grouping)) return {};
    if (grouping || groupedBySign || !decimal || !bothReadingsPossible(integer, fraction))
        return numberWith(valueOf(integer, fraction, negative), decimal    ? decimal
                                                                : grouping ? otherMark(grouping)
                                                                           : 0);
    // One mark and both readings possible: the column or the file decides.
    if (decimalPoint == decimal) return numberWith(valueOf(integer, fraction, negative), 0);
    std::string joined(integer);
    joined += fraction;
    const auto asGrouping = valueOf(joined, {}, negative);
    if (decimalPoint == otherMark(decimal)) return numberWith(asGrouping, 0);
    const auto asDecimal = valueOf(integer, fraction, negative);
    if (!asGrouping || !asDecimal) return {};
    return CsvNumber{CsvNumber::Kind::Ambiguous, *asGrouping, *asDecimal, decimal};
}

bool looksLikeCsvNumber(std::string_view text) {
    return readCsvNumber(text).kind != CsvNumber::Kind::None;
}

std::string ambiguousNumberReason(std::string_view text, const CsvNumber& number) {
    return cp("число «") + std::string(withoutBlanks(text)) + cp("» неоднозначно: это ") +
           valueText(number.value, number.mark) + cp(" или ") +
           valueText(number.decimalReading, number.mark);
}

std::optional<std::string> numberCellInCp1251(std::string_view utf8) {
    static const std::array<std::pair<std::string_view, std::string_view>, 7> signs = {{
        {"\xE2\x88\x92", "-"},        // U+2212 minus sign
        {"\xE2\x80\xAF", "\xC2\xA0"}, // U+202F narrow no-break space
        {"\xE2\x80\x89", "\xC2\xA0"}, // U+2009 thin space
        {"\xE2\x80\x87", "\xC2\xA0"}, // U+2007 figure space
        {"\xE2\x82\xBD", ""},         // U+20BD rouble sign
        {"\xC2\xA3", ""},             // U+00A3 pound sign
        {"\xC2\xA5", ""},             // U+00A5 yen sign
    }};
    std::string replaced;
    replaced.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            replaced += utf8[i++];
            continue;
        }
        const auto found = std::find_if(signs.begin(), signs.end(), [&](const auto& sign) {
            return utf8.substr(i, sign.first.size()) == sign.first;
        });
        if (found == signs.end()) {
            replaced += utf8[i++];
            continue;
        }
        replaced += found->second;
        i += found->first.size();
    }
    auto converted = toCp1251(replaced);
    if (!converted || !looksLikeCsvNumber(*converted)) return std::nullopt;
    return std::string(withoutBlanks(*converted));
}

} // namespace kestrova
