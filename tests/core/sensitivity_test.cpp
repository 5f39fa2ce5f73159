// Sensitivity analysis against the real evaluation: whatever the analysis says about a weight
// must be what an evaluation with that weight concludes.
#include "evaluation_oracle.h"
#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/sensitivity.h"
#include "random_task.h"
#include "task_builder.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace kestrova;
using kestrova::testing::evaluatedConclusion;
using kestrova::testing::RandomTask;
using kestrova::testing::TaskBuilder;
using kestrova::testing::withWeight;

namespace {

// Maps participant indices from the analysis to their names, in the order given.
std::vector<std::string> namesOf(const SensitivityAnalysis& analysis,
                                 const std::vector<int>& list) {
    std::vector<std::string> names;
    for (int i : list)
        names.push_back(analysis.participants()[static_cast<std::size_t>(i)].name);
    return names;
}

// "0-49:B;50:B,A;51-100:A" (participants by name).
std::string segmentsText(const SensitivityAnalysis& analysis,
                         const std::vector<SensitivitySegment>& segments) {
    std::string text;
    for (const SensitivitySegment& s : segments) {
        if (!text.empty()) text += ";";
        // A one-weight segment prints as a single number, and a segment with no concluded
        // alternative prints "-", as in "0-100:-".
        text += integerText(s.lo) + (s.hi == s.lo ? "" : "-" + integerText(s.hi)) + ":";
        std::string names;
        for (const std::string& name : namesOf(analysis, s.conclusion))
            names += (names.empty() ? "" : ",") + toUtf8(name);
        text += names.empty() ? "-" : names;
    }
    return text;
}

TEST(Sensitivity, EveryWholeWeightConcludesAsTheRealEvaluation) {
    int compared = 0;
    kestrova::testing::forEachRandomEvaluation(90, [&](const Task& task, bool paretoOn) {
        SensitivityAnalysis analysis;
        const Status status = SensitivityAnalysis::analyse(task, paretoOn, analysis);
        ASSERT_TRUE(status.ok()) << toUtf8(status.message);
        // At the task's own weights, the analysis must conclude what the evaluation does.
        EXPECT_EQ(namesOf(analysis, analysis.conclusion()), evaluatedConclusion(task, paretoOn));
        if (analysis.outcome() == SensitivityAnalysis::Outcome::NoParameters) {
            EXPECT_FALSE(task.byCriteria); // only rules can leave no weight to move
            return;
        }
        for (std::size_t p = 0; p < analysis.parameters().size(); ++p) {
            const SensitivityParameter& parameter = analysis.parameters()[p];
            SCOPED_TRACE(toUtf8(parameter.label()));
            const auto segments = analysis.segments(static_cast<int>(p));
            ASSERT_FALSE(segments.empty());
            // The segments must cover the parameter's whole range, from low to high.
            EXPECT_EQ(segments.front().lo, parameter.low);
            EXPECT_EQ(segments.back().hi, parameter.high);
            auto segment = segments.begin();
            // Every whole weight is checked. When x passes a segment's end, the next segment must
            // start exactly at x, leaving no gap, and must conclude differently.
            for (long long x = parameter.low; x <= parameter.high; ++x) {
                if (x > segment->hi) {
                    ++segment;
                    ASSERT_EQ(segment->lo, x);
                    EXPECT_NE(segment->conclusion, std::prev(segment)->conclusion);
                }
                // The task with this parameter's weight set to x.
                const Task weighted = withWeight(task, parameter, x);
                ASSERT_EQ(namesOf(analysis, segment->conclusion),
                          evaluatedConclusion(weighted, paretoOn))
                    << "at weight " << x << ": " << segmentsText(analysis, segments);
                ++compared;
            }
            // The stability row reads the same segments.
            const StabilityRow row = analysis.stability(static_cast<int>(p));
            EXPECT_LE(row.lo, parameter.weight);
            EXPECT_GE(row.hi, parameter.weight);
            // A conclusion below the span exists only when the stable span stops short of the
            // range's low end, and it must be the conclusion one weight below the span; the same
            // holds above.
            EXPECT_EQ(row.below.has_value(), row.lo > parameter.low);
            EXPECT_EQ(row.above.has_value(), row.hi < parameter.high);
            if (row.below) {
                EXPECT_EQ(*row.below, analysis.conclusionAt(static_cast<int>(p), row.lo - 1));
            }
            if (row.above) {
                EXPECT_EQ(*row.above, analysis.conclusionAt(static_cast<int>(p), row.hi + 1));
            }
        }
    });
    // Makes sure the random tasks produced enough weights to compare.
    EXPECT_GT(compared, 10000);
}

TEST(Sensitivity, TrialRankingIsTheResultsWindowsRanking) {
    for (unsigned seed = 100; seed < 130; ++seed) {
        SCOPED_TRACE(seed);
        Task task = RandomTask(seed).make();
        // Tasks without rules are evaluated by criteria alone, and the others by criteria and
        // rules both.
        setEvaluationMode(task,
                          task.ruleList.empty() ? EvaluationMode::Criteria : EvaluationMode::Both);
        SensitivityAnalysis analysis;
        // Analysed with paretoOn false, matching the evaluation run below.
        ASSERT_TRUE(SensitivityAnalysis::analyse(task, false, analysis).ok());
        for (std::size_t p = 0; p < analysis.parameters().size(); ++p)
            for (long long x : {0LL, 1LL, 37LL, 100LL}) {
                Task weighted = withWeight(task, analysis.parameters()[p], x);
                ResultsView view;
                ASSERT_TRUE(runEvaluation(weighted, false, view).ok());
                std::vector<std::pair<std::string, double>> expected;
                // The order and totals of resList after the evaluation are what ranking must
                // reproduce.
                for (const res& r : weighted.resList)
                    expected.emplace_back(r.name, r.total);
                std::vector<std::pair<std::string, double>> ranked;
                for (const RankedTotal& r : analysis.ranking(static_cast<int>(p), x))
                    ranked.emplace_back(
                        analysis.participants()[static_cast<std::size_t>(r.participant)].name,
                        r.total);
                EXPECT_EQ(ranked, expected) << "parameter " << p << " at " << x;
            }
    }
}

// ------------------------------------------------------------------ hand-made cases

struct Case {
    const char* what;
    Task (*task)();
    EvaluationMode mode;
    const char* parameter; // "K1", "R2"
    const char* segments;
};

// K2 weighs 50, and A and B score 100 on opposite criteria. A's total of 100·w therefore meets B's
// 100·50 at w = 50, a tie between B below and A above.
Task exactCrossing() {
    TaskBuilder b;
    b.alternatives({"A", "B"})
        .criterion("K1", "Г", "30", {100, 0})
        .criterion("K2", "Г", "50", {0, 100});
    return b.task();
}

// A fails the constraint on K2 and is infeasible. With K2 at 40, B scores 25w + 1000 against C's
// 4000, so C leads over the whole range of K1. With K1 at 60, B's 1500 + 25v meets C's 100v at v =
// 20.
Task topInfeasible() {
    TaskBuilder b;
    b.alternatives({"A", "B", "C"})
        .criterion("K1", "Г", "60", {100, 25, 0})
        .criterion("K2", "Г", "40", {0, 25, 100})
        .rule("R1", "K2", "Должен быть", "Больше", 0, 0);
    return b.task();
}

// With K1 at 40, A's 4000 meets B's 2000 + 100v at v = 20. The slopes differ, so the tie holds
// only at that weight.
Task tieWithDifferentSlopes() {
    TaskBuilder b;
    b.alternatives({"A", "B"})
        .criterion("K1", "Г", "40", {100, 50})
        .criterion("K2", "Г", "20", {0, 100});
    return b.task();
}

// K1's weight of 150 raises the top of the range above 100, and A's 100w meets B's 120·100 at w =
// 120.
Task weightAboveRange() {
    TaskBuilder b;
    b.alternatives({"A", "B"})
        .criterion("K1", "Г", "150", {100, 0})
        .criterion("K2", "Г", "120", {0, 100});
    return b.task();
}

// A's condition 3 > 10 fails, and B's value 6 is not 5. As the case below expects, A gets the
// rule's weight and B does not, so the two tie only at weight 0.
Task failingIfPart() {
    TaskBuilder b;
    b.alternatives({"A", "B"})
        .criterion("K1", "Ч", "10", {3, 12})
        .criterion("K2", "Ч", "10", {0, 6})
        .rule("R1", "K2", "Желательно", "Равен", 5, 40, "K1", "Больше", 10);
    return b.task();
}

// K1 runs from best 0.1 to worst 0.7, so A, B and C score 100, about 66.7 and 0 on it. Against
// K2's 1250, 3750 and 5000 at weight 50, C meets B near w = 18.75 and B meets A at w = 75.
Task smallerIsBetter() {
    TaskBuilder b;
    b.alternatives({"A", "B", "C"})
        .criterion("K1", "Ч", "50", {0.1, 0.3, 0.7}, 0.1, 0.7)
        .criterion("K2", "В", "50", {25, 75, 100});
    return b.task();
}

// Plural conclusions name the alternatives in the report's order: the builder puts cells at the
// front, so B comes before A.
TEST(Sensitivity, HandMadeCasesGiveTheirSegments) {
    const Case cases[] = {
        {"an exact crossing at a whole weight is a plural point", exactCrossing,
         EvaluationMode::Criteria, "K1", "0-49:B;50:B,A;51-100:A"},
        {"the top alternative is infeasible and never concluded", topInfeasible,
         EvaluationMode::Both, "K1", "0-100:C"},
        {"the infeasible one is passed over where it would lead", topInfeasible,
         EvaluationMode::Both, "K2", "0-19:B;20:C,B;21-100:C"},
        {"tie at the top with different slopes holds at one weight", tieWithDifferentSlopes,
         EvaluationMode::Criteria, "K2", "0-19:A;20:B,A;21-100:B"},
        {"a weight above 100 widens the range", weightAboveRange, EvaluationMode::Criteria, "K1",
         "0-119:B;120:B,A;121-150:A"},
        {"a production rule whose condition fails credits unconditionally", failingIfPart,
         EvaluationMode::Rules, "R1", "0:B,A;1-100:A"},
        {"numeric smaller-is-better against verbal", smallerIsBetter, EvaluationMode::Criteria,
         "K1", "0-18:C;19-74:B;75:B,A;76-100:A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task task = c.task();
        setEvaluationMode(task, c.mode);
        SensitivityAnalysis analysis;
        ASSERT_TRUE(SensitivityAnalysis::analyse(task, false, analysis).ok());
        // The parameter text is a kind letter followed by a 1-based number. "R" selects a rule
        // weight and any other letter a criterion weight, and atoi reads the number after the
        // letter.
        const bool rule = c.parameter[0] == 'R';
        const int p = analysis.findParameter(rule ? SensitivityParameter::Kind::Rule
                                                  : SensitivityParameter::Kind::Criterion,
                                             std::atoi(c.parameter + 1));
        ASSERT_GE(p, 0);
        EXPECT_EQ(segmentsText(analysis, analysis.segments(p)), c.segments);
        // And the real evaluation agrees at every whole weight.
        const SensitivityParameter& parameter = analysis.parameters()[static_cast<std::size_t>(p)];
        for (long long x = parameter.low; x <= parameter.high; ++x)
            ASSERT_EQ(namesOf(analysis, analysis.conclusionAt(p, x)),
                      evaluatedConclusion(withWeight(task, parameter, x), false))
                << x;
    }
}

// Two alternatives with the same values tie at every weight; a weight of two thousand million in
// a task file must not make the analysis visit every whole weight between.
TEST(Sensitivity, TwinsTieEverywhereEvenOverAHugeRange) {
    TaskBuilder b;
    b.alternatives({"A", "B", "C"})
        .criterion("K1", "Г", "2000000000", {50, 50, 100})
        .criterion("K2", "Г", "50", {100, 100, 0});
    Task task = b.task();
    setEvaluationMode(task, EvaluationMode::Criteria);
    SensitivityAnalysis analysis;
    ASSERT_TRUE(SensitivityAnalysis::analyse(task, false, analysis).ok());
    // findParameter takes a kind and a 1-based number and returns the index into parameters().
    const int k1 = analysis.findParameter(SensitivityParameter::Kind::Criterion, 1);
    // A and B: 0.5 x + 50; C: x. C leads from 101 on, A and B tie below, all three at 100.
    EXPECT_EQ(segmentsText(analysis, analysis.segments(k1)), "0-99:B,A;100:C,B,A;101-2000000000:C");
    // Probing the ends and the weights around the crossing keeps the check short over the huge
    // range.
    for (long long x : {0LL, 99LL, 100LL, 101LL, 2000000000LL})
        EXPECT_EQ(
            namesOf(analysis, analysis.conclusionAt(k1, x)),
            evaluatedConclusion(
                withWeight(task, analysis.parameters()[static_cast<std::size_t>(k1)], x), false))
            << x;
}

TEST(Sensitivity, StabilityTableOrdersByMarginAndSaysTheNearestChange) {
    Task task = exactCrossing();
    setEvaluationMode(task, EvaluationMode::Criteria);
    SensitivityAnalysis analysis;
    ASSERT_TRUE(SensitivityAnalysis::analyse(task, true, analysis).ok());
    EXPECT_EQ(toUtf8(analysis.caption()), "Анализ чувствительности: по критериям");
    EXPECT_EQ(toUtf8(analysis.conclusionText(analysis.conclusion())),
              "Рациональная альтернатива: А2 (B)");
    const std::vector<StabilityRow> table = analysis.stabilityTable();
    ASSERT_EQ(table.size(), 2u);
    // K2 = 50 against A's 30: B stays down to 31 and ties at 30 (margin 20); K1 = 30 ties at 50
    // (margin 20): equal margins keep the criteria order.
    const auto rowText = [&](const StabilityRow& row) {
        const SensitivityParameter& p =
            analysis.parameters()[static_cast<std::size_t>(row.parameter)];
        // Each row reads as label, stable span and margin, then the conclusions just below and
        // just above the span, with "-" marking any that is absent.
        return toUtf8(p.label()) + " " + integerText(row.lo) + "-" + integerText(row.hi) + " " +
               (row.margin ? integerText(*row.margin) : "-") + " " +
               (row.below ? toUtf8(analysis.alternativesText(*row.below)) : "-") + " / " +
               (row.above ? toUtf8(analysis.alternativesText(*row.above)) : "-");
    };
    // K1's span 0-49 reaches the range's low end, so nothing lies below it, while above it the tie
    // at 50 begins.
    EXPECT_EQ(rowText(table[0]), "К1 0-49 20 - / А2 (B), А1 (A)");
    // K2's span reaches 100, so nothing lies above it.
    EXPECT_EQ(rowText(table[1]), "К2 31-100 20 А2 (B), А1 (A) / -");
    EXPECT_EQ(toUtf8(analysis.summary(table)),
              "Наиболее чувствителен вес К1 (K1): при весе 50 рациональными становятся "
              "альтернативы А2 (B), А1 (A).");

    // Where nothing changes the conclusion.
    TaskBuilder dominant;
    // A beats B on both criteria, so no weight within the range changes the conclusion and no row
    // has a margin.
    dominant.alternatives({"A", "B"})
        .criterion("K1", "Г", "60", {100, 0})
        .criterion("K2", "Г", "40", {100, 0});
    Task steady = dominant.task();
    setEvaluationMode(steady, EvaluationMode::Criteria);
    ASSERT_TRUE(SensitivityAnalysis::analyse(steady, false, analysis).ok());
    const std::vector<StabilityRow> calm = analysis.stabilityTable();
    for (const StabilityRow& row : calm)
        EXPECT_FALSE(row.margin.has_value());
    EXPECT_EQ(toUtf8(analysis.summary(calm)), "Ни один вес в пределах диапазона не меняет вывод.");
}

TEST(Sensitivity, SpecialCasesAreNamed) {
    // Rules only, and the only rule is a constraint.
    Task constraintsOnly = topInfeasible();
    // In rules mode the only rule is a constraint, which carries no weight, so nothing is left to
    // vary.
    setEvaluationMode(constraintsOnly, EvaluationMode::Rules);
    SensitivityAnalysis analysis;
    ASSERT_TRUE(SensitivityAnalysis::analyse(constraintsOnly, true, analysis).ok());
    EXPECT_EQ(analysis.outcome(), SensitivityAnalysis::Outcome::NoParameters);
    EXPECT_EQ(toUtf8(analysis.notice()), "Нет параметров для анализа");
    EXPECT_FALSE(analysis.reason().empty());
    EXPECT_TRUE(analysis.stabilityTable().empty());

    // Every alternative breaks a constraint.
    TaskBuilder b;
    b.alternatives({"A", "B"})
        .criterion("K1", "Г", "60", {100, 50})
        .rule("R1", "K1", "Не должен быть", "Больше", 0, 0);
    Task allBroken = b.task();
    setEvaluationMode(allBroken, EvaluationMode::Both);
    ASSERT_TRUE(SensitivityAnalysis::analyse(allBroken, false, analysis).ok());
    EXPECT_EQ(analysis.outcome(), SensitivityAnalysis::Outcome::NoFeasible);
    EXPECT_EQ(toUtf8(analysis.notice()), "Допустимых альтернатив нет");
    EXPECT_TRUE(analysis.conclusion().empty());
    // With no feasible alternative, the single segment spans the whole range and concludes
    // nothing.
    EXPECT_EQ(segmentsText(analysis, analysis.segments(0)), "0-100:-");

    // An incomplete task fails as the evaluation does.
    Task incomplete = exactCrossing();
    // Clearing the first criterion's weight cell makes the task incomplete, and analyse returns
    // that status instead of an ok one.
    incomplete.criteria.setCell(1, critWeightCol, "");
    setEvaluationMode(incomplete, EvaluationMode::Criteria);
    const Status status = SensitivityAnalysis::analyse(incomplete, true, analysis);
    EXPECT_EQ(status.kind, StatusKind::Incomplete);
    EXPECT_EQ(toUtf8(status.message), "Необходимо ввести все веса критериев");
}

} // namespace
