#pragma once
// The report of a task and its last evaluation: the source data, the Pareto-optimal set, the
// calculated scores, the totals and a conclusion naming the rational alternative(s), in
// Windows-1251.

#include "model/base/status.h"
#include "model/base/task.h"

#include <array>
#include <string>
#include <vector>

namespace kestrova {

// The four report sections in the order of the settings' check list.
enum ReportSection { SourceData = 0, ParetoSection = 1, CalculatedData = 2, TotalScores = 3 };

struct ReportOptions {
    std::array<bool, 4> sections{true, true, true, true};
    bool paretoOn = true; // the settings' Pareto option
    char separator = ','; // decimal separator of values (scores always use a point)
};

// Builds the report into `text`, one paragraph per line, each ended by "\n". Like the report
// command it re-aggregates the task (rebuilding resList from parList, which keeps only feasible
// results afterwards) and, with calculated data on in an evaluation by criteria, leaves the bare
// criterion scores in the cells. Fails only when the re-aggregation is abandoned (kind Evaluation);
// a task edited since the evaluation is reported as far as it goes, never failing.
Status buildReport(Task& task, const ReportOptions& options, std::string& text);

// The same report as one element per paragraph.
Status buildReport(Task& task, const ReportOptions& options, std::vector<std::string>& lines);

} // namespace kestrova
