/*
 * Implements the task commands. loadTask reads a task file, plain or sealed, over the program
 * folder's dictionary. Evaluate and report then run the evaluation in the mode modeOf derives from
 * --mode. Weights and consistency instead size the criteria comparison matrix and analyse it. Each
 * command returns an exit code at its first failure and writes nothing further to `out`.
 */
#include "cli/task_commands.h"

#include "cli/csv_commands.h"
#include "cli/messages.h"
#include "cli/sealed_input.h"
#include "dictionary/dictionary.h"
#include "model/base/codepage.h"
#include "model/evaluation/consistency.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/weights.h"
#include "report/report.h"
#include "storage/file_system.h"
#include "storage/task_text.h"

#include <sstream>

namespace kestrova::cli {

int loadTask(const Options& options, Task& task, std::ostream& err) {
    const std::string& path = options.positional.at(0);
    CryptKey key;
    // With --plain a missing key is not an error, since plain reading needs none; the key still
    // reaches dictionaryOf, which falls back to the built-in categories if unsealing fails.
    if (Status status = installationKey(options.configPath, key); !status.ok() && !options.plain)
        return reportFailure(status, err);
    std::string text;
    if (options.plain) {
        if (Status status = readWholeFile(defaultFileSystem(), path, text); !status.ok())
            return reportFailure(status, err);
    } else if (Status status = readSealedFile(key, path, text); !status.ok()) {
        return reportFailure(status, err);
    }
    // The dictionary is in place before ReadTaskText runs and is sorted again once the text has
    // been read.
    task.ctList = dictionaryOf(key, programFolder(options.homePath));
    const Status status = ReadTaskText(text, task);
    if (!status.ok()) {
        // An unreadable task text is reported with its path first and counts as a layout error,
        // exitLayout, not through reportFailure.
        message(err) << path << ": " << terminalText(status.message) << '\n';
        return exitLayout;
    }
    sortDictionary(task.ctList);
    return exitDone;
}

EvaluationMode modeOf(const Options& options) {
    // Any other --mode value, including an empty one, means both criteria and rules.
    if (options.mode == "criteria") return EvaluationMode::Criteria;
    if (options.mode == "rules") return EvaluationMode::Rules;
    return EvaluationMode::Both;
}

namespace {

// Loads the task and evaluates it in the chosen mode; returns an exit code.
int evaluateTask(const Options& options, Task& task, ResultsView& view, std::ostream& err) {
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    setEvaluationMode(task, modeOf(options));
    const Status status = runEvaluation(task, options.pareto, view);
    return status.ok() ? exitDone : reportFailure(status, err);
}

} // namespace

int runEvaluate(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    ResultsView view;
    if (const int code = evaluateTask(options, task, view, err); code != exitDone) return code;
    // Caption, then the maximum line, then one line per alternative: number, name, total and 1 or
    // 0 for feasible.
    out << toUtf8(view.summaryCaption) << '\n' << toUtf8(view.maximumText) << '\n';
    for (const ResultRow& row : view.rows)
        out << row.number << '\t' << toUtf8(row.name) << '\t' << row.totalText << '\t'
            << (row.feasible ? 1 : 0) << '\n';
    // The CSV is written after the lines are printed, so a failed CSV leaves the lines on `out`
    // but changes the exit code.
    if (!options.csvPath.empty()) return writeResultsCsv(options, task, err);
    return exitDone;
}

int runReport(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    ResultsView view;
    if (const int code = evaluateTask(options, task, view, err); code != exitDone) return code;
    ReportOptions reportOptions;
    // A section is on only where its character in --sections is '1'; the loop covers as many
    // characters as ReportOptions has sections.
    for (std::size_t i = 0; i < reportOptions.sections.size(); ++i)
        reportOptions.sections[i] = options.sections[i] == '1';
    reportOptions.paretoOn = options.pareto;
    reportOptions.separator = options.separator;
    std::string text;
    if (const Status status = buildReport(task, reportOptions, text); !status.ok())
        return reportFailure(status, err);
    out << toUtf8(text);
    return exitDone;
}

namespace {

// The exit code of a failed weight computation, its message on `err`.
int reportWeightsFailure(const Status& status, std::ostream& err) {
    message(err) << terminalText(status.message) << '\n';
    // Incomplete comparisons give exitIncomplete; every other failure is counted as a layout
    // error.
    return status.kind == StatusKind::Incomplete ? exitIncomplete : exitLayout;
}

} // namespace

int runWeights(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    // The matrix is sized to the task's criteria before computing, so its dimensions match the
    // criteria count.
    sizeComparisonMatrix(task.comparisons, task.criteria);
    const WeightsResult result = computeWeights(task.comparisons);
    if (!result.status.ok()) return reportWeightsFailure(result.status, err);
    for (const CriterionWeight& w : result.weights)
        out << 'K' << w.criteriaRow << '\t' << w.weight << '\n';
    // CR is printed only when a ratio was computed.
    if (result.ratio) out << "CR\t" << result.ratioText << '\n';
    return exitDone;
}

// CR and the ratio (3 to 10 criteria), one line per judgement in the report's order, then the
// order cycles; above the listed cycles "MORE" and the count of the others.
int runConsistency(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    sizeComparisonMatrix(task.comparisons, task.criteria);
    const ConsistencyReport report = analyseConsistency(task.comparisons);
    // The failure reported is the one from the weights computation inside the report.
    if (!report.ok()) return reportWeightsFailure(report.weights.status, err);
    if (report.weights.ratio) out << "CR\t" << report.weights.ratioText << '\n';
    for (const Judgement& j : report.judgements) {
        // Columns: both criteria headers, the value, the consistency text, "x" with the deviation,
        // the share, the suggestion and the ratio after the change; the last two empty without a
        // share.
        out << toUtf8(report.headers[j.row]) << '\t' << toUtf8(report.headers[j.col]) << '\t'
            << j.value << '\t' << consistentText(j.consistent) << "\tx"
            << deviationText(j.deviation) << '\t' << (j.share ? shareText(*j.share) : "") << '\t'
            << toUtf8(suggestionText(j)) << '\t' << (j.share ? toUtf8(ratioAfterText(j)) : "")
            << '\n';
    }
    for (const OrderCycle& c : report.cycles)
        out << "CYCLE\t" << toUtf8(report.headers[c.first]) << '\t'
            << toUtf8(report.headers[c.second]) << '\t' << toUtf8(report.headers[c.third]) << '\n';
    // Cycles beyond those listed are only counted.
    if (report.moreCycles > 0) out << "MORE\t" << report.moreCycles << '\n';
    return exitDone;
}

} // namespace kestrova::cli
