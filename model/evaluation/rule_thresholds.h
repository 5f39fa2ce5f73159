#pragma once
// Rule thresholds: how the conclusion changes as one rule's compared value moves alone over its
// criterion's range. An outcome of the rule changes only at the alternatives' own values on that
// criterion, so the conclusion is constant between them: it is found exactly by the real
// evaluation of a copy of the task with the value written in, once at each such value and once
// inside each gap. The task itself is never changed. Texts are Windows-1251.

#include "model/base/status.h"
#include "model/base/task.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// Values lo..hi with the same conclusion; each end either held (closed) or not (open).
struct ThresholdSegment {
    double lo = 0;
    double hi = 0;
    bool loClosed = true;
    bool hiClosed = true;
    std::vector<int> conclusion; // alternatives-table numbers in the conclusion's order
};

// One analysable rule's compared value ("То", or "Если" of a production rule).
struct RuleThresholds {
    int rule = 0;                           // the report's rule number
    bool ifPart = false;                    // the "Если" value of a production rule
    double value = 0;                       // the value today
    std::vector<ThresholdSegment> segments; // ascending, covering the range, neighbours differ
    int current = 0;                        // the segment holding today's value
    std::optional<double> margin;           // to the nearest value with another conclusion
    std::vector<int> withoutRule;           // the conclusion with the rule removed
};

// The rule of report number `rule` with a numeric or graphical compared value in the part asked
// for. Fails (kind Invalid) when there is no such rule or part, or its value is not analysable;
// as the evaluation otherwise.
Status ruleThresholds(const Task& task, bool paretoOn, int rule, bool ifPart,
                      RuleThresholds& result);

// Every analysable rule's "То" value (and "Если" value, for a production rule), by number.
Status allRuleThresholds(const Task& task, bool paretoOn, std::vector<RuleThresholds>& result);

} // namespace kestrova
