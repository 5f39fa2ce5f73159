// The weight sets' companion file beside the task and their CSV import and export.
#include "model/base/codepage.h"
#include "storage/sealed_text.h"
#include "storage/task_file.h"
#include "storage/task_text.h"
#include "storage/testing.h"
#include "storage/weight_sets_csv.h"
#include "storage/weight_sets_file.h"
#include "task_builder.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::readFile;
using kestrova::testing::TempFolder;
using kestrova::testing::writeFile;

namespace {

// The program's container with the session's flag that a refusal raises.
struct Session {
    TCryptLib lib{CryptKey{"weightSets", 4242, 1717}};
    bool badPassword = false;
    Session() {
        lib.OnBadPassword = [this](TCryptLib&) { badPassword = true; };
    }
};

// Three criteria in the table and one weighted rule, as the CSV columns K1..K3 and R1 name them.
Task threeCriteria() {
    kestrova::testing::TaskBuilder b;
    b.alternatives({"Альфа", "Бета"});
    b.criterion("Цена", "Ч", "50", {10, 40}).criterion("Экран", "Ч", "30", {100, 70});
    b.criterion("Масса", "Ч", "20", {40, 100})
        .rule("Lite", "Масса", "Желательно", "Больше", 50, 30);
    return b.task();
}

// Two sets covering both kinds: an expert with importance 2, three pairwise judgements and one
// rule weight; and a scenario with included set to false and two criterion weights, one of them 0.
std::vector<WeightSet> someSets() {
    WeightSet expert;
    expert.name = cp("Эксперт 1");
    expert.importance = 2;
    expert.judgements = {{cp("Цена"), cp("Экран"), "3"},
                         {cp("Цена"), cp("Масса"), "5"},
                         {cp("Экран"), cp("Масса"), "1/3"}};
    expert.ruleWeights = {{"Lite", 40}};
    WeightSet scenario;
    scenario.name = cp("Дёшево");
    scenario.kind = WeightSetKind::Scenario;
    scenario.included = false;
    scenario.criteriaWeights = {{cp("Цена"), 90}, {cp("Масса"), 0}};
    return {expert, scenario};
}

// Compares names, kinds, importance, the included flag and the number of judgements, and compares
// criterion and rule weights in order by name and weight; judgements are looked up in b by their
// pair through judgementOf, so b may hold them in another order.
bool sameSets(const std::vector<WeightSet>& a, const std::vector<WeightSet>& b) {
    const auto same = [](const auto& x, const auto& y) { return x.name == y.name; };
    if (a.size() != b.size()) return false;
    for (std::size_t s = 0; s < a.size(); ++s) {
        const WeightSet& x = a[s];
        const WeightSet& y = b[s];
        if (x.name != y.name || x.kind != y.kind || x.importance != y.importance ||
            x.included != y.included || x.judgements.size() != y.judgements.size() ||
            !std::equal(x.criteriaWeights.begin(), x.criteriaWeights.end(),
                        y.criteriaWeights.begin(), y.criteriaWeights.end(),
                        [&](auto& p, auto& q) { return same(p, q) && p.weight == q.weight; }) ||
            !std::equal(x.ruleWeights.begin(), x.ruleWeights.end(), y.ruleWeights.begin(),
                        y.ruleWeights.end(),
                        [&](auto& p, auto& q) { return same(p, q) && p.weight == q.weight; }))
            return false;
        // Each judgement of a must be found in b under the same pair with the same text.
        for (std::size_t j = 0; j < x.judgements.size(); ++j)
            if (judgementOf(y, x.judgements[j].first, x.judgements[j].second) !=
                x.judgements[j].text)
                return false;
    }
    return true;
}

} // namespace

