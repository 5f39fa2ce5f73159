// CSV export and import of the largest task (255 alternatives by 255 criteria of all three
// types): the value table written as the export command writes it, read back into a new task,
// and the results of its evaluation by criteria and rules (255 rule columns) written out, beside
// its anchor in the same run: the report of that evaluation (about 198,000 lines).

#include "largest_task.h"
#include "model/evaluation/evaluation.h"
#include "report/report.h"
#include "storage/csv_table.h"

#include <benchmark/benchmark.h>

using namespace kestrova;

namespace {

void BM_ExportLargestTask(benchmark::State& state) {
    const Task task = bench::largestTask();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string csv = exportValueTable(task, ',');
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportLargestTask)->Unit(benchmark::kMillisecond);

void BM_ImportLargestTask(benchmark::State& state) {
    const Task task = bench::largestTask();
    const std::string csv = exportValueTable(task, ',');
    for (auto _ : state) {
        Task imported;
        const CsvImport result = importValueTable(csv, task.ctList, imported);
        if (!result.status.ok()) state.SkipWithError("the largest task did not import");
        benchmark::DoNotOptimize(imported.critList.front().alts.front().value);
    }
}
BENCHMARK(BM_ImportLargestTask)->Unit(benchmark::kMillisecond);

void BM_ResultsLargestTask(benchmark::State& state) {
    Task task = bench::largestTask();
    ResultsView view;
    if (!runEvaluation(task, false, view).ok()) state.SkipWithError("the evaluation failed");
    for (auto _ : state) {
        const std::string csv = exportResults(task, ',');
        benchmark::DoNotOptimize(csv.data());
    }
}
BENCHMARK(BM_ResultsLargestTask)->Unit(benchmark::kMillisecond);

void BM_ReportLargestTask(benchmark::State& state) {
    Task task = bench::largestTask();
    ResultsView view;
    if (!runEvaluation(task, false, view).ok()) state.SkipWithError("the evaluation failed");
    const ReportOptions options;
    std::string text;
    for (auto _ : state) {
        if (!buildReport(task, options, text).ok()) state.SkipWithError("the report failed");
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ReportLargestTask)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
