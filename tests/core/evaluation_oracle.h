#pragma once
// The real evaluation as the oracle of the weight analyses: a task copy with other weights
// written in the way the criteria editor and the rule editor write them, and the conclusion an
// evaluation of it draws.

#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/weight_model.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace kestrova::testing {

// The conclusion of an evaluation as the report draws it: the feasible results whose total
// equals the first feasible one's, in ranking order.
inline std::vector<std::string> evaluatedConclusion(Task task, bool paretoOn) {
    ResultsView view;
    const Status status = runEvaluation(task, paretoOn, view);
    EXPECT_TRUE(status.ok()) << toUtf8(status.message);
    std::vector<std::string> names;
    const res* first = nullptr;
    for (const res& r : task.resList) {
        if (!r.feasible) continue;
        if (!first) first = &r;
        if (r.total == first->total) names.push_back(r.name);
    }
    return names;
}

inline void writeWeight(Task& task, const WeightParameter& parameter, long long weight) {
    if (parameter.kind == WeightParameter::Kind::Criterion) {
        task.criteria.setCell(parameter.number, critWeightCol, integerText(weight));
    } else {
        auto rule = task.ruleList.begin();
        std::advance(rule, parameter.ruleIndex);
        rule->weight = static_cast<std::int32_t>(weight);
    }
}

inline Task withWeight(const Task& task, const WeightParameter& parameter, long long weight) {
    Task copy = task;
    writeWeight(copy, parameter, weight);
    return copy;
}

inline Task withWeights(const Task& task, const std::vector<WeightParameter>& parameters,
                        const WeightVector& weights) {
    Task copy = task;
    for (std::size_t p = 0; p < parameters.size(); ++p)
        writeWeight(copy, parameters[p], weights[p]);
    return copy;
}

} // namespace kestrova::testing
