// Weight sets: a set's weights from its own matrix or typed, its evaluation against the real one
// on a task copy, the group of experts and the agreement of their rankings.
#include "comparison_matrix.h"
#include "task_builder.h"

#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/weight_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace kestrova;
using kestrova::testing::TaskBuilder;

namespace {

// Four alternatives under three numeric criteria and one weighted rule; no alternative
// dominates another, so the Pareto set keeps them all.
Task fourLaptops() {
    TaskBuilder b;
    b.alternatives({"Альфа", "Бета", "Вега", "Гамма"})
        .criterion("Цена", "Ч", "50", {10, 40, 70, 100})
        .criterion("Экран", "Ч", "30", {100, 70, 40, 10})
        .criterion("Масса", "Ч", "20", {40, 100, 10, 70})
        .rule("Lite", "Масса", "Желательно", "Больше", 50, 30);
    Task task = b.task();
    // Both mode, so the criteria weights and Lite's rule weight all enter the totals.
    setEvaluationMode(task, EvaluationMode::Both);
    return task;
}

// A set judging the criteria of fourLaptops: upper cells "Цена/Экран", "Цена/Масса",
// "Экран/Масса".
WeightSet expert(const char* utf8Name, const std::string& priceScreen, const std::string& priceMass,
                 const std::string& screenMass, int importance = 1) {
    // Judgements are keyed by criterion names, not positions, so a set follows its criteria
    // through reordering. Importance defaults to 1.
    WeightSet set;
    set.name = cp(utf8Name);
    set.importance = importance;
    set.judgements = {{cp("Цена"), cp("Экран"), priceScreen},
                      {cp("Цена"), cp("Масса"), priceMass},
                      {cp("Экран"), cp("Масса"), screenMass}};
    return set;
}

// A missing weight shows as -1, so a gap differs from every real weight in comparisons.
std::vector<int> wholeWeights(const SetWeights& weights) {
    std::vector<int> out;
    for (const auto& w : weights.criteria)
        out.push_back(w.value_or(-1));
    return out;
}

// The ranking the real evaluation gives for a copy of `task` with `weights` written in, as
// places per alternatives row and the rational numbers.
SetRanking realEvaluation(const Task& task, const SetWeights& weights, bool paretoOn) {
    Task copy = task;
    // Criterion k goes to row k + 1 of the criteria table, in the order of weights.criteria. Each
    // weight is dereferenced, so every criterion weight must be present.
    for (std::size_t k = 0; k < weights.criteria.size(); ++k)
        copy.criteria.setCell(static_cast<int>(k) + 1, critWeightCol,
                              integerText(*weights.criteria[k]));
    // weightedRules gives each weighted rule's position in ruleList, and std::advance walks from
    // the start to that position before the weight is written.
    const std::vector<WeightedRule> rules = weightedRules(task);
    for (std::size_t r = 0; r < rules.size(); ++r) {
        auto rule = copy.ruleList.begin();
        std::advance(rule, rules[r].ruleIndex);
        rule->weight = weights.rules[r];
    }
    ResultsView view;
    EXPECT_TRUE(runEvaluation(copy, paretoOn, view).ok());
    SetRanking ranking;
    ranking.places.assign(static_cast<std::size_t>(task.alternatives.rowCount()), 0);
    double best = 0;
    // The first feasible row sets best. Each later feasible row joins rational only when its total
    // equals best exactly.
    for (const ResultRow& row : view.rows) {
        int number = 0;
        for (int i = 0; i < task.alternatives.rowCount(); ++i)
            if (task.alternatives.cell(i, 0) == row.name) number = i + 1;
        ranking.places[static_cast<std::size_t>(number - 1)] = row.number;
        const auto total =
            std::find_if(copy.resList.begin(), copy.resList.end(), [&](const res& r) {
                return r.name == row.name;
            })->total;
        // An infeasible row still gets its place but never enters the rational set.
        if (!row.feasible) continue;
        if (ranking.rational.empty()) best = total;
        if (total == best) ranking.rational.push_back(number);
    }
    return ranking;
}

} // namespace

