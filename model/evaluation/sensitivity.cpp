/*
 * Answers sensitivity questions on top of the weight model, which holds the participants,
 * parameters and exact totals. For one parameter, modelOf turns each participant's total into a
 * line in that weight; pointAt reads the conclusion at a whole weight from the lines and falls
 * back to exact totals where leaders are near; segments and bisect split the range into runs with
 * one conclusion each. stability, stabilityTable and summary build on segments; ranking evaluates
 * exactly for a trial weight, and lines only feeds the chart.
 */
#include "model/evaluation/sensitivity.h"

#include "model/base/codepage.h"
#include "model/base/text.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kestrova {

namespace {

// Appends whole weights lo..hi with `conclusion`, merging into the last segment when it ends at lo
// - 1 with the same conclusion, so neighbouring segments always differ: last [0,10] {2} plus
// (11,11,{2}) gives [0,11] {2}.
void addRun(std::vector<SensitivitySegment>& out, long long lo, long long hi,
            const std::vector<int>& conclusion) {
    if (!out.empty() && out.back().hi + 1 == lo && out.back().conclusion == conclusion)
        out.back().hi = hi;
    else
        out.push_back({lo, hi, conclusion});
}

} // namespace

// One parameter's totals as lines: participant i's total at x is about intercept[i] + slope[i] x.
struct SensitivityAnalysis::Model {
    int parameter = 0;
    std::vector<long double> intercept;
    std::vector<long double> slope;
    double tolerance = 0; // below it, totals count as near and are evaluated exactly
    bool flat = true;     // the parameter moves no participant's total
};

// The conclusion at one whole weight; `alone` is the class of twins (participants with the same
// cells and credits, whose totals are always equal) that leads by more than the tolerance (-1
// when none does).
struct SensitivityAnalysis::Point {
    std::vector<int> conclusion;
    int alone = -1;
};

// `out` is reset first, so nothing of an earlier analysis remains before the model is built.
Status SensitivityAnalysis::analyse(const Task& source, bool paretoOn, SensitivityAnalysis& out) {
    out = SensitivityAnalysis();
    out.byCriteria_ = source.byCriteria;
    out.byRules_ = source.byRules;
    out.paretoOn_ = paretoOn;
    // The participants, their cell scores and rule outcomes, the parameters and the twins.
    if (Status status = WeightModel::build(source, paretoOn, out.model_); !status.ok())
        return status;
    // The conclusion now, as the report draws it.
    out.conclusion_ = out.model_.conclusionAt(out.model_.currentWeights());
    // NoParameters is tested before NoFeasible, so it wins when both hold; otherwise the outcome
    // stays Ready.
    if (out.model_.parameters().empty())
        out.outcome_ = Outcome::NoParameters;
    else if (out.model_.feasibleParticipants().empty())
        out.outcome_ = Outcome::NoFeasible;
    return Status::success();
}

std::string SensitivityAnalysis::notice() const {
    switch (outcome_) {
    case Outcome::NoParameters:
        return cp("Нет параметров для анализа");
    case Outcome::NoFeasible:
        return cp("Допустимых альтернатив нет");
    case Outcome::Ready:
        break;
    }
    // Ready has no notice.
    return {};
}

std::string SensitivityAnalysis::reason() const {
    if (outcome_ != Outcome::NoParameters) return {};
    return cp("Оценка только по правилам, а среди правил нет ни одного с весом "
              "(«Желательно» или «Нежелательно»): вес правил-ограничений на вывод не влияет.");
}

std::string SensitivityAnalysis::caption() const {
    // With neither flag set this falls through to the rules caption.
    if (byCriteria_ && byRules_) return cp("Анализ чувствительности: по критериям и по правилам");
    if (byCriteria_) return cp("Анализ чувствительности: по критериям");
    return cp("Анализ чувствительности: по правилам");
}

std::string SensitivityAnalysis::paretoNote() {
    return cp("Альтернативы, не вошедшие в парето-оптимальное множество, в анализе не участвуют");
}

int SensitivityAnalysis::findParameter(SensitivityParameter::Kind kind, int number) const {
    return model_.findParameter(kind, number);
}

