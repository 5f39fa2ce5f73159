#include "model/evaluation/sensitivity.h"

#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/evaluation/cell_index.h"
#include "model/evaluation/evaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace kestrova {

namespace {

// Two totals closer than this share of the participants' magnitudes are decided by exact
// evaluation: equal in exact arithmetic, they may still differ in the last bit at some weights.
constexpr double nearTie = 1e-9;

// Records every credit and broken constraint that counts in a participant's total: the
// aggregation sums, per criterion, the first cell of each alternative.
class Recorder final : public RuleOutcomes {
  public:
    Recorder(const CellIndex& index, const std::vector<int>& slotOfId, int positions)
        : index_(index), slotOfId_(slotOfId), positions_(positions) {}

    void gain(alt& cell, int position, int id, const Rule&, int ruleIndex) override {
        const int slot = counted(cell, position, id);
        if (slot >= 0) credits.push_back({slot * positions_ + position, ruleIndex});
    }
    void broken(alt& cell, int position, int id, const Rule&, int) override {
        const int slot = counted(cell, position, id);
        if (slot >= 0) brokenSlots.push_back(slot);
    }

    struct Credit {
        int cell; // slot * positions + position
        int rule;
    };
    std::vector<Credit> credits; // in the order the evaluation applies them
    std::vector<int> brokenSlots;

  private:
    int counted(const alt& cell, int position, int id) const {
        if (id < 0 || static_cast<std::size_t>(id) >= slotOfId_.size()) return -1;
        if (index_.cell(position, id) != &cell) return -1;
        return slotOfId_[static_cast<std::size_t>(id)];
    }

    const CellIndex& index_;
    const std::vector<int>& slotOfId_;
    int positions_;
};

// The report's rule numbers: a rule's place among the named rows of the rules table.
std::unordered_map<std::string, int> ruleNumbers(const Task& task) {
    std::unordered_map<std::string, int> numbers;
    int count = 0;
    for (int r = 1; r < task.rules.rowCount(); ++r) {
        const std::string& name = task.rules.cell(r, 0);
        if (!name.empty()) numbers.try_emplace(name, ++count);
    }
    return numbers;
}

int alternativeNumber(const Task& task, const std::string& name) {
    for (int i = 0; i < task.alternatives.rowCount(); ++i)
        if (task.alternatives.cell(i, 0) == name) return i + 1;
    return 0;
}

SensitivityParameter withRange(SensitivityParameter parameter) {
    parameter.low = std::min<long long>(0, parameter.weight);
    parameter.high = std::max<long long>(100, parameter.weight);
    return parameter;
}

} // namespace

std::string SensitivityParameter::label() const {
    return cp(kind == Kind::Criterion ? "К" : "П") + integerText(number);
}

// One parameter's totals as lines: participant i's total at x is about intercept[i] + slope[i] x.
struct SensitivityAnalysis::Model {
    int parameter = 0;
    std::vector<long double> intercept;
    std::vector<long double> slope;
    std::vector<int> feasible; // participants that can be concluded
    double tolerance = 0;      // below it, totals count as near and are evaluated exactly
    bool flat = false;         // the parameter moves no participant's total
};

// The conclusion at one whole weight; `alone` is the class of twins (participants with the same
// cells and credits, whose totals are always equal) that leads by more than the tolerance (-1
// when none does).
struct SensitivityAnalysis::Point {
    std::vector<int> conclusion;
    int alone = -1;
};

