/*
 * Checks the text helpers. These write doubles in a 15-digit fixed or exponent form with a chosen
 * separator, read numbers and integers back, write fixed decimals rounding halves away from zero,
 * and round halves to even into long long. They also fold case, choose Russian plural forms, and
 * convert between UTF-8, UTF-16 and Windows-1251, including the escaped forms used for paths in
 * lines and messages. Results are compared against std::from_chars, std::stod, std::to_chars,
 * printf %.15g and the system iconv converter.
 */
#include "model/base/codepage.h"
#include "model/base/text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iconv.h>
#include <limits>
#include <random>
#include <string>

using namespace kestrova;

// The form follows %.15g: fixed for decimal exponents from -4 to 14, otherwise E followed by an
// exponent with no plus sign or leading zeros. So 0.0001 stays fixed, 0.00001 becomes 1E-5 and
// 1e15 becomes 1E15, while 2/3 rounds its fifteenth digit up to 7.
TEST(ValueText, WritesFixedAndScientificNotationAsTheExamplesShow) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0,5"},
        {100, "100"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {1e16, "1E16"},
        {-2.25, "-2,25"},
        {0, "0"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {-0.00012345, "-0,00012345"},
        {1.5e-7, "1,5E-7"},
        {12.5, "12,5"},
        {250, "250"},
        {1e100, "1E100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueText(c.value, ','), c.text) << c.value;
    EXPECT_EQ(valueText(2.5, '.'), "2.5");
}

// Surrounding blanks are ignored, and comma or point both act as the separator. A second
// separator, infinities, NaN, trailing letters and an exponent without digits are refused.
TEST(ValueText, ReadsBackUnderEitherSeparatorWithBlanksAndExponents) {
    EXPECT_EQ(parseNumber("  2,25 "), 2.25);
    EXPECT_EQ(parseNumber("2.25"), 2.25);
    EXPECT_EQ(parseNumber("1E-5"), 1e-5);
    EXPECT_EQ(parseNumber("-3"), -3.0);
    EXPECT_EQ(parseNumber("1,5E16"), 1.5e16);
    for (const char* bad : {"", " ", "abc", "1,2,3", "1.2,3", "inf", "nan", "12x", "--1", "1E"})
        EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
    // Reading a value's comma text must give what std::stod gives for its point text.
    for (double v : {0.1, 1.0 / 3, 12345.678, -7.25e-9, 9.87654321e20})
        EXPECT_EQ(*parseNumber(valueText(v, ',')), std::stod(valueText(v, '.'))) << v;
}

// Plain decimals (digits with at most one separator) are read in place; every one must give
// the very double that the full reading of the same text gives, at every length and position of
// the separator, and the forms around them must read as before.
TEST(ValueText, PlainDecimalsReadToTheSameDoubleAsTheFullReading) {
    // The fixed seed keeps all 200000 cases the same on each run. Each text has 1 to 21 digits,
    // and one in four has a minus sign. Two in three get a separator at any place from just after
    // the sign to the end.
    std::mt19937 random(17);
    for (int i = 0; i < 200000; ++i) {
        const int length = 1 + static_cast<int>(random() % 21);
        std::string text = random() % 4 == 0 ? "-" : "";
        for (int d = 0; d < length; ++d)
            text += static_cast<char>('0' + random() % 10);
        const std::size_t separatorAt = text.size() - random() % (length + 1);
        std::string pointed = text;
        if (random() % 3 != 0) {
            text.insert(separatorAt, 1, random() % 2 ? ',' : '.');
            pointed.insert(separatorAt, 1, '.');
        }
        // The reference is std::from_chars on the same text with a point; where it fails or stops
        // short, parseNumber must refuse too.
        double expected = 0;
        const auto [end, error] =
            std::from_chars(pointed.data(), pointed.data() + pointed.size(), expected);
        const auto read = parseNumber(text);
        if (error != std::errc() || end != pointed.data() + pointed.size()) {
            EXPECT_FALSE(read.has_value()) << text;
            continue;
        }
        ASSERT_TRUE(read.has_value()) << text;
        // -0 and 0 compare equal, so signs are checked apart: a text like "-0,0" must read as
        // negative zero.
        EXPECT_EQ(std::signbit(*read), std::signbit(expected)) << text;
        EXPECT_EQ(*read, expected) << text;
    }
    const struct {
        const char* text;
        double value;
    } forms[] = {{"5,", 5},   {",5", 0.5},     {"-,25", -0.25},
                 {"+-5", -5}, {"007,50", 7.5}, {"9007199254740993", 9007199254740992.0},
                 {"0,1", 0.1}};
    for (const auto& form : forms)
        EXPECT_EQ(parseNumber(form.text), form.value) << form.text;
    // A sign or separator with no digit, a doubled separator, a trailing minus and a blank after
    // the sign are refused.
    for (const char* bad : {"-", ",", "-,", "1,,", "1-", "- 1"})
        EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
}

// 2147483648 is one past the 32-bit maximum. Decimals and inner blanks are refused, while a
// leading blank is not.
TEST(Integers, ReadOnlyWholeThirtyTwoBitNumbers) {
    EXPECT_EQ(parseInteger("42"), 42);
    EXPECT_EQ(parseInteger(" -7"), -7);
    EXPECT_EQ(parseInteger("300"), 300);
    for (const char* bad : {"", "4.5", "x", "2147483648", "1 2"})
        EXPECT_FALSE(parseInteger(bad).has_value()) << bad;
}

// 0.25 and 2.5 are exact in binary, so they show halves rounding away from zero. A result that
// rounds to zero loses its minus sign (-0.04 gives 0.0), and 9.96 carries into a new digit.
TEST(FixedText, UsesAPointAndRoundsHalvesAwayFromZero) {
    EXPECT_EQ(fixedText(0.5, 3), "0.500");
    EXPECT_EQ(fixedText(12.3456, 3), "12.346");
    EXPECT_EQ(fixedText(-2, 3), "-2.000");
    EXPECT_EQ(fixedText(53.6, 1), "53.6");
    EXPECT_EQ(fixedText(9.96, 1), "10.0");
    EXPECT_EQ(fixedText(0.25, 1), "0.3");
    EXPECT_EQ(fixedText(-0.04, 1), "0.0");
    EXPECT_EQ(fixedText(0.034, 2), "0.03");
}

// Today's totals, scores and ratios keep their texts to the byte.
TEST(FixedText, OrdinaryValuesKeepTheirTexts) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 1, "0.0"},
        {-0.05, 1, "-0.1"},
        {0.05, 1, "0.1"},
        {99.95, 1, "100.0"},
        {-12.25, 1, "-12.3"},
        {1234567.89, 1, "1234567.9"},
        {0.0005, 3, "0.001"},
        {-0.0004, 3, "0.000"},
        {7, 0, "7"},
        {2.5, 0, "3"},
        {1e15 + 0.5, 1, "1000000000000000.5"},
        {-9e17, 1, "-900000000000000000.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

// Totals are not bounded by any integer type: beyond 2^63 units every digit is still written.
TEST(FixedText, WritesEveryDigitOfHugeValues) {
    // Huge values are compared with std::to_chars fixed output with no decimals plus ".0", so
    // every digit of a 309-digit integer part must be written.
    EXPECT_EQ(fixedText(1e18, 1), "1000000000000000000.0");
    EXPECT_EQ(fixedText(-1e18, 1), "-1000000000000000000.0");
    EXPECT_EQ(fixedText(9.3e17, 1), "930000000000000000.0");
    EXPECT_EQ(fixedText(-1.5e19, 3), "-15000000000000000000.000");
    for (const double huge : {1e308, -1e308, 1.7976931348623157e308}) {
        char whole[400];
        const auto end =
            std::to_chars(whole, whole + sizeof whole, huge, std::chars_format::fixed, 0).ptr;
        EXPECT_EQ(fixedText(huge, 1), std::string(whole, end) + ".0") << huge;
    }
    EXPECT_EQ(fixedText(INFINITY, 1), "INF");
    EXPECT_EQ(fixedText(-INFINITY, 1), "-INF");
    EXPECT_EQ(fixedText(NAN, 1), "NAN");
}

TEST(ValueText, ReadsOnlyValuesWhoseTextReadsBack) {
    // 1,79769313486231E308 is below the largest double and writes back to the same text, so it is
    // read.
    EXPECT_EQ(parseNumber("1E308"), 1e308);
    EXPECT_EQ(parseNumber("-1,79769313486231E308"), -1.79769313486231e308);
    EXPECT_EQ(valueText(*parseNumber("1,79769313486231E308"), ','), "1,79769313486231E308");
    // The largest doubles round to 15 digits past the largest double: refused.
    for (const char* beyond : {"1.7976931348623157E308", "-1.797693134862316e308", "1E309"})
        EXPECT_FALSE(parseNumber(beyond).has_value()) << beyond;
}

// Values outside long long saturate at its limits, and NaN gives 0.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(12.5), 12);
    EXPECT_EQ(roundHalfEven(13.5), 14);
    EXPECT_EQ(roundHalfEven(9.96), 10);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(1e19), std::numeric_limits<long long>::max());
    EXPECT_EQ(roundHalfEven(-1e19), std::numeric_limits<long long>::min());
    EXPECT_EQ(roundHalfEven(NAN), 0);
}