// The 3, 5, 3 matrix gives 64, 26 and 10 with ratio text 0.03. Its priorities must be identical,
// not merely close, to those of computeWeights on the same matrix.
TEST(WeightSets, OneExpertsMatrixGivesWhatComputeWeightsGives) {
    const Task task = fourLaptops();
    const SetWeights weights = resolveWeights(task, expert("Эксперт 1", "3", "5", "3"));
    ASSERT_TRUE(weights.status.ok());
    EXPECT_EQ(wholeWeights(weights), (std::vector<int>{64, 26, 10}));
    EXPECT_EQ(weights.ratioText, "0.03");
    const WeightsResult direct =
        computeWeights(kestrova::testing::comparisonMatrix({{"3", "5"}, {"3"}}));
    EXPECT_EQ(weights.priorities, direct.priorities);
    EXPECT_EQ(weights.rules, std::vector<int>{30}); // no typed rule weight: the current one
}

// Scenario weights take effect by name, in the criteria table's order, whatever order they are
// typed in.
TEST(WeightSets, SetsMatchCriteriaAndRulesByName) {
    Task task = fourLaptops();
    WeightSet scenario;
    scenario.kind = WeightSetKind::Scenario;
    scenario.criteriaWeights = {{cp("Масса"), 70}, {cp("Удалённый"), 5}, {cp("Цена"), 10}};
    scenario.ruleWeights = {{"Lite", 80}};
    // "Экран" is not typed and keeps the task's weight; the deleted criterion is passed over.
    EXPECT_EQ(wholeWeights(resolveWeights(task, scenario)), (std::vector<int>{10, 30, 70}));
    EXPECT_EQ(resolveWeights(task, scenario).rules, std::vector<int>{80});

    // A matrix survives reordering of the criteria table: the judgements follow the names.
    task.criteria.setCell(1, critNameCol, cp("Масса"));
    task.criteria.setCell(3, critNameCol, cp("Цена"));
    EXPECT_EQ(wholeWeights(resolveWeights(task, expert("Э", "3", "5", "3"))),
              (std::vector<int>{10, 26, 64}));
    // A criterion the matrix does not judge leaves it incomplete.
    task.criteria.setCell(2, critNameCol, cp("Новый"));
    const SetWeights incomplete = resolveWeights(task, expert("Э", "3", "5", "3"));
    EXPECT_EQ(incomplete.status.kind, StatusKind::Incomplete);
    // The message names the set whose matrix lacks the judgement.
    EXPECT_EQ(incomplete.status.message, cp("Матрица эксперта «Э» заполнена не полностью"));
}

// For every mode and Pareto setting, each set's places and rational set, and the group's places,
// must equal those of realEvaluation on a copy carrying the resolved weights.
TEST(WeightSets, EachSetRanksAsTheRealEvaluationOfATaskCopy) {
    Task task = fourLaptops();
    WeightSet typed;
    typed.kind = WeightSetKind::Scenario;
    // Масса is not typed here and keeps its task weight of 20.
    typed.criteriaWeights = {{cp("Экран"), 90}, {cp("Цена"), 0}};
    typed.ruleWeights = {{"Lite", 5}};
    WeightSet ties; // every total equal: the ranking keeps the cells' order, all are rational
    ties.criteriaWeights = {{cp("Цена"), 0}, {cp("Экран"), 0}, {cp("Масса"), 0}};
    ties.ruleWeights = {{"Lite", 0}};
    const std::vector<WeightSet> sets = {expert("А", "3", "5", "3"), expert("Б", "1/5", "1/3", "7"),
                                         typed, ties};
    for (const EvaluationMode mode :
         {EvaluationMode::Criteria, EvaluationMode::Rules, EvaluationMode::Both})
        for (const bool pareto : {true, false}) {
            // The mode is set on the shared task each time, so the comparison and realEvaluation
            // both see it.
            setEvaluationMode(task, mode);
            const WeightSetsComparison comparison =
                compareWeightSets(task, sets, pareto, Aggregation::Geometric);
            ASSERT_TRUE(comparison.status.ok()) << comparison.status.message;
            for (std::size_t s = 0; s < sets.size(); ++s) {
                const SetRanking real = realEvaluation(task, comparison.weights[s], pareto);
                EXPECT_EQ(comparison.rankings[s].places, real.places) << s;
                EXPECT_EQ(comparison.rankings[s].rational, real.rational) << s;
            }
            const SetRanking group = realEvaluation(task, comparison.group->weights, pareto);
            EXPECT_EQ(comparison.groupRanking->places, group.places);
        }
}

