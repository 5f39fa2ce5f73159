#pragma once
// Named weight sets of a task: experts (who judge the criteria and may be combined into a group)
// and what-if scenarios. A set names its criteria and weighted rules, so it survives reordering:
// an entry whose criterion or rule is gone is passed over, a criterion or rule the set does not
// name keeps the task's current weight.
//
// A set's criteria weights come from its own comparison matrix (the judgements of the
// comparison window, computed by the same steps as "&Вычислить веса") or are typed whole 0-100;
// its weighted-rule weights are typed. Evaluating a set is the real evaluation of a copy of the
// task with the set's whole weights written in, in the mode the task's flags hold. The group of
// the included experts, the agreement of their rankings and each alternative's places over all
// sets are computed from those evaluations. Nothing here changes the caller's task; texts are
// Windows-1251.

#include "model/base/status.h"
#include "model/base/task.h"
#include "model/evaluation/cell_index.h"
#include "model/evaluation/weights.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

enum class WeightSetKind { Expert, Scenario };

// "эксперт" or "сценарий"; kindOfText reads them back (nullopt for any other text).
std::string kindText(WeightSetKind kind);
std::optional<WeightSetKind> kindOfText(std::string_view text);

inline constexpr int minImportance = 1;
inline constexpr int maxImportance = 100;

// One judgement of a set's comparison matrix: how much criterion `first` is preferred over
// criterion `second`, in the comparison window's texts ("1" to "9", "1/2" to "1/9").
struct PairJudgement {
    std::string first;
    std::string second;
    std::string text;
};

// A whole weight 0-100 typed for the criterion or the rule named `name`.
struct NamedWeight {
    std::string name;
    int weight = 0;
};

struct WeightSet {
    std::string name;
    WeightSetKind kind = WeightSetKind::Expert;
    int importance = 1;   // 1..100, the expert's share in the group
    bool included = true; // "учитывать": the expert is taken into the group
    std::vector<PairJudgement> judgements;    // the set's own matrix; empty: typed weights
    std::vector<NamedWeight> criteriaWeights; // typed; ignored when the set has a matrix
    std::vector<NamedWeight> ruleWeights;     // typed weighted-rule weights
    bool hasMatrix() const { return !judgements.empty(); }
};

// A whole number low..high written in `text` (an importance, a weight); nullopt otherwise.
std::optional<int> wholeNumberIn(std::string_view text, int low, int high);

// Whether `text` is one of the comparison window's judgements: "1" to "9", "1/2" to "1/9".
bool isJudgementText(std::string_view text);

// The preference text of the mirror cell: "3" <-> "1/3", "1" stays "1".
std::string reciprocalJudgement(std::string_view text);

// The set's judgement of criterion `first` over `second`, from either direction ("3" over one
// way is "1/3" the other); empty when the set does not judge that pair.
std::string judgementOf(const WeightSet& set, const std::string& first, const std::string& second);

// The names of the criteria-table rows 1, 2, ...
std::vector<std::string> criteriaNames(const Task& task);

// The set's judgements of the criteria `names` (in criteria-table order) pair by pair: for i < j
// (from 0) the judgement of names[i] over names[j], row by row, empty where the set has none.
std::vector<std::string> pairJudgements(const WeightSet& set,
                                        const std::vector<std::string>& names);

// A weighted rule of the task, in the order of its report number.
struct WeightedRule {
    int number = 0;    // the report's rule number (its place among the rules table's names)
    int ruleIndex = 0; // its place in ruleList
    std::string name;
    int weight = 0;
};
std::vector<WeightedRule> weightedRules(const Task& task);

// The whole weights a set evaluates with, resolved against a task.
struct SetWeights {
    // Incomplete ("Матрица эксперта «имя» заполнена не полностью") when the set's matrix misses a
    // pair of the task's criteria or holds a text that is not a judgement.
    Status status;
    // Per criteria-table row k at [k - 1]; nullopt where the table's own weight is kept because
    // it is not a whole number (the evaluation then answers as it would for the task).
    std::vector<std::optional<int>> criteria;
    std::vector<int> rules;                 // per weighted rule, in weightedRules order
    std::optional<ComparisonValues> matrix; // the set's matrix as numbers, when it has one
    std::optional<double> ratio;            // the matrix's consistency ratio, 3..10 criteria
    std::string ratioText;                  // two decimals after a point, or empty
    std::vector<double> priorities;         // the matrix's w_i before rounding
};

SetWeights resolveWeights(const Task& task, const WeightSet& set);

