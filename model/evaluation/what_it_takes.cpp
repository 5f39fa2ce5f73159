/*
 * Finds what an alternative that the conclusion does not name as rational would need in order to
 * become rational. whatItTakes evaluates the task once in its own mode and once without the Pareto
 * filter. It then gathers the gap to the best rival, the alternatives that dominate this one, the
 * rules it breaks, the nearest value of each of its cells and the nearest weight of each
 * sensitivity parameter. Every candidate cell value is checked through CellProbe by a full
 * evaluation of a task copy, so the breakpoint search only picks which values to try.
 */
#include "model/evaluation/what_it_takes.h"

#include "model/base/codepage.h"
#include "model/evaluation/cell_index.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/sensitivity.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

// What one evaluation of a task copy says about the alternative.
struct Trial {
    bool taking = false;            // among the results (optimal) and feasible
    double total = 0;               // its total when among the results
    std::optional<double> rivalTop; // the best feasible total of the others
    // Ties count: a total equal to the best rival's is rational, and when no feasible rival
    // exists, any taking result is rational.
    bool rational() const { return taking && (!rivalTop || total >= *rivalTop); }
};

Trial evaluate(Task task, bool paretoOn, const std::string& name) {
    Trial trial;
    ResultsView view;
    // A failed evaluation leaves the trial not taking, which every caller reads as not rational.
    if (!runEvaluation(task, paretoOn, view).ok()) return trial;
    for (const res& r : task.resList) {
        if (r.name == name) {
            trial.taking = r.feasible;
            trial.total = r.total;
        } else if (r.feasible && (!trial.rivalTop || r.total > *trial.rivalTop)) {
            trial.rivalTop = r.total;
        }
    }
    return trial;
}

// Evaluations of copies of the task with the alternative's cell under one criterion changed.
class CellProbe {
  public:
    // The probe holds a reference to the task, so it must not outlive it. It keeps the criterion
    // by name so that it can find the cell again in each copy.
    CellProbe(const Task& task, bool paretoOn, const crit& criterion, const std::string& name)
        : task_(task), paretoOn_(paretoOn), criterion_(criterion.name), name_(name) {}

    Trial at(double value) const {
        Task copy = task_;
        findCell(*findCriterion(copy, criterion_), name_)->value = value;
        return evaluate(std::move(copy), paretoOn_, name_);
    }

  private:
    const Task& task_;
    bool paretoOn_;
    std::string criterion_;
    std::string name_;
};

// A grid of values a cell can hold: numeric to 5 decimals, graphical whole.
struct Grid {
    double step;
    double snap(double v) const { return step == 1 ? std::round(v) : std::round(v * 1e5) / 1e5; }
    double next(double v, double direction) const { return snap(v + direction * step); }
};

// The nearest grid value to `target` inside the open gap (a, b) and within [from, to] of it.
std::optional<double> gridValueIn(const Grid& grid, double a, double b, double from, double to,
                                  double target) {
    from = std::max(from, a);
    to = std::min(to, b);
    // Example with step 1, gap (2, 3), from 2.4 and target 10: the clamp gives 3, which touches b,
    // so one step down gives 2, which touches a, and no whole value lies inside. The result is
    // checked against the open gap only; confirm then tests it by evaluation.
    double v = grid.snap(std::clamp(target, from, to));
    if (v <= a || v < from) v = grid.next(v, 1);
    if (v >= b || v > to) v = grid.next(v, -1);
    if (v <= a || v >= b) return std::nullopt;
    return v;
}

class ValueSearch {
  public:
    ValueSearch(const CellProbe& probe, const Grid& grid, double current)
        : probe_(probe), grid_(grid), current_(current) {}

    void point(double value) {
        if (probe_.at(value).rational()) offer(value);
    }

