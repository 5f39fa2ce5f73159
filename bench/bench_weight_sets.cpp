// Speed of the weight sets on the largest task (255 alternatives, 255 criteria, 255 rules), by
// criteria and rules with every participant (Pareto step off). Measured: 100 sets compared (50
// experts with full matrices, 50 scenarios with typed weights: each set resolved and evaluated,
// the group, its evaluation and the agreement), and the geometric aggregation of 50 matrices of
// 255 criteria with the group's weights and ratio computed from it.
// Goals: 100 sets compared <= 300 ms; the aggregation of 50 matrices <= 100 ms.

#include "largest_task.h"

#include "model/evaluation/evaluation.h"
#include "model/evaluation/weight_sets.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace kestrova;

namespace {

const char* const scale[] = {"1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",  "9",
                             "1/2", "1/3", "1/4", "1/5", "1/6", "1/7", "1/8", "1/9"};

// A full matrix over every criterion of `task`, the same for the same seed.
WeightSet expertOf(const Task& task, int seed) {
    WeightSet set;
    set.name = "E" + std::to_string(seed);
    set.importance = 1 + seed % 7;
    const int n = task.criteria.rowCount() - 1;
    unsigned state = 2654435761u * static_cast<unsigned>(seed + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            state = state * 1103515245u + 12345u;
            set.judgements.push_back({task.criteria.cell(i, critNameCol),
                                      task.criteria.cell(j, critNameCol),
                                      scale[(state >> 16) % 17]});
        }
    return set;
}

WeightSet scenarioOf(const Task& task, int seed) {
    WeightSet set;
    set.name = "S" + std::to_string(seed);
    set.kind = WeightSetKind::Scenario;
    for (int k = 1; k < task.criteria.rowCount(); ++k)
        set.criteriaWeights.push_back({task.criteria.cell(k, critNameCol), (k * 31 + seed) % 101});
    for (const WeightedRule& rule : weightedRules(task))
        set.ruleWeights.push_back({rule.name, (rule.number * 17 + seed) % 101});
    return set;
}

const Task& task() {
    static const Task largest = bench::largestTask();
    return largest;
}

const std::vector<WeightSet>& hundredSets() {
    static const std::vector<WeightSet> sets = [] {
        std::vector<WeightSet> out;
        for (int s = 0; s < 50; ++s) {
            out.push_back(expertOf(task(), s));
            out.push_back(scenarioOf(task(), s));
        }
        return out;
    }();
    return sets;
}

void BM_HundredSetsCompared(benchmark::State& state) {
    const std::vector<WeightSet>& sets = hundredSets();
    for (auto _ : state) {
        const WeightSetsComparison comparison =
            compareWeightSets(task(), sets, false, Aggregation::Geometric);
        benchmark::DoNotOptimize(comparison.kendallW);
    }
}
BENCHMARK(BM_HundredSetsCompared)->Unit(benchmark::kMillisecond);

void BM_GeometricAggregationOfFiftyMatrices(benchmark::State& state) {
    std::vector<SetWeights> weights;
    std::vector<const ComparisonValues*> matrices;
    std::vector<double> shares(50, 1.0 / 50);
    for (int s = 0; s < 50; ++s)
        weights.push_back(resolveWeights(task(), expertOf(task(), s)));
    for (const SetWeights& w : weights)
        matrices.push_back(&*w.matrix);
    for (auto _ : state) {
        const WeightsResult group = computeWeights(geometricMeanMatrix(matrices, shares));
        benchmark::DoNotOptimize(group.weights.data());
    }
}
BENCHMARK(BM_GeometricAggregationOfFiftyMatrices)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
