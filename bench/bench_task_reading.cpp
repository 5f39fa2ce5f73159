// Reading task texts of 10^3 to 10^6 lines: the time per line must stay flat as the text
// grows. Three shapes: one category with many words (a text the reader accepts whole), a text
// of empty lines (the alternatives table grows until it is refused) and many categories. Also
// a table grown one row at a time, as the reader and the CSV import grow theirs.

#include "model/base/string_grid.h"
#include "model/base/task.h"
#include "model/base/task_markers.h"
#include "storage/task_text.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kestrova;

namespace {

void addLine(std::string& text, const std::string& line) {
    text += line;
    text += "\r\n";
}

// The sections before the categories of an otherwise empty task.
std::string emptyTablesAndRecords() {
    std::string text;
    addLine(text, "");
    for (const std::string* end :
         {&marker::alternativesEnd, &marker::criteriaEnd, &marker::rulesTableEnd})
        addLine(text, *end);
    addLine(text, "0");
    addLine(text, marker::matrixEnd);
    addLine(text, marker::critRecordsEnd);
    return text;
}

std::string oneCategoryOfWords(long lines) {
    std::string text = emptyTablesAndRecords();
    addLine(text, "C");
    for (long i = 0; i < lines / 2; ++i) {
        addLine(text, "w" + std::to_string(i));
        addLine(text, std::to_string(i % 101));
    }
    addLine(text, marker::recordEnd);
    addLine(text, marker::categoriesEnd);
    return text + marker::rulesEnd;
}

std::string emptyLines(long lines) {
    return std::string(static_cast<std::size_t>(lines), '\n');
}

std::string manyCategories(long lines) {
    std::string text = emptyTablesAndRecords();
    for (long i = 0; i < lines / 2; ++i) {
        addLine(text, "c" + std::to_string(i));
        addLine(text, marker::recordEnd);
    }
    addLine(text, marker::categoriesEnd);
    return text + marker::rulesEnd;
}

template <std::string (*makeText)(long)> void BM_ReadTaskText(benchmark::State& state) {
    const std::string text = makeText(state.range(0));
    for (auto _ : state) {
        Task task;
        benchmark::DoNotOptimize(ReadTaskText(text, task));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}

void BM_GridGrowsRowByRow(benchmark::State& state) {
    for (auto _ : state) {
        StringGrid grid(1, 3);
        for (long row = 1; row < state.range(0); ++row)
            grid.setRowCount(static_cast<int>(row) + 1);
        benchmark::DoNotOptimize(grid);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void lineCounts(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ReadTaskText<oneCategoryOfWords>)->Apply(lineCounts);
BENCHMARK(BM_ReadTaskText<emptyLines>)->Apply(lineCounts);
BENCHMARK(BM_ReadTaskText<manyCategories>)->Apply(lineCounts);
BENCHMARK(BM_GridGrowsRowByRow)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
