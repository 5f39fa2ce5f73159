#pragma once
// How robust the conclusion is when every weight moves at once. B(d) is the set of whole weight
// vectors with every parameter within ±d of its current weight, clipped to its range (the weight
// model's parameters and ranges, model/evaluation/weight_model.h). The radius is the largest d
// for which every vector of B(d) gives today's conclusion; a change of the conclusion set in
// either direction counts (a tie appearing or disappearing too).
//
// Totals are linear in the weights and the weights are independent, so the worst case of
// "leader minus rival" over B(d) separates by parameter: each parameter at its low end, its high
// end or unchanged, by the sign of the two participants' coefficients. Where that worst case
// comes within a relative WeightModel::nearTie of a tie, the exact totals at the corner decide.
// The analysis keeps no reference to the task, which it never changes. Texts are Windows-1251.

#include "model/base/status.h"
#include "model/base/task.h"
#include "model/evaluation/weight_model.h"

#include <optional>
#include <vector>

namespace kestrova {

struct RobustnessRadius {
    // The radius; absent when no vector of the whole box of ranges changes the conclusion.
    std::optional<long long> radius;
    // With a radius: a vector of B(radius + 1) where the conclusion differs, and that conclusion
    // (participant indices, in the order the report's conclusion names them).
    WeightVector witness;
    std::vector<int> witnessConclusion;
};

class RobustnessAnalysis {
  public:
    // Builds the weight model of an evaluation of `task` in the mode its flags hold; fails as
    // the evaluation would.
    static Status analyse(const Task& task, bool paretoOn, RobustnessAnalysis& analysis);

    const WeightModel& model() const { return model_; }
    const std::vector<int>& conclusion() const { return conclusion_; }
    bool hasParameters() const { return model_.parameterCount() > 0; }

    // The radius and its witness (meaningful only with parameters).
    RobustnessRadius radius() const;
    // The least d at which the participant is in the conclusion at some vector of B(d) that the
    // search finds (0 when it is in today's conclusion); absent when none is found in the whole
    // box (dominated, infeasible, or beaten everywhere). The d is never below the least d at
    // which the participant can beat every rival one at a time, and a vector of B(d) where the
    // exact evaluation concludes it is always found: `reachWitness` gives it.
    std::optional<long long> reach(int participant, WeightVector* reachWitness = nullptr) const;

    // The largest move any parameter has within its range: B(widest()) is the whole box.
    long long widest() const;

  private:
    struct Totals; // linear estimates of every participant's total at one weight vector
    double tolerance() const;
    long long lowAt(int parameter, long long d) const;
    long long highAt(int parameter, long long d) const;
    // The vector of B(d) that makes `a` minus `b` smallest.
    WeightVector worstCorner(int a, int b, long long d) const;
    long double estimate(int participant, const WeightVector& weights) const;
    bool changesAt(long long d, WeightVector& witness) const;
    bool pairwiseBeatable(int participant, long long d) const;
    bool entersAt(int participant, long long d, WeightVector& found) const;
    long double worstMargin(int participant, const WeightVector& weights) const;
    void climb(int participant, long long d, WeightVector& weights) const;

    WeightModel model_;
    std::vector<int> conclusion_;
    double tolerance_ = 0;
};

} // namespace kestrova