    // Between breakpoints the alternative's total is linear in its value and the rivals stay.
    void gap(double a, double b) {
        // The probes at one and two thirds keep away from the ends, where a tie with another value
        // can change the outcome. If the alternative is not taking at the first third, the whole
        // gap is passed over.
        const double m1 = a + (b - a) / 3;
        const double m2 = a + 2 * (b - a) / 3;
        const Trial t1 = probe_.at(m1);
        if (!t1.taking) return;
        const Trial t2 = probe_.at(m2);
        double from = a;
        double to = b;
        if (t1.rivalTop) {
            // The crossing is where the linear total meets the rival's. Totals 60 at 4 and 70 at 5
            // give slope 10, and a rival at 75 gives cross 5.5, so values from 5.5 up qualify; a
            // falling total bounds the gap from above instead.
            const double slope = (t2.total - t1.total) / (m2 - m1);
            if (slope == 0) {
                if (!t1.rational()) return;
            } else {
                const double cross = m1 + (*t1.rivalTop - t1.total) / slope;
                (slope > 0 ? from : to) = cross;
                if (from >= b || to <= a) return;
            }
        }
        if (auto v = gridValueIn(grid_, a, b, from, to, current_)) confirm(*v, a, b);
    }

    std::optional<double> best() const { return best_; }

  private:
    // Moves the estimate onto the nearest value the real evaluation confirms.
    void confirm(double v, double a, double b) {
        // The estimate lies on the edge nearest the current value. While evaluation rejects it,
        // the search steps away from current, deeper into the estimated region, at most four
        // times.
        for (int tries = 0; tries < 4 && !probe_.at(v).rational(); ++tries) {
            v = grid_.next(v, v < current_ ? -1 : 1);
            if (v <= a || v >= b) return;
        }
        if (!probe_.at(v).rational()) return;
        const double toward = v < current_ ? 1 : -1;
        // It then steps back toward current while each step stays rational and does not pass
        // current, so the value kept is the nearest one confirmed.
        for (int tries = 0; tries < 4; ++tries) {
            const double nearer = grid_.next(v, toward);
            if (nearer <= a || nearer >= b || (nearer - current_) * toward > 0 ||
                !probe_.at(nearer).rational())
                break;
            v = nearer;
        }
        offer(v);
    }

    void offer(double v) {
        // At equal distance the smaller value wins, so a value below current and one above it at
        // the same distance give the lower one.
        if (!best_ || std::fabs(v - current_) < std::fabs(*best_ - current_) ||
            (std::fabs(v - current_) == std::fabs(*best_ - current_) && v < *best_))
            best_ = v;
    }

    const CellProbe& probe_;
    Grid grid_;
    double current_;
    std::optional<double> best_;
};

