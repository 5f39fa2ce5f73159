/*
 * Tests the evaluation stages one at a time and together, on tasks made with TaskBuilder.
 * normaliseAll turns cell values into weighted scores, and checkRules adds weighted-rule gains and
 * records constraint violations on cells. checkCompleteness names the first gap in a task,
 * buildParetoSet drops dominated alternatives, and aggregateAndRank orders the results.
 * runEvaluation, called through evaluate or directly, is judged by the ranking it leaves in the
 * task and the ResultsView it fills: the maximum, gauge rows and captions. Helpers read back
 * scores, rule marks and ranked names in UTF-8.
 */
#include "model/evaluation/evaluation.h"
#include "task_builder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrova;
using kestrova::testing::TaskBuilder;

namespace {

// Converts names from the code page so failures print readably.
std::vector<std::string> utf8Names(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names)
        out.push_back(toUtf8(n));
    return out;
}

// Dereferences both lookups without a check, so the criterion and its cell for the alternative
// must exist.
double scoreOf(Task& task, const char* criterion, const char* alternative) {
    return findCell(*findCriterion(task, cp(criterion)), cp(alternative))->score;
}

// Rule names in list order, front first, so the test sees the order marks were pushed.
std::vector<std::string> marks(const std::forward_list<RCheck>& list) {
    std::vector<std::string> out;
    for (const RCheck& r : list)
        out.push_back(r.rule);
    return out;
}

const alt& cellOf(Task& task, const char* criterion, const char* alternative) {
    return *findCell(*findCriterion(task, cp(criterion)), cp(alternative));
}

// A trailing ! marks an infeasible result, so one vector checks both ranking order and
// feasibility.
std::vector<std::string> rankedNames(const Task& task) {
    std::vector<std::string> out;
    for (const res& r : task.resList)
        out.push_back(toUtf8(r.name) + (r.feasible ? "" : "!"));
    return out;
}

// The mode is stored on the task before each run, so one task can be re-evaluated under another
// mode. Pareto trimming is off unless asked for, and the view is discarded.
Status evaluate(Task& task, EvaluationMode mode, bool pareto = false) {
    setEvaluationMode(task, mode);
    ResultsView view;
    return runEvaluation(task, pareto, view);
}

} // namespace

