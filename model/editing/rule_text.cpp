/*
 * Builds the texts a rule shows in column 1 of the rules table and appends a new rule's rows.
 * ruleDisplayRows joins the criterion, the operators and a value formatted by the criterion's type
 * letter, then adds the weight line; for a production rule the "Если" row comes before the "То"
 * row. appendRuleRows grows the table and writes those rows, with the name in the first row only.
 */
#include "model/editing/rule_text.h"

#include "model/base/codepage.h"
#include "model/base/text.h"

namespace kestrova {

namespace {

// The type letter of a criterion in the criteria table, or 0 when it has none.
char typeOf(const Task& task, const std::string& criterion) {
    const int row = criteriaRowOf(task, criterion);
    const std::string& type = task.criteria.cell(row, critTypeCol);
    return row == 0 || type.empty() ? '\0' : type.front();
}

// The first word of the criterion's category whose weight equals `value`, or nullptr.
const std::string* wordOf(const Task& task, const std::string& criterion, double value) {
    const crit* record = findCriterion(task, criterion);
    if (record == nullptr || record->category.empty()) return nullptr;
    const ct* category = findCategory(task, record->category);
    if (category == nullptr) return nullptr;
    for (const W& word : category->words)
        if (static_cast<double>(word.weight) == value) return &word.word;
    return nullptr;
}

// A rule value as the rule editor shows it for the criterion's type.
std::string ruleValueText(const Task& task, const std::string& criterion, double value,
                          char separator, const std::optional<std::string>& chosen) {
    // An unknown letter, including '\0' for a criterion missing from the table, falls to default
    // and shows as plain value text.
    switch (typeOf(task, criterion)) {
    case typeGraphical:
        // A graphical value is rounded to a whole number before the percent sign.
        return integerText(roundHalfEven(value)) + "%";
    case typeVerbal:
        // A chosen word takes precedence over the first word of its weight, since several words
        // may share one weight.
        if (chosen) return *chosen;
        if (const std::string* word = wordOf(task, criterion, value)) return *word;
        return valueText(value, separator);
    default:
        return valueText(value, separator);
    }
}

std::string weightLine(const Rule& rule) {
    static const std::string indent(20, ' ');
    if (isWeightedRequirement(rule.requirement))
        return indent + cp("(Вес = ") + integerText(rule.weight) + ")";
    return indent + cp("(Правило - ограничение)");
}

} // namespace

std::vector<std::string> ruleDisplayRows(const Task& task, const Rule& rule, char separator,
                                         const ChosenWords& chosen) {
    // Parts are joined with single spaces, so an empty requirement still leaves its two spaces.
    const std::string thenPart =
        rule.criterion + " " + rule.requirement + " " + rule.comparison + " " +
        ruleValueText(task, rule.criterion, rule.value, separator, chosen.value);
    if (!rule.isProduction()) return {thenPart, weightLine(rule)};
    const std::string ifPart =
        cp("Если ") + rule.ifCriterion + " " + rule.ifComparison + " " +
        ruleValueText(task, rule.ifCriterion, rule.ifValue, separator, chosen.ifValue);
    return {ifPart, cp("То ") + thenPart, weightLine(rule)};
}

int appendRuleRows(Task& task, const Rule& rule, char separator, const ChosenWords& chosen) {
    const std::vector<std::string> rows = ruleDisplayRows(task, rule, separator, chosen);
    const int count = static_cast<int>(rows.size());
    StringGrid& table = task.rules;
    // A table without rules is reset to one header row plus the rule's rows. Example: a two-row
    // rule on such a table gives 3 rows and first 1; on a table of 7 rows with rules it gives 9
    // rows and first 7.
    table.setRowCount(hasRules(task) ? table.rowCount() + count : count + 1);
    const int first = table.rowCount() - count;
    for (int i = 0; i < count; ++i) {
        // Only the first added row gets the name; the empty names of the others are what
        // ruleFirstRow walks over.
        table.setCell(first + i, 0, i == 0 ? rule.name : std::string());
        table.setCell(first + i, 1, rows[static_cast<std::size_t>(i)]);
    }
    return first;
}

} // namespace kestrova