TEST(WeightSets, ASetWithoutAWholeWeightIsEvaluatedWithTheTasksOwnText) {
    // The task's weight of "Масса" is not a whole number: a set that types it evaluates, the
    // next one, which does not, fails as the evaluation of the task fails.
    Task task = fourLaptops();
    task.criteria.setCell(3, critWeightCol, "2,5");
    WeightSet typed;
    typed.criteriaWeights = {{cp("Масса"), 20}};
    // The default WeightSet types no weights, so its evaluation meets the same 2,5 that the task
    // itself has.
    const std::vector<WeightSet> sets = {typed, WeightSet()};
    const WeightSetsComparison c = compareWeightSets(task, sets, true, Aggregation::Geometric);
    ASSERT_EQ(c.rankings.size(), 2u);
    EXPECT_TRUE(c.rankings[0].status.ok());
    ResultsView view;
    // The comparison's status must have the same kind as the failure of evaluating the task
    // itself.
    EXPECT_EQ(c.status.kind, runEvaluation(task, true, view).kind);
    EXPECT_NE(c.status.kind, StatusKind::Ok);
}

TEST(WeightSets, ExpertsWithReciprocalMatricesGiveEqualWeights) {
    const Task task = fourLaptops();
    const std::vector<WeightSet> sets = {expert("А", "3", "5", "3"),
                                         expert("Б", "1/3", "1/5", "1/3")};
    std::vector<SetWeights> weights;
    for (const WeightSet& set : sets)
        weights.push_back(resolveWeights(task, set));
    const auto group = groupWeights(sets, weights, Aggregation::Geometric);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->aggregation, Aggregation::Geometric);
    // The element-wise geometric mean of a matrix and its reciprocal is all ones, so each weight
    // is a third, shown as 33.
    EXPECT_EQ(wholeWeights(group->weights), (std::vector<int>{33, 33, 33}));
    // The arithmetic mean of 64/26/10 and 10/26/64; the rule weight always by that mean.
    const auto arithmetic = groupWeights(sets, weights, Aggregation::Arithmetic);
    EXPECT_EQ(wholeWeights(arithmetic->weights), (std::vector<int>{37, 26, 37}));
    // The arithmetic group carries no consistency ratio.
    EXPECT_FALSE(arithmetic->weights.ratio);
    EXPECT_EQ(arithmetic->weights.rules, std::vector<int>{30});
}

// Only included expert sets are grouped, so the excluded set and the scenario are left out, giving
// experts 0 and 1. The typed set has no matrix, so the group falls back to arithmetic even though
// geometric was asked for.
TEST(WeightSets, AGroupFallsBackToTheMeanOfWeightsWithoutEveryMatrix) {
    const Task task = fourLaptops();
    WeightSet typed;
    typed.criteriaWeights = {{cp("Цена"), 11}, {cp("Экран"), 20}, {cp("Масса"), 70}};
    typed.ruleWeights = {{"Lite", 41}};
    WeightSet excluded = expert("В", "9", "9", "9");
    excluded.included = false;
    WeightSet scenario = expert("С", "1/9", "1/9", "1/9");
    scenario.kind = WeightSetKind::Scenario;
    const std::vector<WeightSet> sets = {expert("А", "3", "5", "3"), typed, excluded, scenario};
    std::vector<SetWeights> weights;
    for (const WeightSet& set : sets)
        weights.push_back(resolveWeights(task, set));
    const auto group = groupWeights(sets, weights, Aggregation::Geometric);
    EXPECT_EQ(group->aggregation, Aggregation::Arithmetic);
    EXPECT_EQ(group->experts, (std::vector<int>{0, 1}));
    // (64 + 11) / 2 = 37.5 and (30 + 41) / 2 = 35.5 go to the even neighbours.
    EXPECT_EQ(wholeWeights(group->weights), (std::vector<int>{38, 23, 40}));
    EXPECT_EQ(group->weights.rules, std::vector<int>{36});
    const std::vector<WeightSet> none = {excluded, scenario};
    // With no set left to group, groupWeights gives an empty result.
    EXPECT_FALSE(groupWeights(none, {weights[2], weights[3]}, Aggregation::Geometric));
}

