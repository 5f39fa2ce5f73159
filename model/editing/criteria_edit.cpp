/*
 * Checks rows of the criteria table and carries their names and types into the criterion records,
 * the rules and the rules table. A commit runs in three steps over one list of RowChange values.
 * planChanges binds each changed row to a record by its committed name. clashingChange tests the
 * resulting names after case folding. Only then does applyChanges purge retyped records, rename
 * through RenameInRules and add new records. Deleting a criterion purges it before unlinking it
 * from critList, and removeComparisonRows keeps a square comparison matrix aligned with the
 * remaining criteria.
 */
#include "model/editing/criteria_edit.h"

#include "model/base/codepage.h"
#include "model/base/task_markers.h"
#include "model/base/text.h"
#include "model/editing/rules_table.h"

#include <algorithm>
#include <vector>

namespace kestrova {

namespace {

// Builds a refused check. warning defaults to false, so a failure shows as information unless the
// caller asks for a warning.
CriterionRowCheck failure(int column, const char* utf8Message, bool warning = false) {
    return {false, column, warning, cp(utf8Message)};
}

// A type passes only as a single character equal to one of the three type letters; an empty cell
// or a longer text fails.
bool isTypeLetter(const std::string& type) {
    return type.size() == 1 &&
           (type[0] == typeNumeric || type[0] == typeGraphical || type[0] == typeVerbal);
}

// An empty text passes because all_of holds on an empty range; this is what lets an empty weight
// through checkCriterionRow.
bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Leading zeros are dropped first, and an empty or all-zero text is not above. More than three
// significant digits counts as above without parsing, which keeps stoi away from numbers too long
// for int. Example: "0150" becomes "150" and 150 > 100, so true; "00100" gives 100, so false.
bool aboveHundred(const std::string& digits) {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return false;
    const std::string significant = digits.substr(first);
    return significant.size() > 3 || std::stoi(significant) > 100;
}

// The text of a display row with its first `cut` characters replaced by `head`.
std::string replacedHead(const std::string& text, const std::string& head, std::size_t cut) {
    return head + (cut < text.size() ? text.substr(cut) : std::string());
}

} // namespace

// Each check returns at once, so only the first failure in the header's order is reported,
// together with the column to focus.
CriterionRowCheck checkCriterionRow(const StringGrid& criteria, int row) {
    const std::string& name = criteria.cell(row, critNameCol);
    if (name.empty())
        return failure(critNameCol, "Необходимо удалить критерий\rлибо ввести название");
    // The reserved-name message is used as reservedNameMessage returns it, not passed through cp,
    // and is shown as information.
    if (isTaskFileMarker(name)) return {false, critNameCol, false, reservedNameMessage(name)};
    const std::string folded = ChCase(name);
    // Row 0 is skipped. The checked row is compared with every other row by its ChCase form, so
    // names that differ only in letter case count as duplicates, reported as a warning.
    for (int r = 1; r < criteria.rowCount(); ++r)
        if (r != row && ChCase(criteria.cell(r, critNameCol)) == folded)
            return failure(critNameCol, "Название критерия дублируется", true);
    if (!isTypeLetter(criteria.cell(row, critTypeCol)))
        return failure(critTypeCol,
                       "Тип критерия может быть\r(Ч)исловым, (Г)рафическим, или (В)ербальным");
    const std::string& weight = criteria.cell(row, critWeightCol);
    if (!allDigits(weight)) return failure(critWeightCol, "Вес критерия должен быть целым числом");
    if (aboveHundred(weight)) return failure(critWeightCol, "Вес критерия должен быть 0 - 100");
    return {};
}

namespace {

// One row's change of name or type, with the criterion its committed name found.
struct RowChange {
    int row = 0;
    std::string oldName;
    std::string newName;
    // renamed and retyped compare committed and current texts exactly, so a change of letter case
    // alone counts as a rename.
    bool renamed = false;
    bool retyped = false;
    crit* criterion = nullptr; // nullptr: a row never applied, which makes a new criterion
};

// Finds every changed row's criterion by its committed name before anything changes. A record
// already claimed by an earlier row is not found again.
std::vector<RowChange> planChanges(Task& task, const std::vector<RowTexts>& committed,
                                   const std::vector<RowTexts>& now, int firstRow) {
    std::vector<RowChange> changes;
    // committed and now must have the same length; index i of both describes table row firstRow +
    // i.
    for (std::size_t i = 0; i < now.size(); ++i) {
        RowChange change;
        change.row = firstRow + static_cast<int>(i);
        change.oldName = committed[i][critNameCol];
        change.newName = now[i][critNameCol];
        change.renamed = change.oldName != change.newName;
        change.retyped = committed[i][critTypeCol] != now[i][critTypeCol];
        // Rows with neither change take no part in the clash test or in the apply.
        if (!change.renamed && !change.retyped) continue;
        // The lookup uses the committed name because no record has been renamed yet.
        change.criterion = findCriterion(task, change.oldName);
        // A later row with the same committed name does not share the record: it falls back to
        // nullptr and is applied as a new criterion.
        for (const RowChange& earlier : changes)
            if (change.criterion != nullptr && earlier.criterion == change.criterion)
                change.criterion = nullptr;
        changes.push_back(std::move(change));
    }
    return changes;
}

// The first change that would bring a name equal, after case folding, to another criterion's
// name once every change is made; nullptr when the names stay apart.
const RowChange* clashingChange(const Task& task, const std::vector<RowChange>& changes) {
    std::vector<std::string> folded;
    // Each record contributes the name it will have after the planned renames; a record that no
    // row claims keeps its current name.
    for (const crit& criterion : task.critList) {
        std::string name = criterion.name;
        for (const RowChange& change : changes)
            if (change.criterion == &criterion && change.renamed) name = change.newName;
        folded.push_back(ChCase(name));
    }
    // Rows that will add records contribute their new names too.
    for (const RowChange& change : changes)
        if (change.criterion == nullptr) folded.push_back(ChCase(change.newName));
    // Only names that change or appear are tested, since a record that is merely retyped keeps its
    // name. Example: exchanging A and B folds to {b, a}, each counted once, so there is no clash.
    // Renaming A to B while record B stays gives b twice, and the A row is returned.
    for (const RowChange& change : changes) {
        if (change.criterion != nullptr && !change.renamed) continue;
        const std::string name = ChCase(change.newName);
        if (std::count(folded.begin(), folded.end(), name) > 1) return &change;
    }
    return nullptr;
}

// Makes the planned changes: type changes purge first, then all renames at once, then the new
// criteria in row order. Returns the rules removed per purging row.
std::vector<int> applyChanges(Task& task, const std::vector<RowChange>& changes) {
    std::vector<int> removed;
    for (const RowChange& change : changes) {
        // Only a found record that changed type is reset and purged. Purging runs before the
        // renames so deleteRulesUsing still finds the rules by the record's old name.
        if (change.criterion == nullptr || !change.retyped) continue;
        crit& criterion = *change.criterion;
        criterion.best = 100.0;
        criterion.worst = 0.0;
        criterion.category.clear();
        // A purge that removed no rule adds no entry, so removed does not line up with rows.
        if (const int count = PurgeCriterion(task, criterion); count > 0) removed.push_back(count);
    }
    // Renames are gathered and passed in one call, so each rule is matched against the names held
    // before any rename. This keeps a chain or an exchange from moving a rule twice.
    std::vector<std::pair<std::string, std::string>> renames;
    for (const RowChange& change : changes)
        if (change.criterion != nullptr && change.renamed)
            renames.emplace_back(change.oldName, change.newName);
    RenameInRules(task, renames);
    // Names are assigned only after the rules are renamed. Each new record goes to the front of
    // critList, so several new criteria end up there in reverse row order.
    for (const RowChange& change : changes) {
        if (change.criterion != nullptr)
            change.criterion->name = change.newName;
        else
            task.critList.emplace_front().name = change.newName;
    }
    return removed;
}

const char* const duplicateName = "Название критерия дублируется";

} // namespace

CriterionCommit commitCriterionRecord(Task& task, const RowTexts& committed, const RowTexts& now) {
    // The single row is planned as row 0. checkCriterionRow is not run here, so the caller must
    // have checked the row. With one change at most one count can be removed, hence front().
    const std::vector<RowChange> changes = planChanges(task, {committed}, {now}, 0);
    if (clashingChange(task, changes) != nullptr) return {false, 0};
    const std::vector<int> removed = applyChanges(task, changes);
    return {true, removed.empty() ? 0 : removed.front()};
}

CriteriaRowsCommit commitCriterionRows(Task& task, EditBook& book, int first, int last) {
    // The rows before the first refused one are committed, as one step.
    CriteriaRowsCommit outcome;
    std::vector<RowTexts> committed, now;
    // Checking stops at the first refused row. outcome then keeps ok false, that row and its
    // check, while the rows before it are still applied below.
    for (int r = first; r <= last; ++r) {
        const CriterionRowCheck check = checkCriterionRow(task.criteria, r);
        if (!check.ok) {
            outcome = {false, r, check, {}};
            break;
        }
        committed.push_back(book.committed(r));
        now.push_back(rowTexts(task.criteria, r));
    }
    // When the first row is refused there is nothing to apply.
    if (now.empty()) return outcome;
    const std::vector<RowChange> changes = planChanges(task, committed, now, first);
    // A clash returns before applyChanges and book.commit, so no record, rule or committed text
    // changes, not even for rows that passed.
    if (const RowChange* clash = clashingChange(task, changes))
        return {false, clash->row, failure(critNameCol, duplicateName, true), {}};
    outcome.rulesRemoved = applyChanges(task, changes);
    // The book takes the current texts only after the records have changed, so the next commit
    // compares against what was applied.
    for (std::size_t i = 0; i < now.size(); ++i)
        book.commit(first + static_cast<int>(i), now[i]);
    return outcome;
}

void RenameInRules(Task& task, const std::string& oldName, const std::string& newName) {
    RenameInRules(task, {{oldName, newName}});
}

void RenameInRules(Task& task, const std::vector<std::pair<std::string, std::string>>& renames) {
    if (renames.empty()) return;
    // Returns the first pair whose old name equals the given name exactly. Lookups happen before
    // the field is reassigned, so each rule field is renamed at most once in a call.
    const auto renameOf =
        [&](const std::string& name) -> const std::pair<std::string, std::string>* {
        for (const auto& rename : renames)
            if (rename.first == name) return &rename;
        return nullptr;
    };
    StringGrid& table = task.rules;
    for (Rule& rule : task.ruleList) {
        // A first row of 0 means the rule has no rows in the table; its record is still renamed.
        const int first = ruleRowOf(task, rule.name);
        if (const auto* rename = renameOf(rule.criterion)) {
            const auto& [oldName, newName] = *rename;
            rule.criterion = newName;
            if (first != 0) {
                // A production rule's criterion sits in its second display row after the "То "
                // prefix; a simple rule's criterion heads its first row with no prefix.
                const int row = rule.isProduction() ? first + 1 : first;
                const std::string head = rule.isProduction() ? cp("То ") + newName : newName;
                // cut spans the prefix and the old name, and the rest of the row is kept. Example:
                // A renamed to Cost in a production rule gives cut 3 + 1 = 4, so "То A" plus its
                // rest becomes "То Cost" plus the same rest.
                const std::size_t cut = (rule.isProduction() ? 3 : 0) + oldName.size();
                table.setCell(row, 1, replacedHead(table.cell(row, 1), head, cut));
            }
        }
        if (const auto* rename = renameOf(rule.ifCriterion)) {
            const auto& [oldName, newName] = *rename;
            rule.ifCriterion = newName;
            // The "Если" criterion heads the rule's first row, and 5 is counted for its prefix in
            // the cut.
            if (first != 0)
                table.setCell(
                    first, 1,
                    replacedHead(table.cell(first, 1), cp("Если ") + newName, 5 + oldName.size()));
        }
    }
}

int deleteRulesUsing(Task& task, const std::string& name) {
    // Names are gathered first so ruleList is not changed while it is being walked.
    std::vector<std::string> doomed;
    for (const Rule& rule : task.ruleList)
        if (rule.criterion == name || rule.ifCriterion == name) doomed.push_back(rule.name);
    for (const std::string& ruleName : doomed) {
        // deleteRuleNamed removes the first record of that name together with its table rows.
        if (deleteRuleNamed(task, ruleName)) continue;
        // A record without rows in the table still leaves the list.
        task.ruleList.remove_if([&](const Rule& rule) {
            return rule.name == ruleName && (rule.criterion == name || rule.ifCriterion == name);
        });
    }
    // The count is the number of matching records found, including those removed by the fallback.
    return static_cast<int>(doomed.size());
}

int PurgeCriterion(Task& task, crit& criterion) {
    // The match below uses the criterion's current name, so a caller renaming it must purge first.
    criterion.alts.clear();
    return deleteRulesUsing(task, criterion.name);
}

int deleteCriterionRecord(Task& task, const std::string& name) {
    crit* criterion = findCriterion(task, name);
    if (!criterion) return 0;
    const int removed = PurgeCriterion(task, *criterion);
    // A trailing before iterator follows the walk so the record found by address can be removed
    // with erase_after.
    auto before = task.critList.before_begin();
    for (auto it = task.critList.begin(); it != task.critList.end(); before = it++)
        if (&*it == criterion) {
            task.critList.erase_after(before);
            break;
        }
    return removed;
}

void removeComparisonRows(StringGrid& matrix, int first, int count, int size) {
    // The matrix is first made square at its larger dimension, so rows and columns shift by the
    // same indices.
    const int n = std::max(matrix.rowCount(), matrix.colCount());
    matrix.resize(n, n);
    // Rows after the removed block move up by count, then columns move left. Each copy reads a
    // higher index than any written so far, so no source is overwritten before it is read.
    // Example: n 5, first 1, count 2 moves rows 3 and 4 into rows 1 and 2.
    for (int j = first; j + count < n; ++j)
        for (int c = 0; c < n; ++c)
            matrix.setCell(j, c, matrix.cell(j + count, c));
    for (int j = first; j + count < n; ++j)
        for (int r = 0; r < n; ++r)
            matrix.setCell(r, j, matrix.cell(r, j + count));
    // The last count rows and columns are blanked, starting no earlier than first. With first 4,
    // count 2 and n 5, only index 4 is blanked.
    for (int k = std::max(n - count, first); k < n; ++k)
        for (int i = 0; i < n; ++i) {
            matrix.setCell(k, i, {});
            matrix.setCell(i, k, {});
        }
    // size is applied last, whatever count was.
    matrix.resize(size, size);
}

std::string removedRulesMessage(int count) {
    return cp("Удалено правил: ") + integerText(count);
}

std::string deleteCriteriaQuestion(int count) {
    // The three forms go through cp once and are reused on every call; deleteQuestion picks among
    // them by count.
    static const std::string one = cp("критерий"), few = cp("критерия"), many = cp("критериев");
    return deleteQuestion(count, one, few, many);
}

std::string tooManyCriteriaMessage() {
    return cp("Данная версия поддерживает\rтолько 255 критериев");
}

} // namespace kestrova
