/*
 * Converts the settings to and from the text of Options.res and supplies the report section
 * titles. optionsText writes four CR LF–ended lines in a fixed order. readOptionsText checks both
 * numeric lines against their ranges before taking the flags, and copies its result into the
 * caller's settings only when nothing was refused.
 */
#include "settings/settings.h"

#include "dictionary/text_lines.h"
#include "model/base/codepage.h"
#include "model/base/text.h"

#include <optional>
#include <vector>

namespace kestrova {

// The array is built once, on the first call, and the same array is returned afterwards; its order
// matches reportSections.
const std::array<std::string, reportSectionCount>& reportSectionTitles() {
    static const std::array<std::string, reportSectionCount> titles = {
        cp("Исходные данные"),
        cp("Альтернативы, вошедшие в парето-оптимальное множество"),
        cp("Расчётные данные"),
        cp("Обобщенные оценки альтернатив"),
    };
    return titles;
}

namespace {

const std::string lineEnd = "\r\n";

char flagChar(bool on) {
    return on ? '1' : '0';
}

// A flag is on exactly when its character is there and is "1".
bool flagAt(std::string_view line, std::size_t index) {
    // A short line, or any character other than '1', leaves the flag off, so "x" and "0" read
    // alike.
    return index < line.size() && line[index] == '1';
}

Status refused(int lineNumber, const std::string& what) {
    return Status::failure(StatusKind::Layout,
                           "Options.res: " + cp("строка ") + integerText(lineNumber) + ": " + what);
}

// Line `index` (from 0) as a whole number within min..max; a refusal otherwise.
Status readBounded(const std::vector<std::string_view>& lines, std::size_t index, int min, int max,
                   int& value) {
    const int lineNumber = static_cast<int>(index) + 1;
    if (index >= lines.size()) return refused(lineNumber, cp("нет строки"));
    const std::optional<std::int32_t> number = parseInteger(lines[index]);
    if (!number) return refused(lineNumber, cp("не целое число"));
    if (*number < min || *number > max)
        return refused(lineNumber, cp("число вне допустимых пределов"));
    value = *number;
    return Status::success();
}

} // namespace

std::string optionsText(const Settings& settings) {
    std::string text = integerText(settings.autosaveMinutes) + lineEnd;
    text += flagChar(settings.autosave);
    text += flagChar(settings.paretoFirst);
    text += flagChar(settings.confirmExit);
    text += lineEnd + integerText(settings.recentFiles) + lineEnd;
    for (bool on : settings.reportSections)
        text += flagChar(on);
    return text + lineEnd;
}

Status readOptionsText(std::string_view text, Settings& settings) {
    const std::vector<std::string_view> lines = textLines(text);
    // Working on a copy is what leaves settings unchanged after a refusal, and it lets sections
    // whose characters are missing keep the caller's values.
    Settings read = settings;
    if (Status s =
            readBounded(lines, 0, minAutosaveMinutes, maxAutosaveMinutes, read.autosaveMinutes);
        !s.ok())
        return s;
    if (Status s = readBounded(lines, 2, minRecentFiles, maxRecentFiles, read.recentFiles); !s.ok())
        return s;
    const std::string_view flags = lines[1];
    read.autosave = flagAt(flags, 0);
    read.paretoFirst = flagAt(flags, 1);
    read.confirmExit = flagAt(flags, 2);
    const std::string_view sections = lines.size() > 3 ? lines[3] : std::string_view();
    if (sections.size() > read.reportSections.size())
        return refused(4, cp("разделов отчёта больше четырёх"));
    // A shorter line changes only the leading sections: "10" turns section 0 on and section 1 off,
    // and keeps sections 2 and 3.
    for (std::size_t i = 0; i < sections.size(); ++i)
        read.reportSections[i] = sections[i] == '1';
    settings = read;
    return Status::success();
}

} // namespace kestrova
