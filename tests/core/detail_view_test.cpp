/*
 * Checks the detail lines built for one alternative of an evaluated task. Each test evaluates a
 * task, then compares detailLines field by field against expected rows. Criterion lines carry a
 * weight text, a bar range and a one-decimal score. Weighted-rule lines show the rule weight as
 * their maximum and fill it when gained. Constraint-rule lines carry only their met flag.
 */
#include "model/evaluation/detail_view.h"
#include "model/evaluation/evaluation.h"
#include "studio_task.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::studioTask;
using kestrova::testing::TaskBuilder;

namespace {

// Takes the task by value and returns the evaluated copy, so callers can hold a const result. A
// failed evaluation is recorded as a test failure, but the copy is still returned. The view is not
// used afterwards, since detailLines reads only the task.
Task evaluated(Task task, EvaluationMode mode) {
    setEvaluationMode(task, mode);
    ResultsView view;
    EXPECT_TRUE(runEvaluation(task, true, view).ok());
    return task;
}

// One expected detail line. The name is compared after conversion to UTF-8, while weight and score
// texts are compared as given. Maximum and position are the bar's range and fill.
struct Expected {
    DetailKind kind;
    const char* name;
    const char* weight;
    long long maximum;
    long long position;
    const char* score;
    bool met;
};

// Stops at a size mismatch so the indexed loop never reads past either vector; SCOPED_TRACE tags
// each failure with the 1-based position of the line.
void expectLines(const std::vector<DetailLine>& lines, const std::vector<Expected>& expected) {
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lines[i].kind, expected[i].kind);
        EXPECT_EQ(toUtf8(lines[i].name), expected[i].name);
        EXPECT_EQ(lines[i].weightText, expected[i].weight);
        EXPECT_EQ(lines[i].barMaximum, expected[i].maximum);
        EXPECT_EQ(lines[i].barPosition, expected[i].position);
        EXPECT_EQ(lines[i].scoreText, expected[i].score);
        EXPECT_EQ(lines[i].met, expected[i].met);
    }
}

// Short aliases keep each expected table one row per line.
constexpr auto C = DetailKind::Criterion;
constexpr auto WR = DetailKind::WeightedRule;
constexpr auto CR = DetailKind::ConstraintRule;

} // namespace

// Criterion lines leave out the rule weights credited to their cells; those show on the rule
// lines, and the rule at the front of the list comes last.
TEST(DetailView, CriteriaAndRulesSplitTheTotal) {
    // For Бета, Цена with weight 40 gets bar maximum 400 and position 320, shown as 32.0, so the
    // bar runs in tenths of a point. R1 fills its whole 20, and its score has no decimal.
    const Task task = evaluated(studioTask(), EvaluationMode::Both);
    expectLines(detailLines(task, cp("Бета")), {{C, "Цена", "40", 400, 320, "32.0", true},
                                                {C, "Экран", "30", 300, 123, "12.3", true},
                                                {C, "Риск", "30", 300, 99, "9.9", true},
                                                {WR, "R1", "20", 20, 20, "20", true},
                                                {CR, "P2", "", 0, 0, "", true}});
    // Альфа's R1 line is present with position 0 and score 0 yet still met, while its P2
    // constraint line is the one marked not met.
    expectLines(detailLines(task, cp("Альфа")), {{C, "Цена", "40", 400, 200, "20.0", true},
                                                 {C, "Экран", "30", 300, 240, "24.0", true},
                                                 {C, "Риск", "30", 300, 201, "20.1", true},
                                                 {WR, "R1", "20", 20, 0, "0", true},
                                                 {CR, "P2", "", 0, 0, "", false}});
}

TEST(DetailView, AWeightedRuleWhoseIfPartDoesNotApplyIsGained) {
    TaskBuilder b;
    b.alternatives({"Альфа", "Бета"})
        .criterion("Экран", "Г", "50", {80, 41})
        .criterion("Цена", "Ч", "50", {1500, 1200}, 1000, 2000)
        .rule("P3", "Цена", "Желательно", "Меньше", 1300, 15, "Экран", "Больше", 50);
    // Бета's Экран value 41 is not above 50, so the rule's condition fails. The rule still counts
    // as gained and shows its full weight 15 as score and bar position.
    const Task task = evaluated(b.task(), EvaluationMode::Both);
    const auto lines = detailLines(task, cp("Бета"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].scoreText, "20.5"); // 41 % of 50, the rule's 15 left out
    EXPECT_EQ(lines[2].kind, WR);
    EXPECT_EQ(lines[2].scoreText, "15");
    EXPECT_EQ(lines[2].barPosition, 15);
}

// With Цена at 1200, R1 (below 1300 desirable) and R2 (above 1500 undesirable) are both gained on
// the same cell, yet each keeps its own line in list order.
TEST(DetailView, ByRulesOnlyShowsRuleLinesAndTwoGainsOnOneCell) {
    TaskBuilder b;
    b.alternatives({"Альфа"})
        .criterion("Цена", "Ч", "50", {1200}, 1000, 2000)
        .rule("R1", "Цена", "Желательно", "Меньше", 1300, 20)
        .rule("R2", "Цена", "Нежелательно", "Больше", 1500, 30);
    const Task task = evaluated(b.task(), EvaluationMode::Rules);
    const auto lines = detailLines(task, cp("Альфа"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "R1");
    EXPECT_EQ(lines[0].scoreText, "20");
    EXPECT_EQ(lines[1].name, "R2");
    EXPECT_EQ(lines[1].scoreText, "30");
}

TEST(DetailView, ATaskEditedSinceTheEvaluationGivesEmptyLines) {
    // Clearing critList and dropping the front rule, P2 (which the first test shows last), leaves
    // three criterion lines and R1. All of them show zero scores rather than the stored results.
    Task task = evaluated(studioTask(), EvaluationMode::Both);
    task.critList.clear();
    task.ruleList.pop_front();
    const auto lines = detailLines(task, cp("Бета"));
    ASSERT_EQ(lines.size(), 4u); // one of the two named rules is gone from the list
    EXPECT_EQ(lines[0].scoreText, "0.0");
    EXPECT_EQ(lines[3].name, "R1");
    EXPECT_EQ(lines[3].scoreText, "0");
}
