/*
 * Runs the sensitivity command: it loads the task, applies --mode and analyses it. It then prints
 * either the whole stability table or, for --parameter, the conclusion on each segment of that one
 * parameter's weight. The numbers helpers turn participant indexes into alternatives-table
 * numbers, with "-" for an empty or absent conclusion.
 */
#include "cli/sensitivity_command.h"

#include "cli/messages.h"
#include "cli/task_commands.h"
#include "cli/weight_fields.h"
#include "model/base/codepage.h"
#include "model/evaluation/sensitivity.h"

#include <string>
#include <vector>

namespace kestrova::cli {

namespace {

std::string numbers(const SensitivityAnalysis& analysis, const std::vector<int>& participants) {
    return participantNumbers(analysis.participants(), participants);
}

std::string numbers(const SensitivityAnalysis& analysis,
                    const std::optional<std::vector<int>>& participants) {
    // An absent conclusion prints "-", the same as an empty list.
    return participants ? numbers(analysis, *participants) : "-";
}

void printTable(const SensitivityAnalysis& analysis, std::ostream& out) {
    out << toUtf8(analysis.caption()) << '\n';
    // Any outcome other than Ready prints the notice and, when set, the reason, with no table; the
    // command still exits with exitDone.
    if (analysis.outcome() != SensitivityAnalysis::Outcome::Ready) {
        out << toUtf8(analysis.notice()) << '\n';
        if (!analysis.reason().empty()) out << toUtf8(analysis.reason()) << '\n';
        return;
    }
    out << toUtf8(cp("Рациональная")) << '\t' << numbers(analysis, analysis.conclusion()) << '\n';
    for (const StabilityRow& row : analysis.stabilityTable()) {
        const SensitivityParameter& p =
            analysis.parameters()[static_cast<std::size_t>(row.parameter)];
        // Columns: label, name, weight, lo, hi, margin ("-" when there is none), then the
        // conclusion below and above the range.
        out << cliLabel(p) << '\t' << toUtf8(p.name) << '\t' << p.weight << '\t' << row.lo << '\t'
            << row.hi << '\t' << (row.margin ? std::to_string(*row.margin) : "-") << '\t'
            << numbers(analysis, row.below) << '\t' << numbers(analysis, row.above) << '\n';
    }
}

} // namespace

int runSensitivity(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    setEvaluationMode(task, modeOf(options));
    SensitivityAnalysis analysis;
    if (const Status status = SensitivityAnalysis::analyse(task, options.pareto, analysis);
        !status.ok())
        return reportFailure(status, err);
    if (options.parameter.empty()) {
        printTable(analysis, out);
        return exitDone;
    }
    // Any first letter other than 'K' is read as a rule. The rest goes to std::stoi, which throws
    // on text that does not start with a number; e.g. "K3" looks up criterion 3 and "R12" rule 12.
    const auto kind = options.parameter[0] == 'K' ? SensitivityParameter::Kind::Criterion
                                                  : SensitivityParameter::Kind::Rule;
    const int parameter = analysis.findParameter(kind, std::stoi(options.parameter.substr(1)));
    // A negative index means the evaluation in this mode has no such parameter, which is a usage
    // error with exitUsage rather than a failed analysis.
    if (parameter < 0) {
        message(err) << "no parameter " << options.parameter << " in the evaluation --mode "
                     << options.mode
                     << (kind == SensitivityParameter::Kind::Criterion
                             ? " (K<n>: a criteria row, with criteria)"
                             : " (R<n>: a weighted rule, with rules)")
                     << '\n';
        return exitUsage;
    }
    for (const SensitivitySegment& segment : analysis.segments(parameter))
        out << segment.lo << '\t' << segment.hi << '\t' << numbers(analysis, segment.conclusion)
            << '\n';
    return exitDone;
}

} // namespace kestrova::cli
