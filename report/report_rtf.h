#pragma once
// The report as a Rich Text Format document: one paragraph per line, every paragraph in one
// font. Texts are Windows-1251; the document declares that code page (and the Cyrillic
// character set for its font), so any reader shows the Cyrillic letters. The result is plain
// 7-bit text. The page is A4 with margins of 2 cm on every side, as the report prints, so a
// reader that defaults to Letter lays it out on the same pages. Kept in this header so the
// core library needs no new sources.

#include <cstdio>
#include <string>
#include <vector>

namespace kestrova {

struct RtfFont {
    std::string family; // Windows-1251
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
};

namespace rtf_detail {

// Appends a Windows-1251 text with RTF's special characters escaped and every byte above 127
// written as a hexadecimal escape.
inline void appendEscaped(std::string& out, const std::string& text) {
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '{' || ch == '}') {
            out += '\\';
            out += ch;
        } else if (ch == '\t') {
            out += "\\tab ";
        } else if (byte >= 0x80 || byte < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned>(byte));
            out += hex;
        } else {
            out += ch;
        }
    }
}

// A4 (210 x 297 mm) with 2 cm margins, in twips (1/1440 inch).
inline constexpr const char* pageLayout =
    "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134";

} // namespace rtf_detail

inline std::string reportRtf(const std::vector<std::string>& paragraphs, const RtfFont& font) {
    const long halfPoints = font.pointSize > 0 ? static_cast<long>(font.pointSize * 2 + 0.5) : 20;
    std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 ";
    rtf_detail::appendEscaped(out, font.family);
    out += ";}}\r\n";
    out += rtf_detail::pageLayout;
    out += "\\viewkind4\\uc1\\pard\\f0\\fs" + std::to_string(halfPoints);
    if (font.bold) out += "\\b";
    if (font.italic) out += "\\i";
    out += ' ';
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        rtf_detail::appendEscaped(out, paragraphs[i]);
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

} // namespace kestrova
