// Speed of the heaviest task the editors allow: 255 alternatives, 255 criteria of all three
// types, 255 rules of every kind and a full 256 x 256 comparison matrix. Measured: reading the
// task text, the evaluation by criteria and rules with the Pareto set, and the full report.
// Goal: each well under 20 ms in a Release build.

#include "largest_task.h"

#include "dictionary/dictionary.h"
#include "model/base/task.h"
#include "model/evaluation/evaluation.h"
#include "report/report.h"
#include "storage/task_text.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace kestrova;

namespace {

constexpr char separator = ',';

const Task& sharedTask() {
    static const Task task = bench::largestTask();
    return task;
}

void BM_ReadTaskText(benchmark::State& state) {
    const std::string text = WriteTaskText(sharedTask(), separator);
    Dictionary dictionary = builtInDictionary();
    sortDictionary(dictionary);
    for (auto _ : state) {
        Task task;
        task.ctList = dictionary;
        const Status status = ReadTaskText(text, task);
        if (!status.ok()) state.SkipWithError("the task text did not read back");
        benchmark::DoNotOptimize(task);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_EvaluateByCriteriaAndRules(benchmark::State& state) {
    Task task = sharedTask();
    ResultsView view;
    for (auto _ : state) {
        const Status status = runEvaluation(task, true, view);
        if (!status.ok()) state.SkipWithError("the evaluation failed");
        benchmark::DoNotOptimize(view);
    }
    state.counters["ranked"] = static_cast<double>(view.rows.size());
    state.counters["feasible"] = static_cast<double>(std::count_if(
        view.rows.begin(), view.rows.end(), [](const ResultRow& row) { return row.feasible; }));
}

void BM_ReportWithEverySection(benchmark::State& state) {
    Task task = sharedTask();
    ResultsView view;
    if (!runEvaluation(task, true, view).ok()) state.SkipWithError("the evaluation failed");
    const ReportOptions options; // every section, Pareto on, decimal comma
    std::string text;
    for (auto _ : state) {
        const Status status = buildReport(task, options, text);
        if (!status.ok()) state.SkipWithError("the report failed");
        benchmark::DoNotOptimize(text);
    }
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

BENCHMARK(BM_ReadTaskText)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EvaluateByCriteriaAndRules)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReportWithEverySection)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
