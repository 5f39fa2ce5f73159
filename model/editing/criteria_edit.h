#pragma once
// The task side of the criteria editor: checking a row of the criteria table, committing a
// row's name and type into the criterion records, carrying a new name into the rules, purging a
// criterion (its cells and the rules that use it) and deleting criteria with the comparison
// matrix kept in step. Type and weight live only in the table; records hold the rest.

#include "model/base/task.h"
#include "model/editing/table_edit.h"

#include <string>
#include <utility>
#include <vector>

namespace kestrova {

struct CriterionRowCheck {
    bool ok = true;
    int column = 0;       // the cell to make current on failure
    bool warning = false; // shown as a warning (a duplicate name), else as information
    std::string message;
};

// The checks of a row, in order: empty name, a name the task file reserves (a marker line,
// shown as information), a name equal to another row's after case folding,
// a type other than "Ч", "Г", "В", a weight with a character other than a digit, a weight above
// 100. An empty weight passes.
CriterionRowCheck checkCriterionRow(const StringGrid& criteria, int row);

// The outcome of committing a row into the records.
struct CriterionCommit {
    bool ok = true;       // false: the new name is still held by another criterion
    int rulesRemoved = 0; // rules removed because the type changed
};

// Carries a row's change of name or type into the records. A criterion whose type changed gets
// its range reset to 100 and 0, its category emptied and is purged; a renamed one carries the
// new name into the rules. A row never applied gets a new criterion at the front of critList.
// A rename that would leave two criteria with names equal after case folding (taking the name
// another criterion still holds) is refused before anything changes.
CriterionCommit commitCriterionRecord(Task& task, const RowTexts& committed, const RowTexts& now);

// The outcome of committing rows of the criteria table.
struct CriteriaRowsCommit {
    bool ok = true;
    int row = 0;                   // on failure: the refused row
    CriterionRowCheck check;       // on failure: the cell to make current and the message
    std::vector<int> rulesRemoved; // on success: for each row whose type change removed rules,
                                   // how many, in row order
};

// Checks rows [first, last] of the criteria table in order and carries the changes of the rows
// before the first refused one (all of them when none is) into the records at once, committing
// them in `book`: type changes purge
// first, then every criterion is found by its committed name before any is renamed, so chains
// (A to B, B to C) and exchanges of names work in any row order, and rules stay with their
// criterion; rows never applied then get new criteria, in row order. Refused: a row that fails
// its check (the rows before it are committed), or a result in which two criteria would have
// names equal after case folding ("Название критерия дублируется" on the first row that brings
// such a name; nothing is changed).
CriteriaRowsCommit commitCriterionRows(Task& task, EditBook& book, int first, int last);

// Every rule naming `oldName` as its criterion or "Если" criterion takes `newName`, and its
// display rows in the rules table are rewritten to match.
void RenameInRules(Task& task, const std::string& oldName, const std::string& newName);

// The same for several renames at once: each rule is matched against the names it held before
// any rename, so a chain or an exchange of names moves every rule exactly once.
void RenameInRules(Task& task, const std::vector<std::pair<std::string, std::string>>& renames);

// Removes every rule whose criterion or "Если" criterion is `name`, with its rows in the rules
// table. Returns how many went.
int deleteRulesUsing(Task& task, const std::string& name);

// Frees the criterion's cells and removes the rules that use it; returns the rules removed.
int PurgeCriterion(Task& task, crit& criterion);

// Purges the criterion named `name` and removes it from critList; returns the rules removed
// (0 when there is no such criterion).
int deleteCriterionRecord(Task& task, const std::string& name);

// Removes matrix rows and columns [first, first+count): the later ones move up and left so the
// comparisons between the remaining criteria survive; the matrix then takes `size` rows and
// columns.
void removeComparisonRows(StringGrid& matrix, int first, int count, int size);

// "Удалено правил: " and the count.
std::string removedRulesMessage(int count);

// "Вы действительно хотите удалить " with the count and "критерий"/"критерия"/"критериев".
std::string deleteCriteriaQuestion(int count);

// The refusal of a 256th criterion.
std::string tooManyCriteriaMessage();

} // namespace kestrova
