#pragma once
// Operations on the rules table together with the rule list: counting rules, finding the rule
// a table row belongs to, and deleting a rule with its rows.

#include "model/base/task.h"

#include <string>

namespace kestrova {

// The number of rules: rows from 1 whose name cell is not empty.
int ruleCount(const Task& task);

// The first row of the rule that `row` belongs to (walking up over continuation rows to row
// 1), or 0 when there is none.
int ruleFirstRow(const Task& task, int row);

// The first row whose name cell equals `name`, or 0.
int ruleRowOf(const Task& task, const std::string& name);

// Deletes the rule that `row` belongs to: its record leaves ruleList, its rows are cleared,
// the rows below move up without a gap and the table shrinks by the rule's rows (to the empty
// table of three rows when it was the only rule). Returns the rule's first row, which stays the
// current row, or 0 when `row` belongs to no rule (nothing changes).
int deleteRuleAt(Task& task, int row);

// Deletes the rule named `name` (as other editors do when a criterion's rules must go).
bool deleteRuleNamed(Task& task, const std::string& name);

} // namespace kestrova
