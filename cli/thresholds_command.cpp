/*
 * Runs the thresholds command. It loads the task in the chosen mode and checks it is complete. It
 * then prints either one summary line for every analysable rule value or, for --rule, each segment
 * of that rule's value with the conclusion there. span and numbers format a segment's bounds, its
 * open or closed ends, and a list of alternative numbers.
 */
#include "cli/thresholds_command.h"

#include "cli/messages.h"
#include "cli/task_commands.h"
#include "model/base/text.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/rule_thresholds.h"

#include <string>
#include <vector>

namespace kestrova::cli {

namespace {

std::string numbers(const std::vector<int>& list) {
    if (list.empty()) return "-";
    std::string text;
    for (int n : list)
        text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

std::string span(const ThresholdSegment& s) {
    // Bounds use '.' as the decimal point; e.g. a segment closed at 1 and open at 3 gives "1", "3"
    // and "[)".
    return valueText(s.lo, '.') + '\t' + valueText(s.hi, '.') + '\t' + (s.loClosed ? '[' : '(') +
           (s.hiClosed ? ']' : ')');
}

void printSummary(const RuleThresholds& t, std::ostream& out) {
    // current indexes the segment holding the rule's present value; the segments before and after
    // it give the conclusions below and above, "-" past either end.
    const auto at = static_cast<std::size_t>(t.current);
    const auto neighbour = [&](std::size_t i) {
        return i < t.segments.size() ? numbers(t.segments[i].conclusion) : "-";
    };
    out << 'R' << t.rule << '\t' << valueText(t.value, '.') << '\t' << span(t.segments[at]) << '\t'
        << (t.margin ? valueText(*t.margin, '.') : "-") << '\t'
        << (at > 0 ? neighbour(at - 1) : "-") << '\t' << neighbour(at + 1) << '\t'
        << numbers(t.withoutRule) << '\n';
}

} // namespace

int runThresholds(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    setEvaluationMode(task, modeOf(options));
    if (const Status status = checkCompleteness(task); !status.ok())
        return reportFailure(status, err);
    // A --rule of 0 means no rule was named, so every analysable rule is summarised.
    if (options.rule == 0) {
        std::vector<RuleThresholds> all;
        if (const Status status = allRuleThresholds(task, options.pareto, all); !status.ok())
            return reportFailure(status, err);
        for (const RuleThresholds& t : all)
            printSummary(t, out);
        return exitDone;
    }
    RuleThresholds one;
    // Any failure of ruleThresholds is taken as an unknown or unanalysable rule with exitUsage;
    // its own message is not shown.
    if (!ruleThresholds(task, options.pareto, options.rule, options.ifPart, one).ok()) {
        message(err) << "no rule R" << options.rule << " with a numeric or graphical "
                     << (options.ifPart ? "\"if\"" : "\"then\"") << " value in the task\n";
        return exitUsage;
    }
    for (const ThresholdSegment& s : one.segments)
        out << span(s) << '\t' << numbers(s.conclusion) << '\n';
    return exitDone;
}

} // namespace kestrova::cli
