/*
 * Validates the rule editor's input, turns it into Rule records and supplies the criterion facts
 * its value controls need. checkRuleInput runs first and stops at the first failure, naming the
 * control to focus. fillRule then copies the checked choices into a Rule, turning a chosen word
 * into its category weight, and writeRuleRows lays the rule's display rows into the rules table.
 * The lookups read the criteria table for a type letter, and the criterion record and its category
 * for ranges and words.
 */
#include "model/editing/rule_edit.h"

#include "model/base/codepage.h"
#include "model/base/task_markers.h"
#include "model/base/text.h"
#include "model/editing/rule_text.h"

#include <algorithm>

namespace kestrova {

// Function-local statics are built on the first call and returned by reference, so every caller
// shares one list in the offered order.
const std::vector<std::string>& requirementOperators() {
    static const std::vector<std::string> list{op::mustBe, op::desirable, op::mustNotBe,
                                               op::undesirable};
    return list;
}

const std::vector<std::string>& comparisonOperators() {
    static const std::vector<std::string> list{op::greater, op::less,     op::notGreater,
                                               op::notLess, op::notEqual, op::equal};
    return list;
}

namespace {

RuleCheck failed(RuleControl focus, const char* utf8Message) {
    return {focus, cp(utf8Message)};
}

// Scans column 0 from row 1. The edited rule's first row is skipped so a rule keeps its own name;
// 0 skips nothing because row 0 is never scanned.
bool nameTaken(const Task& task, const std::string& name, int editedFirstRow) {
    for (int r = 1; r < task.rules.rowCount(); ++r)
        if (r != editedFirstRow && task.rules.cell(r, 0) == name) return true;
    return false;
}

const char* const chooseCriterion = "Необходимо выбрать критерий";
const char* const chooseValue = "Необходимо выбрать значение";

// The checks of the "То" row's choices, in their order.
RuleCheck checkThenChoices(const RuleRowInput& then) {
    if (then.criterion.empty()) return failed(RuleControl::ThenCriterion, chooseCriterion);
    if (then.requirement.empty()) return failed(RuleControl::ThenRequirement, chooseValue);
    if (then.comparison.empty()) return failed(RuleControl::ThenComparison, chooseValue);
    return {};
}

// A chosen word becomes its weight in the criterion's category, and an unknown word or missing
// category gives 0. Without a word box, or with no word chosen, the typed value is used.
double rowValue(const Task& task, const RuleRowInput& row) {
    if (!row.showsWords || !row.word) return row.value;
    return weightOfWord(task, row.criterion, *row.word).value_or(0);
}

} // namespace

// Order matters: first the name, then the first row's criterion and operators, then the "То"
// row's, and only then the word boxes. A missing word is therefore reported only after every
// criterion and operator is chosen.
RuleCheck checkRuleInput(const Task& task, const RuleInput& input, int editedFirstRow) {
    if (input.name.empty()) return failed(RuleControl::Name, "Необходимо ввести название правила");
    if (isTaskFileMarker(input.name)) return {RuleControl::Name, reservedNameMessage(input.name)};
    if (nameTaken(task, input.name, editedFirstRow))
        return failed(RuleControl::Name, "Правило с таким названием уже существует");
    if (input.first.criterion.empty()) return failed(RuleControl::Criterion, chooseCriterion);
    // A production rule's first row is the "Если" row, which has no requirement.
    if (!input.production && input.first.requirement.empty())
        return failed(RuleControl::Requirement, chooseValue);
    if (input.first.comparison.empty()) return failed(RuleControl::Comparison, chooseValue);
    if (input.production)
        if (RuleCheck then = checkThenChoices(input.then); !then.ok()) return then;
    if (input.first.showsWords && !input.first.word) return failed(RuleControl::Word, chooseValue);
    if (input.production && input.then.showsWords && !input.then.word)
        return failed(RuleControl::ThenWord, chooseValue);
    return {};
}

void fillRule(const Task& task, const RuleInput& input, Rule& rule) {
    rule.name = input.name;
    // A production rule takes its main fields from the "То" row and its "Если" fields from the
    // first row. A simple rule has its "Если" fields cleared, so no "Если" part survives from
    // earlier contents of the record.
    const RuleRowInput& main = input.production ? input.then : input.first;
    rule.criterion = main.criterion;
    rule.requirement = boundedText(main.requirement, Rule::requirementLimit);
    rule.comparison = boundedText(main.comparison, Rule::comparisonLimit);
    rule.value = rowValue(task, main);
    if (input.production) {
        rule.ifCriterion = input.first.criterion;
        rule.ifComparison = boundedText(input.first.comparison, Rule::comparisonLimit);
        rule.ifValue = rowValue(task, input.first);
    } else {
        rule.ifCriterion.clear();
        rule.ifComparison.clear();
        rule.ifValue = 0;
    }
    if (isWeightedRequirement(rule.requirement))
        rule.weight = static_cast<std::int32_t>(roundHalfEven(input.weight));
}

ChosenWords chosenWords(const RuleInput& input) {
    // A word counts only while its row shows the word box, so a word left from an earlier
    // criterion is ignored. In a production rule the "То" row fills value and the first row fills
    // ifValue, as fillRule places them.
    const auto wordOf = [](const RuleRowInput& row) {
        return row.showsWords ? row.word : std::nullopt;
    };
    if (!input.production) return {wordOf(input.first), std::nullopt};
    return {wordOf(input.then), wordOf(input.first)};
}

void writeRuleRows(Task& task, int firstRow, const Rule& rule, char separator,
                   const ChosenWords& chosen) {
    // Only firstRow's name cell is written. The following rows get column 1 only, and their name
    // cells, left empty, are what tie them to this rule.
    const std::vector<std::string> rows = ruleDisplayRows(task, rule, separator, chosen);
    task.rules.setCell(firstRow, 0, rule.name);
    for (std::size_t i = 0; i < rows.size(); ++i)
        task.rules.setCell(firstRow + static_cast<int>(i), 1, rows[i]);
}

char criterionType(const Task& task, const std::string& criterion) {
    // criteriaRowOf gives 0 for an unknown name, and row 0 is treated as no row.
    const int row = criteriaRowOf(task, criterion);
    const std::string& type = task.criteria.cell(row, critTypeCol);
    return row == 0 || type.empty() ? '\0' : type.front();
}

std::optional<NumberRange> numberRange(const Task& task, const std::string& criterion) {
    const crit* record = findCriterion(task, criterion);
    if (record == nullptr) return std::nullopt;
    // lower and upper are ordered whichever way best and worst run. Example: best 0 and worst 100
    // give lower 0, upper 100 and start 100.
    return NumberRange{std::min(record->best, record->worst), std::max(record->best, record->worst),
                       record->worst};
}

const ct* criterionCategory(const Task& task, const std::string& criterion) {
    const crit* record = findCriterion(task, criterion);
    if (record == nullptr || record->category.empty()) return nullptr;
    return findCategory(task, record->category);
}

const std::string* wordWithWeight(const ct& category, double value) {
    // Weights compare exactly as doubles, so a value with a fraction matches no word.
    for (const W& word : category.words)
        if (static_cast<double>(word.weight) == value) return &word.word;
    return nullptr;
}

std::optional<int> weightOfWord(const Task& task, const std::string& criterion,
                                const std::string& word) {
    const ct* category = criterionCategory(task, criterion);
    if (category == nullptr) return std::nullopt;
    // The first word with exactly this text wins.
    for (const W& w : category->words)
        if (w.word == word) return w.weight;
    return std::nullopt;
}

} // namespace kestrova
