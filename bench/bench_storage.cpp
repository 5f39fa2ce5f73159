// Storage speed on task texts from 1 KB to the largest task (255 alternatives by 255
// criteria, about 2.3 MB): LZH against zlib level 6 on the same texts, and sealing and
// unsealing a task of about 1 MB through the container.

#include "largest_task.h"

#include "model/base/codepage.h"
#include "model/base/task.h"
#include "storage/crypt_lib.h"
#include "storage/lzh.h"
#include "storage/task_text.h"
#include "storage/testing.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <map>
#include <random>

using namespace kestrova;

namespace {

// A task as the editors build it: named alternatives, numeric and verbal criteria with a
// value for every alternative, the categories the verbal ones use, and rules.
Task makeTask(int alternatives, int criteria) {
    // A fixed seed gives the same task, and so the same texts and compressed sizes, on every run.
    std::mt19937 random(2024);
    const char* models[] = {"Ноутбук Lenovo IdeaPad", "Ноутбук ASUS VivoBook",
                            "Ноутбук HP Pavilion",    "Ноутбук Acer Aspire",
                            "Ноутбук Dell Inspiron",  "Ноутбук MSI Modern"};
    const char* properties[] = {
        "Цена, руб.",      "Вес, кг",          "Время работы от батареи, ч", "Надёжность",
        "Качество экрана", "Объём памяти, ГБ", "Шум системы охлаждения"};
    Task task;
    // Alternatives go one per row, with the name in column 0.
    task.alternatives.setRowCount(alternatives);
    std::vector<std::string> names;
    for (int a = 0; a < alternatives; ++a) {
        // The name is a model, a digit from 3 to 7 and 100 plus the index, so every name differs.
        // For example, a = 7 gives the second model with "5-107".
        names.push_back(cp(models[a % 6]) + " " + std::to_string(3 + a % 5) + "-" +
                        std::to_string(100 + a));
        task.alternatives.setCell(a, 0, names.back());
    }
    // emplace_front puts each new record first, so records end in the reverse of the order they
    // are added. The same holds for the scale's words, the criterion records and each criterion's
    // values.
    ct& scale = task.ctList.emplace_front();
    scale.name = cp("Оценка");
    for (const char* word : {"Плохо", "Удовлетворительно", "Хорошо", "Отлично"})
        scale.words.push_front({cp(word), std::uint8_t(random() % 101)});
    // One extra row, because the criteria fill rows 1 to criteria and row 0 is left as it is.
    task.criteria.setRowCount(criteria + 1);
    for (int c = 0; c < criteria; ++c) {
        // Every fourth criterion (c = 3, 7, 11, …) is verbal and uses the scale above. The rest
        // are numeric.
        const bool verbal = c % 4 == 3;
        const std::string name = cp(properties[c % 7]) + " " + std::to_string(c + 1);
        task.criteria.setCell(c + 1, critNameCol, name);
        task.criteria.setCell(c + 1, critTypeCol,
                              std::string(1, verbal ? typeVerbal : typeNumeric));
        task.criteria.setCell(c + 1, critWeightCol, std::to_string(random() % 101));
        crit& record = task.critList.emplace_front();
        record.name = name;
        record.category = verbal ? scale.name : std::string();
        // A verbal criterion runs from 0 to 100. A numeric one gets a random best from 0 to
        // 999.99, with worst 0.
        record.best = verbal ? 100 : double(random() % 100000) / 100;
        record.worst = 0;
        for (const auto& alternative : names)
            record.alts.push_front(
                {{},
                 {},
                 alternative,
                 verbal ? double(random() % 4) : double(random() % 1000000) / 100,
                 0});
    }
    // At most 40 rules. Rule r names criterion r + 1 and alternates between mustBe and desirable.
    for (int r = 0; r < std::min(criteria, 40); ++r) {
        Rule& rule = task.ruleList.emplace_front();
        rule.name = cp("Правило ") + std::to_string(r + 1);
        rule.criterion = task.criteria.cell(r + 1, critNameCol);
        rule.requirement = r % 2 ? op::desirable : op::mustBe;
        rule.comparison = op::notLess;
        rule.value = double(random() % 1000) / 10;
        rule.weight = int(random() % 101);
    }
    return task;
}

// Task texts by approximate size in bytes.
const std::string& taskText(std::int64_t size) {
    // Built once per size and kept for the process, so the search below is not timed. An empty
    // entry means the size is not built yet.
    static std::map<std::int64_t, std::string> texts;
    auto& text = texts[size];
    if (text.empty()) {
        int n = 1;
        // Grows n while the next square task still fits the size, stopping at 255. n is then the
        // largest square task within the size, but never below 1. The 3 MB size ends at the 255
        // task whatever its text length.
        while (n < 255 && WriteTaskText(makeTask(n + 1, n + 1), ',').size() <= std::size_t(size))
            ++n;
        text = WriteTaskText(makeTask(n, n), ',');
    }
    return text;
}

const std::vector<std::int64_t> sizes = {1 << 10, 16 << 10, 128 << 10, 1 << 20, 3 << 20};

void sizeArguments(benchmark::internal::Benchmark* b) {
    for (auto s : sizes)
        b->Arg(s);
}

std::string zlibDeflate(const std::string& text) {
    // compressBound gives the largest output deflate can need. compress2 writes the real length
    // back, and the string is cut to it.
    uLongf length = compressBound(uLong(text.size()));
    std::string out(length, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length,
              reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 6);
    out.resize(length);
    return out;
}

void report(benchmark::State& state, const std::string& text, std::size_t compressed) {
    // Throughput counts uncompressed text bytes, so LZH and zlib are compared on the same input.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.counters["text_bytes"] = double(text.size());
    state.counters["compressed_bytes"] = double(compressed);
}

void BM_LzhCompress(benchmark::State& state) {
    const std::string& text = taskText(state.range(0));
    std::string stream;
    for (auto _ : state)
        benchmark::DoNotOptimize(stream = lzhCompress(text));
    report(state, text, stream.size());
}

void BM_LzhDecompress(benchmark::State& state) {
    const std::string& text = taskText(state.range(0));
    const std::string stream = lzhCompress(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(lzhDecompress(stream));
    report(state, text, stream.size());
}

void BM_ZlibDeflate6(benchmark::State& state) {
    const std::string& text = taskText(state.range(0));
    std::string stream;
    for (auto _ : state)
        benchmark::DoNotOptimize(stream = zlibDeflate(text));
    report(state, text, stream.size());
}

void BM_ZlibInflate(benchmark::State& state) {
    const std::string& text = taskText(state.range(0));
    const std::string stream = zlibDeflate(text);
    // The buffer is allocated once outside the loop, so only inflating is timed.
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        // The length is reset each round because uncompress overwrites it with the bytes it wrote.
        uLongf length = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(stream.data()), uLong(stream.size()));
        benchmark::DoNotOptimize(out.data());
    }
    report(state, text, stream.size());
}