// Each line passes through the participant's current total at the current weight: total 50, slope
// 0.3, weight 40 gives intercept 38. `flat` stays true only when every slope is zero.
SensitivityAnalysis::Model SensitivityAnalysis::modelOf(int parameter) const {
    const long double weight = parameters()[parameter].weight;
    WeightModel::Axis axis = model_.axis(parameter);
    Model model;
    model.parameter = parameter;
    for (int i = 0; i < model_.participantCount(); ++i) {
        const long double slope = axis.coefficients[i];
        model.intercept.push_back(participants()[i].total - slope * weight);
        if (slope != 0) model.flat = false;
    }
    model.slope = std::move(axis.coefficients);
    model.tolerance = axis.tolerance;
    return model;
}

// Without feasible participants the point has an empty conclusion and no lone leader.
SensitivityAnalysis::Point SensitivityAnalysis::pointAt(const Model& model,
                                                        long long weight) const {
    Point point;
    const std::vector<int>& feasible = model_.feasibleParticipants();
    if (feasible.empty()) return point;
    const long double x = weight;
    const auto line = [&](int i) { return model.intercept[i] + model.slope[i] * x; };
    long double best = -std::numeric_limits<long double>::infinity();
    // Only feasible participants count; broken-constraint participants never enter the conclusion.
    for (int i : feasible)
        best = std::max(best, line(i));
    std::vector<int> near;
    // The leader itself passes this test, so `near` is never empty here.
    for (int i : feasible)
        if (line(i) >= best - model.tolerance) near.push_back(i);
    const int twins = model_.twinClass(near.front());
    // Twins have equal totals at every weight, so when all near participants are one twin class
    // they tie exactly and no evaluation is needed.
    if (std::all_of(near.begin(), near.end(),
                    [&](int i) { return model_.twinClass(i) == twins; })) {
        point.alone = twins;
        point.conclusion = near;
        return point;
    }
    // Near totals: the real evaluation decides.
    point.conclusion = model_.topAmong(near, model_.withWeight(model.parameter, weight));
    return point;
}

std::vector<int> SensitivityAnalysis::conclusionAt(int parameter, long long weight) const {
    return pointAt(modelOf(parameter), weight).conclusion;
}

// Fills (a, b] given the points at both ends (a already filled). When one participant (or one
// class of twins) leads alone at both ends, it leads alone in between, all totals being linear
// in the weight.
void SensitivityAnalysis::bisect(const Model& model, long long a, long long b, const Point& atA,
                                 const Point& atB, std::vector<SensitivitySegment>& out) const {
    // Empty stretch: nothing to fill.
    if (b <= a) return;
    if (atA.alone >= 0 && atA.alone == atB.alone) {
        // The same lone class leading at both ends leads throughout, since every total is linear
        // in the weight; the whole stretch takes b's conclusion.
        addRun(out, a + 1, b, atB.conclusion);
        return;
    }
    if (b == a + 1) {
        // Adjacent weights: b's point is already exact, so it forms its own run.
        addRun(out, b, b, atB.conclusion);
        return;
    }
    // Written as a + (b - a) / 2 to keep the sum from overflowing; the midpoint is evaluated once
    // and shared by both halves, which fill (a, m] and (m, b].
    const long long m = a + (b - a) / 2;
    const Point atM = pointAt(model, m);
    bisect(model, a, m, atA, atM, out);
    bisect(model, m, b, atM, atB, out);
}

std::vector<SensitivitySegment> SensitivityAnalysis::segments(int parameter) const {
    const SensitivityParameter& p = parameters()[parameter];
    const Model model = modelOf(parameter);
    std::vector<SensitivitySegment> out;
    // A flat parameter leaves every total, and so the current conclusion, unchanged over the
    // range.
    if (model_.feasibleParticipants().empty() || model.flat) {
        // No conclusion at any weight, or a weight that moves no total: nothing changes.
        const bool none = model_.feasibleParticipants().empty();
        out.push_back({p.low, p.high, none ? std::vector<int>() : conclusion_});
        return out;
    }
    const Point low = pointAt(model, p.low);
    const Point high = pointAt(model, p.high);
    // bisect fills only (low, high], so the low end is added here first.
    addRun(out, p.low, p.low, low.conclusion);
    bisect(model, p.low, p.high, low, high, out);
    return out;
}

