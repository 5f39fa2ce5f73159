/*
 * Tests how pairwise comparison matrices become integer criterion weights and a consistency ratio,
 * and how those weights reach the criteria grid. Each test builds a labelled matrix with
 * comparisonMatrix or equalMatrix and passes it to computeWeights. It then checks the
 * WeightsResult: its status, its weights in matrix order, the ratio and its text, the too-high
 * flag, and the first empty cell. writeWeights copies a result into critWeightCol of the criteria
 * grid, choosing rows by each matrix row's K label. clearWeights empties that column below the
 * header. sizeComparisonMatrix reshapes a matrix to the criteria count.
 */
#include "comparison_matrix.h"
#include "model/base/codepage.h"
#include "model/base/task.h"
#include "model/evaluation/weights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrova;
using kestrova::testing::comparisonMatrix;
using kestrova::testing::equalMatrix;

namespace {

// Weights are kept in the order of result.weights, so the comparisons below also check which
// matrix row got which weight.
std::vector<int> weightsOf(const WeightsResult& result) {
    std::vector<int> out;
    for (const auto& w : result.weights)
        out.push_back(w.weight);
    return out;
}

} // namespace

TEST(Weights, GeometricMeansGiveTheKnownWeightsAndRatios) {
    const struct {
        const char* what;
        StringGrid matrix;
        std::vector<int> weights;
        const char* ratio; // nullptr: no ratio for this many criteria
        bool tooHigh;
    } cases[] = {
        {"three criteria", comparisonMatrix({{"3", "5"}, {"3"}}), {64, 26, 10}, "0.03", false},
        {"four criteria",
         comparisonMatrix({{"1/3", "5", "9"}, {"7", "9"}, {"3"}}),
         {30, 57, 8, 4},
         "0.07",
         false},
        {"two criteria", comparisonMatrix({{"3"}}), {75, 25}, nullptr, false},
        {"eight equal: 12.5 goes to 12", equalMatrix(8), std::vector<int>(8, 12), "0.00", false},
        {"inconsistent", comparisonMatrix({{"9", "1/9"}, {"9"}}), {33, 33, 33}, "6.13", true},
        {"eleven equal", equalMatrix(11), std::vector<int>(11, 9), nullptr, false},
    };
    // ASSERT stops the whole test at the first case whose status is not ok, because a refused
    // result would have no weights to compare.
    for (const auto& c : cases) {
        const WeightsResult result = computeWeights(c.matrix);
        ASSERT_TRUE(result.status.ok()) << c.what;
        EXPECT_EQ(weightsOf(result), c.weights) << c.what;
        // Two criteria "3": geometric means √3 and 1/√3 normalise to 3/4 and 1/4, hence 75 and 25.
        // The equal cases show that weights are truncated and need not sum to 100: 8×12 = 96, 11×9
        // = 99.
        EXPECT_EQ(result.ratio.has_value(), c.ratio != nullptr) << c.what;
        EXPECT_EQ(result.ratioText, c.ratio ? c.ratio : "") << c.what;
        EXPECT_EQ(result.ratioTooHigh, c.tooHigh) << c.what;
    }
}

// The message is empty when the result carries no ratio, as with two criteria. The too-high case
// adds its further lines after \r separators.
TEST(Weights, RatioMessageWarnsAndAsksOnlyWhenTooHigh) {
    EXPECT_EQ(consistencyMessage(computeWeights(comparisonMatrix({{"3", "5"}, {"3"}}))),
              cp("Отношение согласованности: 0.03"));
    EXPECT_EQ(consistencyMessage(computeWeights(comparisonMatrix({{"9", "1/9"}, {"9"}}))),
              cp("Отношение согласованности: 6.13\rДанное значение выше допустимого.\r"
                 "Сохранить значения весов?"));
    EXPECT_EQ(consistencyMessage(computeWeights(comparisonMatrix({{"3"}}))), "");
}

