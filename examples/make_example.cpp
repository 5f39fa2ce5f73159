// Builds the example task "choosing a laptop for a small design studio" the way the editors
// would, and writes its task text (Windows-1251, CR LF, decimal comma):
//
//   make_example OUT          writes the text to OUT
//   make_example --check FILE exits 1 when FILE differs from the text the program builds
//
// Every table cell, category block and rule display row comes from the same records, so the
// example stays consistent whenever the core's writers change.

#include "model/base/codepage.h"
#include "model/base/task.h"
#include "model/base/text.h"
#include "model/editing/rule_text.h"
#include "model/evaluation/weights.h"
#include "storage/task_text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

using namespace kestrova;

namespace {

constexpr char decimalSeparator = ',';

const std::vector<const char*> laptops = {
    "Альфа Про 14",     "Бета Студио 16", "Вега Эйр 13",
    "Гамма Креатив 15", "Дельта Офис 14", "Омега Бизнес 15",
};

struct Word {
    const char* word;
    int weight;
};

// The two built-in categories the verbal criteria use, words in descending weight.
const std::vector<Word> riskWords = {
    {"Отсутствие", 100}, {"Минимальный", 67}, {"Допустимый", 33}, {"Опасный", 0}};
const std::vector<Word> degreeWords = {
    {"Максимальная", 100}, {"Экстремальная", 83}, {"Высокая", 67},  {"Умеренная", 50},
    {"Низкая", 33},        {"Минимальная", 17},   {"Отсутствие", 0}};

struct Criterion {
    const char* name;
    const char* type;  // "Ч", "Г" or "В"
    double importance; // relative importance behind the pairwise comparisons
    double best = 100;
    double worst = 0;
    const char* category = "";
    std::vector<double> values; // one per laptop, in table order
};

// Price in roubles and mass in kilograms: smaller is better (best < worst). Battery hours:
// larger is better. Screen and performance: graphical 0-100. Supplier reliability by "Риск",
// fitness for colour grading by "Степень" (values are the words' weights).
const std::vector<Criterion> criteria = {
    {"Цена", "Ч", 4, 90000, 260000, "", {145000, 228000, 99000, 189000, 92000, 199000}},
    {"Время работы от батареи", "Ч", 2, 16, 4, "", {12, 9, 15, 10, 11, 9}},
    {"Масса", "Ч", 1, 1.1, 2.6, "", {1.4, 2.1, 1.15, 1.8, 1.6, 1.9}},
    {"Качество экрана", "Г", 7, 100, 0, "", {82, 93, 64, 88, 48, 80}},
    {"Производительность", "Г", 4, 100, 0, "", {70, 88, 45, 80, 40, 75}},
    {"Надёжность поставщика", "В", 3, 100, 0, "Риск", {67, 100, 33, 67, 0, 67}},
    {"Пригодность для цветокоррекции", "В", 6, 100, 0, "Степень", {67, 100, 50, 67, 33, 67}},
};

struct RuleSpec {
    const char* name;
    const char* criterion;
    const char* requirement;
    const char* comparison;
    double value;
    int weight;
    const char* ifCriterion = "";
    const char* ifComparison = "";
    double ifValue = 0;
};

// In the order of creation. "Бюджет" makes "Бета Студио 16" infeasible.
const std::vector<RuleSpec> rules = {
    {"Бюджет", "Цена", "Должен быть", "Не больше", 220000, 0},
    {"Автономность", "Время работы от батареи", "Желательно", "Не меньше", 10, 30},
    {"Надёжный поставщик", "Надёжность поставщика", "Нежелательно", "Равен", 0, 20},
    {"Экран за свои деньги", "Качество экрана", "Желательно", "Не меньше", 85, 25, "Цена", "Больше",
     150000},
    {"Дорогой для цвета", "Пригодность для цветокоррекции", "Должен быть", "Не меньше", 67, 0,
     "Цена", "Больше", 200000},
    {"Лёгкий для выездов", "Масса", "Желательно", "Не больше", 1.5, 15, "Производительность",
     "Не больше", 50},
};

void addCategory(Task& task, const char* name, const std::vector<Word>& words) {
    ct& category = task.ctList.emplace_front();
    category.name = cp(name);
    for (auto word = words.rbegin(); word != words.rend(); ++word)
        category.words.push_front({cp(word->word), static_cast<std::uint8_t>(word->weight)});
}

void addAlternatives(Task& task) {
    task.alternatives.setRowCount(static_cast<int>(laptops.size()));
    for (std::size_t i = 0; i < laptops.size(); ++i)
        task.alternatives.setCell(static_cast<int>(i), 0, cp(laptops[i]));
}

// A criterion as the criteria editor applies it (row in the table, record at the front of
// critList) and as value entry fills it (one cell per alternative, each put first).
void addCriterion(Task& task, int row, const Criterion& definition) {
    task.criteria.setRowCount(row + 1);
    task.criteria.setCell(row, critNameCol, cp(definition.name));
    task.criteria.setCell(row, critTypeCol, cp(definition.type));
    crit& record = task.critList.emplace_front();
    record.name = cp(definition.name);
    record.category = cp(definition.category);
    record.best = definition.best;
    record.worst = definition.worst;
    for (std::size_t i = 0; i < laptops.size(); ++i)
        record.alts.push_front({{}, {}, cp(laptops[i]), definition.values[i], 0});
}

// The preference of one criterion over another on the 1..9 scale, as the picker writes it.
std::string preferenceText(double ratio) {
    if (ratio >= 1) return integerText(std::min(9LL, std::llround(ratio)));
    const long long inverse = std::min(9LL, std::llround(1 / ratio));
    return inverse == 1 ? "1" : "1/" + integerText(inverse);
}

// Fills the matrix from the criteria's importance and writes the weights it gives into the
// criteria table. Fails when the comparisons are not consistent enough to keep.
bool compareCriteria(Task& task) {
    sizeComparisonMatrix(task.comparisons, task.criteria);
    const int n = static_cast<int>(criteria.size());
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const double ratio = criteria[i - 1].importance / criteria[j - 1].importance;
            task.comparisons.setCell(i, j, preferenceText(ratio));
            task.comparisons.setCell(j, i, preferenceText(1 / ratio));
        }
    const WeightsResult result = computeWeights(task.comparisons);
    if (!result.status.ok() || result.ratioTooHigh) {
        std::cerr << "the comparisons are not consistent: " << toUtf8(result.status.message)
                  << result.ratioText << '\n';
        return false;
    }
    writeWeights(task.criteria, result);
    return true;
}

