// Speed of the robustness radius on the largest task (255 alternatives, 255 criteria, 255
// rules), by criteria and rules with every participant (Pareto step off): the radius and its
// witness on a built analysis, building the analysis with it, and 10,000 trials of random joint
// changes of the weights (spread 10) on 1 and 2 threads.
// Goals: the radius <= 20 ms; 10,000 weight trials <= 1 s on 2 cores.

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

void BM_WeightTrials(benchmark::State& state) {
    const RobustnessAnalysis& analysis = builtAnalysis();
    SamplingSettings settings;
    settings.samples = 10000;
    settings.threads = static_cast<int>(state.range(0));
    SamplingResult result;
    for (auto _ : state) {
        result = analysis.sample(settings);
        benchmark::DoNotOptimize(result);
    }
    state.counters["unchanged"] = result.unchanged;
}

} // namespace

BENCHMARK(BM_WeightTrials)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Radius)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisWithRadius)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
