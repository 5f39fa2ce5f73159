/*
 * Checks the rules table's row bookkeeping: mapping any row to the first row of its rule, counting
 * rules, locating a rule by name, and deleting a rule so that the rows below move up and its
 * record leaves ruleList. tableOf lays each rule out as a named first row followed by unnamed
 * continuation rows.
 */
#include "model/base/codepage.h"
#include "model/editing/rules_table.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrova;

namespace {

// The rules table from (name, rows) pairs, and their records.
Task tableOf(std::initializer_list<std::pair<const char*, int>> rules) {
    Task task;
    int row = 1;
    for (const auto& [name, rows] : rules) {
        task.rules.setRowCount(row + rows);
        task.rules.setCell(row, 0, name);
        for (int i = 0; i < rows; ++i)
            task.rules.setCell(row + i, 1, std::string(name) + std::to_string(i));
        row += rows;
        // Records go to the front, so ruleList holds the rules in reverse order.
        task.ruleList.push_front({name, {}, {}, {}, {}, {}, 0, 0, 0});
    }
    return task;
}

std::vector<std::string> column(const Task& task, int col) {
    std::vector<std::string> out;
    for (int r = 1; r < task.rules.rowCount(); ++r)
        out.push_back(task.rules.cell(r, col));
    return out;
}

std::vector<std::string> ruleNames(const Task& task) {
    std::vector<std::string> out;
    for (const Rule& r : task.ruleList)
        out.push_back(r.name);
    return out;
}

} // namespace

TEST(RulesTable, FindsTheRuleOfAContinuationRow) {
    const Task task = tableOf({{"A", 2}, {"B", 3}});
    // A takes rows 1-2 and B takes rows 3-5, so row 5 belongs to the rule that starts at row 3.
    EXPECT_EQ(ruleFirstRow(task, 5), 3);
    EXPECT_EQ(ruleFirstRow(task, 2), 1);
    EXPECT_EQ(ruleFirstRow(Task(), 2), 0); // the empty table holds no rule
    EXPECT_EQ(ruleCount(task), 2);
    EXPECT_EQ(ruleRowOf(task, "B"), 3);
}

TEST(RulesTable, DeletingMovesTheRowsBelowUpWithoutAGap) {
    Task task = tableOf({{"A", 2}, {"B", 3}, {"C", 2}});
    // Deleting through row 4, which is inside B, returns B's first row.
    EXPECT_EQ(deleteRuleAt(task, 4), 3);
    EXPECT_EQ(column(task, 0), (std::vector<std::string>{"A", "", "C", ""}));
    EXPECT_EQ(column(task, 1), (std::vector<std::string>{"A0", "A1", "C0", "C1"}));
    EXPECT_EQ(ruleNames(task), (std::vector<std::string>{"C", "A"}));

    EXPECT_TRUE(deleteRuleNamed(task, "C"));
    EXPECT_EQ(task.rules.rowCount(), 3);
    EXPECT_EQ(column(task, 0), (std::vector<std::string>{"A", ""}));

    EXPECT_EQ(deleteRuleAt(task, 2), 1); // the only rule: the empty table of three rows
    EXPECT_EQ(task.rules.rowCount(), 3);
    EXPECT_EQ(column(task, 1), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(task.ruleList.empty());
    // With no rule left, a delete returns 0.
    EXPECT_EQ(deleteRuleAt(task, 1), 0);
}
