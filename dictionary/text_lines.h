#pragma once
// Splits the plain text of a program file into its lines. A line ends with CR LF or a bare LF;
// a line end at the very end of the text starts no further line, and an empty text has no
// lines. The views point into `text`, which must outlive them.

#include <string_view>
#include <vector>

namespace kestrova {

inline std::vector<std::string_view> textLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace kestrova