// The text of the largest task (255 x 255 x 255, about 1.8 MB), LZH beside zlib level 6.
const std::string& largestTaskText() {
    static const std::string text = WriteTaskText(bench::largestTask(), ',');
    return text;
}

// Gives the template a function of exactly the signature it takes, the same as zlibDeflate's.
std::string lzhOf(const std::string& text) {
    return lzhCompress(text);
}

// One body serves both compressors, picked at compile time. Registration gives each its own name.
template <std::string (*compress)(const std::string&)>
void BM_CompressLargestTask(benchmark::State& state) {
    const std::string& text = largestTaskText();
    std::string stream;
    for (auto _ : state)
        benchmark::DoNotOptimize(stream = compress(text));
    report(state, text, stream.size());
}

// A fixed key, so every run seals the same way.
const CryptKey benchKey{"benchKey", 20240601, -77777};
constexpr std::int64_t sealedTaskSize = 1 << 20;

// Seals the text of a task of about 1 MB as saving does (forced to the device, renamed).
void BM_Seal(benchmark::State& state) {
    const std::string& text = taskText(sealedTaskSize);
    testing::TempFolder folder;
    TCryptLib lib(benchKey);
    lib.Outfile = folder / "task.lyr";
    // Each round seals into the same file, replacing the last one. The counter reads the file left
    // by the final round.
    for (auto _ : state)
        if (!lib.sealText(text).ok()) state.SkipWithError("seal failed");
    report(state, text, testing::readFile(folder / "task.lyr").size());
}

// Unseals that task into a temporary copy as reading does.
void BM_Unseal(benchmark::State& state) {
    const std::string& text = taskText(sealedTaskSize);
    testing::TempFolder folder;
    TCryptLib lib(benchKey);
    lib.Outfile = folder / "task.lyr";
    // Sealed once before timing, so each round only unseals the file sealed here.
    if (!lib.sealText(text).ok()) state.SkipWithError("seal failed");
    // The seal benchmark forces its output to the device. This turns that off, so the unseal
    // rounds do not time it.
    lib.syncOutput = false;
    lib.Infile = folder / "task.lyr";
    // Input and output swap: the sealed file is read and the temporary copy is written.
    lib.Outfile = folder / "~1.tmp";
    for (auto _ : state)
        if (!lib.Unseal().ok()) state.SkipWithError("unseal failed");
    report(state, text, testing::readFile(folder / "task.lyr").size());
}

} // namespace

// Largest-task compression runs five times and reports only aggregates. The per-size runs that
// follow use the sizes from 1 KB to 3 MB.
BENCHMARK(BM_CompressLargestTask<lzhOf>)
    ->Name("BM_LzhCompressLargestTask")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CompressLargestTask<zlibDeflate>)
    ->Name("BM_ZlibDeflate6LargestTask")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LzhCompress)->Apply(sizeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate6)->Apply(sizeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzhDecompress)->Apply(sizeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Apply(sizeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Seal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unseal)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
