#include "comparison_matrix.h"
#include "model/base/codepage.h"
#include "model/evaluation/consistency.h"
#include "model/evaluation/weights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace kestrova;
using kestrova::testing::comparisonMatrix;
using kestrova::testing::equalMatrix;

namespace {

// A complete matrix of n criteria with scale values drawn from a seeded generator.
StringGrid randomMatrix(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(0, 16);
    std::vector<std::vector<std::string>> upper;
    for (int i = 1; i < n; ++i) {
        upper.emplace_back();
        for (int j = i + 1; j <= n; ++j)
            upper.back().emplace_back(scaleTexts[step(random)]);
    }
    return comparisonMatrix(upper);
}

// The matrix with `text` in cell (row, col) and its reciprocal in the mirror, as the picker
// writes a choice.
StringGrid replaced(StringGrid matrix, int row, int col, const std::string& text) {
    matrix.setCell(row, col, text);
    matrix.setCell(col, row, scaleReciprocal(text));
    return matrix;
}

const Judgement* find(const ConsistencyReport& report, int row, int col) {
    for (const Judgement& j : report.judgements)
        if (j.row == row && j.col == col) return &j;
    return nullptr;
}

} // namespace

// The shares add up to the ratio, the table is in share order, and every suggestion is the
// lowest ratio the real weight computation gives over the whole scale for that judgement, with
// "ratio after" exactly what it reports for the replaced matrix.
TEST(Consistency, SharesAddUpAndSuggestionsAreTheBestSingleReplacement) {
    for (int n = 3; n <= 10; ++n)
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("n = " + std::to_string(n) + ", seed " + std::to_string(seed));
            const StringGrid matrix = randomMatrix(n, seed * 100 + n);
            const ConsistencyReport report = analyseConsistency(matrix);
            ASSERT_TRUE(report.ok());
            const WeightsResult plain = computeWeights(matrix);
            ASSERT_TRUE(plain.ratio);
            EXPECT_EQ(*report.weights.ratio, *plain.ratio);
            ASSERT_EQ(report.judgements.size(), static_cast<std::size_t>(n * (n - 1) / 2));

            // Each intermediate value is kept to 15 significant digits: the parts differ from
            // the ratio by a few units of the 15th digit of λ at most.
            double sum = 0;
            for (const Judgement& j : report.judgements)
                sum += *j.share;
            EXPECT_NEAR(sum, *plain.ratio, 1e-12);

            bool someAcceptable = false;
            for (std::size_t k = 0; k < report.judgements.size(); ++k) {
                const Judgement& j = report.judgements[k];
                if (k > 0) {
                    EXPECT_LE(*j.share, *report.judgements[k - 1].share + 1e-12);
                }
                double lowest = *plain.ratio;
                for (std::string_view text : scaleTexts) {
                    const WeightsResult after =
                        computeWeights(replaced(matrix, j.row, j.col, std::string(text)));
                    lowest = std::min(lowest, *after.ratio);
                    if (text == j.suggestion) {
                        EXPECT_EQ(*j.ratioAfter, *after.ratio);
                        EXPECT_EQ(j.ratioAfterText, after.ratioText);
                        EXPECT_EQ(j.acceptableAfter, !after.ratioTooHigh);
                    }
                }
                if (j.suggestion.empty()) {
                    EXPECT_GE(lowest, *plain.ratio - ratioTolerance) << j.row << "," << j.col;
                    EXPECT_FALSE(j.ratioAfter);
                } else {
                    EXPECT_NEAR(*j.ratioAfter, lowest, ratioTolerance) << j.row << "," << j.col;
                    EXPECT_LT(*j.ratioAfter, *plain.ratio);
                }
                someAcceptable = someAcceptable || j.acceptableAfter;
            }
            EXPECT_EQ(report.noSingleFix, plain.ratioTooHigh && !someAcceptable);
        }
}

