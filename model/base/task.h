#pragma once
// The whole decision task: the record lists, the evaluation mode flags and the four tables
// (alternatives, criteria, rule display rows, pairwise-comparison matrix). A Task is a plain
// value: it owns everything it holds, copies deeply and is what every core function works on.

#include "model/base/records.h"
#include "model/base/string_grid.h"

#include <forward_list>
#include <string>

namespace kestrova {

struct Task {
    // Record lists; the front of each list is its head.
    std::forward_list<crit> critList;
    std::forward_list<Rule> ruleList;
    std::forward_list<ct> ctList; // the dictionary in effect
    std::forward_list<par> parList;
    std::forward_list<res> resList;

    bool byCriteria = false;
    bool byRules = false;

    // Alternatives: one column, no header; row i holds alternative i+1.
    StringGrid alternatives{1, 1};
    // Criteria: header row "Критерий", "Тип", " Вес"; rows from 1: name, type letter, weight.
    StringGrid criteria{2, 3};
    // Rules: header row "Название", "Правило"; a rule's name on its first row, display lines.
    StringGrid rules{3, 2};
    // Pairwise comparisons: row 0 and column 0 hold "K1".."Kn", cells above the diagonal the
    // preferences, below it the reciprocals.
    StringGrid comparisons{2, 2};

    Task();
};

// Column indices of the criteria table.
inline constexpr int critNameCol = 0;
inline constexpr int critTypeCol = 1;
inline constexpr int critWeightCol = 2;

// Type letters of the criteria table (Windows-1251): "Ч" numeric, "Г" graphical, "В" verbal.
inline constexpr char typeNumeric = '\xD7';
inline constexpr char typeGraphical = '\xC3';
inline constexpr char typeVerbal = '\xC2';

// The editors' fixed limits.
inline constexpr int maxAlternatives = 255;
inline constexpr int maxCriteria = 255;
inline constexpr int maxRules = 255;

// Writes the header rows of the criteria and rules tables.
void setTableHeaders(Task& task);

// Frees every record list (criteria with their cells, categories, results, rules, Pareto
// cells, in that order), leaving all five heads empty.
void freeTask(Task& task);

// Empties the tables to their empty shape: one alternatives row, the criteria header and
// one row, the rules header and two rows; the matrix is emptied, row 0 included, keeping
// its size.
void ResetTaskGrids(Task& task);

// Lookups walk from the front and take the first exact match; nullptr when none.
crit* findCriterion(Task& task, const std::string& name);
const crit* findCriterion(const Task& task, const std::string& name);
alt* findCell(crit& criterion, const std::string& altName);
const alt* findCell(const crit& criterion, const std::string& altName);
const ct* findCategory(const Task& task, const std::string& name);

// The row (from 1) of the criteria table whose name cell equals `name`, or 0.
int criteriaRowOf(const Task& task, const std::string& name);

// Whether the rules table holds a rule (its name cell in row 1 is not empty).
bool hasRules(const Task& task);

} // namespace kestrova
