// Speed of the heaviest task the editors allow: 255 alternatives, 255 criteria of all three
// types, 255 rules of every kind and a full 256 x 256 comparison matrix. Measured: reading the
// task text, the evaluation by criteria and rules with the Pareto set, and the full report.
// Reading, evaluating, the report and the sensitivity analysis are also measured at 32, 64, 128
// and 255 alternatives, reading and evaluating each beside its anchor in the same run: for
// reading, the floor of finding every line of the text and parsing every number in it; for the
// evaluation, one multiply-add per cell.

#include "largest_task.h"

#include "dictionary/dictionary.h"
#include "model/base/task.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/sensitivity.h"
#include "report/report.h"
#include "storage/task_text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>
#include <vector>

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

const Task& taskWith(int alternatives) {
    static std::map<int, Task> tasks;
    auto [it, added] = tasks.try_emplace(alternatives);
    if (added) it->second = bench::largestTaskWith(alternatives);
    return it->second;
}

void growthArguments(benchmark::internal::Benchmark* b) {
    for (int alternatives : {32, 64, 128, 255})
        b->Arg(alternatives);
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void BM_ReadTaskTextGrowth(benchmark::State& state) {
    const std::string text = WriteTaskText(taskWith(static_cast<int>(state.range(0))), separator);
    Dictionary dictionary = builtInDictionary();
    sortDictionary(dictionary);
    for (auto _ : state) {
        Task task;
        task.ctList = dictionary;
        if (!ReadTaskText(text, task).ok()) state.SkipWithError("the task text did not read");
        benchmark::DoNotOptimize(task);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

// The anchor of reading: every line found and every line that is a number parsed (the decimal
// comma read as a point), nothing kept.
void BM_SplitAndParseFloor(benchmark::State& state) {
    const std::string text = WriteTaskText(taskWith(static_cast<int>(state.range(0))), separator);
    for (auto _ : state) {
        double sum = 0;
        std::size_t lines = 0;
        for (std::size_t pos = 0; pos < text.size(); ++lines) {
            const std::size_t end = std::min(text.find('\r', pos), text.size());
            char number[64];
            const std::size_t length = std::min<std::size_t>(end - pos, sizeof number);
            std::replace_copy(text.data() + pos, text.data() + pos + length, number, ',', '.');
            double value = 0;
            if (std::from_chars(number, number + length, value).ec == std::errc()) sum += value;
            pos = end + 2;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(lines);
    }
}

void BM_EvaluateGrowth(benchmark::State& state) {
    Task task = taskWith(static_cast<int>(state.range(0)));
    ResultsView view;
    for (auto _ : state) {
        if (!runEvaluation(task, true, view).ok()) state.SkipWithError("the evaluation failed");
        benchmark::DoNotOptimize(view);
    }
}

void BM_ReportGrowth(benchmark::State& state) {
    Task task = taskWith(static_cast<int>(state.range(0)));
    ResultsView view;
    if (!runEvaluation(task, true, view).ok()) state.SkipWithError("the evaluation failed");
    std::string text;
    for (auto _ : state) {
        if (!buildReport(task, ReportOptions{}, text).ok()) state.SkipWithError("no report");
        benchmark::DoNotOptimize(text);
    }
}

void BM_SensitivityGrowth(benchmark::State& state) {
    const Task& task = taskWith(static_cast<int>(state.range(0)));
    SensitivityAnalysis analysis;
    for (auto _ : state) {
        if (!SensitivityAnalysis::analyse(task, true, analysis).ok())
            state.SkipWithError("the analysis failed");
        benchmark::DoNotOptimize(analysis.stabilityTable());
    }
}

// The anchor of the evaluation: one multiply-add per cell of the task (255 x 255 at most).
void BM_MultiplyAddPerCell(benchmark::State& state) {
    const std::size_t alternatives = static_cast<std::size_t>(state.range(0));
    const std::size_t criteria = maxCriteria;
    std::vector<double> values(alternatives * criteria);
    std::vector<double> weights(criteria);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i % 1000) * 0.25;
    for (std::size_t c = 0; c < criteria; ++c)
        weights[c] = static_cast<double>(c % 100);
    std::vector<double> totals(alternatives);
    for (auto _ : state) {
        for (std::size_t a = 0; a < alternatives; ++a) {
            double total = 0;
            for (std::size_t c = 0; c < criteria; ++c)
                total += values[a * criteria + c] * weights[c];
            totals[a] = total;
        }
        benchmark::DoNotOptimize(totals.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_ReadTaskTextGrowth)->Apply(growthArguments);
BENCHMARK(BM_SplitAndParseFloor)->Apply(growthArguments);
BENCHMARK(BM_EvaluateGrowth)->Apply(growthArguments);
BENCHMARK(BM_MultiplyAddPerCell)->Apply(growthArguments);
BENCHMARK(BM_ReportGrowth)->Apply(growthArguments);
BENCHMARK(BM_SensitivityGrowth)->Apply(growthArguments);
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
