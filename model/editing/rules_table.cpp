/*
 * Reads and edits the rules table, in which row 0 is a header, a rule's name sits in column 0 of
 * its first row and its following rows have empty names. Counting, finding a rule's first row and
 * deleting all rely on that layout. deleteRuleAt also removes the rule's record from ruleList.
 */
#include "model/editing/rules_table.h"

namespace kestrova {

namespace {
constexpr int nameCol = 0;
constexpr int textCol = 1;
} // namespace

int ruleCount(const Task& task) {
    int count = 0;
    for (int r = 1; r < task.rules.rowCount(); ++r)
        if (!task.rules.cell(r, nameCol).empty()) ++count;
    return count;
}

// Walks up from any row of a rule to its named row, stopping at row 1. A row out of range, or a
// walk that meets no name, gives 0.
int ruleFirstRow(const Task& task, int row) {
    if (row < 1 || row >= task.rules.rowCount()) return 0;
    while (task.rules.cell(row, nameCol).empty() && row != 1)
        --row;
    return task.rules.cell(row, nameCol).empty() ? 0 : row;
}

int ruleRowOf(const Task& task, const std::string& name) {
    for (int r = 1; r < task.rules.rowCount(); ++r)
        if (task.rules.cell(r, nameCol) == name) return r;
    return 0;
}

int deleteRuleAt(Task& task, int row) {
    const int first = ruleFirstRow(task, row);
    if (first == 0) return 0;
    StringGrid& table = task.rules;
    const std::string name = table.cell(first, nameCol);
    // The first record of that name leaves the list.
    auto before = task.ruleList.before_begin();
    for (auto it = task.ruleList.begin(); it != task.ruleList.end(); before = it++)
        if (it->name == name) {
            task.ruleList.erase_after(before);
            break;
        }
    table.setCell(first, nameCol, {});
    table.setCell(first, textCol, {});
    // span counts the rule's rows: its first row plus each following row with an empty name, up to
    // the next rule or the end of the table.
    int span = 1;
    while (first + span < table.rowCount() && table.cell(first + span, nameCol).empty())
        table.setCell(first + span++, textCol, {});
    const int rows = table.rowCount();
    // Later rows shift up by span, and the last span rows are then blanked before the row count
    // shrinks.
    for (int r = first + span; r < rows; ++r) {
        table.setCell(r - span, nameCol, table.cell(r, nameCol));
        table.setCell(r - span, textCol, table.cell(r, textCol));
    }
    for (int r = rows - span; r < rows; ++r) {
        table.setCell(r, nameCol, {});
        table.setCell(r, textCol, {});
    }
    // When only the header and this rule remained, the table keeps 3 rows instead of shrinking to
    // one. Example: 4 rows with span 3 give 3 rows; 9 rows with span 3 give 6.
    table.setRowCount(rows == span + 1 ? 3 : rows - span);
    return first;
}

bool deleteRuleNamed(Task& task, const std::string& name) {
    const int row = ruleRowOf(task, name);
    return row != 0 && deleteRuleAt(task, row) != 0;
}

} // namespace kestrova
