#pragma once
// Criteria weights from the pairwise-comparison matrix by the geometric-mean method, with the
// consistency ratio for 3 to 10 criteria. The computation reads the matrix only; writing the
// weights into the criteria table is a separate step, so a caller decides after seeing the ratio.

#include "model/base/status.h"
#include "model/base/string_grid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Random consistency index by the number of criteria (index 0 unused).
inline constexpr double RandomIndex[11] = {0, 0, 0, 0.58, 0.90, 1.12, 1.24, 1.32, 1.41, 1.45, 1.49};

// The consistency ratio is computed for 3 to 10 criteria; above this value it is too high.
inline constexpr int minRatioCriteria = 3;
inline constexpr int maxRatioCriteria = 10;
inline constexpr long double maxAcceptableRatio = 0.2L;

// Sizes the matrix to the criteria table (rows = columns = table rows) and labels it: "K"+i in
// the column-0 cell of row i and the row-0 cell of column i, "1" on the diagonal. Other cells
// keep their texts, so earlier comparisons survive.
void sizeComparisonMatrix(StringGrid& matrix, const StringGrid& criteria);

// The value of a comparison cell: "1/d" is 1 divided by the digit d, anything else is read as a
// whole number. nullopt for a text that is neither, or for a value that is not positive.
std::optional<long double> comparisonValue(std::string_view cell);

// One criterion's computed weight.
struct CriterionWeight {
    int criteriaRow = 0; // row of the criteria table: the number after "K" in the row header
    int weight = 0;      // 0..100
};

// The numbers of a complete comparison matrix, as the weight computation reads them.
struct ComparisonValues {
    int n = 0;                      // criteria
    std::vector<long double> cells; // row-major n × n; cell (i, j) of the matrix (from 1) at
                                    // (i - 1) * n + (j - 1), the diagonal and mirror cells too
    std::vector<int> criteriaRows;  // per matrix row, the number after "K" in its header

    long double& at(int i, int j) { return cells[static_cast<std::size_t>(i - 1) * n + (j - 1)]; }
    long double at(int i, int j) const {
        return cells[static_cast<std::size_t>(i - 1) * n + (j - 1)];
    }
};

struct WeightsResult {
    // Ok; Incomplete (message "Необходимо ввести все значения\rнад главной диагональю") with
    // emptyRow/emptyCol the first empty cell above the diagonal; Evaluation when a cell or a
    // row header cannot be read. On failure `weights` is empty.
    Status status;
    int emptyRow = 0;
    int emptyCol = 0;
    std::vector<CriterionWeight> weights; // in matrix row order
    std::optional<double> ratio;          // consistency ratio, only for 3..10 criteria
    std::string ratioText;                // the ratio with two decimals after a point, or empty
    bool ratioTooHigh = false;            // the ratio exceeds 0.2: ask before keeping the weights
    std::vector<double> priorities;       // w_i: each row's share of the geometric means, kept to
                                          // 15 significant digits (the weights are these × 100)
};

// Computes the weights from the matrix (n = rows - 1 criteria). Never changes anything.
// Reads the matrix with readComparisons and computes from its values.
WeightsResult computeWeights(const StringGrid& matrix);

// Reads the values of the matrix (n = rows - 1 criteria, at least 1). Fails as computeWeights
// does: Incomplete with the first empty cell above the diagonal in emptyRow/emptyCol,
// Evaluation for a cell or a row header that cannot be read.
Status readComparisons(const StringGrid& matrix, ComparisonValues& values, int& emptyRow,
                       int& emptyCol);

// The weight computation itself on values already read (never fails): a caller that tries
// other judgements computes on a changed copy of the values and gets exactly what
// "&Вычислить веса" would report for the changed matrix.
WeightsResult computeWeights(const ComparisonValues& values);

// The message that reports the ratio: "Отношение согласованности: " and the ratio text, and
// when the ratio is too high the warning lines that ask whether to keep the weights ("\r" breaks
// lines). Empty when no ratio was computed.
std::string consistencyMessage(const WeightsResult& result);

// Writes every computed weight into the weight column of its criteria-table row.
void writeWeights(StringGrid& criteria, const WeightsResult& result);

// Empties the weight column in every criterion row (the answer "No" to a too high ratio).
void clearWeights(StringGrid& criteria);

} // namespace kestrova