// An importance of 3 must act like three copies of the expert at importance 1 under both
// aggregations: equal rounded weights and ratio text, and priorities within 1e-13.
TEST(WeightSets, ImportanceThreeToOneEqualsTheHeavierExpertEnteredThreeTimes) {
    const Task task = fourLaptops();
    const WeightSet heavy = expert("А", "3", "5", "3", 3);
    WeightSet once = heavy;
    once.importance = 1;
    const WeightSet light = expert("Б", "1/5", "1/3", "7");
    const auto group = [&](const std::vector<WeightSet>& sets, Aggregation aggregation) {
        std::vector<SetWeights> weights;
        for (const WeightSet& set : sets)
            weights.push_back(resolveWeights(task, set));
        return *groupWeights(sets, weights, aggregation);
    };
    for (const Aggregation aggregation : {Aggregation::Geometric, Aggregation::Arithmetic}) {
        const GroupWeights weighted = group({heavy, light}, aggregation);
        const GroupWeights repeated = group({once, once, once, light}, aggregation);
        EXPECT_EQ(wholeWeights(weighted.weights), wholeWeights(repeated.weights));
        EXPECT_EQ(weighted.weights.ratioText, repeated.weights.ratioText);
        for (std::size_t i = 0; i < weighted.weights.priorities.size(); ++i)
            EXPECT_NEAR(weighted.weights.priorities[i], repeated.weights.priorities[i], 1e-13);
    }
}

TEST(WeightSets, GeometricGroupIsTheWeightedGeometricMeanOfTheExpertsWeights) {
    // Property: the group's priorities are proportional to prod_e (w^e_i)^share_e, whatever the
    // judgements, for any number of criteria.
    std::mt19937 random(20261218);
    // The 17 values of the comparison scale: whole numbers 1 to 9 and their reciprocals.
    const char* scale[] = {"1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",  "9",
                           "1/2", "1/3", "1/4", "1/5", "1/6", "1/7", "1/8", "1/9"};
    for (int trial = 0; trial < 40; ++trial) {
        // Each trial has 2 to 13 criteria and 1 to 5 experts. Each expert gets a random upper
        // triangle and an integer share from 1 to 100, normalised below so the shares sum to 1.
        const int n = 2 + static_cast<int>(random() % 12);
        const int experts = 1 + static_cast<int>(random() % 5);
        std::vector<ComparisonValues> matrices;
        std::vector<double> shares;
        double total = 0;
        for (int e = 0; e < experts; ++e) {
            std::vector<std::vector<std::string>> upper;
            for (int i = 1; i < n; ++i) {
                upper.emplace_back();
                for (int j = i + 1; j <= n; ++j)
                    upper.back().push_back(scale[random() % 17]);
            }
            ComparisonValues values;
            // Out-parameters that readComparisons requires; they are not checked here.
            int row = 0, col = 0;
            ASSERT_TRUE(
                readComparisons(kestrova::testing::comparisonMatrix(upper), values, row, col).ok());
            matrices.push_back(values);
            shares.push_back(1 + random() % 100);
            total += shares.back();
        }
        for (double& share : shares)
            share /= total;
        std::vector<const ComparisonValues*> pointers;
        for (const ComparisonValues& m : matrices)
            pointers.push_back(&m);
        const WeightsResult group = computeWeights(geometricMeanMatrix(pointers, shares));
        // The expected priority of criterion i is the product over experts of that expert's own
        // priority raised to its share, divided by the sum over criteria, all in long double.
        std::vector<long double> expected(static_cast<std::size_t>(n), 1.0L);
        long double sum = 0;
        for (int i = 0; i < n; ++i) {
            for (int e = 0; e < experts; ++e)
                expected[i] *=
                    std::pow(static_cast<long double>(computeWeights(matrices[e]).priorities[i]),
                             static_cast<long double>(shares[e]));
            sum += expected[i];
        }
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(group.priorities[i], static_cast<double>(expected[i] / sum), 1e-12)
                << "trial " << trial << " criterion " << i;
    }
}