TEST(Consistency, KnownMatrices) {
    // (3, 5, 3): 9 for K1 над K3 makes the matrix consistent; 8 prints the same 0.00 but is
    // higher.
    {
        const StringGrid matrix = comparisonMatrix({{"3", "5"}, {"3"}});
        const ConsistencyReport report = analyseConsistency(matrix);
        ASSERT_TRUE(report.ok());
        EXPECT_EQ(report.weights.ratioText, "0.03");
        EXPECT_EQ(toUtf8(ratioLine(report)),
                  "Отношение согласованности: 0.03 (допустимо не больше 0.2)");
        const Judgement* k13 = find(report, 1, 3);
        ASSERT_TRUE(k13);
        EXPECT_EQ(toUtf8(pairText(report, *k13)), "K1 над K3");
        EXPECT_EQ(k13->value, "5");
        EXPECT_EQ(k13->suggestion, "9");
        EXPECT_EQ(suggestionText(*k13), "9");
        EXPECT_EQ(ratioAfterText(*k13), "0.00");
        EXPECT_LT(*k13->ratioAfter, *computeWeights(replaced(matrix, 1, 3, "8")).ratio);
        EXPECT_FALSE(report.noSingleFix);
        EXPECT_TRUE(report.cycles.empty());

        const ConsistencyReport after = analyseConsistency(replaced(matrix, 1, 3, "9"));
        for (const Judgement& j : after.judgements) {
            EXPECT_NEAR(j.deviation, 1, 1e-12);
            EXPECT_EQ(j.suggestion, "");
            EXPECT_EQ(toUtf8(suggestionText(j)), "—");
            EXPECT_EQ(toUtf8(ratioAfterText(j)), "—");
        }
    }
    // (9, 1/9, 9): the ratio 6.13 and the cycle K1 > K2 > K3 > K1.
    {
        const ConsistencyReport report =
            analyseConsistency(comparisonMatrix({{"9", "1/9"}, {"9"}}));
        ASSERT_TRUE(report.ok());
        EXPECT_EQ(report.weights.ratioText, "6.13");
        ASSERT_EQ(report.cycles.size(), 1u);
        EXPECT_EQ(cycleText(report, report.cycles[0]), "K1 > K2 > K3 > K1");
        EXPECT_EQ(report.moreCycles, 0);
        // Two judgements at 9 stay whatever the third becomes: 0.48 at best.
        EXPECT_TRUE(report.noSingleFix);
        EXPECT_EQ(toUtf8(noSingleFixText()), "Одной заменой не удаётся снизить отношение до 0.2");
        for (const Judgement& j : report.judgements) {
            EXPECT_EQ(ratioAfterText(j), "0.48");
            EXPECT_NEAR(j.consistent, 1, 1e-12);
            EXPECT_EQ(deviationText(j.deviation), "9.00");
            EXPECT_EQ(shareText(*j.share), "2.043");
        }
    }
    // (2, 4, 2) is consistent: nothing to suggest, no cycle.
    {
        const ConsistencyReport report = analyseConsistency(comparisonMatrix({{"2", "4"}, {"2"}}));
        ASSERT_TRUE(report.ok());
        EXPECT_EQ(report.weights.ratioText, "0.00");
        for (const Judgement& j : report.judgements) {
            EXPECT_NEAR(j.deviation, 1, 1e-12);
            EXPECT_NEAR(*j.share, 0, 1e-12);
            EXPECT_EQ(j.suggestion, "");
        }
        EXPECT_EQ(consistentText(find(report, 1, 3)->consistent), "4.00");
        EXPECT_EQ(consistentText(1 / find(report, 1, 3)->consistent), "1/4.00");
        EXPECT_TRUE(report.cycles.empty());
        EXPECT_FALSE(report.noSingleFix);
    }
    // Two criteria: always consistent, no ratio and nothing to change.
    {
        const ConsistencyReport report = analyseConsistency(comparisonMatrix({{"3"}}));
        ASSERT_TRUE(report.ok());
        EXPECT_FALSE(report.weights.ratio);
        EXPECT_EQ(toUtf8(ratioLine(report)), "Для двух критериев оценки всегда согласованы");
        ASSERT_EQ(report.judgements.size(), 1u);
        EXPECT_NEAR(report.judgements[0].deviation, 1, 1e-12);
        EXPECT_FALSE(report.judgements[0].share);
        EXPECT_EQ(report.judgements[0].suggestion, "");
    }
}