// Expected layout: a header with version 1, then for each set a Набор line with name, kind word,
// importance and included flag, followed by its rule weights, judgements and criterion weights,
// all tab-separated with CRLF ends. someSets never sets the scenario's importance, and it is
// written as 1.
TEST(WeightSetsFile, TextHasThePlainDocumentedLayout) {
    EXPECT_EQ(toUtf8(writeWeightSetsText(someSets())), "Наборы весов\t1\r\n"
                                                       "Набор\tЭксперт 1\tэксперт\t2\t1\r\n"
                                                       "Правило\tLite\t40\r\n"
                                                       "Суждение\tЦена\tЭкран\t3\r\n"
                                                       "Суждение\tЦена\tМасса\t5\r\n"
                                                       "Суждение\tЭкран\tМасса\t1/3\r\n"
                                                       "Набор\tДёшево\tсценарий\t1\t0\r\n"
                                                       "Критерий\tЦена\t90\r\n"
                                                       "Критерий\tМасса\t0\r\n");
    std::vector<WeightSet> read;
    // Reading back the written text gives the same sets.
    ASSERT_TRUE(readWeightSetsText(writeWeightSetsText(someSets()), read).ok());
    EXPECT_TRUE(sameSets(read, someSets()));
}

TEST(WeightSetsFile, TextThatDoesNotFollowTheLayoutIsRefusedWithItsLine) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"", 1},
        {"Наборы весов\t2\r\n", 1},
        {"Наборы весов\t1\r\nКритерий\tЦена\t5\r\n", 2},
        {"Наборы весов\t1\r\nНабор\tА\tэксперт\t0\t1\r\n", 2},
        {"Наборы весов\t1\r\nНабор\tА\tзритель\t1\t1\r\n", 2},
        {"Наборы весов\t1\r\nНабор\tА\tэксперт\t1\tда\r\n", 2},
        {"Наборы весов\t1\r\nНабор\tА\tэксперт\t1\t1\r\nКритерий\tЦена\t101\r\n", 3},
        {"Наборы весов\t1\r\nНабор\tА\tэксперт\t1\t1\nПравило\t\t5\n", 3},
        {"Наборы весов\t1\r\nНабор\tА\tэксперт\t1\t1\r\nСуждение\tЦена\tМасса\t10\r\n", 3},
        {"Наборы весов\t1\r\nНабор\tА\tэксперт\t1\t1\r\nВес\tЦена\t5\r\n", 3},
    };
    for (const auto& c : cases) {
        // The sets start filled, so the test can show that a refusal leaves them as they were.
        std::vector<WeightSet> sets = someSets();
        const Status status = readWeightSetsText(cp(c.text), sets);
        EXPECT_EQ(status.kind, StatusKind::Layout) << c.text;
        // The message must contain строка N: for the expected N; the check compares find against
        // npos and expects false.
        EXPECT_EQ(status.message.find(cp("строка ") + std::to_string(c.line) + ":") ==
                      std::string::npos,
                  false)
            << c.text << " / " << toUtf8(status.message);
        EXPECT_EQ(sets.size(), 2u) << "the sets stay as they were";
    }
}

TEST(WeightSetsFile, CompanionSitsBesideTheTask) {
    // The task's extension, whatever its case, is replaced by .lyd, and a name without one gets
    // .lyd appended; the dot in a folder name like a.b is not taken for an extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/laptop.lyr", "/home/u/laptop.lyd"},
        {"/prog/~auto.lyr", "/prog/~auto.lyd"},
        {"Ноутбук.LYR", "Ноутбук.lyd"},
        {"/a.b/task", "/a.b/task.lyd"}};
    for (const auto& [task, companion] : cases)
        EXPECT_EQ(companionPath(task), companion);
}