Status SensitivityAnalysis::analyse(const Task& source, bool paretoOn, SensitivityAnalysis& out) {
    out = SensitivityAnalysis();
    out.byCriteria_ = source.byCriteria;
    out.byRules_ = source.byRules;
    out.paretoOn_ = paretoOn;
    if (Status status = checkCompleteness(source); !status.ok()) return status;

    Task task = source; // the Pareto step writes parList; the caller's task stays as it is
    buildParetoSet(task, paretoOn);
    const CellIndex index(task);
    const int positions = index.criterionCount();
    out.positions_ = positions;

    // Participants in the order of the results before ranking: the reverse of parList.
    std::vector<const par*> optimal;
    for (const par& p : task.parList)
        if (p.optimal) optimal.push_back(&p);
    std::reverse(optimal.begin(), optimal.end());
    std::vector<int> slotOfId;
    for (const par* p : optimal) {
        const int id = index.alternativeId(p->name);
        int slot = -1;
        if (id >= 0) {
            if (static_cast<std::size_t>(id) >= slotOfId.size())
                slotOfId.resize(static_cast<std::size_t>(id) + 1, -1);
            int& known = slotOfId[static_cast<std::size_t>(id)];
            if (known < 0) known = out.slots_++;
            slot = known;
        }
        if (slot < 0) slot = out.slots_++; // a name without cells: a participant of total 0
        out.slotOf_.push_back(slot);
        out.participants_.push_back({p->name, alternativeNumber(task, p->name), true, 0});
    }
    std::vector<int> idOfSlot(static_cast<std::size_t>(out.slots_), -1);
    for (std::size_t id = 0; id < slotOfId.size(); ++id)
        if (slotOfId[id] >= 0)
            idOfSlot[static_cast<std::size_t>(slotOfId[id])] = static_cast<int>(id);

    // Scores as the normalisation gives them, criterion by criterion in list order.
    const std::size_t cellCount =
        static_cast<std::size_t>(out.slots_) * static_cast<std::size_t>(positions);
    out.present_.assign(cellCount, 0);
    out.value_.assign(cellCount, 0);
    out.base_.assign(cellCount, 0);
    out.scales_.assign(static_cast<std::size_t>(positions), CriterionScale());
    for (int p = 0; p < positions; ++p) {
        CriterionScale& scale = out.scales_[static_cast<std::size_t>(p)];
        if (source.byCriteria)
            if (Status status = criterionScale(task, index.criterionAt(p), scale); !status.ok())
                return status;
        for (int s = 0; s < out.slots_; ++s) {
            const alt* cell = index.cell(p, idOfSlot[static_cast<std::size_t>(s)]);
            if (!cell) continue;
            const std::size_t at =
                static_cast<std::size_t>(s) * static_cast<std::size_t>(positions) +
                static_cast<std::size_t>(p);
            out.present_[at] = 1;
            out.value_[at] = cell->value;
            if (scale.kind != CriterionScale::Kind::None)
                out.base_[at] = scale.score(cell->value, static_cast<long double>(scale.weight));
        }
    }

    // Rule credits and broken constraints, in the evaluation's order.
    for (const Rule& rule : task.ruleList)
        out.ruleWeight_.push_back(rule.weight);
    Recorder recorder(index, slotOfId, positions);
    if (source.byRules) walkRuleOutcomes(task.ruleList, index, recorder);
    for (int slot : recorder.brokenSlots)
        for (std::size_t i = 0; i < out.participants_.size(); ++i)
            if (out.slotOf_[i] == slot) out.participants_[i].feasible = false;
    // Credits grouped by cell, keeping their order within a cell (a counting sort).
    out.creditBegin_.assign(cellCount + 1, 0);
    for (const Recorder::Credit& c : recorder.credits)
        ++out.creditBegin_[static_cast<std::size_t>(c.cell) + 1];
    for (std::size_t i = 1; i <= cellCount; ++i)
        out.creditBegin_[i] += out.creditBegin_[i - 1];
    out.creditRule_.assign(recorder.credits.size(), 0);
    {
        std::vector<int> next(out.creditBegin_.begin(), out.creditBegin_.end() - 1);
        for (const Recorder::Credit& c : recorder.credits)
            out.creditRule_[static_cast<std::size_t>(next[static_cast<std::size_t>(c.cell)]++)] =
                c.rule;
    }
    out.ruleCredits_.assign(out.ruleWeight_.size() * static_cast<std::size_t>(out.slots_), 0);
    for (const Recorder::Credit& c : recorder.credits)
        ++out.ruleCredits_[static_cast<std::size_t>(c.rule) * static_cast<std::size_t>(out.slots_) +
                           static_cast<std::size_t>(c.cell / positions)];

    // Current totals, and the magnitudes behind them.
    out.absSum_.assign(static_cast<std::size_t>(out.slots_), 0);
    for (int s = 0; s < out.slots_; ++s) {
        double sum = 0;
        for (int p = 0; p < positions; ++p) {
            const std::size_t at =
                static_cast<std::size_t>(s) * static_cast<std::size_t>(positions) +
                static_cast<std::size_t>(p);
            double score = out.base_[at];
            for (int k = out.creditBegin_[at]; k < out.creditBegin_[at + 1]; ++k)
                score = addToScore(score, out.ruleWeight_[static_cast<std::size_t>(
                                              out.creditRule_[static_cast<std::size_t>(k)])]);
            sum += std::fabs(score);
        }
        out.absSum_[static_cast<std::size_t>(s)] = sum;
    }

    // Parameters: criteria rows by row, then weighted rules by their number.
    if (source.byCriteria)
        for (int k = 1; k < task.criteria.rowCount(); ++k) {
            const auto weight = parseInteger(task.criteria.cell(k, critWeightCol));
            if (!weight) continue; // a row no criterion reads: it weighs nothing
            SensitivityParameter parameter;
            parameter.number = k;
            parameter.name = task.criteria.cell(k, critNameCol);
            parameter.weight = *weight;
            out.parameters_.push_back(withRange(parameter));
        }
    if (source.byRules) {
        const auto numbers = ruleNumbers(task);
        std::vector<SensitivityParameter> rules;
        int i = 0;
        for (const Rule& rule : task.ruleList) {
            const int ruleIndex = i++;
            if (!isWeightedRequirement(rule.requirement)) continue;
            SensitivityParameter parameter;
            parameter.kind = SensitivityParameter::Kind::Rule;
            const auto number = numbers.find(rule.name);
            parameter.number = number == numbers.end() ? 0 : number->second;
            parameter.ruleIndex = ruleIndex;
            parameter.name = rule.name;
            parameter.weight = rule.weight;
            rules.push_back(withRange(parameter));
        }
        std::stable_sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) {
            return (a.number == 0 ? std::numeric_limits<int>::max() : a.number) <
                   (b.number == 0 ? std::numeric_limits<int>::max() : b.number);
        });
        out.parameters_.insert(out.parameters_.end(), rules.begin(), rules.end());
    }

    // Twins: participants whose cells, scores and credits are the same have equal totals at
    // every weight, so a tie between them never needs a whole weight evaluated on its own.
    std::unordered_map<std::string, int> classes;
    std::vector<int> classOfSlot;
    for (int slot = 0; slot < out.slots_; ++slot) {
        std::string key;
        const auto put = [&key](const auto& v) {
            key.append(reinterpret_cast<const char*>(&v), sizeof v);
        };
        for (int p = 0; p < positions; ++p) {
            const std::size_t at =
                static_cast<std::size_t>(slot) * static_cast<std::size_t>(positions) +
                static_cast<std::size_t>(p);
            put(out.present_[at]);
            put(out.value_[at]);
            put(out.base_[at]);
            for (int k = out.creditBegin_[at]; k < out.creditBegin_[at + 1]; ++k)
                put(out.creditRule_[static_cast<std::size_t>(k)]);
            put(-1);
        }
        classOfSlot.push_back(
            classes.try_emplace(key, static_cast<int>(classes.size())).first->second);
    }
    for (std::size_t i = 0; i < out.participants_.size(); ++i) {
        out.twinClass_.push_back(classOfSlot[static_cast<std::size_t>(out.slotOf_[i])]);
        out.participants_[i].total = out.exactTotal(static_cast<int>(i), -1, 0);
    }
    // The conclusion as the report draws it: the feasible participants with the highest total.
    bool any = false;
    double best = 0;
    for (const SensitivityParticipant& p : out.participants_)
        if (p.feasible && (!any || p.total > best)) {
            best = p.total;
            any = true;
        }
    for (std::size_t i = 0; i < out.participants_.size(); ++i)
        if (out.participants_[i].feasible && out.participants_[i].total == best)
            out.conclusion_.push_back(static_cast<int>(i));

    if (out.parameters_.empty())
        out.outcome_ = Outcome::NoParameters;
    else if (!any)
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
    return {};
}

