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

#include <cstdint>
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

// Random joint changes of the weights: in each trial every parameter takes a whole weight drawn
// uniformly from [max(lo, w - spread), min(hi, w + spread)], independently of the others, and the
// trial is evaluated exactly.
//
// The generator is SplitMix64 (state += 0x9E3779B97F4A7C15; z = state; z = (z ^ (z >> 30)) *
// 0xBF58476D1CE4E5B9; z = (z ^ (z >> 27)) * 0x94D049BB133111EB; z ^= z >> 31). Trial i (from 0)
// has a stream of its own, starting from state = seed ^ (0xD1B54A32D192ED03 * (i + 1)); the
// parameters draw in parameter order, each n-way draw taking z % n after rejecting
// z >= 2^64 - 2^64 mod n. So the counts are the same for any number of threads.
struct SamplingSettings {
    long long spread = 10;
    long long samples = 10000;
    std::uint64_t seed = 1;
    int threads = 0; // 0: one per core
};

// One alternative's shares of the trials. Places count among the feasible participants: one
// plus the number with a strictly higher exact total, so place 1 is the conclusion.
struct AlternativeShares {
    int number = 0;           // its alternatives-table number
    double rational = 0;      // in the conclusion
    double alone = 0;         // the conclusion's only alternative
    double second = 0;        // place 2
    double third = 0;         // place 3
    double infeasible = 0;    // breaks a constraint
    double outsidePareto = 0; // not in the Pareto set (with the Pareto step on)
};

struct SamplingResult {
    long long samples = 0;
    double unchanged = 0; // the share of trials concluding as today
    // With probability 95 % every share shown (six per alternative and `unchanged`) is within
    // epsilon of its true value: sqrt(ln(2M / 0.05) / (2N)), M the number of shares.
    double epsilon = 0;
    std::vector<AlternativeShares> alternatives; // in alternatives-table order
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

    // The random joint changes (needs parameters).
    SamplingResult sample(const SamplingSettings& settings) const;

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

    struct Counts; // what a run of trials has counted
    void countTrials(const SamplingSettings& settings, long long first, long long end,
                     Counts& counts) const;
    void countTrial(const std::vector<int>& feasible, const std::vector<double>& totals,
                    Counts& counts) const;
    SamplingResult sharesOf(const Counts& counts, long long samples) const;

    WeightModel model_;
    std::vector<int> conclusion_;
    int alternatives_ = 0; // rows of the alternatives table
    double tolerance_ = 0;
};

} // namespace kestrova
