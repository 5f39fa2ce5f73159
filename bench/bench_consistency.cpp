// Speed of the consistency analysis of the comparison matrix. With 10 criteria every judgement
// is tried with every scale value through the weight computation (45 × 16 computations); with
// 255 criteria, the most the criteria editor allows, only the deviations, the nearest scale
// values and the order cycles over all 2.7 million triads are found.
// Goal in a Release build: 10 criteria within 10 ms, 255 criteria within 100 ms.

#include "model/base/task.h"
#include "model/evaluation/consistency.h"
#include "model/evaluation/weights.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

using namespace kestrova;

namespace {

// A complete matrix of n criteria with scale values from a fixed pseudo-random sequence, so
// every run measures the same matrix.
StringGrid randomMatrix(int n) {
    StringGrid criteria(n + 1, 3);
    StringGrid matrix;
    sizeComparisonMatrix(matrix, criteria);
    std::uint64_t state = 20240601;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const std::string_view text = scaleTexts[(state >> 33) % 17];
            matrix.setCell(i, j, std::string(text));
            matrix.setCell(j, i, scaleReciprocal(text));
        }
    return matrix;
}

void BM_Consistency(benchmark::State& state) {
    const StringGrid matrix = randomMatrix(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ConsistencyReport report = analyseConsistency(matrix);
        benchmark::DoNotOptimize(report);
    }
}

} // namespace

BENCHMARK(BM_Consistency)
    ->Arg(10)
    ->Arg(255)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