std::string SensitivityAnalysis::reason() const {
    if (outcome_ != Outcome::NoParameters) return {};
    return cp("Оценка только по правилам, а среди правил нет ни одного с весом "
              "(«Желательно» или «Нежелательно»): вес правил-ограничений на вывод не влияет.");
}

std::string SensitivityAnalysis::caption() const {
    if (byCriteria_ && byRules_) return cp("Анализ чувствительности: по критериям и по правилам");
    if (byCriteria_) return cp("Анализ чувствительности: по критериям");
    return cp("Анализ чувствительности: по правилам");
}

std::string SensitivityAnalysis::paretoNote() {
    return cp("Альтернативы, не вошедшие в парето-оптимальное множество, в анализе не участвуют");
}

int SensitivityAnalysis::findParameter(SensitivityParameter::Kind kind, int number) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].kind == kind && parameters_[i].number == number)
            return static_cast<int>(i);
    return -1;
}

// The participant's total as the aggregation sums it, with `parameter` at `weight` (-1: the
// current weights): each cell's normalised score plus its rule credits in order, summed over
// the criteria in list order.
double SensitivityAnalysis::exactTotal(int participant, int parameter, long long weight) const {
    int row = -1;  // the criteria row whose weight is `weight`
    int rule = -1; // the rule whose weight is `weight`
    if (parameter >= 0) {
        const SensitivityParameter& p = parameters_[static_cast<std::size_t>(parameter)];
        if (p.kind == SensitivityParameter::Kind::Criterion)
            row = p.number;
        else
            rule = p.ruleIndex;
    }
    const long double x = static_cast<long double>(weight);
    const std::size_t first =
        static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(participant)]) *
        static_cast<std::size_t>(positions_);
    double total = 0;
    for (int p = 0; p < positions_; ++p) {
        const std::size_t at = first + static_cast<std::size_t>(p);
        if (!present_[at]) continue;
        const CriterionScale& scale = scales_[static_cast<std::size_t>(p)];
        double score = scale.kind != CriterionScale::Kind::None && scale.weightRow == row
                           ? scale.score(value_[at], x)
                           : base_[at];
        for (int k = creditBegin_[at]; k < creditBegin_[at + 1]; ++k) {
            const int r = creditRule_[static_cast<std::size_t>(k)];
            score = addToScore(
                score,
                r == rule ? x : static_cast<long double>(ruleWeight_[static_cast<std::size_t>(r)]));
        }
        total = addToScore(total, score);
    }
    return total;
}

