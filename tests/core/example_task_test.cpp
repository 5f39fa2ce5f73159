// The example task shipped in examples/laptop.txt: it reads, is complete, evaluates in every
// mode, and its stored tables agree with its records.

#include "model/base/codepage.h"
#include "model/editing/rule_text.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/weights.h"
#include "storage/task_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace kestrova;

namespace {

// A fresh fixture is built for each test, so every test starts from the task exactly as read; a
// mode set in one test or a matrix sized in another does not carry over.
class LaptopExample : public ::testing::Test {
  protected:
    void SetUp() override {
        // Binary mode hands ReadTaskText the file's bytes unchanged, with no newline translation
        // on platforms that do it.
        std::ifstream in(KESTROVA_SOURCE_DIR "/examples/laptop.txt", std::ios::binary);
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs on
        // a half-read task.
        ASSERT_TRUE(in) << "examples/laptop.txt is missing";
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const Status status = ReadTaskText(text, task);
        ASSERT_TRUE(status.ok()) << toUtf8(status.message);
    }

    // Looks a result up by name in resList after converting the UTF-8 literal with cp; nullptr
    // means the evaluation left no result of that name.
    const res* resultOf(const char* utf8Name) const {
        for (const res& result : task.resList)
            if (result.name == cp(utf8Name)) return &result;
        return nullptr;
    }

    Task task;
};

TEST_F(LaptopExample, IsCompleteAndEvaluatesInEveryMode) {
    const Status complete = checkCompleteness(task);
    ASSERT_TRUE(complete.ok()) << toUtf8(complete.message);
    EXPECT_EQ(task.alternatives.rowCount(), 6);
    EXPECT_TRUE(hasRules(task));

    for (EvaluationMode mode :
         {EvaluationMode::Criteria, EvaluationMode::Rules, EvaluationMode::Both}) {
        SCOPED_TRACE(static_cast<int>(mode));
        setEvaluationMode(task, mode);
        ResultsView view;
        // The true argument turns the Pareto step on, which is the step that drops the dominated
        // alternative.
        const Status status = runEvaluation(task, true, view);
        ASSERT_TRUE(status.ok()) << toUtf8(status.message);
        // "Омега Бизнес 15" is dominated by "Гамма Креатив 15" and drops out of the Pareto set.
        EXPECT_EQ(view.rows.size(), 5u);
        EXPECT_EQ(resultOf("Омега Бизнес 15"), nullptr);
        ASSERT_NE(resultOf("Бета Студио 16"), nullptr);
        // The budget constraint rules out "Бета Студио 16" whenever rules take part.
        EXPECT_EQ(resultOf("Бета Студио 16")->feasible, mode == EvaluationMode::Criteria);
        // In Criteria mode no row may be infeasible; in Rules and Both exactly one, the one the
        // budget rule excludes.
        EXPECT_EQ(std::count_if(view.rows.begin(), view.rows.end(),
                                [](const ResultRow& row) { return !row.feasible; }),
                  mode == EvaluationMode::Criteria ? 0 : 1);
    }
}

TEST_F(LaptopExample, CriteriaWeightsAreWhatTheComparisonsGive) {
    sizeComparisonMatrix(task.comparisons, task.criteria); // labels are not stored in the file
    const WeightsResult result = computeWeights(task.comparisons);
    ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
    EXPECT_FALSE(result.ratioTooHigh) << result.ratioText;
    ASSERT_EQ(result.weights.size(), 7u);
    // The stored weight cell must equal std::to_string of the computed weight, text for text.
    for (const CriterionWeight& weight : result.weights)
        EXPECT_EQ(task.criteria.cell(weight.criteriaRow, critWeightCol),
                  std::to_string(weight.weight))
            << "row " << weight.criteriaRow;
}

TEST_F(LaptopExample, RulesTableRowsAreTheRulesDisplayRows) {
    // Starts at row 1, where rule names begin. A rule's display rows fill consecutive table rows
    // with its name only on the first, so row steps once per display row and must then land on the
    // next named row.
    int row = 1;
    int rulesSeen = 0;
    while (row < task.rules.rowCount()) {
        const std::string& name = task.rules.cell(row, 0);
        ASSERT_FALSE(name.empty()) << "row " << row;
        const auto rule = std::find_if(task.ruleList.begin(), task.ruleList.end(),
                                       [&](const Rule& r) { return r.name == name; });
        ASSERT_NE(rule, task.ruleList.end()) << toUtf8(name);
        for (const std::string& text : ruleDisplayRows(task, *rule, ','))
            EXPECT_EQ(task.rules.cell(row++, 1), text) << toUtf8(name);
        ++rulesSeen;
    }
    // The number of rule blocks walked must match the length of ruleList.
    EXPECT_EQ(rulesSeen, std::distance(task.ruleList.begin(), task.ruleList.end()));
}

} // namespace
