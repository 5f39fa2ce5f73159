#pragma once
// The user's six settings with their ranges and defaults, and the plain text of Options.res
// that keeps them (four lines, CR LF after each). Sealing the file is the caller's. A reading
// failure means the text is not a settings text; the caller then keeps the defaults.

#include "model/base/status.h"

#include <array>
#include <string>
#include <string_view>

namespace kestrova {

inline constexpr int minAutosaveMinutes = 1;
inline constexpr int maxAutosaveMinutes = 1000;
inline constexpr int minRecentFiles = 1;
inline constexpr int maxRecentFiles = 9;
inline constexpr int reportSectionCount = 4;

// A default-constructed value holds the defaults.
struct Settings {
    bool autosave = false;
    int autosaveMinutes = 1; // minAutosaveMinutes..maxAutosaveMinutes
    bool paretoFirst = true; // narrow to the Pareto-optimal set before every evaluation
    bool confirmExit = true;
    int recentFiles = 3; // capacity of the recent-files list, minRecentFiles..maxRecentFiles
    std::array<bool, reportSectionCount> reportSections{true, true, true, true};

    bool operator==(const Settings&) const = default;
};

// The autosave timer's period.
inline long long autosaveIntervalMs(const Settings& settings) {
    return settings.autosaveMinutes * 60000LL;
}

// The report sections' item texts in the order of the check list (Windows-1251): "Исходные
// данные", "Альтернативы, вошедшие в парето-оптимальное множество", "Расчётные данные",
// "Обобщенные оценки альтернатив".
const std::array<std::string, reportSectionCount>& reportSectionTitles();

// The text of Options.res: minutes; autosave, Pareto and confirm-exit flags as "1"/"0";
// recent-files count; one "1"/"0" per report section. The defaults give "1", "011", "3", "1111".
std::string optionsText(const Settings& settings);

// Reads a text of Options.res into `settings`. A flag is on only when its character is "1"; a
// flag or section whose character is missing is off (flags) or keeps its value (sections).
// Refused, leaving `settings` unchanged (kind Layout, naming the line): a missing minutes or
// count line, a number that does not convert or lies outside its range, more section
// characters than there are sections.
Status readOptionsText(std::string_view text, Settings& settings);

} // namespace kestrova
