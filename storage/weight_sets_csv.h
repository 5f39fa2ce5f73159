#pragma once
// Weight sets in and out of spreadsheets, in the program's CSV dialect (storage/csv_table.h):
// one set a row under the header "Набор;Вид;Важность;Учитывать", then any of the columns K<k>
// (the typed weight of criteria-table row k), R<p> (the typed weight of the weighted rule with
// report number p) and K<i>/K<j> for i < j (a judgement of row i's criterion over row j's, in the
// comparison window's texts). An empty cell keeps the task's weight. A row with any judgement
// has all n(n-1)/2 of them and no K<k> value. Numbers in the columns are the task's rows, so
// both directions take the task; the sets themselves hold names (model/weight_sets.h).

#include "model/base/status.h"
#include "model/base/task.h"
#include "model/evaluation/weight_sets.h"
#include "storage/csv_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

struct WeightSetsCsvImport {
    // Layout on refusal: "Наборы весов не импортированы.\rСтрока R, столбец C: " + reason.
    Status status;
    CsvProblem problem;
    std::vector<WeightSet> sets; // in file order; empty on refusal
};

WeightSetsCsvImport importWeightSets(std::string_view bytes, const Task& task);

// The sets as CSV bytes (UTF-8 with a BOM, ";", CR LF): K<k> for every criteria row, R<p> for
// every weighted rule and, when a set has a matrix, K<i>/K<j> for every pair.
std::string exportWeightSets(const Task& task, const std::vector<WeightSet>& sets);

} // namespace kestrova
