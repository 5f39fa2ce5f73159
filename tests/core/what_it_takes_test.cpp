// What an alternative needs, against brute force by the real evaluation on seeded small tasks:
// every answer makes the alternative rational and no nearer value or weight does.
#include "evaluation_oracle.h"
#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/what_it_takes.h"
#include "random_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kestrova;
using kestrova::testing::evaluatedConclusion;
using kestrova::testing::RandomTask;
using kestrova::testing::withWeight;

namespace {

// A random task whose verbal criteria draw on one category of five words.
Task randomTaskWithWords(unsigned seed) {
    Task task = RandomTask(seed).make();
    // The category goes at the front, and words are pushed to its front, so they end up stored
    // from w100 down to w0 with weights 100, 75, 50, 25, 0.
    ct& category = task.ctList.emplace_front();
    category.name = "Words";
    for (int weight = 0; weight <= 100; weight += 25)
        category.words.push_front({"w" + integerText(weight), static_cast<std::uint8_t>(weight)});
    // Only criteria whose type letter in the criteria grid is verbal are pointed at the new
    // category. Other criteria keep their values.
    for (crit& c : task.critList)
        if (task.criteria.cell(criteriaRowOf(task, c.name), critTypeCol).front() == typeVerbal)
            c.category = category.name;
    return task;
}

bool rationalWith(const Task& task, bool paretoOn, const std::string& criterion,
                  const std::string& name, double value) {
    // The copy keeps the caller's task unchanged between trials. The criterion and the
    // alternative's cell must exist, because both lookups are dereferenced without a check.
    Task copy = task;
    findCell(*findCriterion(copy, criterion), name)->value = value;
    const auto conclusion = evaluatedConclusion(copy, paretoOn);
    return std::find(conclusion.begin(), conclusion.end(), name) != conclusion.end();
}

// The values the brute force tries: whole 0..100, every word, or for a numeric criterion the
// range on a fine grid with the other cells' and rules' values.
std::vector<double> trialValues(const Task& task, const crit& c, char type) {
    std::vector<double> values;
    if (type == typeVerbal) {
        for (const W& w : findCategory(task, c.category)->words)
            values.push_back(w.weight);
        return values;
    }
    // Other non-verbal types are tried on 0..100 in steps of 1. Numeric criteria use 400 steps
    // between best and worst, so best 10 and worst 50 give steps of 0.1. Cell and rule values are
    // added so that exact thresholds are also tried.
    const double low = type == typeNumeric ? std::min(c.best, c.worst) : 0;
    const double high = type == typeNumeric ? std::max(c.best, c.worst) : 100;
    const int steps = type == typeNumeric ? 400 : 100;
    for (int i = 0; i <= steps; ++i)
        values.push_back(low + (high - low) * i / steps);
    if (type == typeNumeric) {
        for (const alt& cell : c.alts)
            values.push_back(cell.value);
        for (const Rule& r : task.ruleList) {
            if (r.criterion == c.name) values.push_back(r.value);
            if (r.ifCriterion == c.name) values.push_back(r.ifValue);
        }
    }
    // Cell and rule values outside best..worst are dropped; the grid values always fall inside.
    std::erase_if(values, [&](double v) { return v < low || v > high; });
    return values;
}

void checkValueNeed(const Task& task, bool paretoOn, const std::string& name,
                    const ValueNeed& need) {
    const crit& c = *findCriterion(task, need.criterion);
    const char type = task.criteria.cell(need.row, critTypeCol).front();
    // With no needed value the reach is infinite, so every trial value must leave the alternative
    // not rational.
    const double reach = need.needed ? std::fabs(*need.needed - need.current) : INFINITY;
    if (need.needed) {
        EXPECT_TRUE(rationalWith(task, paretoOn, c.name, name, *need.needed)) << *need.needed;
        if (type == typeNumeric) {
            // A point 1e-5 closer to the current value must fail, which shows that the answer sits
            // at the boundary. The guard below skips this when that step would cross the current
            // value.
            const double nearer = *need.needed + (*need.needed < need.current ? 1e-5 : -1e-5);
            if (std::fabs(nearer - need.current) < reach) {
                EXPECT_FALSE(rationalWith(task, paretoOn, c.name, name, nearer)) << nearer;
            }
        }
    }
    for (double v : trialValues(task, c, type))
        if (std::fabs(v - need.current) < reach - 1e-9) {
            EXPECT_FALSE(rationalWith(task, paretoOn, c.name, name, v))
                << need.criterion << " at " << v << ", answer " << reach;
        }
}

void checkWeightNeed(const Task& task, bool paretoOn, const std::string& name,
                     const WeightNeed& need) {
    const WeightParameter& p = need.parameter;
    // Example: weight 40, needed 45, reach 5. Weights 36..44 must fail and 45 must succeed; 35 and
    // anything farther is skipped. Without an answer, the reach exceeds the whole range, so every
    // weight is checked.
    const long long reach = need.needed ? std::llabs(*need.needed - p.weight) : p.high - p.low + 1;
    for (long long w = p.low; w <= p.high; ++w) {
        const long long distance = std::llabs(w - p.weight);
        const bool answer = need.needed && w == *need.needed;
        if (distance >= reach && !answer) continue;
        const auto conclusion = evaluatedConclusion(withWeight(task, p, w), paretoOn);
        EXPECT_EQ(std::find(conclusion.begin(), conclusion.end(), name) != conclusion.end(), answer)
            << toUtf8(p.label()) << " at " << w;
    }
}

} // namespace

TEST(WhatItTakes, EveryAnswerIsTheNearestTheRealEvaluationConfirms) {
    // Forty seeds, each evaluated with Pareto off and on. Alternatives are numbered from 1 for
    // whatItTakes but their rows are indexed from 0, hence number - 1.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Task task = randomTaskWithWords(seed);
        setEvaluationMode(task, EvaluationMode::Both);
        for (const bool paretoOn : {false, true}) {
            const auto conclusion = evaluatedConclusion(task, paretoOn);
            for (int number = 1; number <= task.alternatives.rowCount(); ++number) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " A" + std::to_string(number));
                const std::string name = task.alternatives.cell(number - 1, 0);
                WhatItTakes needs;
                ASSERT_TRUE(whatItTakes(task, paretoOn, number, needs).ok());
                // The rational flag must match whether the real evaluation's conclusion lists the
                // alternative.
                EXPECT_EQ(needs.rational, std::find(conclusion.begin(), conclusion.end(), name) !=
                                              conclusion.end());
                for (const ValueNeed& need : needs.values)
                    checkValueNeed(task, paretoOn, name, need);
                for (const WeightNeed& need : needs.weights)
                    checkWeightNeed(task, paretoOn, name, need);
            }
        }
    }
}
