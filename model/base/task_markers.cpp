/*
 * Defines the Windows-1251 lines that close the sections of a saved task file. isTaskFileMarker
 * checks a name against the full list of them, and reservedNameMessage gives the text to show when
 * a name is taken by one.
 */
#include "model/base/task_markers.h"

#include "model/base/codepage.h"

#include <algorithm>

namespace kestrova {

namespace marker {
const std::string alternativesEnd = cp("---конец Form2---");
const std::string criteriaEnd = cp("---конец Form3---");
const std::string rulesTableEnd = cp("---конец Form4---");
const std::string matrixEnd = cp("---конец Form16---");
// Pure ASCII, so it needs no conversion.
const std::string recordEnd = "$$$-#-$$$";
const std::string critRecordsEnd = cp("---конец критериев---");
const std::string categoriesEnd = cp("---конец категорий---");
const std::string rulesEnd = cp("---конец правил---");
} // namespace marker

const std::vector<std::string>& taskFileMarkers() {
    static const std::vector<std::string> markers{
        marker::alternativesEnd, marker::criteriaEnd,    marker::rulesTableEnd, marker::matrixEnd,
        marker::recordEnd,       marker::critRecordsEnd, marker::categoriesEnd, marker::rulesEnd,
    };
    return markers;
}

bool isTaskFileMarker(std::string_view name) {
    const std::vector<std::string>& markers = taskFileMarkers();
    // An exact byte match: a name that differs from a marker only in letter case is not reserved.
    return std::find(markers.begin(), markers.end(), name) != markers.end();
}

std::string reservedNameMessage(const std::string& name) {
    return cp("Название «") + name + cp("» зарезервировано для формата файла задачи");
}

} // namespace kestrova
