#pragma once
// The weight model: what every analysis of "the same task with other weights" shares (the
// sensitivity analysis, and analyses that move several weights at once or evaluate named weight
// sets). Made once from a task and a Pareto setting, it holds the participants of the
// evaluation with their cells' values and scores, the rule credits that count in their totals,
// their feasibility and the parameters: the weights the mode lets move. Neither feasibility nor
// the Pareto set depends on any weight, so from then on every question is about totals:
// - a participant's exact total at any whole weight vector, summed with the evaluation's own
//   arithmetic (model/evaluation/scoring.h) to the last bit;
// - its linear coefficient per parameter (totals are linear in the weights);
// - the tie rule: totals whose linear estimates lie within a relative `nearTie` of the leader's
//   are decided by the exact totals;
// - the conclusion at a weight vector: the feasible participants with the highest exact total,
//   in the order the report's conclusion names them, which is what the real evaluation of a copy
//   of the task with those weights written in concludes.
// The model keeps no reference to the task, which it never changes. Participants are indices
// 0..participants().size()-1 in the order of the evaluation's results before ranking;
// parameters are indices into parameters(): criteria-table rows by row, then weighted rules by
// their report number. Texts are Windows-1251.

#include "model/base/status.h"
#include "model/base/task.h"
#include "model/evaluation/dense_table.h"
#include "model/evaluation/scoring.h"

#include <string>
#include <vector>

namespace kestrova {

// One weight an analysis can move: when byCriteria, the weight of each criteria-table row that
// holds a whole number; when byRules, the weight of each weighted rule ("Желательно",
// "Нежелательно"). Constraint rules are no parameters. A parameter moves over the whole weights
// 0..100, widened to hold its current weight; weights are independent and never renormalised.
struct WeightParameter {
    enum class Kind { Criterion, Rule };
    Kind kind = Kind::Criterion;
    int number = 0;     // criterion: its criteria-table row k; rule: its report number p (0: none)
    int ruleIndex = -1; // rule: its place in ruleList
    std::string name;   // the criterion's or the rule's name
    long long weight = 0; // the current weight
    long long low = 0;    // the range: 0..100 widened to hold the current weight
    long long high = 100;
    std::string label() const; // "К3", "П2" (Cyrillic letters)
};

// One alternative taking part (an optimal alternative of the Pareto step, or every one).
struct WeightParticipant {
    std::string name;
    int number = 0;       // its alternatives-table number (row + 1); 0 when it has no row
    bool feasible = true; // breaks no constraint rule (at every weight)
    double total = 0;     // its total at the current weights
};

// One whole weight per parameter, in the order of parameters().
using WeightVector = std::vector<long long>;

class WeightModel {
  public:
    // Two totals closer than this share of the participants' magnitudes are decided by the
    // exact totals: equal in exact arithmetic, they may still differ in the last bit.
    static constexpr double nearTie = 1e-9;

    // Builds the model of an evaluation of `task` in the mode its flags hold, with the Pareto
    // step on or off: the completeness check, the Pareto set and the rule check run on a copy
    // of the task. Fails as the evaluation would (Incomplete with the completeness message,
    // Evaluation); the model is then unusable.
    static Status build(const Task& task, bool paretoOn, WeightModel& model);

    const std::vector<WeightParticipant>& participants() const { return participants_; }
    const std::vector<WeightParameter>& parameters() const { return parameters_; }
    int participantCount() const { return static_cast<int>(participants_.size()); }
    int parameterCount() const { return static_cast<int>(parameters_.size()); }
    // The parameter "К<number>" or "П<number>", or -1 when the mode has no such parameter.
    int findParameter(WeightParameter::Kind kind, int number) const;

    // The weights the task holds, and the same with one parameter at `weight`.
    const WeightVector& currentWeights() const { return current_; }
    WeightVector withWeight(int parameter, long long weight) const;

