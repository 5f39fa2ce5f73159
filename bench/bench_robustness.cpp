// Speed of the robustness radius on the largest task (255 alternatives, 255 criteria, 255
// rules), by criteria and rules with every participant (Pareto step off): the radius and its
// witness on a built analysis, and building the analysis with it.
// Goal: the radius <= 20 ms.

#include "largest_task.h"

#include "model/evaluation/evaluation.h"
#include "model/evaluation/robustness.h"

#include <benchmark/benchmark.h>

using namespace kestrova;

namespace {

const RobustnessAnalysis& builtAnalysis() {
    static const RobustnessAnalysis analysis = [] {
        RobustnessAnalysis made;
        ignoreFailure(RobustnessAnalysis::analyse(bench::largestTask(), false, made),
                      "the generated task evaluates");
        return made;
    }();
    return analysis;
}

void BM_Radius(benchmark::State& state) {
    const RobustnessAnalysis& analysis = builtAnalysis();
    RobustnessRadius radius;
    for (auto _ : state) {
        radius = analysis.radius();
        benchmark::DoNotOptimize(radius);
    }
    state.counters["parameters"] = analysis.model().parameterCount();
    state.counters["participants"] = analysis.model().participantCount();
    state.counters["radius"] = radius.radius ? static_cast<double>(*radius.radius) : -1;
}

void BM_AnalysisWithRadius(benchmark::State& state) {
    const Task task = bench::largestTask();
    RobustnessAnalysis analysis;
    for (auto _ : state) {
        if (!RobustnessAnalysis::analyse(task, false, analysis).ok())
            state.SkipWithError("the analysis failed");
        benchmark::DoNotOptimize(analysis.radius());
    }
}

} // namespace

BENCHMARK(BM_Radius)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisWithRadius)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