TEST(WeightSets, AgreementOfRankings) {
    // Identical rankings agree fully, reversed ones not at all; ties share the mean rank and are
    // corrected for.
    const std::vector<double> a = {4, 3, 2, 1};
    const std::vector<double> reversed = {1, 2, 3, 4};
    // Kendall's W is 1 for three identical rankings and 0 for a ranking with its reverse. Tied
    // ranks that agree still give 1, while a single ranking or rankings with no spread give no
    // value.
    EXPECT_DOUBLE_EQ(*kendallW({a, a, a}), 1.0);
    EXPECT_DOUBLE_EQ(*kendallW({a, reversed}), 0.0);
    EXPECT_DOUBLE_EQ(*kendallW({{2, 2, 1}, {2, 2, 1}}), 1.0);
    EXPECT_FALSE(kendallW({a}));
    EXPECT_FALSE(kendallW({{1, 1}, {1, 1}}));
    // Tau-b is 1 for identical rankings and -1 for reversed ones.
    EXPECT_DOUBLE_EQ(*kendallTauB(a, a), 1.0);
    EXPECT_DOUBLE_EQ(*kendallTauB(a, reversed), -1.0);
    // Pairs: 6; concordant 4, discordant 1, one tied in the second ranking.
    EXPECT_NEAR(*kendallTauB(a, {4, 3, 3, 2.5}), 5.0 / std::sqrt(6.0 * 5.0), 1e-15);
    // A ranking with every value tied gives no tau-b.
    EXPECT_FALSE(kendallTauB(a, {1, 1, 1, 1}));
}

TEST(WeightSets, ComparisonSaysHowFarTheExpertsAgreeAndWhereEachAlternativeStands) {
    const Task task = fourLaptops();
    // Equal matrices with importance 1 and 7 still agree fully, so W and the first expert's tau
    // are both 1.
    const std::vector<WeightSet> identical = {expert("А", "3", "5", "3"),
                                              expert("Б", "3", "5", "3", 7)};
    const WeightSetsComparison same =
        compareWeightSets(task, identical, false, Aggregation::Geometric);
    ASSERT_TRUE(same.status.ok());
    EXPECT_DOUBLE_EQ(*same.kendallW, 1.0);
    ASSERT_EQ(same.experts.size(), 2u);
    EXPECT_DOUBLE_EQ(*same.experts[0].tau, 1.0);

    WeightSet screen;
    screen.kind = WeightSetKind::Scenario;
    screen.criteriaWeights = {{cp("Цена"), 0}, {cp("Экран"), 100}, {cp("Масса"), 0}};
    screen.ruleWeights = {{"Lite", 0}};
    const std::vector<WeightSet> sets = {expert("А", "9", "9", "1"), expert("Б", "1/9", "1", "9"),
                                         screen};
    const WeightSetsComparison c = compareWeightSets(task, sets, false, Aggregation::Geometric);
    ASSERT_TRUE(c.status.ok());
    // With every weight on Экран, only Альфа, whose screen value is 100, is rational.
    EXPECT_EQ(c.rankings[2].rational, std::vector<int>{1});
    EXPECT_EQ(c.experts[1].differingCriterion, 2); // the second expert puts the screen first
    EXPECT_EQ(c.alternatives[0].rationalIn + c.alternatives[1].rationalIn +
                  c.alternatives[2].rationalIn + c.alternatives[3].rationalIn,
              3);
    EXPECT_EQ(c.alternatives[0].bestPlace, 1);
    EXPECT_GE(c.alternatives[0].worstPlace, c.alternatives[0].bestPlace);
}