// Where the conclusion can change as one cell moves: the range's ends, the other
// alternatives' values and the rules' values on that criterion.
std::vector<double> breakpoints(const Task& task, const crit& c, const std::string& name,
                                double low, double high) {
    // Between adjacent points, this cell's order against every other value on the criterion does
    // not change; equal points are merged by exact comparison.
    std::vector<double> points{low, high};
    for (const alt& cell : c.alts)
        if (cell.name != name) points.push_back(cell.value);
    for (const Rule& rule : task.ruleList) {
        if (rule.criterion == c.name) points.push_back(rule.value);
        if (rule.ifCriterion == c.name) points.push_back(rule.ifValue);
    }
    std::erase_if(points, [&](double v) { return v < low || v > high; });
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

std::optional<double> nearestValue(const Task& task, const CellProbe& probe, const crit& c,
                                   const std::string& name, double current, bool graphical) {
    // Graphical cells range 0 to 100 in whole steps; numeric cells range between the criterion's
    // best and worst in steps of 1e-5.
    const double low = graphical ? 0 : std::min(c.best, c.worst);
    const double high = graphical ? 100 : std::max(c.best, c.worst);
    ValueSearch search(probe, Grid{graphical ? 1.0 : 1e-5}, current);
    const std::vector<double> points = breakpoints(task, c, name, low, high);
    for (std::size_t i = 0; i < points.size(); ++i) {
        search.point(points[i]);
        if (i + 1 < points.size()) search.gap(points[i], points[i + 1]);
    }
    return search.best();
}

std::string wordOf(const ct* category, double weight) {
    if (category)
        for (const W& w : category->words)
            if (w.weight == weight) return w.word;
    return {};
}

void nearestWord(const ct* category, const CellProbe& probe, ValueNeed& need) {
    if (!category) return;
    for (const W& w : category->words) {
        const double v = w.weight;
        // A word is probed only when it is nearer than the best found so far, which saves
        // evaluations and keeps the earlier word among words at equal distance.
        const bool nearer =
            !need.needed || std::fabs(v - need.current) < std::fabs(*need.needed - need.current);
        if (nearer && probe.at(v).rational()) {
            need.needed = v;
            need.neededWord = w.word;
        }
    }
}

ValueNeed valueNeed(const Task& task, bool paretoOn, int row, const std::string& name) {
    ValueNeed need;
    need.row = row;
    need.criterion = task.criteria.cell(row, critNameCol);
    const crit* c = findCriterion(task, need.criterion);
    const alt* cell = c ? findCell(*c, name) : nullptr;
    if (!cell) return need;
    need.current = cell->value;
    const CellProbe probe(task, paretoOn, *c, name);
    const std::string& type = task.criteria.cell(row, critTypeCol);
    // The type is read from its first letter; types other than verbal, numeric and graphical get
    // no needed value.
    const char letter = type.empty() ? 0 : type.front();
    if (letter == typeVerbal) {
        const ct* category = findCategory(task, c->category);
        need.currentWord = wordOf(category, need.current);
        nearestWord(category, probe, need);
    } else if (letter == typeNumeric || letter == typeGraphical) {
        need.needed = nearestValue(task, probe, *c, name, need.current, letter == typeGraphical);
    }
    return need;
}

// Whether every oriented value of `a` is at least `b`'s and one is greater.
bool dominates(const Task& task, const std::string& a, const std::string& b) {
    bool better = false;
    for (const crit& c : task.critList) {
        const alt* ca = findCell(c, a);
        const alt* cb = findCell(c, b);
        if (!ca || !cb) continue;
        // When best > worst, higher is better; otherwise values are negated. With best 1 and worst
        // 10, the values 2 and 5 become -2 and -5, so 2 counts as better. Criteria where either
        // alternative lacks a cell are skipped.
        const double orientation = c.best > c.worst ? 1 : -1;
        if (orientation * ca->value < orientation * cb->value) return false;
        better |= orientation * ca->value > orientation * cb->value;
    }
    return better;
}

int ruleNumber(const Task& task, const std::string& name) {
    int count = 0;
    // Only rows with a name take a report number, so empty rows of the rules table are not
    // counted; the result is 0 when the name is not found.
    for (int r = 1; r < task.rules.rowCount(); ++r) {
        const std::string& cell = task.rules.cell(r, 0);
        if (cell.empty()) continue;
        ++count;
        if (cell == name) return count;
    }
    return 0;
}

// The operator the value must satisfy: the rule's own for "Должен быть", its negation for
// "Не должен быть".
std::string repairOperator(const Rule& rule) {
    static const std::pair<const std::string*, const char*> symbols[] = {
        {&op::equal, "="},    {&op::notEqual, "<>"}, {&op::greater, ">"},
        {&op::notLess, ">="}, {&op::less, "<"},      {&op::notGreater, "<="}};
    static const std::pair<const char*, const char*> negations[] = {
        {"=", "<>"}, {"<>", "="}, {">", "<="}, {">=", "<"}, {"<", ">="}, {"<=", ">"}};
    std::string symbol = rule.comparison;
    for (const auto& [text, sign] : symbols)
        if (*text == rule.comparison) symbol = sign;
    // Example: "Не должен быть" with ">" becomes "<=", the condition the value must meet; a
    // comparison text missing from the table is returned as it stands.
    if (rule.requirement == op::mustNotBe)
        for (const auto& [sign, negated] : negations)
            if (symbol == sign) return negated;
    return symbol;
}

class BrokenRecorder final : public RuleOutcomes {
  public:
    BrokenRecorder(const Task& task, const CellIndex& index, const std::string& name)
        : task_(task), index_(index), name_(name), id_(index.alternativeId(name)) {}
    void gain(alt&, int, int, const Rule&, int) override {}
    void broken(alt&, int, int id, const Rule& rule, int) override {
        // Only outcomes of the explained alternative are kept. Its current value on the rule's
        // criterion is 0 when it has no cell there.
        if (id != id_) return;
        const alt* cell = index_.cell(rule.criterion, name_);
        found.push_back({ruleNumber(task_, rule.name), rule.criterion, repairOperator(rule),
                         rule.value, cell ? cell->value : 0});
    }
    std::vector<BrokenConstraint> found;

  private:
    const Task& task_;
    const CellIndex& index_;
    std::string name_;
    int id_;
};

std::vector<BrokenConstraint> brokenConstraints(const Task& task, int row) {
    if (!task.byRules) return {};
    // The outcomes are walked on a copy because the callbacks receive mutable cells, so the
    // caller's task stays unchanged.
    Task copy = task;
    const CellIndex index(copy);
    BrokenRecorder recorder(copy, index, copy.alternatives.cell(row, 0));
    walkRuleOutcomes(copy.ruleList, index, recorder);
    return recorder.found;
}

std::optional<long long> nearestWeight(const SensitivityAnalysis& analysis, int parameter,
                                       int participant, long long current) {
    std::optional<long long> best;
    for (const SensitivitySegment& s : analysis.segments(parameter)) {
        if (std::find(s.conclusion.begin(), s.conclusion.end(), participant) == s.conclusion.end())
            continue;
        // Clamping the current weight into each segment whose conclusion holds the participant
        // gives that segment's nearest point. A weight already inside such a segment comes back
        // unchanged, and ties keep the earlier segment.
        const long long w = std::clamp(current, s.lo, s.hi);
        if (!best || std::llabs(w - current) < std::llabs(*best - current)) best = w;
    }
    return best;
}

Status weightNeeds(const Task& task, bool paretoOn, int number, WhatItTakes& result) {
    SensitivityAnalysis analysis;
    // A failing analysis returns its status with the values and constraints already filled in.
    if (Status status = SensitivityAnalysis::analyse(task, paretoOn, analysis); !status.ok())
        return status;
    int participant = -1;
    // The participant is matched by its alternatives-table number; with no match every parameter
    // is still listed, but without a needed weight.
    for (std::size_t i = 0; i < analysis.participants().size(); ++i)
        if (analysis.participants()[i].number == number) participant = static_cast<int>(i);
    for (int p = 0; p < static_cast<int>(analysis.parameters().size()); ++p) {
        WeightNeed need{analysis.parameters()[static_cast<std::size_t>(p)], std::nullopt};
        if (participant >= 0 && analysis.outcome() == SensitivityAnalysis::Outcome::Ready)
            need.needed = nearestWeight(analysis, p, participant, need.parameter.weight);
        result.weights.push_back(std::move(need));
    }
    return Status::success();
}

} // namespace

