/*
 * Finds the ranges of one rule's compared value over which the evaluation's conclusion stays the
 * same. ruleThresholds turns the report's rule number into a ruleList place and collects break
 * points: the criterion's range ends and the alternatives' values inside the range. ValueProbe
 * evaluates a copy of the task at each point and at each gap's midpoint. segmentsOf merges
 * neighbouring probes with equal conclusions, and locate picks today's segment and its margin.
 * allRuleThresholds repeats this for both parts of every named rule and keeps the parts that
 * succeed.
 */
#include "model/evaluation/rule_thresholds.h"

#include "model/evaluation/evaluation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kestrova {

namespace {

// The conclusion of an evaluation of `task`: the feasible results whose total equals the first
// feasible one's, as alternatives-table numbers.
std::vector<int> conclusionOf(Task task, bool paretoOn) {
    std::vector<int> numbers;
    ResultsView view;
    // An evaluation that fails gives an empty conclusion, which the segments then treat as one
    // more conclusion.
    if (!runEvaluation(task, paretoOn, view).ok()) return numbers;
    const res* first = nullptr;
    for (const res& r : task.resList) {
        if (!r.feasible) continue;
        if (!first) first = &r;
        // The first feasible result fixes the total, and later results join only on an exactly
        // equal double.
        if (r.total != first->total) continue;
        // A result name matching several rows adds each row's number, and one matching no row adds
        // nothing.
        for (int i = 0; i < task.alternatives.rowCount(); ++i)
            if (task.alternatives.cell(i, 0) == r.name) numbers.push_back(i + 1);
    }
    return numbers;
}

// The ruleList place of the rule the report numbers `number` (its place among the named rows
// of the rules table), or -1.
int listIndexOf(const Task& task, int number) {
    int count = 0;
    std::string name;
    // Only rows from 1 with a non-empty name are counted. Example: row 1 empty, row 2 "A", row 3
    // "B" gives number 2 the name "B".
    for (int r = 1; r < task.rules.rowCount() && name.empty(); ++r)
        if (!task.rules.cell(r, 0).empty() && ++count == number) name = task.rules.cell(r, 0);
    int index = 0;
    // The first rule with that name wins; -1 when the number exceeds the named rows or the name is
    // not in the list.
    for (const Rule& rule : task.ruleList) {
        if (!name.empty() && rule.name == name) return index;
        ++index;
    }
    return -1;
}

// The range a compared value moves over, when its criterion is numeric or graphical.
bool rangeOf(const Task& task, const std::string& criterion, double& low, double& high) {
    const int row = criteriaRowOf(task, criterion);
    const crit* c = findCriterion(task, criterion);
    // A row of 0 or a missing criterion refuses the value.
    if (row == 0 || !c) return false;
    const std::string& type = task.criteria.cell(row, critTypeCol);
    if (type.empty() || (type.front() != typeNumeric && type.front() != typeGraphical))
        return false;
    // A numeric range runs between best and worst in either order (best 10, worst 3 gives 3..10);
    // a graphical one is fixed at 0..100.
    low = type.front() == typeNumeric ? std::min(c->best, c->worst) : 0;
    high = type.front() == typeNumeric ? std::max(c->best, c->worst) : 100;
    return true;
}

// Holds a reference to the task, so it must not outlive it, and index_ must be a valid ruleList
// place.
class ValueProbe {
  public:
    ValueProbe(const Task& task, bool paretoOn, int index, bool ifPart)
        : task_(task), paretoOn_(paretoOn), index_(index), ifPart_(ifPart) {}

    std::vector<int> at(double value) const {
        Task copy = task_;
        Rule& rule = *std::next(copy.ruleList.begin(), index_);
        (ifPart_ ? rule.ifValue : rule.value) = value;
        return conclusionOf(std::move(copy), paretoOn_);
    }