TEST(WeightSetsFile, CompanionRoundTripLeavesTheTaskFileAsItIs) {
    TempFolder folder;
    Session session;
    const Task task = threeCriteria();
    const std::string taskPath = folder / "laptop.lyr";
    ASSERT_TRUE(writeTaskFile(session.lib, taskPath, task, ',').ok());
    // The task file's bytes before the companion is written, to show that writing the companion
    // does not touch them.
    const std::string taskBytes = readFile(taskPath);
    ASSERT_TRUE(writeWeightSetsFile(session.lib, companionPath(taskPath), someSets()).ok());
    EXPECT_EQ(readFile(taskPath), taskBytes);
    // The companion's bytes must not contain a set name in the clear.
    EXPECT_EQ(readFile(folder / "laptop.lyd").find("Эксперт"), std::string::npos) << "sealed";

    std::vector<WeightSet> read;
    ASSERT_TRUE(readWeightSetsFile(session.lib, session.badPassword, folder.path(),
                                   folder / "laptop.lyd", read)
                    .ok());
    EXPECT_TRUE(sameSets(read, someSets()));
    // Reading the companion leaves only the two files, with no temporary copy.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"laptop.lyd", "laptop.lyr"}));
    // The task file holds the task's text and nothing of the sets.
    SealedRead plain;
    // Unsealing the task file itself gives exactly the task's text, so nothing of the sets went
    // into it.
    ASSERT_TRUE(readSealedText(session.lib, session.badPassword, folder.path(), taskPath,
                               SealedFileRole::Task, plain)
                    .ok());
    EXPECT_EQ(plain.text, WriteTaskText(task, ','));
    // No companion: no sets, and no error.
    read = someSets();
    ASSERT_TRUE(readWeightSetsFile(session.lib, session.badPassword, folder.path(),
                                   folder / "other.lyd", read)
                    .ok());
    EXPECT_TRUE(read.empty());
}

TEST(WeightSetsFile, DamagedCompanionLoadsNoSetsAndStaysInPlace) {
    TempFolder folder;
    Session session;
    const std::string path = folder / "laptop.lyd";
    ASSERT_TRUE(writeWeightSetsFile(session.lib, path, someSets()).ok());
    const std::string good = readFile(path);
    TCryptLib otherKey(CryptKey{"another", 1, 2});
    std::string layoutBroken;
    {
        const std::string plainPath = folder / "plain.txt";
        ASSERT_TRUE(
            writeSealedText(session.lib, plainPath, cp("Наборы весов\t1\r\nчто-то\r\n")).ok());
        layoutBroken = readFile(plainPath);
        std::filesystem::remove(plainPath);
    }
    std::string flipped = good;
    // Changes the byte in the middle of the good file.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
    std::string otherKeyBytes;
    // The same sets sealed under another key, kept only as bytes; the file is removed at once.
    ASSERT_TRUE(writeWeightSetsFile(otherKey, folder / "other.lyd", someSets()).ok());
    otherKeyBytes = readFile(folder / "other.lyd");
    std::filesystem::remove(folder / "other.lyd");
    // Five damaged forms of the companion. Every one must be refused with the same message naming
    // the path, leave the sets and the file's bytes unchanged, and leave the session's flag unset.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"a flipped byte", flipped},
                 {"truncated", good.substr(0, good.size() - 3)},
                 {"extended", good + "xyz"},
                 {"another key", otherKeyBytes},
                 {"a text not in the layout", layoutBroken}};
    for (const auto& c : cases) {
        writeFile(path, c.bytes);
        std::vector<WeightSet> sets = someSets();
        const Status status =
            readWeightSetsFile(session.lib, session.badPassword, folder.path(), path, sets);
        EXPECT_EQ(status.kind, StatusKind::Refused) << c.what;
        EXPECT_EQ(toUtf8(status.message),
                  "Файл наборов весов " + path + " повреждён; наборы весов не загружены")
            << c.what;
        EXPECT_EQ(sets.size(), 2u) << c.what;
        EXPECT_EQ(readFile(path), c.bytes) << c.what << ": the file stays as it is";
        EXPECT_FALSE(session.badPassword) << c.what;
    }
    EXPECT_EQ(folder.names(), std::set<std::string>{"laptop.lyd"});
}