    // The participant's exact total with every parameter at its weight in `weights` (any whole
    // weights, also outside the ranges), as the aggregation sums it.
    double total(int participant, const WeightVector& weights) const;
    // How much the participant's total grows per unit of the parameter's weight.
    long double coefficient(int participant, int parameter) const {
        return coefficients_.at(parameter, rowOf_[participant]);
    }

    // The participants that break no constraint, in participant order.
    const std::vector<int>& feasibleParticipants() const { return feasible_; }
    // Participants of one class have the same cells, scores and credits, so their totals are
    // equal at every weight vector; classes are numbered from 0.
    int twinClass(int participant) const { return twinClass_[participant]; }

    // One parameter moving over its range, the others kept: every participant's coefficient,
    // and the tie rule's tolerance (linear estimates of totals that come nearer than it to the
    // leader's are decided by topAmong()).
    struct Axis {
        std::vector<long double> coefficients; // per participant
        double tolerance = 0;
    };
    Axis axis(int parameter) const;
    // The candidates with the highest exact total at `weights`, in the candidates' order.
    std::vector<int> topAmong(const std::vector<int>& candidates,
                              const WeightVector& weights) const;
    // The conclusion at `weights`: the feasible participants with the highest exact total, in the
    // order the report's conclusion names them (empty when none is feasible).
    std::vector<int> conclusionAt(const WeightVector& weights) const {
        return topAmong(feasible_, weights);
    }

  private:
    // One participant's cell under one criterion, as the aggregation counts it.
    struct Cell {
        bool present = false; // the alternative has a cell under this criterion
        double value = 0;     // its raw value
        double score = 0;     // its normalised score at the current weights
        int firstCredit = 0;  // its rule credits: creditSource_[firstCredit .. endCredit)
        int endCredit = 0;
    };
    struct Sources; // the task copy and its cell index while the model is built
    class Recorder; // what the rule check decides, for the cells that count
    // A rule credit that counts in a total: the row and criterion position of its cell.
    struct RuleCredit {
        int row;
        int position;
        int rule; // its place in ruleList
    };

    void collectParticipants(Sources& sources);
    void collectParameters(const Task& task);
    Status scoreCells(const Sources& sources);
    void recordRuleOutcomes(const Sources& sources);
    void markBroken(const std::vector<int>& brokenRows);
    std::vector<int> creditSources(const Task& task);
    void placeCredits(const std::vector<RuleCredit>& credits, const std::vector<int>& sourceOfRule);
    void findTwins();
    void sumMagnitudesAndTotals();
    long double creditAmount(int credit, const WeightVector& weights) const {
        const int source = creditSource_[credit];
        return source >= 0 ? weights[source] : ruleWeight_[~source];
    }
    inline double cellScore(const Cell& cell, int position, const WeightVector& weights) const;

    std::vector<WeightParticipant> participants_;
    std::vector<WeightParameter> parameters_;
    WeightVector current_;
    std::vector<int> feasible_;
    std::vector<int> twinClass_; // per participant

    std::vector<int> rowOf_; // participant -> its row of cells_
    DenseTable<Cell> cells_; // row (one per distinct alternative) x criterion position
    // Every cell's credits, in the order the rules credit: the parameter whose weight a credit
    // adds, or ~k for rule k of ruleList when it is no parameter (its requirement is none of
    // the four) and adds its own weight ruleWeight_[k].
    std::vector<int> creditSource_;
    std::vector<long long> ruleWeight_;
    std::vector<CriterionScale> scales_; // per criterion position: how its values score
    std::vector<int> scaleParameter_;    // per criterion position: the parameter of its weight
    // Totals are linear in the weights: a criterion's weight scales the scores of its cells (by
    // the score at weight 1 per unit), a weighted rule's weight counts once per credit.
    DenseTable<long double> coefficients_; // parameter x row
    std::vector<double> magnitude_;        // per row: sum of |cell score| at the current weights
};

} // namespace kestrova