TEST(CaseFolding, FoldsLatinAndCyrillicCapitalsButNotYo) {
    // Lower-case letters and Ё pass through unchanged; Я folds like the other capitals.
    EXPECT_EQ(ChCase(cp("ЦЕНА Price Ёж")), cp("цена price Ёж"));
    EXPECT_EQ(ChCase(cp("яЯ")), cp("яя"));
}

TEST(Plural, FollowsTheRussianRules) {
    // pluralForm must return one of its arguments by reference, so addresses are compared, not
    // strings. 11 to 14 take the many form; otherwise a last digit of 1 takes one, and 2 to 4 take
    // few.
    const std::string one = "1", few = "2", many = "5";
    const struct {
        long long n;
        const std::string& form;
    } cases[] = {{1, one},   {2, few},  {4, few},  {5, many},   {0, many},  {11, many},  {12, many},
                 {14, many}, {21, one}, {22, few}, {111, many}, {101, one}, {1000, many}};
    for (const auto& c : cases)
        EXPECT_EQ(&pluralForm(c.n, one, few, many), &c.form) << c.n;
}

// Each byte from 1 to 255, except the one skipped below, is converted by iconv. toUtf8 must give
// the same UTF-8, and toCp1251 must map it back to the byte.
TEST(Codepage, AgreesWithTheSystemConverterOnEveryByte) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98) continue; // unassigned
        char in[1] = {static_cast<char>(b)};
        char out[8] = {};
        char* inp = in;
        char* outp = out;
        size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1)) << b;
        const std::string utf8(out, sizeof out - outLeft);
        EXPECT_EQ(toUtf8(std::string(1, static_cast<char>(b))), utf8) << b;
        EXPECT_EQ(toCp1251(utf8), std::string(1, static_cast<char>(b))) << b;
    }
    iconv_close(cd);
    // A character outside the code page and malformed UTF-8 both give no result.
    EXPECT_FALSE(fitsCp1251("日本"));
    EXPECT_FALSE(toCp1251("\xff").has_value());
}

