#pragma once
// The lines of the detailed evaluation of one alternative, as the last evaluation left the
// cells: one line per criterion (criteria-table order, when by criteria) and one per rule (the
// rule at the front of ruleList last, when by rules). Read-only on the task; a criterion, rule
// or cell that is missing since the evaluation gives a line with nothing credited and nothing
// broken, never a failure. Kept in this header so the core library needs no new sources.

#include "model/base/task.h"
#include "model/base/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kestrova {

enum class DetailKind { Criterion, WeightedRule, ConstraintRule };

struct DetailLine {
    DetailKind kind = DetailKind::Criterion;
    std::string name;          // the criterion's or the rule's name
    std::string weightText;    // weight column; empty on a constraint line
    long long barMaximum = 0;  // criterion: 10 × weight; weighted rule: its weight
    long long barPosition = 0; // criterion: score × 10 rounded; weighted rule: weight or 0
    std::string scoreText;     // score column; empty on a constraint line
    bool met = true;           // constraint line: the alternative keeps the rule
};

namespace detail_view {

inline bool names(const std::forward_list<RCheck>& marks, const std::string& rule) {
    return std::any_of(marks.begin(), marks.end(),
                       [&rule](const RCheck& mark) { return mark.rule == rule; });
}

inline const alt* cellOf(const Task& task, const std::string& criterion,
                         const std::string& alternative) {
    const crit* c = findCriterion(task, criterion);
    return c ? findCell(*c, alternative) : nullptr;
}

inline long long ruleWeight(const Task& task, const std::string& name) {
    for (const Rule& rule : task.ruleList)
        if (rule.name == name) return rule.weight;
    return 0;
}

// The cell's score without the rule weights credited to it.
inline double criterionScore(const Task& task, const alt& cell) {
    long double score = cell.score;
    for (const RCheck& mark : cell.gained)
        score -= ruleWeight(task, mark.rule);
    return static_cast<double>(score);
}

inline DetailLine criterionLine(const Task& task, int row, const std::string& alternative) {
    DetailLine line;
    line.name = task.criteria.cell(row, critNameCol);
    line.weightText = task.criteria.cell(row, critWeightCol);
    line.barMaximum = 10LL * parseInteger(line.weightText).value_or(0);
    const alt* cell = cellOf(task, line.name, alternative);
    const double score = cell ? criterionScore(task, *cell) : 0.0;
    line.barPosition = roundHalfEven(score * 10);
    line.scoreText = fixedText(score, 1);
    return line;
}

inline DetailLine ruleLine(const Task& task, const Rule& rule, const std::string& alternative) {
    DetailLine line;
    line.name = rule.name;
    const alt* cell =
        cellOf(task, rule.isProduction() ? rule.ifCriterion : rule.criterion, alternative);
    if (isWeightedRequirement(rule.requirement)) {
        const bool gained = cell && names(cell->gained, rule.name);
        line.kind = DetailKind::WeightedRule;
        line.weightText = integerText(rule.weight);
        line.barMaximum = rule.weight;
        line.barPosition = gained ? rule.weight : 0;
        line.scoreText = gained ? integerText(rule.weight) : "0";
    } else {
        line.kind = DetailKind::ConstraintRule;
        line.met = !(cell && names(cell->violated, rule.name));
    }
    return line;
}

inline int namedRuleRows(const Task& task) {
    int count = 0;
    for (int r = 1; r < task.rules.rowCount(); ++r)
        count += !task.rules.cell(r, 0).empty();
    return count;
}

} // namespace detail_view

// The detailed lines of `alternative` for the mode of the last evaluation.
inline std::vector<DetailLine> detailLines(const Task& task, const std::string& alternative) {
    std::vector<DetailLine> lines;
    const int criteria = task.byCriteria ? task.criteria.rowCount() - 1 : 0;
    const int rules = task.byRules ? detail_view::namedRuleRows(task) : 0;
    for (int row = 1; row <= criteria; ++row)
        lines.push_back(detail_view::criterionLine(task, row, alternative));
    // Rule lines run from the back of ruleList to its front, so the last line shows the front.
    std::vector<const Rule*> fromFront;
    for (const Rule& rule : task.ruleList)
        fromFront.push_back(&rule);
    for (int n = criteria + 1; n <= criteria + rules; ++n) {
        const auto position = static_cast<std::size_t>(criteria + rules - n);
        if (position < fromFront.size())
            lines.push_back(detail_view::ruleLine(task, *fromFront[position], alternative));
    }
    return lines;
}

} // namespace kestrova
