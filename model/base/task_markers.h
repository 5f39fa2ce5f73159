#pragma once
// The fixed marker lines that end the sections and records of a task file, and the names they
// reserve: the task text has no escaping, so a name equal to a marker would end its section
// early and the file could not be read back. The editors refuse such names where they check
// names; the writer and the reader of the task text use the same lines.

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Fixed marker lines of the task text (Windows-1251).
namespace marker {
extern const std::string alternativesEnd; // "---конец Form2---"
extern const std::string criteriaEnd;     // "---конец Form3---"
extern const std::string rulesTableEnd;   // "---конец Form4---"
extern const std::string matrixEnd;       // "---конец Form16---"
extern const std::string recordEnd;       // "$$$-#-$$$"
extern const std::string critRecordsEnd;  // "---конец критериев---"
extern const std::string categoriesEnd;   // "---конец категорий---"
extern const std::string rulesEnd;        // "---конец правил---"
} // namespace marker

// Every marker line of the task text, in the order of the sections.
const std::vector<std::string>& taskFileMarkers();

// Whether `name` is a marker line (compared exactly, as the reader compares lines).
bool isTaskFileMarker(std::string_view name);

// The refusal of a reserved name: "Название «" name "» зарезервировано для формата файла
// задачи".
std::string reservedNameMessage(const std::string& name);

} // namespace kestrova