SensitivityAnalysis::Model SensitivityAnalysis::modelOf(int parameter) const {
    const SensitivityParameter& p = parameters_[static_cast<std::size_t>(parameter)];
    Model model;
    model.parameter = parameter;
    const std::size_t n = participants_.size();
    model.slope.assign(n, 0);
    model.intercept.assign(n, 0);
    if (p.kind == SensitivityParameter::Kind::Criterion) {
        std::vector<int> affected;
        for (int q = 0; q < positions_; ++q) {
            const CriterionScale& scale = scales_[static_cast<std::size_t>(q)];
            if (scale.kind != CriterionScale::Kind::None && scale.weightRow == p.number)
                affected.push_back(q);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t first =
                static_cast<std::size_t>(slotOf_[i]) * static_cast<std::size_t>(positions_);
            long double slope = 0;
            for (int q : affected) {
                const std::size_t at = first + static_cast<std::size_t>(q);
                if (present_[at])
                    slope += scales_[static_cast<std::size_t>(q)].score(value_[at], 1);
            }
            model.slope[i] = slope;
        }
    } else {
        const std::size_t row =
            static_cast<std::size_t>(p.ruleIndex) * static_cast<std::size_t>(slots_);
        for (std::size_t i = 0; i < n; ++i)
            model.slope[i] = ruleCredits_[row + static_cast<std::size_t>(slotOf_[i])];
    }
    const long double reach =
        static_cast<long double>(std::max(p.weight - p.low, p.high - p.weight)) + 1;
    long double magnitude = 1;
    model.flat = true;
    for (std::size_t i = 0; i < n; ++i) {
        model.intercept[i] =
            participants_[i].total - model.slope[i] * static_cast<long double>(p.weight);
        magnitude = std::max(magnitude, absSum_[static_cast<std::size_t>(slotOf_[i])] +
                                            std::fabs(model.slope[i]) * reach);
        if (model.slope[i] != 0) model.flat = false;
        if (participants_[i].feasible) model.feasible.push_back(static_cast<int>(i));
    }
    model.tolerance = static_cast<double>(nearTie * magnitude);
    return model;
}

SensitivityAnalysis::Point SensitivityAnalysis::pointAt(const Model& model,
                                                        long long weight) const {
    Point point;
    if (model.feasible.empty()) return point;
    const long double x = static_cast<long double>(weight);
    long double best = -std::numeric_limits<long double>::infinity();
    for (int i : model.feasible)
        best = std::max(best, model.intercept[static_cast<std::size_t>(i)] +
                                  model.slope[static_cast<std::size_t>(i)] * x);
    std::vector<int> near;
    for (int i : model.feasible)
        if (model.intercept[static_cast<std::size_t>(i)] +
                model.slope[static_cast<std::size_t>(i)] * x >=
            best - model.tolerance)
            near.push_back(i);
    const int twins = twinClass_[static_cast<std::size_t>(near.front())];
    if (std::all_of(near.begin(), near.end(),
                    [&](int i) { return twinClass_[static_cast<std::size_t>(i)] == twins; })) {
        point.alone = twins;
        point.conclusion = near;
        return point;
    }
    // Near totals: the real evaluation decides.
    std::vector<double> totals;
    double top = -std::numeric_limits<double>::infinity();
    for (int i : near) {
        totals.push_back(exactTotal(i, model.parameter, weight));
        top = std::max(top, totals.back());
    }
    for (std::size_t k = 0; k < near.size(); ++k)
        if (totals[k] == top) point.conclusion.push_back(near[k]);
    return point;
}

