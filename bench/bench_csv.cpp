// CSV export and import of the largest task (255 alternatives by 255 criteria of all three
// types): the value table written as the export command writes it, read back into a new task,
// and the results of its evaluation by criteria and rules (255 rule columns) written out, beside
// its anchor in the same run: the report of that evaluation (about 198,000 lines).

#include "dictionary/dictionary.h"
#include "largest_task.h"
#include "model/evaluation/evaluation.h"
#include "report/report.h"
#include "storage/csv_import.h"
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

// A 255 × 255 sheet as a user types it: no settings rows, prices grouped with a currency sign,
// decimal commas, percents and a column of words per criterion in turn, read into the plan the
// import window shows (types, directions and categories guessed, problems listed).
std::string typedCell(int alternative, int criterion) {
    switch (criterion % 5) {
    case 0:
        return std::to_string(100 + alternative) + " 000 ₽";
    case 1:
        return "1," + std::to_string(alternative % 10) + " кг";
    case 2:
        return std::to_string(alternative % 90) + "%";
    case 3:
        return alternative % 2 ? "Высокая" : "Низкая";
    default:
        return std::to_string(10 + alternative % 80) + " 345,67";
    }
}

std::string typedSheet() {
    std::string sheet = "Модель";
    for (int c = 1; c <= 255; ++c)
        sheet += ";K" + std::to_string(c);
    sheet += "\r\n";
    for (int a = 1; a <= 255; ++a) {
        sheet += "A" + std::to_string(a);
        for (int c = 1; c <= 255; ++c)
            sheet += ";" + typedCell(a, c);
        sheet += "\r\n";
    }
    return sheet;
}

Dictionary sortedBuiltIns() {
    Dictionary dictionary = builtInDictionary();
    sortDictionary(dictionary);
    return dictionary;
}

// The reading: the records, the names, the guesses.
void BM_ReadTypedSheet(benchmark::State& state) {
    const std::string sheet = typedSheet();
    const Dictionary dictionary = sortedBuiltIns();
    for (auto _ : state) {
        CsvImportPlan plan;
        if (!readImportPlan(sheet, dictionary, plan).ok()) state.SkipWithError("sheet refused");
        benchmark::DoNotOptimize(plan.columns.data());
    }
}
BENCHMARK(BM_ReadTypedSheet)->Unit(benchmark::kMillisecond);

// What the window does after every change: the problems of the settings as they stand.
void BM_TypedSheetProblems(benchmark::State& state) {
    CsvImportPlan plan;
    if (!readImportPlan(typedSheet(), sortedBuiltIns(), plan).ok())
        state.SkipWithError("sheet refused");
    for (auto _ : state) {
        const std::vector<CsvProblem> problems = importProblems(plan);
        if (!problems.empty()) state.SkipWithError("the sheet has problems");
        benchmark::DoNotOptimize(problems.data());
    }
}
BENCHMARK(BM_TypedSheetProblems)->Unit(benchmark::kMillisecond);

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