  private:
    const Task& task_;
    bool paretoOn_;
    int index_;
    bool ifPart_;
};

void extend(std::vector<ThresholdSegment>& segments, double lo, double hi, bool closed,
            std::vector<int> conclusion) {
    // Equal conclusions extend the last segment and take the new end's closedness. Example: [3,3]
    // and then the open gap (3,5), both with {1}, become [3,5) with lo closed and hi open.
    if (!segments.empty() && segments.back().conclusion == conclusion) {
        segments.back().hi = hi;
        segments.back().hiClosed = closed;
        return;
    }
    segments.push_back({lo, hi, closed, closed, std::move(conclusion)});
}

std::vector<ThresholdSegment> segmentsOf(const ValueProbe& probe,
                                         const std::vector<double>& points) {
    std::vector<ThresholdSegment> segments;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each point gets a closed one-point segment, then the gap after it is probed at its
        // midpoint. Points {0,100} probe 0, 50 and 100.
        extend(segments, points[i], points[i], true, probe.at(points[i]));
        if (i + 1 < points.size())
            extend(segments, points[i], points[i + 1], false,
                   probe.at(points[i] + (points[i + 1] - points[i]) / 2));
    }
    return segments;
}

bool holds(const ThresholdSegment& s, double v) {
    return (s.lo < v || (s.loClosed && s.lo == v)) && (v < s.hi || (s.hiClosed && s.hi == v));
}

void locate(RuleThresholds& result) {
    // The last segment holding the value wins, and current stays 0 when none holds it.
    for (std::size_t i = 0; i < result.segments.size(); ++i)
        if (holds(result.segments[i], result.value)) result.current = static_cast<int>(i);
    // segments is never empty, since points always holds the range ends.
    const ThresholdSegment& s = result.segments[static_cast<std::size_t>(result.current)];
    // Margins are measured only to ends that border another segment. With segments [0,3) and
    // [3,3], value 2 gives margin 1; a single segment leaves margin absent.
    if (result.current > 0) result.margin = result.value - s.lo;
    if (result.current + 1 < static_cast<int>(result.segments.size()))
        result.margin = std::min(result.margin.value_or(INFINITY), s.hi - result.value);
}

} // namespace

Status ruleThresholds(const Task& task, bool paretoOn, int rule, bool ifPart,
                      RuleThresholds& result) {
    // The result is reset first, so any failure leaves it at its defaults.
    result = RuleThresholds();
    if (Status status = checkCompleteness(task); !status.ok()) return status;
    const int index = listIndexOf(task, rule);
    const auto refuse = [] {
        return Status::failure(StatusKind::Invalid, "no numeric or graphical compared value");
    };
    if (index < 0) return refuse();
    const Rule& r = *std::next(task.ruleList.begin(), index);
    if (ifPart && !r.isProduction()) return refuse();
    const std::string& criterion = ifPart ? r.ifCriterion : r.criterion;
    double low = 0;
    double high = 0;
    if (!rangeOf(task, criterion, low, high)) return refuse();
    std::vector<double> points{low, high};
    // findCriterion cannot be null here because rangeOf has already found the criterion.
    for (const alt& cell : findCriterion(task, criterion)->alts)
        if (cell.value >= low && cell.value <= high) points.push_back(cell.value);
    // Sorting and deduplicating keeps segments ascending, with no empty gaps.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    result.rule = rule;
    result.ifPart = ifPart;
    result.value = ifPart ? r.ifValue : r.value;
    result.segments = segmentsOf(ValueProbe(task, paretoOn, index, ifPart), points);
    locate(result);
    Task without = task;
    // erase_after needs the predecessor, so place 0 uses before_begin.
    without.ruleList.erase_after(index == 0 ? without.ruleList.before_begin()
                                            : std::next(without.ruleList.begin(), index - 1));
    result.withoutRule = conclusionOf(std::move(without), paretoOn);
    return Status::success();
}

Status allRuleThresholds(const Task& task, bool paretoOn, std::vector<RuleThresholds>& result) {
    result.clear();
    if (Status status = checkCompleteness(task); !status.ok()) return status;
    int count = 0;
    // count numbers the rules exactly as listIndexOf does, so each number maps back to the same
    // rule.
    for (int r = 1; r < task.rules.rowCount(); ++r) {
        if (task.rules.cell(r, 0).empty()) continue;
        ++count;
        for (const bool ifPart : {false, true}) {
            RuleThresholds one;
            // Parts that refuse, such as a simple rule's "Если" or a verbal criterion, are
            // silently left out.
            if (ruleThresholds(task, paretoOn, count, ifPart, one).ok())
                result.push_back(std::move(one));
        }
    }
    return Status::success();
}

} // namespace kestrova
