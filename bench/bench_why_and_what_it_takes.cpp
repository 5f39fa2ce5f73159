// Speed of the rule thresholds and of what an alternative needs, by criteria and rules with the
// Pareto step off. Both confirm every answer by real evaluations of task copies, so they are
// measured per rule (the first rule of the largest task) and on smaller tasks for one
// alternative (the last row).
// Goals: all rule thresholds <= 200 ms, what one alternative needs <= 200 ms, on the largest task.
// Not met yet: each trial copies and evaluates the whole task (one rule's thresholds about 16 s
// on the largest task; one alternative of 8 or 16 rows under 255 criteria about 9 s and 20 s);
// answering between breakpoints from the weight model's cells would remove most trials.

#include "largest_task.h"

#include "model/evaluation/evaluation.h"
#include "model/evaluation/rule_thresholds.h"
#include "model/evaluation/what_it_takes.h"

#include <benchmark/benchmark.h>

using namespace kestrova;

namespace {

Task moded(Task task) {
    setEvaluationMode(task, EvaluationMode::Both);
    return task;
}

void OneRuleThresholds(benchmark::State& state) {
    static const Task task = moded(bench::largestTask());
    for (auto _ : state) {
        RuleThresholds result;
        benchmark::DoNotOptimize(ruleThresholds(task, false, 1, false, result).ok());
    }
}
BENCHMARK(OneRuleThresholds)->Unit(benchmark::kMillisecond)->Iterations(1);

void WhatOneAlternativeNeeds(benchmark::State& state) {
    const Task task = moded(bench::largestTaskWith(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        WhatItTakes result;
        benchmark::DoNotOptimize(
            whatItTakes(task, false, task.alternatives.rowCount(), result).ok());
    }
}
BENCHMARK(WhatOneAlternativeNeeds)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