// Malformed UTF-8 is refused whole, never decoded to a character it only resembles ("C0 BB"
// is not ";"); the shortest and longest forms of each length are read.
TEST(Codepage, ReadsOnlyWellFormedUtf8) {
    // Each invalid case must also fail toCp1251. Its message form must contain none of ; A / so
    // that no lookalike character is produced.
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"\x7F", true},
        {"\xC2\x80", true},
        {"\xDF\xBF", true},
        {"\xE0\xA0\x80", true},
        {"\xEF\xBF\xBF", true},
        {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xC0\xBB", false},         // overlong ";"
        {"\xC1\x81", false},         // overlong "A"
        {"\xE0\x80\xAF", false},     // overlong "/"
        {"\xE0\x9F\xBF", false},     // overlong U+07FF
        {"\xF0\x8F\xBF\xBF", false}, // overlong U+FFFF
        {"\xED\xA0\x80", false},     // surrogate U+D800
        {"\xED\xBF\xBF", false},     // surrogate U+DFFF
        {"\xF4\x90\x80\x80", false}, // U+110000
        {"\xF5\x80\x80\x80", false}, // a lead byte beyond U+10FFFF
        {"\xFF", false},
        {"\x80", false},  // a continuation byte without a lead
        {"a\xD0", false}, // a sequence cut short at the end
        {"\xE2\x82", false},
        {"\xD0z", false},                // a lead byte followed by no continuation
        {"\xF0\x9F\x98\x80\xBF", false}, // one continuation byte too many
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << toUtf8(c.bytes);
        if (!c.valid) {
            EXPECT_EQ(toCp1251(c.bytes), std::nullopt) << toUtf8(c.bytes);
            EXPECT_EQ(messageToUtf8(toCp1251Message(c.bytes)).find_first_of(";A/"),
                      std::string::npos)
                << toUtf8(c.bytes);
        }
    }
    // Ё as raw bytes and Ё as a literal convert alike when mixed with ASCII.
    EXPECT_EQ(toCp1251("\xD0\x81\x41"), *toCp1251("ЁA"));
}