void addRule(Task& task, const RuleSpec& definition) {
    Rule& rule = task.ruleList.emplace_front();
    rule.name = cp(definition.name);
    rule.criterion = cp(definition.criterion);
    rule.requirement = cp(definition.requirement);
    rule.comparison = cp(definition.comparison);
    rule.value = definition.value;
    if (isWeightedRequirement(rule.requirement)) rule.weight = definition.weight;
    rule.ifCriterion = cp(definition.ifCriterion);
    rule.ifComparison = cp(definition.ifComparison);
    rule.ifValue = definition.ifValue;
    appendRuleRows(task, rule, decimalSeparator);
}

bool buildTaskText(std::string& text) {
    Task task;
    addCategory(task, "Степень", degreeWords);
    addCategory(task, "Риск", riskWords);
    addAlternatives(task);
    for (std::size_t i = 0; i < criteria.size(); ++i)
        addCriterion(task, static_cast<int>(i) + 1, criteria[i]);
    if (!compareCriteria(task)) return false;
    for (const RuleSpec& definition : rules)
        addRule(task, definition);
    text = WriteTaskText(task, decimalSeparator);
    return true;
}

int check(const char* path, const std::string& expected) {
    std::ifstream in(path, std::ios::binary);
    const std::string actual{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() && in.fail()) {
        std::cerr << path << ": cannot be read\n";
        return 1;
    }
    if (actual == expected) return 0;
    std::cerr << path << " is out of date: rebuild it with the target example_laptop\n";
    return 1;
}

int write(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) return 0;
    std::cerr << path << ": cannot be written\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const bool checking = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !checking) {
        std::cerr << "usage: make_example OUT | make_example --check FILE\n";
        return 2;
    }
    std::string text;
    if (!buildTaskText(text)) return 1;
    return checking ? check(argv[2], text) : write(argv[1], text);
}
