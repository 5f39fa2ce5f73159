/*
 * Defines the rule operator texts and the Task helpers. A new Task writes its table headers at
 * once. freeTask empties the record lists and ResetTaskGrids empties the tables, each apart from
 * the other. The lookups share one linear search that returns the first match.
 */
#include "model/base/task.h"

#include "model/base/codepage.h"

namespace kestrova {

namespace op {
const std::string equal = cp("Равен");
const std::string notEqual = cp("Не равен");
const std::string greater = cp("Больше");
const std::string notLess = cp("Не меньше");
const std::string less = cp("Меньше");
const std::string notGreater = cp("Не больше");
const std::string mustBe = cp("Должен быть");
const std::string mustNotBe = cp("Не должен быть");
const std::string desirable = cp("Желательно");
const std::string undesirable = cp("Нежелательно");
} // namespace op

// The grids start empty, so the headers must be written here for a default Task to show them.
Task::Task() {
    setTableHeaders(*this);
}

void setTableHeaders(Task& task) {
    task.criteria.setCell(0, 0, cp("Критерий"));
    task.criteria.setCell(0, 1, cp("Тип"));
    task.criteria.setCell(0, 2, cp(" Вес"));
    task.rules.setCell(0, 0, cp("Название"));
    task.rules.setCell(0, 1, cp("Правило"));
}

void freeTask(Task& task) {
    task.critList.clear();
    task.ctList.clear();
    task.resList.clear();
    task.ruleList.clear();
    task.parList.clear();
}

// Clearing before setting the count also empties the rows that stay. The header rows of criteria
// and rules are skipped, and no column count changes.
void ResetTaskGrids(Task& task) {
    task.alternatives.clearRows(0);
    task.alternatives.setRowCount(1);
    task.criteria.clearRows(1);
    task.criteria.setRowCount(2);
    task.rules.clearRows(1);
    task.rules.setRowCount(3);
    task.comparisons.clearRows(0);
}

namespace {
// The null result is cast to the element pointer type, const or not as the list is, so both
// returns deduce the same type.
template <typename List, typename Name>
auto* findByName(List& list, const std::string& wanted, Name nameOf) {
    for (auto& record : list)
        if (nameOf(record) == wanted) return &record;
    return static_cast<decltype(&list.front())>(nullptr);
}
} // namespace

crit* findCriterion(Task& task, const std::string& name) {
    return findByName(task.critList, name,
                      [](const crit& c) -> const std::string& { return c.name; });
}
const crit* findCriterion(const Task& task, const std::string& name) {
    return findByName(task.critList, name,
                      [](const crit& c) -> const std::string& { return c.name; });
}
alt* findCell(crit& criterion, const std::string& altName) {
    return findByName(criterion.alts, altName,
                      [](const alt& a) -> const std::string& { return a.name; });
}
const alt* findCell(const crit& criterion, const std::string& altName) {
    return findByName(criterion.alts, altName,
                      [](const alt& a) -> const std::string& { return a.name; });
}
const ct* findCategory(const Task& task, const std::string& name) {
    return findByName(task.ctList, name, [](const ct& c) -> const std::string& { return c.name; });
}

// Row 0 is the header, so 0 can serve as the not-found answer.
int criteriaRowOf(const Task& task, const std::string& name) {
    for (int r = 1; r < task.criteria.rowCount(); ++r)
        if (task.criteria.cell(r, critNameCol) == name) return r;
    return 0;
}

// Looks only at row 1, the first rule's name cell.
bool hasRules(const Task& task) {
    return !task.rules.cell(1, 0).empty();
}

} // namespace kestrova