// Eleven criteria, all equal but a cycle K1 > K2 > K3 > K1 at 3: no ratio and no shares; the
// three judgements of the cycle lead the table by their deviation and are offered the scale
// value nearest their consistent value, 1.
TEST(Consistency, AboveTenCriteriaSuggestsTheNearestScaleValue) {
    std::vector<std::vector<std::string>> upper;
    for (int i = 1; i < 11; ++i)
        upper.emplace_back(11 - i, "1");
    upper[0][0] = "3";   // K1 над K2
    upper[0][1] = "1/3"; // K1 над K3
    upper[1][0] = "3";   // K2 над K3
    const ConsistencyReport report = analyseConsistency(comparisonMatrix(upper));
    ASSERT_TRUE(report.ok());
    EXPECT_FALSE(report.weights.ratio);
    EXPECT_EQ(toUtf8(ratioLine(report)),
              "Отношение согласованности вычисляется только для 3 - 10 критериев");
    ASSERT_EQ(report.judgements.size(), 55u);
    for (std::size_t k = 0; k < report.judgements.size(); ++k) {
        const Judgement& j = report.judgements[k];
        EXPECT_FALSE(j.share);
        EXPECT_FALSE(j.ratioAfter);
        const bool inCycle = k < 3;
        EXPECT_NEAR(j.deviation, inCycle ? 3 : 1, 1e-12);
        EXPECT_EQ(j.suggestion, inCycle ? "1" : "");
    }
    EXPECT_EQ(report.judgements[0].row, 1);
    EXPECT_EQ(report.judgements[0].col, 2);
    ASSERT_EQ(report.cycles.size(), 1u);
    EXPECT_EQ(cycleText(report, report.cycles[0]), "K1 > K2 > K3 > K1");
    EXPECT_FALSE(report.noSingleFix);
}

// Many criteria: the first hundred cycles are listed, the rest counted, and every listed one
// goes round.
TEST(Consistency, CyclesBeyondTheFirstHundredAreCounted) {
    const StringGrid matrix = randomMatrix(30, 7);
    const ConsistencyReport report = analyseConsistency(matrix);
    ASSERT_TRUE(report.ok());
    const auto over = [&](int a, int b) { return *comparisonValue(matrix.cell(a, b)) > 1; };
    long long count = 0;
    for (int a = 1; a <= 30; ++a)
        for (int b = 1; b <= 30; ++b)
            for (int c = 1; c <= 30; ++c)
                if (a != b && b != c && a != c && over(a, b) && over(b, c) && over(c, a)) ++count;
    count /= 3; // each cycle from each of its three criteria
    ASSERT_GT(count, maxListedCycles);
    EXPECT_EQ(static_cast<long long>(report.cycles.size()), maxListedCycles);
    EXPECT_EQ(maxListedCycles + report.moreCycles, count);
    for (const OrderCycle& c : report.cycles)
        EXPECT_TRUE(over(c.first, c.second) && over(c.second, c.third) && over(c.third, c.first));
    EXPECT_EQ(toUtf8(moreCyclesText(report.moreCycles)),
              "и ещё " + std::to_string(report.moreCycles));
}

TEST(Consistency, AnIncompleteMatrixFailsAsTheWeightComputation) {
    const StringGrid matrix = comparisonMatrix({{"3", "5"}, {""}});
    const ConsistencyReport report = analyseConsistency(matrix);
    const WeightsResult weights = computeWeights(matrix);
    EXPECT_EQ(report.weights.status.kind, StatusKind::Incomplete);
    EXPECT_EQ(report.weights.status.message, weights.status.message);
    EXPECT_EQ(toUtf8(report.weights.status.message),
              "Необходимо ввести все значения\rнад главной диагональю");
    EXPECT_EQ(report.weights.emptyRow, 2);
    EXPECT_EQ(report.weights.emptyCol, 3);
    EXPECT_TRUE(report.judgements.empty());
    EXPECT_EQ(ratioLine(report), "");
}