Status whatItTakes(const Task& task, bool paretoOn, int number, WhatItTakes& result) {
    result = WhatItTakes();
    // Alternative number N is at alternatives-table row N - 1; an empty name there counts as no
    // alternative.
    if (number < 1 || number > task.alternatives.rowCount() ||
        task.alternatives.cell(number - 1, 0).empty())
        return Status::failure(StatusKind::Invalid, "no alternative A" + std::to_string(number));
    if (Status status = checkCompleteness(task); !status.ok()) return status;
    const int row = number - 1;
    const std::string name = task.alternatives.cell(row, 0);
    const Trial now = evaluate(task, paretoOn, name);
    const Trial unfiltered = evaluate(task, false, name);
    result.rational = now.rational();
    if (result.rational) return Status::success();
    // With the filter on, the alternative may drop out of the results with a zero total, so its
    // own total comes from the unfiltered run. A rival at 80 and a total of 65 give a gap of 15;
    // with no feasible rival the gap is 0.
    const double top = now.rivalTop.value_or(unfiltered.total);
    result.gap = top - unfiltered.total;
    if (paretoOn)
        for (int i = 0; i < task.alternatives.rowCount(); ++i)
            if (i != row && dominates(task, task.alternatives.cell(i, 0), name))
                result.dominatedBy.push_back(i + 1);
    result.broken = brokenConstraints(task, row);
    for (int k = 1; k < task.criteria.rowCount(); ++k)
        result.values.push_back(valueNeed(task, paretoOn, k, name));
    return weightNeeds(task, paretoOn, number, result);
}

} // namespace kestrova