// A set's evaluation: the ranking of the participants (the same alternatives for every set).
struct SetRanking {
    Status status; // as the evaluation of the task with these weights would fail
    // Per alternatives-table row: its place in the ranking from 1, 0 outside it (Pareto set).
    std::vector<int> places;
    // Per alternatives-table row: its total, nullopt outside the ranking.
    std::vector<std::optional<double>> totals;
    // The alternatives-table numbers of the conclusion, in the order the report names them.
    std::vector<int> rational;
};

// The evaluations of many sets of weights on one task. The task is copied once, checked and its
// Pareto set built once (no weight changes them); each evaluation writes the weights into that
// copy and aggregates and ranks it with the evaluation's own functions, so a set's ranking is
// exactly what the evaluation of a task copy with those weights gives.
class SetEvaluator {
  public:
    SetEvaluator(const Task& task, bool paretoOn);
    SetEvaluator(const SetEvaluator&) = delete;
    SetEvaluator& operator=(const SetEvaluator&) = delete;

    SetRanking evaluate(const SetWeights& weights);

  private:
    void writeWeights(const SetWeights& weights);
    SetRanking rankingOfResults() const;

    Task task_;
    CellIndex index_;
    bool paretoOn_ = true;
    bool paretoBuilt_ = false;
    std::vector<Rule*> weightedRules_;      // the copy's weighted rules, in weightedRules order
    std::vector<std::string> tableWeights_; // the task's own weight texts, per criteria row
};

enum class Aggregation { Geometric, Arithmetic };
std::string aggregationName(Aggregation aggregation); // "geometric" / "arithmetic"
// "среднее геометрическое оценок" / "среднее арифметическое весов"
std::string aggregationText(Aggregation aggregation);

// The judgements of several complete matrices of the same criteria combined cell by cell:
// a_ij = exp(sum of share_e * ln a^e_ij). `shares` sum to 1.
ComparisonValues geometricMeanMatrix(const std::vector<const ComparisonValues*>& matrices,
                                     const std::vector<double>& shares);

// The group of the included experts, each counted by its importance's share.
struct GroupWeights {
    Aggregation aggregation = Aggregation::Geometric;
    std::vector<int> experts;   // indices of the included experts among the sets
    std::vector<double> shares; // their importances normalised to sum 1
    SetWeights weights;         // the group's whole weights (matrix and ratio when geometric)
};

// The group of `sets` (resolved in `weights`): the geometric mean of the judgements when
// `preferred` is geometric and every included expert has a matrix, else the share-weighted mean
// of the whole weights, rounded half to even; rule weights always by that mean. nullopt when
// no expert is included.
std::optional<GroupWeights> groupWeights(const std::vector<WeightSet>& sets,
                                         const std::vector<SetWeights>& weights,
                                         Aggregation preferred);

// How far the rankings agree. Rankings give equal totals the mean of their ranks.
// Kendall's W of several rankings (totals per participant, higher is better), with the tie
// correction; nullopt for fewer than two rankings or when it is undefined.
std::optional<double> kendallW(const std::vector<std::vector<double>>& totals);
// Kendall's tau-b of two rankings; nullopt when undefined (all tied in one of them).
std::optional<double> kendallTauB(const std::vector<double>& a, const std::vector<double>& b);

struct ExpertAgreement {
    int set = 0;                // index among the sets
    std::optional<double> tau;  // tau-b against the group's ranking
    int differingCriterion = 0; // criteria-table row where its weight differs most (0: none)
};

struct AlternativePlaces {
    int rationalIn = 0; // sets whose conclusion names it
    int bestPlace = 0;  // 0 when it takes part in no ranking
    int worstPlace = 0;
};

// Every set compared on one task in the mode its flags hold.
struct WeightSetsComparison {
    Status status; // the first set (or the group) that cannot be evaluated, as the evaluation says
    std::vector<SetWeights> weights; // per set
    std::vector<SetRanking> rankings;
    std::optional<GroupWeights> group;
    std::optional<SetRanking> groupRanking;
    Aggregation aggregation = Aggregation::Geometric; // the one used (or preferred, without group)
    std::optional<double> kendallW;                   // over the included experts
    std::vector<ExpertAgreement> experts;             // per included expert
    std::vector<AlternativePlaces> alternatives;      // per alternatives-table row, over the sets
};

WeightSetsComparison compareWeightSets(const Task& task, const std::vector<WeightSet>& sets,
                                       bool paretoOn, Aggregation preferred);

// "Матрица эксперта «%1» заполнена не полностью" and "Нет учитываемых экспертов".
std::string incompleteMatrixMessage(const std::string& setName);
std::string noIncludedExpertsMessage();

} // namespace kestrova
