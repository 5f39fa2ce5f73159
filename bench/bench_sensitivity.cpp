// Speed of the sensitivity analysis on the largest task (255 alternatives, 255 criteria, 255
// rules), by criteria and rules with every participant (Pareto step off). Two variants of the
// task: as generated (its constraint rules are no parameters), and with every constraint turned
// into the matching weighted rule, so that all 510 weights are parameters. Measured: the
// analysis with the whole stability table, one parameter's segments (the parameter with the most
// segments), one trial-weight ranking (a slider step).
// Goals: table <= 50 ms, segments <= 20 ms, ranking <= 5 ms.

#include "largest_task.h"

#include "model/evaluation/evaluation.h"
#include "model/evaluation/sensitivity.h"

#include <benchmark/benchmark.h>

using namespace kestrova;

namespace {

Task allWeighted() {
    Task task = bench::largestTask();
    int j = 0;
    for (Rule& rule : task.ruleList) {
        if (rule.requirement == op::mustBe) rule.requirement = op::desirable;
        if (rule.requirement == op::mustNotBe) rule.requirement = op::undesirable;
        if (rule.weight == 0) rule.weight = 1 + (j * 37) % 100;
        ++j;
    }
    return task;
}

const Task& variant(int index) {
    static const Task generated = bench::largestTask();
    static const Task weighted = allWeighted();
    return index == 0 ? generated : weighted;
}

const SensitivityAnalysis& analysisOf(int index) {
    static SensitivityAnalysis analyses[2];
    static bool made[2] = {false, false};
    if (!made[index]) {
        ignoreFailure(SensitivityAnalysis::analyse(variant(index), false, analyses[index]),
                      "the generated tasks evaluate");
        made[index] = true;
    }
    return analyses[index];
}

// The parameter whose range splits into the most segments.
int busiestParameter(const SensitivityAnalysis& analysis) {
    int busiest = 0;
    std::size_t most = 0;
    for (std::size_t p = 0; p < analysis.parameters().size(); ++p) {
        const std::size_t count = analysis.segments(static_cast<int>(p)).size();
        if (count > most) {
            most = count;
            busiest = static_cast<int>(p);
        }
    }
    return busiest;
}

void BM_AnalysisWithStabilityTable(benchmark::State& state) {
    const Task& task = variant(static_cast<int>(state.range(0)));
    SensitivityAnalysis analysis;
    std::size_t changing = 0;
    for (auto _ : state) {
        if (!SensitivityAnalysis::analyse(task, false, analysis).ok())
            state.SkipWithError("the analysis failed");
        const std::vector<StabilityRow> table = analysis.stabilityTable();
        changing = 0;
        for (const StabilityRow& row : table)
            changing += row.margin ? 1 : 0;
        benchmark::DoNotOptimize(table);
    }
    state.counters["parameters"] = static_cast<double>(analysis.parameters().size());
    state.counters["participants"] = static_cast<double>(analysis.participants().size());
    state.counters["changing"] = static_cast<double>(changing);
}

void BM_StabilityTableOnly(benchmark::State& state) {
    const SensitivityAnalysis& analysis = analysisOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis.stabilityTable());
}

void BM_ParameterSegments(benchmark::State& state) {
    const SensitivityAnalysis& analysis = analysisOf(static_cast<int>(state.range(0)));
    const int parameter = busiestParameter(analysis);
    std::size_t count = 0;
    for (auto _ : state) {
        const auto segments = analysis.segments(parameter);
        count = segments.size();
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = static_cast<double>(count);
}

void BM_TrialRanking(benchmark::State& state) {
    const SensitivityAnalysis& analysis = analysisOf(static_cast<int>(state.range(0)));
    const int parameter = busiestParameter(analysis);
    long long weight = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(analysis.ranking(parameter, weight));
        weight = (weight + 7) % 101;
    }
}

} // namespace

BENCHMARK(BM_AnalysisWithStabilityTable)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StabilityTableOnly)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ParameterSegments)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TrialRanking)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
