#pragma once
// What the rule editor does with a rule apart from its controls: the checks of a confirmed
// rule in their order, filling the rule record from the entered parts, placing the rule's
// display rows in the rules table, and what the value controls offer for a criterion (its
// type, the number range, the words of its category). Nothing here fails: a check that does
// not pass is a value naming the message and the control to focus.

#include "model/base/records.h"
#include "model/base/task.h"
#include "model/editing/rule_text.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// The four requirement operators and the six comparison operators, in the order offered.
const std::vector<std::string>& requirementOperators();
const std::vector<std::string>& comparisonOperators();

// One row of the editor: a simple rule's only row, a production rule's "Если" or "То" row.
// Empty texts mean "nothing chosen". `word` is the chosen word while the row shows its word
// box (nullopt: no word chosen); otherwise `value` is the number or track-bar position.
struct RuleRowInput {
    std::string criterion;
    std::string requirement; // unused in the "Если" row
    std::string comparison;
    bool showsWords = false;
    std::optional<std::string> word;
    double value = 0;
};

struct RuleInput {
    std::string name;
    bool production = false;
    RuleRowInput first; // the simple rule's row or the "Если" row
    RuleRowInput then;  // the "То" row of a production rule
    double weight = 0;  // the weight box, read only for a weighted rule
};

// The control a failed check sends the focus to.
enum class RuleControl {
    None,
    Name,
    Criterion,
    Requirement,
    Comparison,
    Word,
    ThenCriterion,
    ThenRequirement,
    ThenComparison,
    ThenWord,
};

struct RuleCheck {
    RuleControl focus = RuleControl::None; // None: every check passed
    std::string message;                   // the information message of the failed check
    bool ok() const { return focus == RuleControl::None; }
};

// Runs the editor's checks in order: a name, not one the task file reserves (a marker line),
// not taken, then the choices. `editedFirstRow` is the first table row of the rule under edit
// (its own name does not count as taken), 0 for a new rule.
RuleCheck checkRuleInput(const Task& task, const RuleInput& input, int editedFirstRow);

// Fills `rule` from checked input: names, operators (cut to their field lengths), values (a
// word becomes its weight in the criterion's category) and, only for a weighted rule, the
// weight rounded to a whole number; a constraint rule keeps the weight it held.
void fillRule(const Task& task, const RuleInput& input, Rule& rule);

// The words chosen in the rows of `input` that show their word box, for the display rows.
ChosenWords chosenWords(const RuleInput& input);

// Writes the rule's name and display rows into the rules table from `firstRow` on (a changed
// rule keeps its rows, as its kind cannot change). A verbal value reads as its chosen word.
void writeRuleRows(Task& task, int firstRow, const Rule& rule, char separator,
                   const ChosenWords& chosen = {});

// The type letter of a criterion in the criteria table, or '\0' when it has no row or letter.
char criterionType(const Task& task, const std::string& criterion);

// The range of a numeric criterion's number box: the lower and upper of its best and worst
// values, and the starting value (the worst). nullopt when the criterion has no record.
struct NumberRange {
    double lower = 0;
    double upper = 0;
    double start = 0;
};
std::optional<NumberRange> numberRange(const Task& task, const std::string& criterion);

// The category of a verbal criterion, or nullptr when it has no record, no category chosen or
// the category is not in the dictionary.
const ct* criterionCategory(const Task& task, const std::string& criterion);

// The first word of `category` whose weight equals `value`, or nullptr.
const std::string* wordWithWeight(const ct& category, double value);

// The weight of the word with exactly this text in the criterion's category, or nullopt.
std::optional<int> weightOfWord(const Task& task, const std::string& criterion,
                                const std::string& word);

} // namespace kestrova