std::vector<int> SensitivityAnalysis::conclusionAt(int parameter, long long weight) const {
    return pointAt(modelOf(parameter), weight).conclusion;
}

void SensitivityAnalysis::addRun(std::vector<SensitivitySegment>& out, long long lo, long long hi,
                                 const std::vector<int>& conclusion) const {
    if (!out.empty() && out.back().hi + 1 == lo && out.back().conclusion == conclusion)
        out.back().hi = hi;
    else
        out.push_back({lo, hi, conclusion});
}

// Fills (a, b] given the points at both ends (a already filled). When one participant (or one
// class of twins) leads alone at both ends, it leads alone in between, all totals being linear
// in the weight.
void SensitivityAnalysis::bisect(const Model& model, long long a, long long b, const Point& atA,
                                 const Point& atB, std::vector<SensitivitySegment>& out) const {
    if (b <= a) return;
    if (atA.alone >= 0 && atA.alone == atB.alone) {
        addRun(out, a + 1, b, atB.conclusion);
        return;
    }
    if (b == a + 1) {
        addRun(out, b, b, atB.conclusion);
        return;
    }
    const long long m = a + (b - a) / 2;
    const Point atM = pointAt(model, m);
    bisect(model, a, m, atA, atM, out);
    bisect(model, m, b, atM, atB, out);
}

std::vector<SensitivitySegment> SensitivityAnalysis::segments(int parameter) const {
    const SensitivityParameter& p = parameters_[static_cast<std::size_t>(parameter)];
    const Model model = modelOf(parameter);
    std::vector<SensitivitySegment> out;
    if (model.feasible.empty() || model.flat) {
        // No conclusion at any weight, or a weight that moves no total: nothing changes.
        out.push_back({p.low, p.high, model.feasible.empty() ? std::vector<int>() : conclusion_});
        return out;
    }
    const Point low = pointAt(model, p.low);
    const Point high = pointAt(model, p.high);
    addRun(out, p.low, p.low, low.conclusion);
    bisect(model, p.low, p.high, low, high, out);
    return out;
}

StabilityRow SensitivityAnalysis::stability(int parameter) const {
    const SensitivityParameter& p = parameters_[static_cast<std::size_t>(parameter)];
    const std::vector<SensitivitySegment> all = segments(parameter);
    StabilityRow row;
    row.parameter = parameter;
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (p.weight < all[k].lo || p.weight > all[k].hi) continue;
        row.lo = all[k].lo;
        row.hi = all[k].hi;
        if (k > 0) {
            row.below = all[k - 1].conclusion;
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
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        table.push_back(stability(static_cast<int>(i)));
    std::stable_sort(table.begin(), table.end(), [](const StabilityRow& a, const StabilityRow& b) {
        if (!a.margin || !b.margin) return a.margin.has_value() && !b.margin.has_value();
        return *a.margin < *b.margin;
    });
    return table;
}

std::string SensitivityAnalysis::alternativesText(const std::vector<int>& list) const {
    std::string text;
    for (int i : list) {
        const SensitivityParticipant& p = participants_[static_cast<std::size_t>(i)];
        if (!text.empty()) text += ", ";
        text += cp("А") + integerText(p.number) + " (" + p.name + ")";
    }
    return text;
}

std::string SensitivityAnalysis::conclusionText(const std::vector<int>& list) const {
    if (list.empty()) return notice().empty() ? cp("Допустимых альтернатив нет") : notice();
    return cp(list.size() == 1 ? "Рациональная альтернатива: " : "Рациональные альтернативы: ") +
           alternativesText(list);
}

std::string SensitivityAnalysis::summary(const std::vector<StabilityRow>& table) const {
    if (outcome_ != Outcome::Ready) return notice();
    if (table.empty() || !table.front().margin)
        return cp("Ни один вес в пределах диапазона не меняет вывод.");
    const StabilityRow& row = table.front();
    const SensitivityParameter& p = parameters_[static_cast<std::size_t>(row.parameter)];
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
    std::vector<RankedTotal> ranked;
    for (std::size_t i = 0; i < participants_.size(); ++i)
        ranked.push_back({static_cast<int>(i), exactTotal(static_cast<int>(i), parameter, weight),
                          participants_[i].feasible});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedTotal& a, const RankedTotal& b) { return a.total > b.total; });
    return ranked;
}

std::vector<TotalLine> SensitivityAnalysis::lines(int parameter) const {
    const Model model = modelOf(parameter);
    std::vector<TotalLine> out;
    for (std::size_t i = 0; i < participants_.size(); ++i)
        out.push_back(
            {static_cast<double>(model.intercept[i]), static_cast<double>(model.slope[i])});
    return out;
}

} // namespace kestrova
