/*
 * Runs the what-it-takes command. It checks that --alternative was given, loads the task, applies
 * the evaluation mode and refuses an incomplete task, and only then checks that the alternative
 * exists. It then asks whatItTakes for that alternative's needs. A rational alternative prints
 * only RATIONAL 1 and GAP 0. Otherwise printNeeds follows the GAP line with the DOMINATED, BROKEN,
 * VALUE and WEIGHT lines, in that order.
 */
#include "cli/what_it_takes_command.h"

#include "cli/messages.h"
#include "cli/task_commands.h"
#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/evaluation/what_it_takes.h"

#include <string>

namespace kestrova::cli {

namespace {

// A verbal value prints as its word converted to UTF-8. An empty word means a numeric value,
// printed with a point as the decimal separator.
std::string value(double v, const std::string& word) {
    return word.empty() ? valueText(v, '.') : toUtf8(word);
}

void printNeeds(const WhatItTakes& needs, std::ostream& out) {
    // Written only when some alternative dominates this one, with the numbers joined by commas
    // after a single TAB, as "DOMINATED\t2,5".
    if (!needs.dominatedBy.empty()) {
        out << "DOMINATED";
        char separator = '\t';
        for (int number : needs.dominatedBy) {
            out << separator << number;
            separator = ',';
        }
        out << '\n';
    }
    for (const BrokenConstraint& b : needs.broken)
        out << "BROKEN\tR" << b.rule << '\t' << toUtf8(b.criterion) << '\t' << b.comparison << '\t'
            << valueText(b.value, '.') << '\t' << valueText(b.current, '.') << '\n';
    for (const ValueNeed& v : needs.values)
        out << "VALUE\tK" << v.row << '\t' << value(v.current, v.currentWord) << '\t'
            << (v.needed ? value(*v.needed, v.neededWord) : "-") << '\n';
    for (const WeightNeed& w : needs.weights)
        out << "WEIGHT\t" << (w.parameter.kind == WeightParameter::Kind::Criterion ? 'K' : 'R')
            << w.parameter.number << '\t' << w.parameter.weight << '\t'
            << (w.needed ? std::to_string(*w.needed) : "-") << '\n';
}

} // namespace

int runWhatItTakes(const Options& options, std::ostream& out, std::ostream& err) {
    // Zero means the option was not given, so no alternative is named.
    if (options.alternative == 0) {
        message(err) << "what-it-takes needs --alternative A<n>\n";
        return exitUsage;
    }
    Task task;
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    setEvaluationMode(task, modeOf(options));
    if (const Status status = checkCompleteness(task); !status.ok())
        return reportFailure(status, err);
    // The number counts from 1. A row whose first cell, the name, is empty counts as no
    // alternative.
    if (options.alternative > task.alternatives.rowCount() ||
        task.alternatives.cell(options.alternative - 1, 0).empty()) {
        message(err) << "no alternative A" << options.alternative << " in the task\n";
        return exitUsage;
    }
    WhatItTakes needs;
    if (const Status status = whatItTakes(task, options.pareto, options.alternative, needs);
        !status.ok())
        return reportFailure(status, err);
    out << "RATIONAL\t" << (needs.rational ? 1 : 0) << '\n';
    if (needs.rational) {
        out << "GAP\t0\n";
        return exitDone;
    }
    out << "GAP\t" << fixedText(needs.gap, 1) << '\n';
    printNeeds(needs, out);
    return exitDone;
}

} // namespace kestrova::cli
