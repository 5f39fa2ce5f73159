// The bytes that independent checks compare, pinned on varied inputs and on the largest task
// (255 alternatives by 255 criteria by 255 rules): the LZH stream, the value table and the
// results as CSV, the evaluation's ranking and the report. Each is held as its length and a 64-bit
// FNV-1a checksum taken from the coder and the evaluation as they were before they were made
// faster; a faster one must give the very same bytes.

#include "largest_task.h"
#include "lzh_inputs.h"

#include "model/evaluation/evaluation.h"
#include "report/report.h"
#include "storage/csv_table.h"
#include "storage/lzh.h"
#include "storage/task_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

using namespace kestrova;

namespace {

// Size and checksum of a byte string; the defaulted == compares both, and operator<< prints it in
// the very form of the literals below, so a failing value can be copied straight into the cases.
struct Fingerprint {
    std::size_t size;
    std::uint64_t checksum;
    bool operator==(const Fingerprint&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Fingerprint& f) {
    // 48 bytes is room enough: the longest text is 45 characters (a brace, up to 20 size digits,
    // ", 0x", 16 hex digits and "ULL}"), plus the terminating null.
    char text[48];
    std::snprintf(text, sizeof text, "{%zu, 0x%016llxULL}", f.size,
                  static_cast<unsigned long long>(f.checksum));
    return out << text;
}

Fingerprint fingerprint(const std::string& bytes) {
    // 64-bit FNV-1a: start from the offset basis, then xor in each byte and multiply by the FNV
    // prime, wrapping modulo 2^64 as unsigned arithmetic does; an empty string keeps the basis,
    // which is why the empty case expects {0, 0xcbf29ce484222325ULL}.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Reading each byte as unsigned char keeps bytes of 0x80 and above from sign-extending into
    // the high bits before the xor.
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return {bytes.size(), hash};
}

// The output of std::mt19937 for a given seed is fixed by the C++ standard, and only its raw
// output is used, so these inputs are the same bytes everywhere; "% alphabet" keeps each byte in
// 0..alphabet-1.
std::string randomBytes(std::size_t n, unsigned seed, unsigned alphabet) {
    std::mt19937 generator(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(generator() % alphabet);
    return s;
}

// Runs of one byte of random lengths: long equal strings, so the trees keep replacing nodes.
std::string runs(std::size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    std::string s;
    while (s.size() < n)
        s.append(generator() % 40 + 1, static_cast<char>('a' + generator() % 3));
    // The last run may overshoot n, so it is cut to exactly n bytes.
    s.resize(n);
    return s;
}

// Built once on first use and shared by every test below; tests that change it work on a copy.
const Task& largest() {
    static const Task task = bench::largestTask();
    return task;
}

const std::string& largestText() {
    static const std::string text = WriteTaskText(largest(), ',');
    return text;
}

struct StreamCase {
    const char* what;
    std::string input;
    Fingerprint stream;
};

} // namespace

TEST(PinnedBytes, LzhStreamsAreTheOnesTheCoderHasAlwaysWritten) {
    // Each case pins the compressed stream; the empty input compresses to no bytes at all, and a
    // single byte to two.
    const StreamCase cases[] = {
        {"empty", "", {0, 0xcbf29ce484222325ULL}},
        {"one byte", "A", {2, 0x082f6307b4e8fb37ULL}},
        {"zeros", std::string(100000, '\0'), {11807, 0x31a6c72e8c71caeeULL}},
        {"one byte repeated", std::string(300000, 'x'), {35419, 0x79f54d0a3092e7c6ULL}},
        {"random bytes", randomBytes(600000, 11, 256), {674829, 0xd31e324b7945847eULL}},
        {"four symbols", randomBytes(300000, 12, 4), {107968, 0x73e0ce258e4d9328ULL}},
        {"two symbols", randomBytes(200000, 13, 2), {34652, 0x7276eb917cb38e87ULL}},
        {"runs", runs(400000, 14), {48189, 0xa45b793f0236ea71ULL}},
        {"counters", kestrova::testing::ascendingCounters(500000), {202234, 0x7916f183e32dc0daULL}},
        {"the largest task's text", largestText(), {405651, 0xae6d95ff0f8a9902ULL}},
    };
    for (const StreamCase& c : cases) {
        const std::string stream = lzhCompress(c.input);
        EXPECT_EQ(fingerprint(stream), c.stream) << c.what;
        // Decompressing must give back the input, so a pinned stream is also a working one.
        EXPECT_EQ(lzhDecompress(stream), c.input) << c.what;
    }
}

TEST(PinnedBytes, LargestTaskTextIsTheOneTheseFingerprintsWereTakenOnAndReadsBack) {
    EXPECT_EQ(fingerprint(largestText()), (Fingerprint{1786177, 0x7618087879f5b7a7ULL}));
    // Reading puts every list in reverse order, so a text read and written twice is the text.
    std::string text = largestText();
    for (int round = 0; round < 2; ++round) {
        Task task;
        ASSERT_TRUE(ReadTaskText(text, task).ok());
        text = WriteTaskText(task, ',');
    }
    EXPECT_EQ(fingerprint(text), fingerprint(largestText()));
}

TEST(PinnedBytes, LargestTaskValueTableExportsAsBefore) {
    // Both exports are 626427 bytes long and differ only in checksum, so the ',' and '.' arguments
    // change characters but not the length.
    EXPECT_EQ(fingerprint(exportValueTable(largest(), ',')),
              (Fingerprint{626427, 0x4f93ebc79e5c553fULL}));
    EXPECT_EQ(fingerprint(exportValueTable(largest(), '.')),
              (Fingerprint{626427, 0xa2f6530ce260b4a3ULL}));
}

TEST(PinnedBytes, LargestTaskEvaluatesReportsAndExportsAsBefore) {
    struct ModeCase {
        EvaluationMode mode;
        bool pareto;
        Fingerprint ranking;
        Fingerprint csv;
        Fingerprint report;
    };
    // The two Both cases share their ranking and CSV fingerprints but not the report, so here the
    // Pareto flag changes only the report's bytes.
    const ModeCase cases[] = {
        {EvaluationMode::Criteria,
         false,
         {7739, 0xfeffa405443e0490ULL},
         {243945, 0x8f3044ce3881920eULL},
         {4224582, 0x99649181a13db4faULL}},
        {EvaluationMode::Rules,
         true,
         {8759, 0x28c6e7368e1503cdULL},
         {997908, 0x2bbf5b7532d90954ULL},
         {4249819, 0x154af351639e2f25ULL}},
        {EvaluationMode::Both,
         true,
         {8767, 0xbd7ff4bbca498256ULL},
         {1094832, 0xc181e62609d981cfULL},
         {5782894, 0xc0250db72171ce42ULL}},
        {EvaluationMode::Both,
         false,
         {8767, 0xbd7ff4bbca498256ULL},
         {1094832, 0xc181e62609d981cfULL},
         {5775405, 0x9443f887ae42f01eULL}},
    };
    for (const ModeCase& c : cases) {
        // A copy, since setEvaluationMode and runEvaluation change the task and the shared largest
        // task must stay as built.
        Task task = largest();
        setEvaluationMode(task, c.mode);
        ResultsView view;
        ASSERT_TRUE(runEvaluation(task, c.pareto, view).ok());
        // One tab-separated line per row after the caption and maximum, so any change in a row's
        // number, name, total, progress or feasibility, or in row order, changes the fingerprint.
        std::string ranking = view.summaryCaption + "\n" + view.maximumText + "\n";
        for (const ResultRow& row : view.rows)
            ranking += std::to_string(row.number) + "\t" + row.name + "\t" + row.totalText + "\t" +
                       std::to_string(row.progress) + "\t" + (row.feasible ? "1" : "0") + "\n";
        const std::string csv = exportResults(task, ',');
        ReportOptions options;
        options.paretoOn = c.pareto;
        std::string report;
        ASSERT_TRUE(buildReport(task, options, report).ok());
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(fingerprint(ranking), c.ranking) << mode << c.pareto;
        EXPECT_EQ(fingerprint(csv), c.csv) << mode << c.pareto;
        EXPECT_EQ(fingerprint(report), c.report) << mode << c.pareto;
    }
}
