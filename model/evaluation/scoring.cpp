/*
 * Turns the task's rules into per-cell outcomes and reads each criterion's scale. criterionScale
 * finds the criterion's row, parses its weight and picks a scale kind from the type letter and the
 * best and worst values. walkRuleOutcomes goes through ruleList in order and prepares each rule
 * once, parsing its operators and finding its main criterion's position. It then has RuleWalk
 * apply the rule to every cell of the criterion it scans, reporting gains of weighted rules and
 * breaches of constraints to RuleOutcomes. The rule's index passed on is its place in ruleList.
 */
#include "model/evaluation/scoring.h"

#include "model/base/codepage.h"
#include "model/base/text.h"

#include <optional>

namespace kestrova {

namespace {

enum class Comparison { Equal, NotEqual, Greater, NotLess, Less, NotGreater, Unknown };

Comparison comparisonOf(const std::string& text) {
    // Only the six operator texts are recognised, and anything else becomes Unknown, so the rule
    // decides nothing for any cell.
    if (text == op::equal) return Comparison::Equal;
    if (text == op::notEqual) return Comparison::NotEqual;
    if (text == op::greater) return Comparison::Greater;
    if (text == op::notLess) return Comparison::NotLess;
    if (text == op::less) return Comparison::Less;
    if (text == op::notGreater) return Comparison::NotGreater;
    return Comparison::Unknown;
}

// The condition of an operator; nullopt for an operator text that is none of the six.
std::optional<bool> condition(double x, Comparison comparison, double v) {
    switch (comparison) {
    case Comparison::Equal:
        // These are exact comparisons on doubles, so Equal holds only for identical values.
        return x == v;
    case Comparison::NotEqual:
        return x != v;
    case Comparison::Greater:
        return x > v;
    case Comparison::NotLess:
        return x >= v;
    case Comparison::Less:
        return x < v;
    case Comparison::NotGreater:
        return x <= v;
    case Comparison::Unknown:
        break;
    }
    return std::nullopt;
}

// A rule with its operators and its main criterion looked up once for all its cells.
struct PreparedRule {
    // Operator parsing and the criterion lookup happen once per rule rather than once per cell.
    PreparedRule(const CellIndex& cellIndex, const Rule& r, int i)
        : rule(r), index(i), comparison(comparisonOf(r.comparison)),
          ifComparison(comparisonOf(r.ifComparison)),
          mainPosition(cellIndex.criterionPosition(r.criterion)),
          constraint(isConstraintRequirement(r.requirement)),
          weighted(isWeightedRequirement(r.requirement)), desirable(r.requirement == op::desirable),
          mustBe(r.requirement == op::mustBe) {}

    // A reference into the rule list, which must outlive the prepared rule.
    const Rule& rule;
    int index; // place in ruleList
    Comparison comparison;
    Comparison ifComparison;
    int mainPosition; // -1 when the rule's criterion does not exist
    bool constraint;  // "Должен быть" or "Не должен быть"
    bool weighted;    // "Желательно" or "Нежелательно"
    bool desirable;   // "Желательно"
    bool mustBe;      // "Должен быть"
};

class RuleWalk {
  public:
    RuleWalk(const CellIndex& index, RuleOutcomes& outcomes) : index_(index), outcomes_(outcomes) {}

    void simpleRule(const PreparedRule& r) {
        // A simple rule scans its own main criterion, so each cell is tested against itself
        // through mainCondition.
        forEachCell(r.rule.criterion, [&](alt& cell, int position, int id) {
            if (r.constraint)
                constraintMainCheck(r, cell, position, id);
            else
                weightedMainCheck(r, cell, position, id);
        });
    }

    void productionRule(const PreparedRule& r) {
        // A production rule scans the "Если" criterion's cells and tests the main part on the same
        // alternative id's cell of the main criterion. The outcome is recorded against the "Если"
        // cell.
        forEachCell(r.rule.ifCriterion, [&](alt& cell, int position, int id) {
            const auto applies = condition(cell.value, r.ifComparison, r.rule.ifValue);
            // An unrecognised "Если" operator leaves the cell without any outcome.
            if (!applies) return;
            if (r.constraint) {
                // A constraint whose "Если" part is false neither breaks nor gains, and a
                // requirement that is neither constraint nor weighted records nothing.
                if (*applies) constraintMainCheck(r, cell, position, id);
            } else if (r.weighted) {
                if (*applies)
                    weightedMainCheck(r, cell, position, id);
                else // a rule whose "Если" part does not apply counts as met
                    outcomes_.gain(cell, position, id, r.rule, r.index);
            }
        });
    }