StabilityRow SensitivityAnalysis::stability(int parameter) const {
    const SensitivityParameter& p = parameters()[parameter];
    const std::vector<SensitivitySegment> all = segments(parameter);
    StabilityRow row;
    row.parameter = parameter;
    for (std::size_t k = 0; k < all.size(); ++k) {
        // The current weight always lies in the range, which is widened to hold it, so one segment
        // matches.
        if (p.weight < all[k].lo || p.weight > all[k].hi) continue;
        row.lo = all[k].lo;
        row.hi = all[k].hi;
        if (k > 0) {
            row.below = all[k - 1].conclusion;
            // Going down, the first differing weight is lo - 1: weight 40 in [30,55] gives 11; up
            // gives 55 + 1 - 40 = 16; the margin is the smaller, 11.
            row.margin = p.weight - row.lo + 1;
        }
        if (k + 1 < all.size()) {
            row.above = all[k + 1].conclusion;
            const long long up = row.hi + 1 - p.weight;
            row.margin = row.margin ? std::min(*row.margin, up) : up;
        }
        break;
    }
    return row;
}

std::vector<StabilityRow> SensitivityAnalysis::stabilityTable() const {
    std::vector<StabilityRow> table;
    if (outcome_ == Outcome::NoParameters) return table;
    for (int i = 0; i < model_.parameterCount(); ++i)
        table.push_back(stability(i));
    std::stable_sort(table.begin(), table.end(), [](const StabilityRow& a, const StabilityRow& b) {
        // Rows with a margin come before rows without; two rows without a margin compare equal and
        // keep their order.
        if (!a.margin || !b.margin) return a.margin.has_value() && !b.margin.has_value();
        return *a.margin < *b.margin;
    });
    return table;
}

std::string SensitivityAnalysis::alternativesText(const std::vector<int>& list) const {
    std::string text;
    for (int i : list) {
        const SensitivityParticipant& p = participants()[i];
        if (!text.empty()) text += ", ";
        text += cp("А") + integerText(p.number) + " (" + p.name + ")";
    }
    return text;
}

std::string SensitivityAnalysis::conclusionText(const std::vector<int>& list) const {
    // An empty list when Ready still gets the no-feasible text.
    if (list.empty()) return notice().empty() ? cp("Допустимых альтернатив нет") : notice();
    return cp(list.size() == 1 ? "Рациональная альтернатива: " : "Рациональные альтернативы: ") +
           alternativesText(list);
}

std::string SensitivityAnalysis::summary(const std::vector<StabilityRow>& table) const {
    if (outcome_ != Outcome::Ready) return notice();
    // Rows without a margin sort last, so a first row without one means no weight in any range
    // changes the conclusion.
    if (table.empty() || !table.front().margin)
        return cp("Ни один вес в пределах диапазона не меняет вывод.");
    const StabilityRow& row = table.front();
    const SensitivityParameter& p = parameters()[row.parameter];
    // The nearer change; downwards when both are equally near.
    const bool down = row.below && p.weight - row.lo + 1 == *row.margin;
    const long long at = down ? row.lo - 1 : row.hi + 1;
    const std::vector<int>& then = down ? *row.below : *row.above;
    std::string text = cp("Наиболее чувствителен вес ") + p.label() + " (" + p.name +
                       cp("): при весе ") + integerText(at);
    text += cp(then.size() == 1 ? " рациональной становится альтернатива "
                                : " рациональными становятся альтернативы ");
    text += alternativesText(then) + ".";
    return text;
}

std::vector<RankedTotal> SensitivityAnalysis::ranking(int parameter, long long weight) const {
    // Parameter -1 uses the current weights.
    const WeightVector weights =
        parameter < 0 ? model_.currentWeights() : model_.withWeight(parameter, weight);
    std::vector<RankedTotal> ranked;
    for (int i = 0; i < model_.participantCount(); ++i)
        ranked.push_back({i, model_.total(i, weights), participants()[i].feasible});
    // Stable sort keeps participant order for equal totals; infeasible participants stay in the
    // list, flagged.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedTotal& a, const RankedTotal& b) { return a.total > b.total; });
    return ranked;
}

std::vector<TotalLine> SensitivityAnalysis::lines(int parameter) const {
    const Model model = modelOf(parameter);
    std::vector<TotalLine> out;
    for (std::size_t i = 0; i < participants().size(); ++i)
        out.push_back(
            {static_cast<double>(model.intercept[i]), static_cast<double>(model.slope[i])});
    return out;
}

} // namespace kestrova
