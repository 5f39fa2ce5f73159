#pragma once
// Sensitivity analysis of an evaluation: how far each weight can move, all other weights kept,
// before the conclusion changes. The conclusion at a weight x is by definition what a full
// evaluation with that weight gives: the feasible participants whose total equals the highest
// feasible total, in the order the report's conclusion names them. The participants, the
// parameters, the exact totals and the tie rule are the weight model's
// (model/evaluation/weight_model.h), so every answer here is the real evaluation's.
//
// Parameters: when byCriteria, the weight of each criteria-table row ("К<k>"); when byRules,
// the weight of each weighted rule ("П<p>", p the report's rule number). Constraint rules are no
// parameters: feasibility, like the Pareto set, does not depend on any weight. A parameter moves
// over the whole weights 0..100, widened to hold its current weight; weights are independent
// numbers and are never renormalised.
//
// An analysis is a value made once from a task and a Pareto setting; it keeps no reference to
// the task, which it never changes. Every query is then cheap and works on participant indices
// (0..participants().size()-1, in the order of the evaluation's results before ranking).
// Texts are Windows-1251.

#include "model/base/status.h"
#include "model/base/task.h"
#include "model/evaluation/scoring.h"
#include "model/evaluation/weight_model.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// The weights the analysis moves and the alternatives taking part
// (model/evaluation/weight_model.h).
using SensitivityParameter = WeightParameter;
using SensitivityParticipant = WeightParticipant;

// Whole weights lo..hi with the same conclusion (participant indices, possibly empty).
struct SensitivitySegment {
    long long lo = 0;
    long long hi = 0;
    std::vector<int> conclusion;
};

// How stable the conclusion is under one parameter: [lo, hi] is the segment holding the current
// weight; `below` is the conclusion at lo - 1 and `above` at hi + 1 (absent at the range's ends);
// `margin` is the distance from the current weight to the nearest whole weight in range where
// the conclusion differs (absent when no weight in range changes it).
struct StabilityRow {
    int parameter = 0; // index into parameters()
    long long lo = 0;
    long long hi = 0;
    std::optional<long long> margin;
    std::optional<std::vector<int>> below;
    std::optional<std::vector<int>> above;
};

// One participant's place at a trial weight.
struct RankedTotal {
    int participant = 0;
    double total = 0;
    bool feasible = true;
};

// A participant's total against one parameter, as a line for drawing: intercept + slope * x.
// Only the chart uses it; every conclusion and ranking comes from exact evaluation.
struct TotalLine {
    double intercept = 0;
    double slope = 0;
};

class SensitivityAnalysis {
  public:
    enum class Outcome {
        Ready,        // parameters and a conclusion to analyse
        NoParameters, // evaluation by rules only without a weighted rule
        NoFeasible,   // every participant breaks a constraint: there is no conclusion at any weight
    };

    // Analyses an evaluation of `task` in the mode its flags hold, with the Pareto step on or
    // off: the completeness check, the Pareto set and the rule check run on a copy of the task.
    // Fails as the evaluation would (Incomplete with the completeness message, Evaluation).
    static Status analyse(const Task& task, bool paretoOn, SensitivityAnalysis& analysis);

    Outcome outcome() const { return outcome_; }
    // "Нет параметров для анализа" or "Допустимых альтернатив нет"; empty when Ready.
    std::string notice() const;
    // One line saying why there are no parameters; empty otherwise.
    std::string reason() const;
    // "Анализ чувствительности: по критериям" (по правилам; по критериям и по правилам).
    std::string caption() const;

    const std::vector<SensitivityParticipant>& participants() const {
        return model_.participants();
    }
    const std::vector<SensitivityParameter>& parameters() const { return model_.parameters(); }
    // The conclusion at the current weights.
    const std::vector<int>& conclusion() const { return conclusion_; }
    // The parameter "К<number>" or "П<number>", or -1 when the mode has no such parameter.
    int findParameter(SensitivityParameter::Kind kind, int number) const;

    // The conclusion with parameter `parameter` at `weight` (any whole weight, also out of range),
    // in the order the report's conclusion names the alternatives.
    std::vector<int> conclusionAt(int parameter, long long weight) const;
    // The segments of the parameter's range, in ascending order, covering it whole; neighbours
    // differ. Found by halving the range between whole weights where the totals' lines say who
    // leads: where one participant (or twins with the same cells) leads by more than a relative
    // 1e-9 at both ends of a stretch, it leads all along it; elsewhere the stretch is halved down
    // to single weights, and at every weight where another total is that near the leader's the
    // exact totals decide. Cost: about the participants times the number of changes times the
    // logarithm of the range, plus an exact evaluation of the near ones at each near weight.
    std::vector<SensitivitySegment> segments(int parameter) const;
    StabilityRow stability(int parameter) const;
    // Every parameter's row, most sensitive first: ascending margin, rows without a margin last;
    // equal margins keep the order of parameters() (criteria by row, then rules by number).
    std::vector<StabilityRow> stabilityTable() const;
    // One sentence on the table's first row: the most sensitive parameter and what its nearest
    // change gives ("… при весе 29 рациональной становится альтернатива А3 (…)."), or that no
    // weight in range changes the conclusion; the notice when not Ready.
    std::string summary(const std::vector<StabilityRow>& table) const;

    // Every participant's exact total with `parameter` at `weight` (`parameter` -1: the current
    // weights), ranked as the results window ranks them (descending, equal totals in their
    // order). For a slider step: one pass over the participants' cells.
    std::vector<RankedTotal> ranking(int parameter, long long weight) const;
    // Every participant's total against the parameter, as lines (participant order).
    std::vector<TotalLine> lines(int parameter) const;

    // "А2 (Имя), А5 (Имя)"; "-" style absence is the caller's.
    std::string alternativesText(const std::vector<int>& participants) const;
    // "Рациональная альтернатива: А2 (Имя)" / "Рациональные альтернативы: А1 (…), А2 (…)".
    std::string conclusionText(const std::vector<int>& participants) const;
    // The note shown with the Pareto step on.
    static std::string paretoNote();
    bool paretoOn() const { return paretoOn_; }

  private:
    struct Model; // one parameter's lines and tolerance
    struct Point; // the conclusion at one whole weight
    Model modelOf(int parameter) const;
    Point pointAt(const Model& model, long long weight) const;
    void bisect(const Model& model, long long a, long long b, const Point& atA, const Point& atB,
                std::vector<SensitivitySegment>& out) const;

    Outcome outcome_ = Outcome::Ready;
    bool byCriteria_ = false;
    bool byRules_ = false;
    bool paretoOn_ = true;
    WeightModel model_;
    std::vector<int> conclusion_;
};

} // namespace kestrova