TEST(WeightSetsCsv, ImportReadsQuestionnairesByRowNumbers) {
    // The CSV starts with the UTF-8 byte order mark and separates cells with semicolons. K1..K3
    // stand for the task's criteria and R1 for its rule, and each Ki/Kj column holds the judgement
    // of criterion i against criterion j. The scenario row leaves Важность empty and still matches
    // someSets, whose scenario keeps the importance it was built with.
    const Task task = threeCriteria();
    const std::string csv = "\xEF\xBB\xBF"
                            "Набор;Вид;Важность;Учитывать;K1;K2;K3;R1;K1/K2;K1/K3;K2/K3\r\n"
                            "Эксперт 1;эксперт;2;1;;;;40;3;5;1/3\r\n"
                            "Дёшево;сценарий;;0;90;;0;;;;\r\n";
    const WeightSetsCsvImport result = importWeightSets(csv, task);
    ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
    EXPECT_TRUE(sameSets(result.sets, someSets()));
    // Export and import again give the same sets.
    const WeightSetsCsvImport again = importWeightSets(exportWeightSets(task, result.sets), task);
    ASSERT_TRUE(again.status.ok()) << toUtf8(again.status.message);
    EXPECT_TRUE(sameSets(again.sets, someSets()));
    // Exporting the scenario alone writes no Ki/Kj columns, and writes its importance as 1.
    EXPECT_EQ(exportWeightSets(task, {someSets()[1]}),
              "\xEF\xBB\xBF"
              "Набор;Вид;Важность;Учитывать;K1;K2;K3;R1\r\n"
              "Дёшево;сценарий;1;0;90;;0;\r\n");
}

TEST(WeightSetsCsv, RefusalsNameTheirRowAndColumn) {
    const Task task = threeCriteria();
    const std::string head = "Набор;Вид;Важность;Учитывать;K1;K2;K3;R1;K1/K2;K1/K3;K2/K3\r\n";
    // Each row is an import that must be refused, with the 1-based row and column the problem
    // names. The header rows cover an unknown column name, a criterion or rule the task lacks, a
    // pair in reverse order, a criterion given by name rather than K-number, and a repeated
    // column. The data rows cover an empty set name, an unknown kind, importance 101, an
    // unreadable included flag and a weight of 101 in a later row. The remaining rows refuse
    // judgement and weight cells at the cell they name, including a cell past the header's last
    // column.
    const struct {
        std::string text;
        int row;
        int column;
    } cases[] = {
        {"Набор;Вид;Вес;Учитывать\r\n", 1, 3},
        {"Набор;Вид;Важность;Учитывать;K4\r\n", 1, 5},
        {"Набор;Вид;Важность;Учитывать;R2\r\n", 1, 5},
        {"Набор;Вид;Важность;Учитывать;K2/K1\r\n", 1, 5},
        {"Набор;Вид;Важность;Учитывать;Цена\r\n", 1, 5},
        {"Набор;Вид;Важность;Учитывать;K1;K1\r\n", 1, 6},
        {head + ";эксперт;1;1\r\n", 2, 1},
        {head + "А;критик;1;1\r\n", 2, 2},
        {head + "А;эксперт;101;1\r\n", 2, 3},
        {head + "А;эксперт;1;может\r\n", 2, 4},
        {head + "А;эксперт;1;1;\r\nБ;эксперт;1;1;;;101\r\n", 3, 7},
        {head + "А;эксперт;1;1;;;;;3;1/10;1\r\n", 2, 10},
        {head + "А;эксперт;1;1;;;;;3;;1\r\n", 2, 10},
        {head + "А;эксперт;1;1;50;;;;3;5;1\r\n", 2, 5},
        {head + "А;эксперт;1;1;;;;;;;;7\r\n", 2, 12},
        {"Набор;Вид;Важность;Учитывать;K1/K2\r\nА;эксперт;1;1;3\r\n", 2, 5},
    };
    for (const auto& c : cases) {
        const WeightSetsCsvImport result = importWeightSets(c.text, task);
        EXPECT_EQ(result.status.kind, StatusKind::Layout) << c.text;
        EXPECT_EQ(result.problem.row, c.row) << c.text << toUtf8(result.problem.reason);
        EXPECT_EQ(result.problem.column, c.column) << c.text << toUtf8(result.problem.reason);
        // A refused import returns no sets at all.
        EXPECT_TRUE(result.sets.empty());
    }
    // The full message for an unknown criterion column, with the row and column in it.
    EXPECT_EQ(toUtf8(importWeightSets("Набор;Вид;Важность;Учитывать;K4\r\n", task).status.message),
              "Наборы весов не импортированы.\rСтрока 1, столбец 5: в задании нет критерия K4");
}
