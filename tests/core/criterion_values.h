#pragma once
// The values of a criterion as the tests compare them: one per row of the alternatives table.

#include "model/base/codepage.h"
#include "model/base/task.h"

#include <vector>

namespace kestrova::testing {

// The cells of a criterion in alternatives-table order (-2 for a missing cell; empty when the
// criterion is not there).
inline std::vector<double> valuesOf(const Task& task, const char* utf8Criterion) {
    std::vector<double> out;
    const crit* c = findCriterion(task, cp(utf8Criterion));
    if (!c) return out;
    for (int r = 0; r < task.alternatives.rowCount(); ++r) {
        const alt* cell = findCell(*c, task.alternatives.cell(r, 0));
        out.push_back(cell ? cell->value : -2);
    }
    return out;
}

} // namespace kestrova::testing
