#pragma once
// The arithmetic of an evaluation that everything giving totals must share to the last bit: how
// a criterion's values become scores, how a rule credit or a partial score is added, and the
// order in which the rules credit and mark cells. The evaluation (model/evaluation/evaluation.h)
// and the weight model (model/evaluation/weight_model.h), on which the analyses of other weights
// rest, both use these and nothing else, so no analysis can drift from what an evaluation gives.

#include "model/base/status.h"
#include "model/base/task.h"
#include "model/evaluation/cell_index.h"

#include <forward_list>

namespace kestrova {

// How the values of one criterion turn into scores, as found in the criteria table.
struct CriterionScale {
    enum class Kind {
        None,       // no row with a type: the cells keep the score they have
        Rising,     // numeric, best > worst: ((value - worst) * w) / (best - worst)
        Falling,    // numeric, best <= worst: (1 - (value - best) / (worst - best)) * w
        Percentage, // graphical or verbal: (w * value) / 100
    };
    Kind kind = Kind::None;
    long double best = 0;
    long double worst = 0;
    int weightRow = 0;    // the criteria-table row whose weight the evaluation takes (0: none)
    long long weight = 0; // that row's weight

    // The score of `value` under weight `w`, in extended precision and stored as a double.
    double score(double value, long double w) const {
        switch (kind) {
        case Kind::Rising:
            return static_cast<double>(((value - worst) * w) / (best - worst));
        case Kind::Falling:
            return static_cast<double>((1 - (value - best) / (worst - best)) * w);
        case Kind::Percentage:
            return static_cast<double>((w * value) / 100);
        case Kind::None:
            break;
        }
        return 0;
    }
};

// Finds how criterion `c` is scored: its row of the criteria table is looked for from row 1 on
// while no type has been found (a matching row with an empty type cell does not stop the scan).
// Fails (kind Evaluation) on a weight that is not an integer or a numeric criterion whose best
// equals its worst.
Status criterionScale(const Task& task, const crit& c, CriterionScale& scale);

// A partial score plus an amount (a rule's weight, a cell's score), added in extended precision
// and stored as a double: every credit and every step of a total goes through here.
inline double addToScore(double score, long double amount) {
    return static_cast<double>(static_cast<long double>(score) + amount);
}

// Receives what the rule check decides, in the order the evaluation applies it.
class RuleOutcomes {
  public:
    // Rule `rule` (at `ruleIndex` in ruleList order) credits its weight to `cell`, the cell of
    // alternative `id` under the criterion at `position`.
    virtual void gain(alt& cell, int position, int id, const Rule& rule, int ruleIndex) = 0;
    // Constraint rule `rule` is broken on `cell`.
    virtual void broken(alt& cell, int position, int id, const Rule& rule, int ruleIndex) = 0;

  protected:
    ~RuleOutcomes() = default;
};

// Walks the rules in list order and each rule's cells in list order, reporting every credit
// and every broken constraint to `outcomes`. Whether a rule holds depends on the cells' values
// only, never on any weight. A rule naming a criterion that does not exist, or a cell that is
// missing, is passed over; an unknown operator does nothing.
void walkRuleOutcomes(const std::forward_list<Rule>& rules, const CellIndex& index,
                      RuleOutcomes& outcomes);

} // namespace kestrova
