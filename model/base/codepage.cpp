#include "model/base/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kestrova {

namespace {

// Code points of bytes 0x80..0xBF; 0 marks the unassigned byte 0x98.
constexpr std::array<char32_t, 64> upperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

char32_t codePointOf(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    const char32_t cp = upperHalf[byte - 0x80];
    return cp == 0 ? 0xFFFD : cp;
}

std::optional<unsigned char> byteOf(char32_t cp) {
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<unsigned char>(0xC0 + (cp - 0x0410));
    for (std::size_t i = 0; i < upperHalf.size(); ++i)
        if (upperHalf[i] == cp && cp != 0) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isValidCodePoint(char32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// The shortest code point each length of a UTF-8 sequence may carry; a smaller one is an
// overlong form.
constexpr std::array<char32_t, 4> shortestOfLength = {0, 0x80, 0x800, 0x10000};

// The count of continuation bytes after a lead byte; -1 for a byte that starts no sequence
// (a continuation byte, C0 and C1 that could only start overlong forms, F5..FF beyond U+10FFFF).
int continuationCount(unsigned char lead) {
    if (lead < 0x80) return 0;
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

// Decodes one UTF-8 sequence at `pos`, advancing it; nullopt on a malformed sequence: a stray
// or missing continuation byte, an overlong form, a surrogate or a code point beyond U+10FFFF.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const int extra = continuationCount(lead);
    if (extra < 0 || pos + extra >= text.size()) return std::nullopt;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < shortestOfLength[extra] || !isValidCodePoint(cp)) return std::nullopt;
    pos += extra + 1;
    return cp;
}

} // namespace

namespace {

// The UTF-8 bytes of every Windows-1251 byte (at most three), worked out once.
struct Utf8OfByte {
    char bytes[3];
    std::uint8_t length;
};

const std::array<Utf8OfByte, 256>& utf8OfBytes() {
    static const std::array<Utf8OfByte, 256> table = [] {
        std::array<Utf8OfByte, 256> t{};
        for (int byte = 0; byte < 256; ++byte) {
            std::string bytes;
            appendUtf8(bytes, codePointOf(static_cast<unsigned char>(byte)));
            std::copy(bytes.begin(), bytes.end(), t[static_cast<std::size_t>(byte)].bytes);
            t[static_cast<std::size_t>(byte)].length = static_cast<std::uint8_t>(bytes.size());
        }
        return t;
    }();
    return table;
}

} // namespace

std::string toUtf8(std::string_view cp1251) {
    const auto& table = utf8OfBytes();
    std::string out(cp1251.size() * 3, '\0');
    char* to = out.data();
    for (char c : cp1251) {
        const Utf8OfByte& utf8 = table[static_cast<unsigned char>(c)];
        std::copy(utf8.bytes, utf8.bytes + 3, to); // the bytes after its length are overwritten
        to += utf8.length;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

std::optional<std::string> toCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) { // ASCII is its own byte
            out += utf8[pos++];
            continue;
        }
        const auto cp = decodeUtf8(utf8, pos);
        if (!cp) return std::nullopt;
        const auto byte = byteOf(*cp);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (!decodeUtf8(bytes, pos)) return false;
    }
    return true;
}

bool fitsCp1251(std::string_view utf8) {
    return toCp1251(utf8).has_value();
}

namespace {

constexpr char escapedLineMark = '?';
constexpr char escapeStart = '%';
constexpr char escapeEnd = ';';

void appendEscape(std::string& out, char32_t cp, char start = escapeStart) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    do {
        hex.insert(hex.begin(), digits[cp & 0xF]);
        cp >>= 4;
    } while (cp != 0);
    out += start;
    out += hex;
    out += escapeEnd;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The escape at `pos` (on its mark: "%" in a line, 0x98 in a message): its code point and length,
// or nullopt when the text there is not a well-formed escape.
std::optional<std::pair<char32_t, std::size_t>> escapeAt(std::string_view line, std::size_t pos) {
    char32_t cp = 0;
    std::size_t i = pos + 1;
    for (; i < line.size() && i - pos <= 6 && hexValue(line[i]) >= 0; ++i)
        cp = (cp << 4) | static_cast<char32_t>(hexValue(line[i]));
    if (i == pos + 1 || i >= line.size() || line[i] != escapeEnd || !isValidCodePoint(cp))
        return std::nullopt;
    return std::pair{cp, i + 1 - pos};
}

// The one byte Windows-1251 leaves unassigned: no converted text holds it, so it marks the
// escapes of a message.
constexpr char messageEscapeStart = '\x98';

// Appends `utf8` as Windows-1251 with each character that `escaped` picks (given its byte, or
// nothing when Windows-1251 has none) written as an escape starting with `mark`. A byte that is
// not UTF-8 counts as U+FFFD.
template <typename Escaped>
void appendWithEscapes(std::string& out, std::string_view utf8, char mark, Escaped escaped) {
    out.reserve(out.size() + utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const auto decoded = decodeUtf8(utf8, pos);
        if (!decoded) pos = start + 1;
        const char32_t cp = decoded.value_or(0xFFFD);
        const auto byte = byteOf(cp);
        if (escaped(byte))
            appendEscape(out, cp, mark);
        else
            out += static_cast<char>(*byte);
    }
}

// Windows-1251 text with escapes starting with `mark` as UTF-8; a mark that starts no
// well-formed escape stands for itself.
std::string withEscapesDecoded(std::string_view text, char mark) {
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == mark) {
            if (const auto escape = escapeAt(text, pos)) {
                appendUtf8(utf8, escape->first);
                pos += escape->second;
                continue;
            }
        }
        appendUtf8(utf8, codePointOf(static_cast<unsigned char>(text[pos++])));
    }
    return utf8;
}

} // namespace

std::string toCp1251Line(std::string_view utf8) {
    if (auto plain = toCp1251(utf8)) {
        const bool breaksLine = std::any_of(plain->begin(), plain->end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20;
        });
        if (!breaksLine && (plain->empty() || plain->front() != escapedLineMark)) return *plain;
    }
    std::string line(1, escapedLineMark);
    appendWithEscapes(line, utf8, escapeStart, [](std::optional<unsigned char> byte) {
        return !byte || *byte < 0x20 || *byte == static_cast<unsigned char>(escapeStart);
    });
    return line;
}

std::string fromCp1251Line(std::string_view line) {
    if (line.empty() || line.front() != escapedLineMark) return toUtf8(line);
    return withEscapesDecoded(line.substr(1), escapeStart);
}

std::string toCp1251Message(std::string_view utf8) {
    std::string message;
    appendWithEscapes(message, utf8, messageEscapeStart,
                      [](std::optional<unsigned char> byte) { return !byte; });
    return message;
}

std::string messageToUtf8(std::string_view message) {
    return withEscapesDecoded(message, messageEscapeStart);
}

std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool littleEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return littleEndian ? char32_t(first | second << 8) : char32_t(first << 8 | second);
    };
    std::string utf8;
    utf8.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t cp = unitAt(i);
        if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return std::nullopt;
            const char32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(utf8, cp);
    }
    return utf8;
}

std::string cp(std::string_view utf8Literal) {
    auto converted = toCp1251(utf8Literal);
    if (!converted) std::abort(); // a literal of the program's own that cannot be stored
    return *converted;
}

} // namespace kestrova
