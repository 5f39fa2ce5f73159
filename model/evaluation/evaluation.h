#pragma once
// The evaluation of a task: normalisation of the criteria values into scores, the rule check,
// the completeness check, the Pareto-optimal set, aggregation and ranking, and the results
// view that the results windows render. Every function works on the task it is given; the
// lists it rebuilds (parList, resList) and the cells' scores and rule marks are the task's.

#include "model/base/status.h"
#include "model/base/task.h"
#include "model/evaluation/cell_index.h"

#include <string>
#include <vector>

namespace kestrova {

// Rewrites the score of every cell of every criterion whose type is found in the criteria
// table: numeric values scaled between worst and best, graphical and verbal as a percentage of
// the weight. Fails (kind Evaluation) on a weight that is not an integer or a numeric criterion
// whose best equals its worst; scores computed up to then stay.
Status normaliseAll(Task& task);

// Resets every cell's score and rule marks, normalises when byCriteria, and, when byRules,
// credits weighted rules and marks broken constraints. A rule naming a criterion that does
// not exist, or a cell that is missing, is passed over; an unknown operator does nothing.
Status checkRules(Task& task);
// The same with an index of the task's cells built beforehand (see model/cell_index.h).
Status checkRules(Task& task, const CellIndex& index);

// Whether the task can be evaluated; on failure the Status (kind Incomplete) holds the first
// shortcoming's message.
Status checkCompleteness(const Task& task);

// Rebuilds parList from the cells of the criterion at the front of critList; with `paretoOn`
// every alternative dominated on the raw values is marked not optimal.
void buildParetoSet(Task& task, bool paretoOn);

// Names of the optimal alternatives in the order the Pareto window lists them: alphabetical
// (model/collation.h), whatever the order of parList.
std::vector<std::string> optimalNames(const Task& task);

// Runs the rule check and rebuilds resList from the optimal alternatives of parList, ranked by
// descending total (equal totals keep their order). On failure resList is left as it was.
Status aggregateAndRank(Task& task);
Status aggregateAndRank(Task& task, const CellIndex& index);

// One ranked row of the results view.
struct ResultRow {
    int number = 0; // from 1, in resList order
    std::string name;
    std::string totalText;  // one decimal after a point, e.g. "53.6"
    long long progress = 0; // the total rounded, halves to even
    bool feasible = true;   // blue bar when true, red when false
};

// What the results window shows after an evaluation.
struct ResultsView {
    long long maximum = 0;
    std::string maximumText; // "Максимум: " + maximum + two blanks
    bool showGauges = true;
    std::vector<ResultRow> rows;
    std::string summaryCaption;  // caption of the results window
    std::string detailedCaption; // caption of the detailed window
};

ResultsView makeResultsView(const Task& task);

// The whole evaluation without windows: completeness, the Pareto set, aggregation and the
// results view, for the mode flags already set in `task`.
Status runEvaluation(Task& task, bool paretoOn, ResultsView& view);

// Sets the mode flags for the three evaluation commands.
enum class EvaluationMode { Criteria, Rules, Both };
void setEvaluationMode(Task& task, EvaluationMode mode);

} // namespace kestrova
