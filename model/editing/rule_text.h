#pragma once
// How a rule reads in the rules table: its display rows (the texts of column 1) and the
// appending of a new rule's rows. A value is written by the type of its criterion in the
// criteria table: a number as value text, a graphical position followed by "%", a verbal value
// as the first word of the criterion's category whose weight equals it. Nothing here fails.

#include "model/base/records.h"
#include "model/base/task.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// The words the user chose for the verbal values of a rule, where the caller knows them (the
// rule editor). The rule stores only a word's weight, and two words of a category may share
// one; a chosen word is shown in place of the first word of its weight.
struct ChosenWords {
    std::optional<std::string> value;   // the value of a simple rule or of the "То" part
    std::optional<std::string> ifValue; // the value of the "Если" part
};

// The display rows of `rule`: two for a simple rule (the rule itself, the weight line), three
// for a production rule ("Если ..." , "То ...", the weight line). The weight line is twenty
// blanks and "(Вес = N)" for a weighted rule, "(Правило - ограничение)" for any other.
// A criterion missing from the criteria table is taken as numeric; a verbal value is the chosen
// word when there is one, else the first word of the category with that weight, else (no
// category, no word of that weight) its value text.
std::vector<std::string> ruleDisplayRows(const Task& task, const Rule& rule, char separator,
                                         const ChosenWords& chosen = {});

// Adds the rows of a new rule at the end of the rules table the way the rule editor does: an
// empty table (no name in row 1) is reshaped to the header and the rule's rows, otherwise the
// table grows by the rule's row count. The name goes to column 0 of the first added row, the
// display rows to column 1. Returns the first added row.
int appendRuleRows(Task& task, const Rule& rule, char separator, const ChosenWords& chosen = {});

} // namespace kestrova
