// Rule thresholds against the real evaluation on seeded small tasks: every segment concludes
// over its interior and at its held ends as an evaluation with the rule's value there does.
#include "evaluation_oracle.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/rule_thresholds.h"
#include "random_task.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace kestrova;
using kestrova::testing::evaluatedConclusion;
using kestrova::testing::RandomTask;

namespace {

// Report numbers are 1-based, so alternative n is read from row n - 1 of the alternatives table.
std::vector<std::string> namesOf(const Task& task, const std::vector<int>& numbers) {
    std::vector<std::string> names;
    for (int n : numbers)
        names.push_back(task.alternatives.cell(n - 1, 0));
    return names;
}

// The rule of ruleList place `index` with its compared value at `value`.
std::vector<std::string> concludedWith(const Task& task, bool paretoOn, int index, bool ifPart,
                                       double value) {
    // Each probe edits its own copy, so the task stays unchanged between probes.
    Task copy = task;
    Rule& rule = *std::next(copy.ruleList.begin(), index);
    (ifPart ? rule.ifValue : rule.value) = value;
    return evaluatedConclusion(copy, paretoOn);
}

// The ruleList place of the rule the report numbers `number`.
int placeOf(const Task& task, int number) {
    // Counts the rows with a name in column 0, each of which starts a rule, and maps the number-th
    // one to its ruleList place by name. Returns -1 when the count never reaches number or that
    // name has no record.
    int count = 0;
    for (int r = 1; r < task.rules.rowCount(); ++r) {
        if (task.rules.cell(r, 0).empty() || ++count != number) continue;
        int index = 0;
        for (const Rule& rule : task.ruleList) {
            if (rule.name == task.rules.cell(r, 0)) return index;
            ++index;
        }
    }
    return -1;
}

} // namespace

TEST(RuleThresholds, EverySegmentConcludesAsTheRealEvaluation) {
    int checked = 0;
    // Sixty seeded tasks, each checked with paretoOn false and true.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Task task = RandomTask(seed).make();
        setEvaluationMode(task, EvaluationMode::Both);
        for (const bool paretoOn : {false, true}) {
            std::vector<RuleThresholds> all;
            ASSERT_TRUE(allRuleThresholds(task, paretoOn, all).ok());
            for (const RuleThresholds& t : all) {
                // The trace names the seed, the rule number and the part in any failure.
                SCOPED_TRACE("seed " + std::to_string(seed) + " R" + std::to_string(t.rule) +
                             (t.ifPart ? " if" : " then"));
                const int index = placeOf(task, t.rule);
                ASSERT_GE(index, 0);
                ASSERT_FALSE(t.segments.empty());
                // The segment marked current must hold the rule's present value.
                EXPECT_TRUE(t.segments[static_cast<std::size_t>(t.current)].lo <= t.value &&
                            t.value <= t.segments[static_cast<std::size_t>(t.current)].hi);
                for (std::size_t i = 0; i < t.segments.size(); ++i) {
                    const ThresholdSegment& s = t.segments[i];
                    const auto expected = namesOf(task, s.conclusion);
                    if (i > 0) {
                        // Neighbouring segments must differ, so no boundary is reported where
                        // nothing changes.
                        EXPECT_NE(s.conclusion, t.segments[i - 1].conclusion);
                    }
                    // A point segment has no interior, so only its closed ends are probed.
                    if (s.lo < s.hi) {
                        EXPECT_EQ(concludedWith(task, paretoOn, index, t.ifPart,
                                                s.lo + (s.hi - s.lo) / 2),
                                  expected);
                    }
                    if (s.loClosed) {
                        EXPECT_EQ(concludedWith(task, paretoOn, index, t.ifPart, s.lo), expected);
                    }
                    if (s.hiClosed) {
                        EXPECT_EQ(concludedWith(task, paretoOn, index, t.ifPart, s.hi), expected);
                    }
                    ++checked;
                }
                Task without = task;
                // The record is removed by address, so exactly the one at that place goes.
                const Rule* removed = &*std::next(without.ruleList.begin(), index);
                without.ruleList.remove_if([&](const Rule& r) { return &r == removed; });
                EXPECT_EQ(namesOf(task, t.withoutRule), evaluatedConclusion(without, paretoOn));
            }
        }
    }
    // Guards against seeds that yield almost no segments to compare.
    EXPECT_GT(checked, 100);
}
