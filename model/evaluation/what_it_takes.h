#pragma once
// What an alternative that is not in the conclusion would need to be chosen: the gap to the
// leading total, the alternatives that dominate it, the constraints it breaks, the nearest value
// of each of its cells and the nearest whole weight of each parameter at which it would be in the
// conclusion, all else unchanged. Every value answer is confirmed by the real evaluation of a
// copy of the task with that value written in; the task itself is never changed. Texts are
// Windows-1251.

#include "model/base/status.h"
#include "model/base/task.h"
#include "model/evaluation/weight_model.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// A constraint rule the alternative breaks, with what the rule asks and what the cell holds.
struct BrokenConstraint {
    int rule = 0; // the report's rule number (0: none)
    std::string criterion;
    std::string comparison; // the operator as the rule shows it
    double value = 0;       // the rule's value
    double current = 0;     // the alternative's value
};

// One criterion of the alternative: its value now and the value of its own cell nearest to it
// at which it is in the conclusion. Numeric values are to 5 decimals, graphical ones whole
// 0..100, verbal ones a word's weight with the word.
struct ValueNeed {
    int row = 0; // criteria-table row
    std::string criterion;
    double current = 0;
    std::string currentWord; // verbal: the word of the current value; empty otherwise
    std::optional<double> needed;
    std::string neededWord;
};

// One parameter of the mode: its weight now and the nearest whole weight in its range at which
// the alternative is in the conclusion.
struct WeightNeed {
    WeightParameter parameter;
    std::optional<long long> needed;
};

struct WhatItTakes {
    bool rational = false;        // already in the conclusion
    double gap = 0;               // the leading feasible total minus the alternative's
    std::vector<int> dominatedBy; // alternatives-table numbers, with the Pareto step on
    std::vector<BrokenConstraint> broken;
    std::vector<ValueNeed> values;
    std::vector<WeightNeed> weights;
};

// Analyses alternative `number` (alternatives-table row + 1) of an evaluation of `task` in the
// mode its flags hold. Fails as the evaluation would; an alternative out of the table fails with
// kind Invalid.
Status whatItTakes(const Task& task, bool paretoOn, int number, WhatItTakes& result);

} // namespace kestrova
