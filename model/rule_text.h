#pragma once
// How a rule reads in the rules table: its display rows (the texts of column 1) and the
// appending of a new rule's rows. A value is written by the type of its criterion in the
// criteria table: a number as value text, a graphical position followed by "%", a verbal value
// as the first word of the criterion's category whose weight equals it. Nothing here fails.

#include "model/records.h"
#include "model/task.h"

#include <string>
#include <vector>

namespace kestrova {

// The display rows of `rule`: two for a simple rule (the rule itself, the weight line), three
// for a production rule ("Если ..." , "То ...", the weight line). The weight line is twenty
// blanks and "(Вес = N)" for a weighted rule, "(Правило - ограничение)" for any other.
// A criterion missing from the criteria table is taken as numeric; a verbal value without a
// matching word (no category, no word of that weight) is written as value text.
std::vector<std::string> ruleDisplayRows(const Task& task, const Rule& rule, char separator);

// Adds the rows of a new rule at the end of the rules table the way the rule editor does: an
// empty table (no name in row 1) is reshaped to the header and the rule's rows, otherwise the
// table grows by the rule's row count. The name goes to column 0 of the first added row, the
// display rows to column 1. Returns the first added row.
int appendRuleRows(Task& task, const Rule& rule, char separator);

} // namespace kestrova