// A path that fits the code page is kept as it is. Otherwise the line starts with ?, and each
// character that does not fit, plus %, CR and LF, becomes %, the upper-case hex code point, and ;.
// A path already starting with ? gets a second one, so reading drops only the mark.
TEST(Codepage, LinesKeepEveryPathAndLeaveThoseThatFitAsTheyAre) {
    const struct {
        const char* path; // UTF-8
        const char* line; // the line, shown as UTF-8
    } cases[] = {
        {"/home/user/Задача.lyr", "/home/user/Задача.lyr"},
        {"C:\\Задачи\\50% скидка €.lyr", "C:\\Задачи\\50% скидка €.lyr"},
        {"/home/文件/a.lyr", "?/home/%6587;%4EF6;/a.lyr"},
        {"/tmp/5% 文.lyr", "?/tmp/5%25; %6587;.lyr"},
        {"/tmp/😀.lyr", "?/tmp/%1F600;.lyr"},
        {"/tmp/a\nb\r.lyr", "?/tmp/a%A;b%D;.lyr"},
        {"?odd", "??odd"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string line = toCp1251Line(c.path);
        EXPECT_EQ(toUtf8(line), c.line) << c.path;
        EXPECT_EQ(fromCp1251Line(line), c.path) << c.line;
    }
    // A "%" that starts no well-formed escape stands for itself; without the mark, nothing is
    // an escape.
    EXPECT_EQ(fromCp1251Line("?a%zz;b%41"), "a%zz;b%41");
    // Escapes naming a surrogate, a value past U+10FFFF, no digits or seven digits stay as text,
    // while leading zeros are allowed (%0041; gives A).
    EXPECT_EQ(fromCp1251Line("?%D800;%110000;%;%1234567;"), "%D800;%110000;%;%1234567;");
    EXPECT_EQ(fromCp1251Line("?%41;%0041;"), "AA");
    EXPECT_EQ(fromCp1251Line("plain%41;"), "plain%41;");
}

// A message names a file whose path Windows-1251 cannot hold exactly as it is, and only the
// characters it cannot hold are escaped.
TEST(MessageText, CarriesEveryCharacterOfAPath) {
    // Each path appended to a message must come back whole through messageToUtf8. When the path
    // fits the code page, the message is its plain conversion with nothing escaped.
    for (const char* path :
         {"/home/user/Задача.lyr", "/home/文件/a.lyr", "/tmp/😀 и 5%;.lyr", "/tmp/€‰№.lyr", ""}) {
        const std::string message = cp("Ошибка записи в файл ") + toCp1251Message(path);
        EXPECT_EQ(messageToUtf8(message), std::string("Ошибка записи в файл ") + path);
        if (fitsCp1251(path)) {
            EXPECT_EQ(message, cp("Ошибка записи в файл ") + *toCp1251(path));
        }
    }
    // A byte that is not valid UTF-8 in the path comes back as U+FFFD.
    EXPECT_EQ(messageToUtf8(toCp1251Message("/tmp/\xFF.lyr")), "/tmp/\uFFFD.lyr");
    // The unassigned byte starts no well-formed escape in an ordinary text.
    EXPECT_EQ(messageToUtf8("a\x98zz;b\x98"), "a\uFFFDzz;b\uFFFD");
}

// true reads little-endian units and false big-endian; 1F 04 in either order is П, and the next
// four bytes are a surrogate pair. A lone high or low surrogate and an odd byte count give no
// result.
TEST(Utf16Text, ReadsBothByteOrdersAndRefusesBrokenPairs) {
    EXPECT_EQ(utf16ToUtf8(std::string("\x1F\x04\x3D\xD8\x00\xDE", 6), true), "П😀");
    EXPECT_EQ(utf16ToUtf8(std::string("\x04\x1F\xD8\x3D\xDE\x00", 6), false), "П😀");
    EXPECT_EQ(utf16ToUtf8(std::string("\x3D\xD8", 2), true), std::nullopt);
    EXPECT_EQ(utf16ToUtf8(std::string("\x00\xDE", 2), true), std::nullopt);
    EXPECT_EQ(utf16ToUtf8(std::string("\x41", 1), true), std::nullopt);
}

TEST(ValueText, ShortDecimalsAgreeWithTheFifteenDigitRounding) {
    // Every value written the quick way must read as the general conversion would write it.
    for (double v : {0.1, 0.05, 1234.56, 0.0001, 0.00012, 999999999.5, 12.345678, 0.3 - 0.1,
                     1.0 / 3, 2.675, 1e-4 * 3, 123456.789012, 0.000123456})
        for (double signed_ : {v, -v}) {
            // Each signed value is written with a point and read by both parseNumber and
            // std::stod. It is also compared with its %.15g text, so the quick path and the
            // general one pick the same double.
            const std::string text = valueText(signed_, '.');
            EXPECT_EQ(*parseNumber(text), std::stod(text)) << text;
            char general[40];
            std::snprintf(general, sizeof general, "%.15g", signed_);
            EXPECT_EQ(std::stod(text), std::stod(general)) << text << " vs " << general;
        }
    // 0.3 - 0.1 is not exactly 0.2 in binary but rounds to it at 15 digits; 0.00005 has exponent
    // -5 and takes the E form.
    EXPECT_EQ(valueText(0.3 - 0.1, ','), "0,2");
    EXPECT_EQ(valueText(-0.05, ','), "-0,05");
    EXPECT_EQ(valueText(0.00005, ','), "5E-5");
}