  private:
    // The main part's condition for alternative `id`, or nullopt when the rule's criterion, its
    // cell or its operator is missing.
    std::optional<bool> mainCondition(const PreparedRule& r, int id) const {
        const alt* target = index_.cell(r.mainPosition, id);
        // With no target cell the rule gives no outcome for that alternative.
        if (!target) return std::nullopt;
        return condition(target->value, r.comparison, r.rule.value);
    }

    void weightedMainCheck(const PreparedRule& r, alt& cell, int position, int id) {
        const auto holds = mainCondition(r, id);
        if (!holds) return;
        // "Желательно" gains when the condition holds, and "Нежелательно" gains when it fails.
        if (r.desirable ? *holds : !*holds) outcomes_.gain(cell, position, id, r.rule, r.index);
    }

    void constraintMainCheck(const PreparedRule& r, alt& cell, int position, int id) {
        const auto holds = mainCondition(r, id);
        if (!holds) return;
        // "Должен быть" breaks when the condition fails, and "Не должен быть" breaks when it
        // holds.
        if (r.mustBe ? !*holds : *holds) outcomes_.broken(cell, position, id, r.rule, r.index);
    }

    // Calls `check(cell, position, id)` for every cell of the criterion named `name`, in list
    // order.
    template <typename Check> void forEachCell(const std::string& name, Check check) {
        const int position = index_.criterionPosition(name);
        // An unknown criterion name means the rule is applied to no cell.
        if (position < 0) return;
        const std::vector<int>& ids = index_.cellIds(position);
        const std::vector<alt*>& cells = index_.cellsInOrder(position);
        for (std::size_t k = 0; k < cells.size(); ++k)
            check(*cells[k], position, ids[k]);
    }

    const CellIndex& index_;
    RuleOutcomes& outcomes_;
};

} // namespace

Status criterionScale(const Task& task, const crit& c, CriterionScale& scale) {
    // The scale is reset first; with no matching row, letter stays 0, weightRow 0 and the weight
    // at its default.
    scale = CriterionScale();
    char letter = 0;
    for (int r = 1; r < task.criteria.rowCount() && letter == 0; ++r) {
        if (task.criteria.cell(r, critNameCol) != c.name) continue;
        const std::string& type = task.criteria.cell(r, critTypeCol);
        const std::string& weightText = task.criteria.cell(r, critWeightCol);
        const auto weight = parseInteger(weightText);
        // The first row with the name decides, and a non-integer weight fails even for a type that
        // never uses it.
        if (!weight)
            return Status::failure(StatusKind::Evaluation, cp("Вес критерия «") + c.name +
                                                               cp("» не является целым числом: «") +
                                                               weightText + cp("»"));
        scale.weight = *weight;
        scale.weightRow = r;
        letter = type.empty() ? 0 : type.front();
    }
    scale.best = c.best;
    scale.worst = c.worst;
    if (letter == typeNumeric) {
        // Best 10 and worst 2 gives Rising, best 2 and worst 10 gives Falling, and equal values
        // fail.
        if (scale.best > scale.worst) {
            scale.kind = CriterionScale::Kind::Rising;
        } else if (scale.worst - scale.best == 0) {
            return Status::failure(StatusKind::Evaluation,
                                   cp("Для критерия «") + c.name +
                                       cp("» наиболее и наименее желательные значения совпадают"));
        } else {
            scale.kind = CriterionScale::Kind::Falling;
        }
    } else if (letter == typeGraphical || letter == typeVerbal) {
        scale.kind = CriterionScale::Kind::Percentage;
    } else {
        // Any other type letter, or no row, marks the weight as unused.
        scale.weightRow = 0; // the weight plays no part
    }
    return Status::success();
}

void walkRuleOutcomes(const std::forward_list<Rule>& rules, const CellIndex& index,
                      RuleOutcomes& outcomes) {
    RuleWalk walk(index, outcomes);
    int i = 0;
    for (const Rule& rule : rules) {
        // i counts every rule, including those whose criterion is missing, so the index always
        // matches the ruleList place.
        const PreparedRule prepared(index, rule, i++);
        if (rule.isProduction())
            walk.productionRule(prepared);
        else
            walk.simpleRule(prepared);
    }
}

} // namespace kestrova