TEST(Weights, EmptyCellAboveTheDiagonalIsReportedAndNothingIsComputed) {
    // Row 2 column 4 is empty; so is row 3 column 4, which comes later.
    const StringGrid matrix = comparisonMatrix({{"3", "5", "1"}, {"3", ""}, {""}});
    const WeightsResult result = computeWeights(matrix);
    EXPECT_EQ(result.status.kind, StatusKind::Incomplete);
    EXPECT_EQ(result.status.message, cp("Необходимо ввести все значения\rнад главной диагональю"));
    // Cells are scanned row by row, so row 2 column 4 is reported before row 3 column 4.
    EXPECT_EQ(result.emptyRow, 2);
    EXPECT_EQ(result.emptyCol, 4);
    EXPECT_TRUE(result.weights.empty());
    EXPECT_FALSE(result.ratio.has_value());

    // Writing a refused result must leave an existing weight in place, here the 40 in row 1.
    Task task;
    task.criteria.resize(5, 3);
    task.criteria.setCell(1, critWeightCol, "40");
    writeWeights(task.criteria, result);
    EXPECT_EQ(task.criteria.cell(1, critWeightCol), "40");
}

TEST(Weights, UnreadableCellsAreRefusedNotComputed) {
    // Each bad text is placed below the diagonal at (3,1), so reciprocal cells are read and
    // refused as well. Blank, zero, negative and zero-denominator texts all give an Evaluation
    // status with no weights.
    for (const char* bad : {"abc", "0", "-3", "1/0", "1/x", "1/55", " "}) {
        StringGrid matrix = comparisonMatrix({{"3", "5"}, {"3"}});
        matrix.setCell(3, 1, bad);
        const WeightsResult result = computeWeights(matrix);
        EXPECT_EQ(result.status.kind, StatusKind::Evaluation) << bad;
        EXPECT_TRUE(result.weights.empty()) << bad;
    }
    // A header label that is not K followed by a number is refused in the same way.
    StringGrid badHeader = comparisonMatrix({{"3"}});
    badHeader.setCell(2, 0, "K");
    EXPECT_EQ(computeWeights(badHeader).status.kind, StatusKind::Evaluation);
}

TEST(Weights, SizingLabelsTheMatrixAndKeepsEarlierComparisons) {
    Task task;
    task.criteria.resize(4, 3); // header and three criteria
    task.comparisons = comparisonMatrix({{"3"}});
    // The two-criterion matrix grows to three. Labels and the 1 diagonal are filled in, and the
    // old 3 keeps its 1/3 mirror. The new off-diagonal cells and the corner cell stay empty.
    sizeComparisonMatrix(task.comparisons, task.criteria);
    ASSERT_EQ(task.comparisons.rowCount(), 4);
    ASSERT_EQ(task.comparisons.colCount(), 4);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(task.comparisons.cell(i, 0), "K" + std::to_string(i));
        EXPECT_EQ(task.comparisons.cell(0, i), "K" + std::to_string(i));
        EXPECT_EQ(task.comparisons.cell(i, i), "1");
    }
    EXPECT_EQ(task.comparisons.cell(1, 2), "3");
    EXPECT_EQ(task.comparisons.cell(2, 1), "1/3");
    EXPECT_EQ(task.comparisons.cell(1, 3), "");
    EXPECT_EQ(task.comparisons.cell(0, 0), "");
}

TEST(Weights, WeightsGoToTheRowNamedByTheHeaderAndNoClearsEveryRow) {
    Task task;
    task.criteria.resize(4, 3);
    StringGrid matrix = comparisonMatrix({{"3", "5"}, {"3"}});
    // Swapping the labels reverses where the weights land: the 64 computed for the first matrix
    // row goes to criteria row 3.
    matrix.setCell(1, 0, "K3"); // the first matrix row stands for criterion row 3
    matrix.setCell(3, 0, "K1");
    const WeightsResult result = computeWeights(matrix);
    writeWeights(task.criteria, result);
    EXPECT_EQ(task.criteria.cell(3, critWeightCol), "64");
    EXPECT_EQ(task.criteria.cell(2, critWeightCol), "26");
    EXPECT_EQ(task.criteria.cell(1, critWeightCol), "10");

    // Only the data rows are cleared; the header text in row 0 must survive.
    clearWeights(task.criteria);
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(task.criteria.cell(r, critWeightCol), "");
    EXPECT_EQ(task.criteria.cell(0, critWeightCol), cp(" Вес"));
}