// Scores are the value's share of the range times the weight. Up at 25 gets 10 of its 40. Down,
// whose best end is 0, gets 30 for 25 and 40 for 0. A graphical 30 gets 15 of 50, and the verbal
// 67 gets 53.6 of 80.
TEST(Normalisation, ScalesNumericGraphicalAndVerbalValues) {
    TaskBuilder b;
    b.alternatives({"A", "B", "C"})
        .criterion("Up", "Ч", "40", {25, 100, 0})
        .criterion("Down", "Ч", "40", {25, 0, 100}, 0, 100)
        .criterion("Screen", "Г", "50", {30, 0, 100})
        .criterion("Risk", "В", "80", {67, 100, 0}, 100, 0, "Риск");
    Task& task = b.task();
    ASSERT_TRUE(normaliseAll(task).ok());
    const struct {
        const char* criterion;
        const char* alternative;
        double score;
    } cases[] = {{"Up", "A", 10},     {"Up", "B", 40},     {"Up", "C", 0},
                 {"Down", "A", 30},   {"Down", "B", 40},   {"Down", "C", 0},
                 {"Screen", "A", 15}, {"Screen", "C", 50}, {"Risk", "A", 53.6}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(scoreOf(task, c.criterion, c.alternative), c.score)
            << c.criterion << " " << c.alternative;
}

// Best equal to worst leaves no range to scale by, and the weight text 4x cannot be read. Both end
// with an Evaluation status.
TEST(Normalisation, AnEmptyRangeOrAnUnreadableWeightAbandonsTheEvaluation) {
    TaskBuilder same;
    same.alternatives({"A"}).criterion("Flat", "Ч", "10", {5}, 5, 5);
    EXPECT_EQ(normaliseAll(same.task()).kind, StatusKind::Evaluation);

    TaskBuilder weird;
    weird.alternatives({"A"}).criterion("W", "Г", "4x", {5});
    EXPECT_EQ(normaliseAll(weird.task()).kind, StatusKind::Evaluation);

    // A failed evaluation keeps the results of the previous one.
    TaskBuilder b;
    b.alternatives({"A", "B"}).criterion("K", "Ч", "10", {1, 2}, 10, 0);
    Task& task = b.task();
    ASSERT_TRUE(evaluate(task, EvaluationMode::Criteria).ok());
    // Zeroing both ends after a good run makes the next run fail, and the ranking B, A from the
    // first run must still be there.
    findCriterion(task, "K")->best = 0;
    findCriterion(task, "K")->worst = 0;
    EXPECT_EQ(evaluate(task, EvaluationMode::Criteria).kind, StatusKind::Evaluation);
    EXPECT_EQ(rankedNames(task), (std::vector<std::string>{"B", "A"}));
}

// 25 is above 10 and not equal to 0, so both rules are gained. In Rules mode the cell score is
// just 30 + 20 = 50.
TEST(RuleCheck, WeightedRulesAddUpAndAreMarkedInReverseOrder) {
    TaskBuilder b;
    b.alternatives({"A"})
        .criterion("K", "Ч", "40", {25})
        .rule("R30", "K", "Желательно", "Больше", 10, 30)
        .rule("R20", "K", "Нежелательно", "Равен", 0, 20);
    Task& task = b.task();
    setEvaluationMode(task, EvaluationMode::Rules);
    ASSERT_TRUE(checkRules(task).ok());
    EXPECT_EQ(scoreOf(task, "K", "A"), 50);
    // ruleList runs R20, R30; each mark goes to the front.
    EXPECT_EQ(marks(cellOf(task, "K", "A").gained), (std::vector<std::string>{"R30", "R20"}));

    // Both adds the criterion's 10 to the 50 giving 60, not 110, so the previous run's score does
    // not carry over.
    setEvaluationMode(task, EvaluationMode::Both);
    ASSERT_TRUE(checkRules(task).ok());
    EXPECT_EQ(scoreOf(task, "K", "A"), 60);

    // Criteria mode leaves only the normalised 10 and empties both mark lists.
    setEvaluationMode(task, EvaluationMode::Criteria);
    ASSERT_TRUE(checkRules(task).ok());
    EXPECT_EQ(scoreOf(task, "K", "A"), 10);
    EXPECT_TRUE(cellOf(task, "K", "A").gained.empty());
    EXPECT_TRUE(cellOf(task, "K", "A").violated.empty());
}

// When A is not above 10, the condition fails: the weighted rule is still gained and the
// constraint is not violated. When A is above 10, B decides: 5 earns 40, 6 earns nothing, and 0
// also breaks the constraint. Everything lands on A's cell, and B's score stays 0.
TEST(RuleCheck, ProductionRulesCreditTheIfCriterionCell) {
    const struct {
        double a, b;
        double gained; // weighted "То Желательно Равен 5"
        bool violated; // constraint "То Должен быть Больше 0"
    } cases[] = {{3, 6, 40, false},
                 {12, 5, 40, false},
                 {12, 6, 0, false},
                 {12, 0, 0, true},
                 {3, 0, 40, false}};
    for (const auto& c : cases) {
        TaskBuilder b;
        b.alternatives({"X"})
            .criterion("A", "Ч", "10", {c.a})
            .criterion("B", "Ч", "10", {c.b})
            .rule("W", "B", "Желательно", "Равен", 5, 40, "A", "Больше", 10)
            .rule("C", "B", "Должен быть", "Больше", 0, 0, "A", "Больше", 10);
        Task& task = b.task();
        setEvaluationMode(task, EvaluationMode::Rules);
        ASSERT_TRUE(checkRules(task).ok());
        EXPECT_EQ(scoreOf(task, "A", "X"), c.gained) << c.a << " " << c.b;
        EXPECT_EQ(scoreOf(task, "B", "X"), 0);
        EXPECT_EQ(cellOf(task, "A", "X").violated.empty(), !c.violated) << c.a << " " << c.b;
    }
}

// A's value 5 equals the rule's 5, so the undesirable rule is not gained. B's 67 differs and earns
// 15.
TEST(RuleCheck, UndesirableOnAVerbalCriterionComparesTheWordWeight) {
    TaskBuilder b;
    b.alternatives({"A", "B"})
        .criterion("V", "В", "10", {5, 67}, 100, 0, "Степень")
        .rule("R", "V", "Нежелательно", "Равен", 5, 15);
    Task& task = b.task();
    setEvaluationMode(task, EvaluationMode::Rules);
    ASSERT_TRUE(checkRules(task).ok());
    EXPECT_EQ(scoreOf(task, "V", "A"), 0);
    EXPECT_EQ(scoreOf(task, "V", "B"), 15);
}

// Rules whose then or if criterion does not exist, and one with the unknown operator Около, leave
// no marks. With B lacking a K cell, checking rules and ranking must both still succeed.
TEST(RuleCheck, RulesOnMissingCriteriaCellsOrOperatorsArePassedOver) {
    TaskBuilder b;
    b.alternatives({"A", "B"})
        .criterion("K", "Ч", "10", {1, 2})
        .rule("Ghost", "Nowhere", "Желательно", "Больше", 0, 10)
        .rule("IfGhost", "K", "Желательно", "Больше", 0, 10, "Nowhere", "Больше", 0)
        .rule("ThenGhost", "Nowhere", "Должен быть", "Больше", 0, 0, "K", "Больше", 0)
        .rule("Odd", "K", "Желательно", "Около", 1, 10);
    Task& task = b.task();
    findCriterion(task, "K")->alts.pop_front(); // B loses its cell
    setEvaluationMode(task, EvaluationMode::Both);
    ASSERT_TRUE(checkRules(task).ok());
    const alt& a = cellOf(task, "K", "A");
    EXPECT_TRUE(a.gained.empty());
    EXPECT_TRUE(a.violated.empty());
    EXPECT_TRUE(aggregateAndRank(task).ok());
}

TEST(Completeness, ReportsTheFirstShortcomingWithItsMessage) {
    // Each task below has one shortcoming and gets its own message. Several messages carry a \r
    // inside the text.
    const auto message = [](Task& task) { return toUtf8(checkCompleteness(task).message); };
    Task empty;
    EXPECT_EQ(message(empty), "Не определены альтернативы");

    TaskBuilder noCriteria;
    noCriteria.alternatives({"A"});
    EXPECT_EQ(message(noCriteria.task()), "Не определены критерии");

    TaskBuilder noWeight;
    noWeight.alternatives({"A"}).criterion("K", "Ч", "10", {1}).criterion("L", "Ч", "", {1});
    EXPECT_EQ(message(noWeight.task()), "Необходимо ввести все веса критериев");

    TaskBuilder unapplied;
    unapplied.alternatives({"A"}).criterion("K", "Ч", "10", {1});
    // With critList emptied while the criteria stay, the message names no criterion.
    unapplied.task().critList.clear();
    EXPECT_EQ(message(unapplied.task()), "Определены не все значения альтернатив\rпо критериям");

    TaskBuilder noCells;
    noCells.alternatives({"A"}).criterion("K", "Ч", "10", {});
    EXPECT_EQ(message(noCells.task()),
              "Определены не все значения альтернатив\rпо критериям (критерий: K)");

    TaskBuilder unset;
    // −1 in a verbal column counts as unset, so the message names Слово even though K before it is
    // complete.
    unset.alternatives({"A", "B"})
        .criterion("K", "Ч", "10", {1, 2})
        .criterion("Слово", "В", "10", {-1, 50});
    EXPECT_EQ(message(unset.task()),
              "Определены не все значения альтернатив\rпо критериям (критерий: Слово)");

    TaskBuilder short3of4;
    // Three cells for four alternatives gives the shorter message, with no criterion name and no
    // \r.
    short3of4.alternatives({"A", "B", "C", "D"}).criterion("K", "Ч", "10", {1, 2, 3});
    EXPECT_EQ(message(short3of4.task()), "Определены не все значения альтернатив по критериям");

    TaskBuilder complete;
    complete.alternatives({"A"}).criterion("K", "Ч", "10", {1});
    EXPECT_TRUE(checkCompleteness(complete.task()).ok());
}

TEST(ParetoSet, LeavesOutDominatedAlternatives) {
    TaskBuilder b;
    // Y loses to X on every criterion (4 < 5, 4 < 5, price 20 > 10), so it drops out. X and Z each
    // win on one of K1 and K2, so both stay. With the flag false, every alternative is kept.
    b.alternatives({"X", "Y", "Z"})
        .criterion("K1", "Ч", "10", {5, 4, 6})
        .criterion("K2", "Ч", "10", {5, 4, 3})
        .criterion("Price", "Ч", "10", {10, 20, 10}, 0, 100); // smaller is better
    Task& task = b.task();
    buildParetoSet(task, true);
    EXPECT_EQ(utf8Names(optimalNames(task)), (std::vector<std::string>{"X", "Z"}));
    buildParetoSet(task, false);
    EXPECT_EQ(utf8Names(optimalNames(task)), (std::vector<std::string>{"X", "Y", "Z"}));

    // Of two identical alternatives the one nearer the front of parList stays.
    TaskBuilder twins;
    twins.alternatives({"P", "Q"}).criterion("K", "Ч", "10", {1, 1});
    buildParetoSet(twins.task(), true);
    EXPECT_EQ(utf8Names(optimalNames(twins.task())), (std::vector<std::string>{"P"}));

    // A smaller price alone is an advantage when smaller is better.
    TaskBuilder cheap;
    cheap.alternatives({"A", "B"}).criterion("Price", "Ч", "10", {10, 20}, 0, 100);
    buildParetoSet(cheap.task(), true);
    EXPECT_EQ(utf8Names(optimalNames(cheap.task())), (std::vector<std::string>{"A"}));
}

TEST(Ranking, EqualTotalsKeepCellOrderAndInfeasibleLeadersStayFirst) {
    TaskBuilder b;
    // C's 90 breaks the Не должен быть Больше 80 constraint. Having the highest total, it still
    // ranks first, marked infeasible.
    b.alternatives({"A", "B", "C"})
        .criterion("K", "Г", "100", {50, 50, 90})
        .rule("Must", "K", "Не должен быть", "Больше", 80, 0);
    Task& task = b.task();
    ASSERT_TRUE(evaluate(task, EvaluationMode::Both).ok());
    // The cells run C, B, A (each went to the front), so B precedes A among equals.
    EXPECT_EQ(rankedNames(task), (std::vector<std::string>{"C!", "B", "A"}));

    // Pareto trimming still counts C despite its violation, so it dominates A and B and the
    // ranking shrinks to C alone.
    buildParetoSet(task, true);
    ASSERT_TRUE(aggregateAndRank(task).ok());
    EXPECT_EQ(rankedNames(task), (std::vector<std::string>{"C!"})); // A and B are dominated
}

TEST(ResultsView, MaximumGaugesRowsAndCaptions) {
    TaskBuilder b;
    // No value reaches 1000, so the rule gains nothing. Its weight still counts toward the
    // maximum: 40 + 60 + 25 = 125. Totals are 13.5 for C, 12.5 for B and 9.96 for A, so the rows
    // run C, B, A, and the third row is numbered 3.
    b.alternatives({"A", "B", "C"})
        .criterion("K1", "Г", "40", {24.9, 31.25, 33.75})
        .criterion("K2", "Г", "60", {0, 0, 0})
        .rule("R", "K1", "Желательно", "Больше", 1000, 25);
    Task& task = b.task();
    setEvaluationMode(task, EvaluationMode::Both);
    ResultsView view;
    ASSERT_TRUE(runEvaluation(task, false, view).ok());
    EXPECT_EQ(view.maximum, 125);
    // The maximum caption ends with two spaces.
    EXPECT_EQ(toUtf8(view.maximumText), "Максимум: 125  ");
    EXPECT_TRUE(view.showGauges);
    ASSERT_EQ(view.rows.size(), 3u);
    // 13.5 fills the bar to 14, 12.5 to 12, 9.96 to 10 and reads 10.0.
    EXPECT_EQ(view.rows[0].totalText, "13.5");
    EXPECT_EQ(view.rows[0].progress, 14);
    EXPECT_EQ(view.rows[1].progress, 12);
    EXPECT_EQ(view.rows[2].totalText, "10.0");
    EXPECT_EQ(view.rows[2].progress, 10);
    EXPECT_EQ(view.rows[2].number, 3);
    EXPECT_EQ(toUtf8(view.summaryCaption), "Общая оценка: по критериям и по правилам");
    EXPECT_EQ(toUtf8(view.detailedCaption), "Детальная оценка: по критериям и по правилам");

    // Without rules the maximum is just the criterion weights, 100.
    setEvaluationMode(task, EvaluationMode::Criteria);
    ASSERT_TRUE(runEvaluation(task, false, view).ok());
    EXPECT_EQ(view.maximum, 100);
    EXPECT_EQ(toUtf8(view.summaryCaption), "Общая оценка: только по критериям");
}

// In Rules mode with only a constraint rule the maximum is 0. Gauges are hidden, and each total
// reads 0.0.
TEST(ResultsView, RulesOnlyWithConstraintsShowsNoGauges) {
    TaskBuilder b;
    b.alternatives({"A"})
        .criterion("K", "Ч", "10", {1})
        .rule("C", "K", "Должен быть", "Больше", 0, 0);
    Task& task = b.task();
    setEvaluationMode(task, EvaluationMode::Rules);
    ResultsView view;
    ASSERT_TRUE(runEvaluation(task, true, view).ok());
    EXPECT_FALSE(view.showGauges);
    EXPECT_EQ(view.maximum, 0);
    EXPECT_EQ(view.rows.at(0).totalText, "0.0");
    EXPECT_EQ(toUtf8(view.detailedCaption), "Детальная оценка: только по правилам");
}
